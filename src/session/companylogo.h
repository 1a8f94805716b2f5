#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

#include "platform/data/connection.h"

namespace vrexa::session {

// The bitmap held in the bytes of a Windows bitmap file; nothing when they are not one.
std::optional<QImage> decodeCompanyLogo(const QByteArray& bytes);

// The logo of the session's current company, or nothing when the company has no row, no logo
// or one that cannot be read. Never throws and never shows a message: the report then simply
// prints without a logo.
std::optional<QImage> LoadCompanyLogo(vrexa::data::Connection& connection);
// The same on the main connection of Global_Library.
std::optional<QImage> LoadCompanyLogo();
// The logo of the company with the code (the one whose data a report shows), the same way.
std::optional<QImage> LoadCompanyLogo(vrexa::data::Connection& connection, double company);

}  // namespace vrexa::session

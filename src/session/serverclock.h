#pragma once

#include "platform/data/connection.h"

namespace vrexa::session {

// The database server's current date and time, in days since 30/12/1899 with the time as the
// fraction. A database failure propagates.
double ServerNow(vrexa::data::Connection& connection);
// The same on the main connection of Global_Library.
double ServerNow();

}  // namespace vrexa::session

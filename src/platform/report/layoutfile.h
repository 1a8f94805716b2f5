#pragma once

#include <QByteArray>
#include <QString>

namespace vrexa::report {

class Report;

// Builds a report's page settings, bands and elements from a layout description (JSON; the
// format is described in README.md beside this file). Throws vrexa::Error naming what is wrong.
void loadLayout(Report& report, const QByteArray& json);
// Reads the description from a file or a Qt resource (":/...").
void loadLayoutFile(Report& report, const QString& fileName);

}  // namespace vrexa::report

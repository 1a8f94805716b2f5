#pragma once

#include <QString>

// Shows a report archive in the preview window, without the plug-in or a database, and returns
// the program's exit code once the window is closed. A file that is no whole archive is refused
// with a message box.
int showReportArchive(const QString& fileName);

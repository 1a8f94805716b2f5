#pragma once

#include <QStringList>

// Which of the front end's built-ins the stand-in's connections can compute. Internal to the
// stand-in.
namespace vrexa::standin::functions {

// The SQLite name of each implementation of a built-in, as often as it is given, SQLite's own
// aggregates among them: the function table names each of them once, and nothing else.
QStringList implementedBuiltIns();

}  // namespace vrexa::standin::functions

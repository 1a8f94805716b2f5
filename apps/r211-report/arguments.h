#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace vrexa::r211cli {

struct Arguments {
  bool help = false;  // -h or --help: print the usage and do nothing else
  QString server;
  QString user;
  double company = 0;
  bool listLines = false;
  double line = 0;
  QDate date;
  // A period summary instead of one day: both ends given, in order, at most a year apart.
  QDate from;
  QDate to;
  bool period() const { return from.isValid(); }
  QString pdf;
  QString json;
  QString xlsx;
  QString csv;
  bool print = false;  // --print: to the printer named, or the default one
  QString printer;
  int copies = 1;
  int pagesFrom = 0;  // --pages A-B; both 0: every page
  int pagesTo = 0;
};

// Reads the command line (without the program name). Returns the arguments, or sets `error` to
// a message for the user and returns nothing.
std::optional<Arguments> parseArguments(const QStringList& args, QString& error);

QString usage();

}  // namespace vrexa::r211cli

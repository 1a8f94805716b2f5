#pragma once

#include <QString>

namespace vrexa::cli {

// Whether standard input is a terminal, where a person types and could be asked.
bool inputIsTerminal();

// One line of standard input holding a secret, without its line end. On a terminal `prompt` goes
// to standard error and the typing is not echoed; from a pipe or a file the first line is read
// as it is. Throws vrexa::Error, never quoting the line, when it is longer than a password can
// sensibly be, so a wrong file given as input is not read whole.
QString readSecretLine(const QString& prompt);

}  // namespace vrexa::cli

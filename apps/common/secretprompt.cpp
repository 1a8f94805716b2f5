#include "secretprompt.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/core/error.h"

namespace vrexa::cli {

namespace {

constexpr std::size_t kMaxSecretBytes = 1024;

// Reads up to the line end; false when the line runs past the limit (the rest stays unread).
bool readLimitedLine(std::string& line) {
  for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
    if (line.size() == kMaxSecretBytes) return false;
    line.push_back(char(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The terminal's echo off before the prompt shows (so nothing typed after it is echoed), back as
// it was once the line is read.
bool readWithoutEcho(const QString& prompt, std::string& line) {
  termios old{};
  const bool terminal = tcgetattr(STDIN_FILENO, &old) == 0;
  if (terminal) {
    termios silent = old;
    silent.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &silent);
  }
  std::fputs(prompt.toLocal8Bit().constData(), stderr);
  std::fflush(stderr);
  const bool whole = readLimitedLine(line);
  if (terminal) tcsetattr(STDIN_FILENO, TCSANOW, &old);
  std::fputs("\n", stderr);
  return whole;
}

}  // namespace

bool inputIsTerminal() {
  return isatty(STDIN_FILENO) != 0;
}

QString readSecretLine(const QString& prompt) {
  std::string line;
  bool whole = false;
  if (inputIsTerminal())
    whole = readWithoutEcho(prompt, line);
  else
    whole = readLimitedLine(line);
  const QString secret = QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
  std::fill(line.begin(), line.end(), '\0');
  if (!whole)
    throw Error(QStringLiteral("A senha informada é longa demais (mais de %1 bytes).")
                    .arg(kMaxSecretBytes));
  return secret;
}

}  // namespace vrexa::cli

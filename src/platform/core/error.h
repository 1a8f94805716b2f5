#pragma once

#include <QString>
#include <stdexcept>

namespace vrexa {

// A failure the user is told about: the text is what the error box shows (often the
// database's own message). Never put a password or key in it.
class Error : public std::runtime_error {
 public:
  explicit Error(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// A database failure: carries the database's own text.
class DatabaseError : public Error {
 public:
  using Error::Error;
};

// The silent abort: ends the current action without any message.
class SilentAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "silent abort"; }
};

}  // namespace vrexa

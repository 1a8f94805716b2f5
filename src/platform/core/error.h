#pragma once

#include <QString>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace vrexa {

// A message quotes what was wrong, not a huge input whole (a 50 MB name, a file of one line):
// a run of more than 300 characters without a blank keeps its first and last 100 around "…",
// and a message still longer than 2,000 characters keeps its first 2,000. A path keeps its
// beginning and its file name.
inline QString boundedMessage(const QString& text) {
  constexpr qsizetype kLongRun = 300, kKept = 100, kLongest = 2000;
  if (text.size() <= kLongRun) return text;
  // A cut point never splits a character outside the basic plane.
  const auto cut = [](const QString& s, qsizetype at) {
    return at > 0 && s.at(at).isLowSurrogate() ? at - 1 : at;
  };
  QString out;
  for (qsizetype from = 0; from < text.size();) {
    qsizetype end = from;
    while (end < text.size() && !text.at(end).isSpace()) ++end;
    if (end - from > kLongRun) {
      const qsizetype tail = cut(text, end - kKept);
      out += text.mid(from, cut(text, from + kKept) - from) + u'…' + text.mid(tail, end - tail);
    } else {
      out += text.mid(from, end - from);
    }
    for (from = end; from < text.size() && text.at(from).isSpace(); ++from) out += text.at(from);
  }
  if (out.size() > kLongest) out = out.left(cut(out, kLongest)) + u'…';
  return out;
}

// A failure the user is told about: the text is what the error box shows (often the
// database's own message), bounded as above. Never put a password or key in it.
class Error : public std::runtime_error {
 public:
  explicit Error(const QString& message) : Error(boundedMessage(message), nullptr) {}
  const QString& message() const { return message_; }

 private:
  Error(QString bounded, std::nullptr_t)
      : std::runtime_error(bounded.toStdString()), message_(std::move(bounded)) {}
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

#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QJsonObject>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cmath>

namespace vrexa {

// Writes JSON to a device as it goes, byte for byte as QJsonDocument::toJson(Indented) writes the
// same document: a large result never exists twice in memory (once as a document, once as its
// text). The caller gives the keys of an object in the order QJsonObject keeps them (see
// jsonKeyOrder). Nothing checks the nesting: an unbalanced caller writes unbalanced text.
class JsonWriter {
 public:
  explicit JsonWriter(QIODevice& device) : device_(&device) { buffer_.reserve(kChunk + 256); }
  ~JsonWriter() { flush(); }
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }

  // A key escaped once, for a key written many times (a field of every row).
  class Key {
   public:
    explicit Key(QStringView name) {
      JsonWriter escaper;
      escaper.appendEscaped(name);
      text_ = '"' + escaper.buffer_ + "\": ";
    }

   private:
    friend class JsonWriter;
    QByteArray text_;
  };

  // The key of the next value inside an object.
  void key(QStringView name) { key(Key(name)); }
  void key(const Key& name) {
    startValue();
    buffer_ += name.text_;
    keyed_ = true;  // the value follows on this line
  }

  void value(QStringView text) {
    startValue();
    buffer_ += '"';
    appendEscaped(text);
    buffer_ += '"';
    endValue();
  }
  void value(double number) {
    startValue();
    // As QJsonDocument: no number for an infinity or a NaN.
    if (std::isfinite(number))
      buffer_ += QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
    else
      buffer_ += "null";
    endValue();
  }
  void null() {
    startValue();
    buffer_ += "null";
    endValue();
  }

  // Hands what is buffered to the device (also done by the destructor).
  void flush() {
    if (buffer_.isEmpty() || !device_) return;
    device_->write(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr qsizetype kChunk = 64 * 1024;

  JsonWriter() = default;  // escapes into its buffer only (Key)

  void open(char bracket) {
    startValue();
    buffer_ += bracket;
    buffer_ += '\n';
    counts_.push_back(0);
  }
  void close(char bracket) {
    const bool empty = counts_.takeLast() == 0;
    if (!empty) buffer_ += '\n';
    buffer_.append(4 * counts_.size(), ' ');
    buffer_ += bracket;
    if (counts_.isEmpty()) buffer_ += '\n';
    endValue();
  }
  // A value after a key follows it on its line; any other starts a line of its own.
  void startValue() {
    if (keyed_) {
      keyed_ = false;
      return;
    }
    if (counts_.isEmpty()) return;
    if (counts_.last() > 0) buffer_ += ",\n";
    buffer_.append(4 * counts_.size(), ' ');
  }
  void endValue() {
    if (!counts_.isEmpty()) ++counts_.last();
    if (buffer_.size() >= kChunk) flush();
  }

  // QJsonDocument's escaping: the quote, the backslash and control characters escaped, other
  // text as UTF-8, a lone surrogate as \uXXXX. Plain stretches go over in one conversion.
  void appendEscaped(QStringView text) {
    qsizetype plainFrom = 0;
    const auto appendPlain = [&](qsizetype to) {
      if (to > plainFrom) buffer_ += text.mid(plainFrom, to - plainFrom).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
      const char16_t u = text[i].unicode();
      if (u >= 0x20 && u != '"' && u != '\\' && !QChar::isSurrogate(u)) continue;
      if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        ++i;
        continue;
      }
      appendPlain(i);
      plainFrom = i + 1;
      appendEscape(u);
    }
    appendPlain(text.size());
  }

  void appendEscape(char16_t u) {
    switch (u) {
      case '"':
        buffer_ += "\\\"";
        return;
      case '\\':
        buffer_ += "\\\\";
        return;
      case '\b':
        buffer_ += "\\b";
        return;
      case '\f':
        buffer_ += "\\f";
        return;
      case '\n':
        buffer_ += "\\n";
        return;
      case '\r':
        buffer_ += "\\r";
        return;
      case '\t':
        buffer_ += "\\t";
        return;
      default: {
        static const char hex[] = "0123456789abcdef";
        buffer_ += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) buffer_ += hex[(u >> shift) & 0xf];
      }
    }
  }

  QIODevice* device_ = nullptr;
  QByteArray buffer_;
  QVector<int> counts_;  // values written so far in each open container, outermost first
  bool keyed_ = false;
};

// The order in which QJsonObject keeps (and QJsonDocument writes) an object holding these keys,
// as indexes into `keys`; of a key given twice only the last stays, as QJsonObject::insert keeps
// it.
inline QVector<int> jsonKeyOrder(const QStringList& keys) {
  QJsonObject order;
  for (int i = 0; i < keys.size(); ++i) order.insert(keys[i], i);
  QVector<int> out;
  out.reserve(order.size());
  for (auto it = order.constBegin(); it != order.constEnd(); ++it) out << it.value().toInt();
  return out;
}

}  // namespace vrexa

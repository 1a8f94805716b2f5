#pragma once

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Small helpers shared by the fuzz targets: a reader that takes typed pieces off the front of
// the input, and the one application object the widget targets need.
namespace vrexa::fuzz {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool empty() const { return size_ == 0; }
  uint8_t byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  double number() { return take<double>(); }
  qint64 integer() { return take<qint64>(); }
  // Up to the next NUL byte (or the end), as UTF-8.
  QString text() {
    size_t n = 0;
    while (n < size_ && data_[n] != 0) ++n;
    const QString out = QString::fromUtf8(reinterpret_cast<const char*>(data_), qsizetype(n));
    const size_t used = n < size_ ? n + 1 : n;
    data_ += used;
    size_ -= used;
    return out;
  }
  QByteArray rest() {
    QByteArray out(reinterpret_cast<const char*>(data_), qsizetype(size_));
    data_ += size_;
    size_ = 0;
    return out;
  }

 private:
  template <typename T>
  T take() {
    T value{};
    const size_t n = size_ < sizeof value ? size_ : sizeof value;
    std::memcpy(&value, data_, n);
    data_ += n;
    size_ -= n;
    return value;
  }

  const uint8_t* data_;
  size_t size_;
};

// Widgets need an application object; one is made on first use, headless.
inline void ensureApplication() {
  if (QApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  // Never destroyed: at exit Qt's own globals may already be gone.
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

// A broken property is a finding: stop the run so the input is kept.
inline void require(bool holds, const char* what) {
  if (holds) return;
  qFatal("property broken: %s", what);
}

}  // namespace vrexa::fuzz

#pragma once
// A test case run under another local time zone: the TZ of the process is set while the object
// lives and put back, with the C library told each time, on leaving.
#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace vrexa::test {

class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone)
      : had_(qEnvironmentVariableIsSet("TZ")), previous_(qgetenv("TZ")) {
    qputenv("TZ", zone);
    reread();
  }
  ~ScopedTimeZone() {
    if (had_)
      qputenv("TZ", previous_);
    else
      qunsetenv("TZ");
    reread();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  static void reread() {
#ifdef _WIN32
    _tzset();
#else
    tzset();
#endif
  }
  bool had_;
  QByteArray previous_;
};

// Where local midnight of 2018-11-04 never came: the clocks went from 23:59:59 to 01:00.
inline constexpr const char* kDaylightSavingZone = "America/Sao_Paulo";

}  // namespace vrexa::test

// The report engine's display formatter: any mask with any number or date must format without
// failing, under the Brazilian and the American regional settings.
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include "fuzzinput.h"
#include "platform/report/displayformat.h"

using namespace vrexa::report;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  vrexa::fuzz::Input input(data, size);
  static const QLocale kLocales[] = {QLocale(QLocale::Portuguese, QLocale::Brazil),
                                     QLocale(QLocale::English, QLocale::UnitedStates)};
  const QLocale& locale = kLocales[input.byte() & 1];
  const double number = input.number();
  const qint64 msecs = input.integer();
  const QString mask = input.text();

  (void)formatNumber(number, mask, locale);
  const QDateTime when =
      QDateTime::fromMSecsSinceEpoch(msecs % (400LL * 365 * 86400000), QTimeZone::utc());
  (void)formatDateTime(when, mask);
  (void)formatValue(QVariant(number), mask, locale);
  (void)formatValue(QVariant(when), mask, locale);
  (void)formatValue(QVariant(input.text()), mask, locale);
  return 0;
}

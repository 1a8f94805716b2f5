#include "platform/standin/formatmodel.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/core/daytime.h"
#include "platform/core/error.h"
#include "platform/standin/oracleerrors.h"

namespace vrexa::standin::formatmodel {

namespace {

[[noreturn]] void unsupported(const QString& element) {
  throw Error(QStringLiteral("Elemento de formato não suportado pelo banco de dados local: %1")
                  .arg(element));
}

[[noreturn]] void oracle(int code) {
  throw Error(oracleError(code));
}

// ---- dates ---------------------------------------------------------------------------------

enum class Part { Year4, Year2, Month, Day, Hour24, Hour12, Minute, Second, Literal, Fill };

struct Element {
  Part part;
  QString literal;
};

std::vector<Element> dateElements(const QString& model) {
  static const std::pair<const char*, Part> names[] = {
      {"YYYY", Part::Year4}, {"HH24", Part::Hour24}, {"HH12", Part::Hour12}, {"YY", Part::Year2},
      {"MM", Part::Month},   {"DD", Part::Day},      {"HH", Part::Hour12},   {"MI", Part::Minute},
      {"SS", Part::Second},  {"FM", Part::Fill}};
  std::vector<Element> out;
  qsizetype i = 0;
  while (i < model.size()) {
    const QChar c = model[i];
    if (c == u'"') {
      const qsizetype end = model.indexOf(u'"', i + 1);
      if (end < 0) oracle(1861);
      out.push_back({Part::Literal, model.mid(i + 1, end - i - 1)});
      i = end + 1;
      continue;
    }
    if (!c.isLetterOrNumber()) {
      out.push_back({Part::Literal, QString(c)});
      ++i;
      continue;
    }
    bool found = false;
    for (const auto& [name, part] : names) {
      const qsizetype n = qsizetype(qstrlen(name));
      if (model.mid(i, n).compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
        out.push_back({part, {}});
        i += n;
        found = true;
        break;
      }
    }
    if (!found) {
      qsizetype j = i;
      while (j < model.size() && model[j].isLetterOrNumber()) ++j;
      unsupported(model.mid(i, j - i));
    }
  }
  return out;
}

int width(Part p) {
  return p == Part::Year4 ? 4 : 2;
}

}  // namespace

QString formatDate(const QDateTime& value, const QString& model) {
  const QDate d = value.date();
  const QTime t = value.time();
  QString out;
  bool fill = true;
  for (const Element& e : dateElements(model)) {
    int n = 0;
    switch (e.part) {
      case Part::Literal:
        out += e.literal;
        continue;
      case Part::Fill:
        fill = !fill;
        continue;
      case Part::Year4:
        n = d.year();
        break;
      case Part::Year2:
        n = d.year() % 100;
        break;
      case Part::Month:
        n = d.month();
        break;
      case Part::Day:
        n = d.day();
        break;
      case Part::Hour24:
        n = t.hour();
        break;
      case Part::Hour12:
        n = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        break;
      case Part::Minute:
        n = t.minute();
        break;
      case Part::Second:
        n = t.second();
        break;
    }
    out += fill ? QStringLiteral("%1").arg(n, width(e.part), 10, QLatin1Char('0'))
                : QString::number(n);
  }
  return out;
}

QDateTime parseDate(const QString& text, const QString& model) {
  const QDate today = QDate::currentDate();
  int year = today.year(), month = today.month(), day = 1, hour = 0, minute = 0, second = 0;
  qsizetype i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && text[i].isSpace()) ++i;
  };
  for (const Element& e : dateElements(model)) {
    if (e.part == Part::Fill) continue;
    if (e.part == Part::Literal) {
      if (i >= text.size()) break;
      // Oracle lets any punctuation stand for the model's punctuation.
      if (text.mid(i, e.literal.size()) == e.literal) {
        i += e.literal.size();
      } else if (e.literal.size() == 1 && !text[i].isLetterOrNumber()) {
        ++i;
      } else if (!e.literal.trimmed().isEmpty()) {
        oracle(1861);
      }
      continue;
    }
    skipBlanks();
    if (i >= text.size()) break;
    qsizetype j = i;
    while (j < text.size() && j - i < width(e.part) && text[j].isDigit()) ++j;
    if (j == i) oracle(1858);
    const int n = text.mid(i, j - i).toInt();
    i = j;
    switch (e.part) {
      case Part::Year4:
        year = n;
        break;
      case Part::Year2:
        year = today.year() / 100 * 100 + n;
        break;
      case Part::Month:
        month = n;
        break;
      case Part::Day:
        day = n;
        break;
      case Part::Hour24:
        hour = n;
        break;
      case Part::Hour12:
        if (n < 1 || n > 12) oracle(1849);
        hour = n % 12;
        break;
      case Part::Minute:
        minute = n;
        break;
      case Part::Second:
        second = n;
        break;
      default:
        break;
    }
  }
  skipBlanks();
  if (i < text.size()) oracle(1830);
  if (year < 1 || year > 9999) oracle(1841);
  if (month < 1 || month > 12) oracle(1843);
  if (day < 1 || day > QDate(year, month, 1).daysInMonth()) oracle(1847);
  if (hour > 23) oracle(1850);
  if (minute > 59) oracle(1851);
  if (second > 59) oracle(1852);
  return daytime::wallClock(QDate(year, month, day), QTime(hour, minute, second));
}

// ---- numbers -------------------------------------------------------------------------------

namespace {

struct NumberModel {
  bool fill = false;
  QString integer;   // 9, 0 and , before the point
  QString fraction;  // 9 and 0 after it
  bool point = false;
  int length = 0;  // of the model without FM
};

NumberModel numberModel(const QString& model) {
  static const QRegularExpression form(QStringLiteral("^(FM)?([09,]*)(\\.([09]*))?$"),
                                       QRegularExpression::CaseInsensitiveOption);
  const auto m = form.match(model);
  if (!m.hasMatch() || model.isEmpty()) {
    static const QRegularExpression element(QStringLiteral("[^09,.]+"));
    const QString body =
        model.startsWith(QLatin1String("FM"), Qt::CaseInsensitive) ? model.mid(2) : model;
    const auto bad = element.match(body);
    unsupported(bad.hasMatch() ? bad.captured() : model);
  }
  NumberModel n;
  n.fill = !m.captured(1).isEmpty();
  n.integer = m.captured(2);
  n.point = m.capturedLength(3) > 0;
  n.fraction = m.captured(4);
  n.length = int(model.size() - (n.fill ? 2 : 0));
  return n;
}

int digitSlots(const QString& s) {
  return int(s.count(u'9') + s.count(u'0'));
}

}  // namespace

double timesPowerOfTen(double value, int exponent) {
  const double power = std::pow(10.0, std::abs(exponent));
  return exponent < 0 ? value / power : value * power;
}

double decimalScaled(double value, int places) {
  const double scaled = timesPowerOfTen(value, places);
  const double size = std::fabs(scaled);
  if (!(size < 1e15)) return scaled;
  return scaled + std::copysign(2 * (std::nextafter(size, HUGE_VAL) - size), scaled);
}

QString formatNumber(double value, const QString& model) {
  const NumberModel m = numberModel(model);
  const int decimals = digitSlots(m.fraction);
  const double scaled = std::round(decimalScaled(std::fabs(value), decimals));
  const bool negative = value < 0 && scaled != 0;
  const QString digits = QString::number(scaled, 'f', 0);
  QString whole = digits.size() > decimals ? digits.left(digits.size() - decimals) : QString();
  QString frac = digits.right(decimals).rightJustified(decimals, u'0');
  if (whole == u"0") whole.clear();

  // The integer part, filled from the right; a 0 in the model prints zeros from there on.
  const int places = digitSlots(m.integer);
  const qsizetype firstZero = m.integer.indexOf(u'0');
  int shown = int(whole.size());
  if (firstZero >= 0) shown = std::max(shown, digitSlots(m.integer.mid(firstZero)));
  if (shown == 0 && decimals == 0) shown = 1;  // zero prints as "0"
  if (int(whole.size()) > places || shown > places) return QString(m.length + 1, u'#');
  whole = whole.rightJustified(shown, u'0');
  QString body;
  int left = shown;
  for (qsizetype i = m.integer.size() - 1; i >= 0; --i) {
    const QChar c = m.integer[i];
    if (c == u',') {
      body.prepend(left > 0 ? u',' : u' ');
    } else if (left > 0) {
      body.prepend(whole[--left]);
    } else {
      body.prepend(u' ');
    }
  }
  if (m.point) {
    QString f = frac;
    if (m.fill) {  // FM drops the trailing zeros that a 9 stands for
      qsizetype keep = f.size();
      while (keep > 0 && m.fraction[keep - 1] == u'9' && f[keep - 1] == u'0') --keep;
      f.truncate(keep);
    }
    body += u'.' + f;
  }
  qsizetype first = 0;
  while (first < body.size() && body[first] == u' ') ++first;
  body.insert(first, negative ? u'-' : u' ');
  return m.fill ? body.trimmed() : body;
}

double parseNumber(const QString& text, const QString& model) {
  const NumberModel m = numberModel(model);
  static const QRegularExpression form(QStringLiteral("^\\s*([+-]?)([\\d,]*)(\\.(\\d*))?\\s*$"));
  const auto t = form.match(text);
  if (!t.hasMatch()) oracle(1722);
  const QString whole = t.captured(2).remove(u',');
  const QString frac = t.captured(4);
  if (whole.isEmpty() && frac.isEmpty()) oracle(1722);
  if (whole.size() > digitSlots(m.integer) || frac.size() > digitSlots(m.fraction)) oracle(1722);
  const double v = QLocale::c().toDouble((whole.isEmpty() ? QStringLiteral("0") : whole) + u'.' +
                                         (frac.isEmpty() ? QStringLiteral("0") : frac));
  return t.captured(1) == u"-" ? -v : v;
}

}  // namespace vrexa::standin::formatmodel

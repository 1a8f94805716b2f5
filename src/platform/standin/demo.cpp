#include "platform/standin/demo.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <cmath>
#include <random>

#include "platform/core/daytime.h"
#include "platform/core/error.h"
#include "platform/standin/sqlitehandle.h"
#include "platform/standin/standin.h"

namespace vrexa::standin {

namespace {

using detail::Statement;

// Portable randomness: mt19937 is fully specified, the standard distributions are not, so the
// same seed gives the same data with every compiler.
class Random {
 public:
  explicit Random(quint32 seed) : engine_(seed) {}
  // The top 27 bits of a 32-bit draw, times 2^-27, give an evenly spaced value in [0, 1).
  double uniform() { return (engine_() >> 5) * (1.0 / 134217728.0); }  // [0, 1)
  int below(int n) { return int(uniform() * n); }
  bool chance(double p) { return uniform() < p; }
  double normal(double mean, double deviation) {
    // Box–Muller: 1 - uniform() keeps u1 in (0, 1], so the logarithm never sees 0.
    const double u1 = 1.0 - uniform(), u2 = uniform();
    return mean + deviation * std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  }

 private:
  std::mt19937 engine_;
};

struct Company {
  int code;
  const char* name;
  const char* sif;
  const char* city;
  const char* uf;
  QRgb colour;
};
constexpr Company kCompanies[] = {
    {1, "Frigorífico Vale Verde Ltda", "2543", "Campo Grande", "MS", qRgb(0, 110, 60)},
    {2, "Frigorífico Serra Azul S.A.", "1987", "Rio Verde", "GO", qRgb(20, 60, 150)},
    {3, "Carnes Pantanal Ltda", "4120", "Cuiabá", "MT", qRgb(150, 70, 20)},
};

struct Line {
  int id;
  int company;
  const char* description;
  int active;
  const char* process;
  const char* sif;     // null: the company's
  const char* place;   // null: the company's city
  int openingsPerDay;  // 0: no slaughter on this line
  int animalsPerOpening;
};
constexpr Line kLines[] = {
    {1, 1, "Abate Bovino - Linha 1", 1, "M", nullptr, nullptr, 40, 12},
    {2, 1, "Abate Bovino - Linha 2", 1, "M", "2543", "Unidade Campo Grande II", 10, 10},
    {3, 1, "Desossa", 1, "D", nullptr, nullptr, 0, 0},
    {4, 1, "Abate Bovino - Linha Antiga", 0, "M", nullptr, nullptr, 0, 0},
    {5, 2, "Abate Bovino", 1, "M", nullptr, "Rio Verde - Planta 2", 12, 12},
    {6, 2, "Miúdos", 1, "P", nullptr, nullptr, 0, 0},
    {7, 3, "Abate Bovino Pantanal", 1, "M", "4120", nullptr, 6, 10},
};

struct Destination {
  int id;
  const char* sigla;
  const char* description;
  int domestic;
  double weight;  // share of the lots that go there
};
constexpr Destination kDestinations[] = {
    {1, "MI", "Mercado Interno", 1, 0.25}, {2, "UE", "União Europeia", 0, 0.25},
    {3, "CHN", "China", 0, 0.27},          {4, "EUA", "Estados Unidos", 0, 0.10},
    {5, "CHL", "Chile", 0, 0.06},          {6, "HALA", "Halal", 0, 0.04},
    {7, "RUS", "Rússia", 0, 0.02},         {8, "CONS", "Conserva", 0, 0.01},
};
constexpr int kDomestic = 1;
// Chamber counts in company order. Chamber ids are handed out consecutively in this order, and
// firstChamberOf depends on that.
constexpr int kChambersPerCompany[] = {20, 8, 6};
constexpr double kPhLimit = 5.8;

QByteArray logo(const Company& c) {
  QImage image(120, 48, QImage::Format_RGB32);
  image.fill(Qt::white);
  // A band at the top and bottom plus 12-pixel vertical stripes whose phase moves with the company
  // code, so each company's logo differs.
  for (int y = 4; y < 44; ++y)
    for (int x = 4; x < 116; ++x)
      if (y < 10 || y > 37 || (x / 12 + c.code) % 3 == 0) image.setPixel(x, y, c.colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

QVariant text(const char* s) {
  // A null pointer becomes a null QVariant, so nullable columns receive NULL.
  return s ? QVariant(QString::fromUtf8(s)) : QVariant();
}

// The prepared inserts of one generation run.
class Writer {
 public:
  explicit Writer(sqlite3* db)
      : opening_(db, QStringLiteral("INSERT INTO VREXA_PEC__HISTORICO_ABERTURA_CAMARA "
                                    "VALUES (?, ?, ?, ?, ?)")),
        item_(db, QStringLiteral("INSERT INTO VREXA_PEC__HISTORICO_ABERTURA_CAMARA_ITEM "
                                 "VALUES (?, ?, ?)")),
        record_(db, QStringLiteral("INSERT INTO VREXA_PEC__REGISTRO_ABATE "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")),
        lot_(db, QStringLiteral("INSERT INTO VREXA_PEC__LOTE_ABATE VALUES (?, ?, ?, ?, ?)")),
        anomaly_(db, QStringLiteral("INSERT INTO VREXA_PEC__HISTORICO_ANOMALIA "
                                    "VALUES (?, ?, ?, ?)")) {}

  Statement opening_, item_, record_, lot_, anomaly_;
};

void writeRegisters(sqlite3* db, DemoSummary& summary) {
  Statement company(db, QStringLiteral("INSERT INTO VREXA_FIS__EMPRESA VALUES (?, ?, ?, ?, ?, ?)"));
  for (const Company& c : kCompanies) {
    company.bind(1, c.code).bind(2, text(c.name)).bind(3, text(c.sif)).bind(4, text(c.city));
    company.bind(5, text(c.uf)).bind(6, logo(c)).run();
    ++summary.companies;
  }
  Statement line(
      db, QStringLiteral("INSERT INTO VREXA_PCP__LINHA_PRODUCAO VALUES (?, ?, ?, ?, ?, ?, ?)"));
  for (const Line& l : kLines) {
    line.bind(1, l.id).bind(2, l.company).bind(3, text(l.description)).bind(4, l.active);
    line.bind(5, text(l.process)).bind(6, text(l.sif)).bind(7, text(l.place)).run();
    ++summary.lines;
  }
  Statement chamber(db, QStringLiteral("INSERT INTO VREXA_MAT__CAMARA VALUES (?, ?, ?, ?, ?)"));
  // Ids run 1 to 34 across all companies (20 + 8 + 6), while the chamber number restarts at 1 for
  // each company.
  int id = 0;
  for (int c = 0; c < 3; ++c) {
    for (int n = 1; n <= kChambersPerCompany[c]; ++n) {
      const QString description =
          QStringLiteral("Câmara %1 - Resfriamento").arg(n, 2, 10, QLatin1Char('0'));
      chamber.bind(1, ++id).bind(2, n).bind(3, description).bind(4, kCompanies[c].code);
      chamber.bind(5, 120).run();
      ++summary.chambers;
    }
  }
  Statement destination(db,
                        QStringLiteral("INSERT INTO VREXA_PEC__DESTINO_ABATE VALUES (?, ?, ?, ?)"));
  for (const Destination& d : kDestinations) {
    destination.bind(1, d.id).bind(2, text(d.sigla)).bind(3, text(d.description));
    destination.bind(4, d.domestic).run();
    ++summary.destinations;
  }
}

int firstChamberOf(int company) {
  int first = 1;
  // Company 2's first chamber is 1 + 20 = 21, and company 3's is 1 + 20 + 8 = 29.
  for (int c = 0; c < company - 1; ++c) first += kChambersPerCompany[c];
  return first;
}

class DayWriter {
 public:
  DayWriter(Writer& w, Random& r, DemoSummary& s) : w_(w), r_(r), s_(s) {}

  void line(const Line& l, const QDate& day) {
    const QString date = dateText(daytime::wallClock(day));
    const int chambers = kChambersPerCompany[l.company - 1];
    const int firstChamber = firstChamberOf(l.company);
    int lotLeft = 0;
    QVariant lotDestination;
    qint64 previousOpening = 0;
    for (int k = 0; k < l.openingsPerDay; ++k) {
      const qint64 opening = ++s_.openings;
      const QDateTime opened =
          daytime::wallClock(day, QTime(6 + k * 12 / std::max(1, l.openingsPerDay), 0));
      // The chamber rotates through the company's range, offset by the line id so different lines
      // start on different chambers.
      w_.opening_.bind(1, opening).bind(2, firstChamber + (k + l.id) % chambers);
      // Column 5 gets the opening day's date plus one day, at the wall-clock time of this opening.
      w_.opening_.bind(3, l.id).bind(4, date).bind(5, dateText(opened.addDays(1))).run();
      // Around the line's figure, from 3 below to 3 above and never under 1: 12 gives 9 to 15.
      const int animals = std::max(1, l.animalsPerOpening - 3 + r_.below(7));
      for (int a = 0; a < animals; ++a) {
        // lotLeft is local, so each line-day starts with a new lot; after that a lot takes 30 to
        // 69 animals and may span several openings.
        if (lotLeft-- <= 0) {
          lotLeft = 30 + r_.below(40);
          lotDestination = newLot(l, date);
        }
        // Now and then the second side hangs in the chamber opened just before.
        const bool split = previousOpening && r_.chance(0.04);
        // previousOpening is 0 on the first opening of the day, so a split side can appear only
        // from the second opening on.
        animal(lotDestination, date, opening, split ? previousOpening : opening);
      }
      previousOpening = opening;
    }
  }

 private:
  QVariant pickDestination() {
    double p = r_.uniform();
    for (const Destination& d : kDestinations)
      if ((p -= d.weight) < 0) return d.id;
    return kDomestic;
  }

  // Reclassified sides go to the large markets only.
  QVariant pickMainMarket() { return kDestinations[r_.below(3)].id; }

  QVariant newLot(const Line& l, const QString& date) {
    const qint64 id = ++lots_;
    // About 3% of lots get no destination at all.
    const QVariant destination = r_.chance(0.03) ? QVariant() : pickDestination();
    w_.lot_.bind(1, id).bind(2, destination).bind(3, l.company).bind(4, date).bind(5, 50).run();
    // Records written after this point point at this lot until the next one is opened.
    lot_ = id;
    return destination;
  }

  // pH out of range sends the side to the domestic market; often the system leaves the pH
  // destination empty and the lot's destination applies.
  QVariant phDestination(double ph, const QVariant& lotDestination) {
    // Above the limit the side goes to the domestic market. Otherwise 60% are left empty, and of
    // the rest 90% take the lot's destination and 10% a main market.
    if (ph > kPhLimit) return kDomestic;
    if (r_.chance(0.6)) return QVariant();
    return r_.chance(0.9) ? lotDestination : pickMainMarket();
  }

  void animal(const QVariant& lotDestination, const QString& date, qint64 openingA,
              qint64 openingB) {
    const qint64 id = ++s_.records;
    const double phA = r_.normal(5.6, 0.13);
    // Side B's pH is drawn close to side A's. The limit checks use these unrounded values, while
    // the record stores them rounded to two decimals.
    const double phB = phA + r_.normal(0, 0.04);
    const QVariant classFinal = r_.chance(0.12) ? pickMainMarket() : QVariant();
    w_.record_.bind(1, id).bind(2, lot_).bind(3, phDestination(phA, lotDestination));
    w_.record_.bind(4, phDestination(phB, lotDestination)).bind(5, classFinal);
    w_.record_.bind(6, int(id % 100000)).bind(7, std::round(phA * 100) / 100);
    w_.record_.bind(8, std::round(phB * 100) / 100).bind(9, date).run();
    // Each record gets two items, side 1 and side 2. They differ in opening only when the side was
    // split.
    w_.item_.bind(1, openingA).bind(2, id).bind(3, 1).run();
    w_.item_.bind(1, openingB).bind(2, id).bind(3, 2).run();
    s_.items += 2;
    // Each reason is drawn on its own, so one record can receive several anomalies.
    if (phA > kPhLimit || phB > kPhLimit) anomaly(id, "PH", date);
    if (r_.chance(0.04)) anomaly(id, "MAT-NC", date);
    if (r_.chance(0.03)) anomaly(id, "CONTUSAO", date);
    if (r_.chance(0.01)) anomaly(id, "ABSCESSO", date);
  }

  void anomaly(qint64 record, const char* reason, const QString& date) {
    const qint64 id = ++s_.anomalies;
    w_.anomaly_.bind(1, id).bind(2, record).bind(3, text(reason)).bind(4, date).run();
  }

  Writer& w_;
  Random& r_;
  DemoSummary& s_;
  // Counts lots across every line and day, because one DayWriter serves the whole run.
  qint64 lots_ = 0;
  // The current lot's id, bound into each record.
  qint64 lot_ = 0;
};

void fill(sqlite3* db, const DemoOptions& options, DemoSummary& summary) {
  // Synchronous writes are turned off and one transaction wraps the whole bulk insert. ANALYZE
  // afterwards gathers the statistics the query planner uses.
  detail::execAll(db, "PRAGMA synchronous = OFF; BEGIN");
  writeRegisters(db, summary);
  Writer writer(db);
  Random random(options.seed);
  DayWriter day(writer, random, summary);
  // Days form the outer loop and lines the inner one, so ids interleave the lines day by day.
  for (QDate d = summary.firstDay; d <= summary.lastDay; d = d.addDays(1))
    for (const Line& l : kLines)
      if (l.active && l.openingsPerDay > 0) day.line(l, d);
  detail::execAll(db, "COMMIT; ANALYZE");
}

}  // namespace

DemoSummary createDemoDatabase(const QString& path, const DemoOptions& options) {
  // A non-positive span is refused before any file is created.
  if (options.days < 1) throw Error(QStringLiteral("O número de dias deve ser positivo."));
  createDatabase(path);
  DemoSummary summary;
  summary.lastDay = options.lastDay.isValid() ? options.lastDay : QDate::currentDate();
  // The span includes both ends: 30 days ending on day L start on day L - 29.
  summary.firstDay = summary.lastDay.addDays(1 - options.days);
  summary.mainLine = kLines[0].id;
  summary.mainCompany = kLines[0].company;
  sqlite3* db = nullptr;
  const QByteArray file = path.toUtf8();
  // No create flag: this opens the file that createDatabase has just made.
  const int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  try {
    // A failed open can still leave a handle, so the catch closes it before the files are removed.
    if (rc != SQLITE_OK) detail::throwSqlite(db);
    fill(db, options, summary);
  } catch (...) {
    sqlite3_close(db);
    removeDatabaseFiles(path);
    throw;
  }
  sqlite3_close(db);
  return summary;
}

}  // namespace vrexa::standin

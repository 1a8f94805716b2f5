#include "reports/r211/r211period.h"

#include <QMap>
#include <algorithm>
#include <cmath>

#include "platform/core/error.h"
#include "platform/data/query.h"
#include "reports/r211/r211report.h"

namespace vrexa::r211 {

namespace {

const QString kNumber = QStringLiteral("#,0;-#,0");
const QString kRate = QStringLiteral("#,0.00");

// The sides a span of openings counts, and its rates over the enabled sides.
struct Sides {
  double openings = 0, enabled = 0, ph = 0, maturation = 0, market = 0;
  QVector<double> perDestination;

  // A rate over no enabled side is no number: the cell stays empty rather than dividing by 0.
  // Percent to two decimals, as every output shows it.
  QVariant rate(double part) const {
    return enabled > 0 ? QVariant(std::round(10000 * part / enabled) / 100) : QVariant();
  }
  void add(const Sides& other) {
    openings += other.openings;
    enabled += other.enabled;
    ph += other.ph;
    maturation += other.maturation;
    market += other.market;
    perDestination.resize(std::max(perDestination.size(), other.perDestination.size()));
    for (qsizetype i = 0; i < other.perDestination.size(); ++i)
      perDestination[i] += other.perDestination[i];
  }
  QVector<QVariant> counts() const {
    return {openings, enabled, ph, maturation, rate(ph), rate(maturation)};
  }
};

QStringList countTitles() {
  return {QStringLiteral("Aberturas"),          QStringLiteral("Habilitados Abate"),
          QStringLiteral("PH Fora da Faixa"),   QStringLiteral("Tempo de Maturação"),
          QStringLiteral("% PH Fora da Faixa"), QStringLiteral("% Tempo de Maturação")};
}
QStringList countFormats() {
  return {kNumber, kNumber, kNumber, kNumber, kRate, kRate};
}

// The column of a row that a name gives.
class RowColumns {
 public:
  explicit RowColumns(const QVector<data::FieldDef>& fields) : fields_(fields) {}
  int operator()(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
      if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    throw Error(QStringLiteral("O comando do período não trouxe a coluna %1.").arg(name));
  }

 private:
  const QVector<data::FieldDef>& fields_;
};

}  // namespace

void R211Period::fetch(double productionLine, const QDate& from, const QDate& to) {
  days_.clear();
  destinations_.clear();
  data::Query q(connection_);
  q.setSql(r211Statement(QStringLiteral("Q_PeriodoRelatorio")));
  q.paramByName("ID_LINHA_PRODUCAO").setAsFloat(productionLine);
  q.paramByName("DATA_INICIAL").setAsDate(from);
  q.paramByName("DATA_FINAL").setAsDate(to);
  q.open();
  QVector<data::FieldDef> all;
  for (int i = 0; i < q.fieldCount(); ++i) all << q.fieldDef(i);
  const RowColumns column(all);
  // A report row is the statement's columns up to the day; the rest says one destination's
  // sides of the opening.
  const int day = column("DATA_ABATE");
  fields_ = all.mid(0, day + 1);
  readOpenings(q, column);
}

// The statement gives a row per opening and column destination (one row without a destination
// for an opening with no side), ordered by day and opening: an opening's counts are the sums of
// its rows, and its cells their sides.
void R211Period::readOpenings(data::Query& q, const std::function<int(const QString&)>& column) {
  const int day = column("DATA_ABATE"), opening = column("ID_HISTORICO_ABERTURA_CAMARA");
  const int destination = column("ID_DESTINO_ABATE"), sigla = column("SIGLA"),
            sides = column("QTDE");
  const int counts[] = {column("TOTAL_HABILITADO_ABATE"), column("TOTAL_PH_FORA_FAIXA"),
                        column("TOTAL_TEMPO_MATURACAO"), column("TOTAL_MERCADO_INTERNO")};
  QMap<std::pair<QString, double>, R211Destination> met, metToday;
  const auto closeDay = [&] {
    if (!days_.isEmpty()) days_.last().destinations = metToday.values().toVector();
    metToday.clear();
  };
  double current = 0;
  for (int r = 0; r < q.recordCount(); ++r) {
    const double id = q.value(r, opening).toDouble();
    if (r == 0 || id != current) {
      const QDate date = q.value(r, day).toDateTime().date();
      if (days_.isEmpty() || days_.last().day != date) {
        closeDay();
        days_.push_back({date, {}, {}, {}});
      }
      QVector<QVariant> row(fields_.size());
      for (int i = 0; i < row.size(); ++i) row[i] = q.value(r, i);
      for (int c : counts) row[c] = 0.0;
      days_.last().rows.push_back(std::move(row));
      current = id;
    }
    QVector<QVariant>& row = days_.last().rows.last();
    for (int c : counts) row[c] = row[c].toDouble() + q.value(r, c).toDouble();
    if (q.value(r, destination).isNull()) continue;
    const R211Destination d{q.value(r, sigla).toString(), q.value(r, destination).toDouble()};
    days_.last().cells[id][d.id] = q.value(r, sides).toDouble();
    // The day's columns take its destinations in the order of their abbreviations, as the
    // day's own statement gives them.
    metToday.insert({d.sigla, d.id}, d);
    met.insert({d.sigla, d.id}, d);
  }
  closeDay();
  destinations_ = met.values().toVector();
}

R211PeriodTable R211Period::daysTable() const {
  R211PeriodTable table;
  table.titles << QStringLiteral("Data do Abate") << countTitles();
  table.formats << QStringLiteral("dd/mm/yyyy") << countFormats();
  for (const R211Destination& d : destinations_) {
    table.titles << d.sigla;
    table.formats << kNumber;
  }
  // The day's report heads it "MI"; a destination may have that abbreviation too.
  table.titles << QStringLiteral("Mercado Interno");
  table.formats << kNumber;

  const RowColumns column(fields_);
  const int enabled = column("TOTAL_HABILITADO_ABATE"), ph = column("TOTAL_PH_FORA_FAIXA"),
            maturation = column("TOTAL_TEMPO_MATURACAO"), market = column("TOTAL_MERCADO_INTERNO"),
            opening = column("ID_HISTORICO_ABERTURA_CAMARA");
  const auto addRow = [&](const QVariant& first, const Sides& s) {
    QVector<QVariant> row{first};
    row << s.counts();
    for (double sides : s.perDestination) row << sides;
    row << s.market;
    table.rows << row;
  };
  Sides total;
  total.perDestination.resize(destinations_.size());
  for (const R211DayData& day : days_) {
    Sides s;
    s.perDestination.resize(destinations_.size());
    for (const QVector<QVariant>& row : day.rows) {
      s.openings += 1;
      s.enabled += row[enabled].toDouble();
      s.ph += row[ph].toDouble();
      s.maturation += row[maturation].toDouble();
      s.market += row[market].toDouble();
      const auto cells = day.cells.constFind(row[opening].toDouble());
      if (cells == day.cells.cend()) continue;
      for (qsizetype i = 0; i < destinations_.size(); ++i)
        s.perDestination[i] += cells->value(destinations_[i].id);
    }
    addRow(day.day.startOfDay(), s);
    total.add(s);
  }
  addRow(QStringLiteral("Total"), total);
  table.totalsRow = true;
  return table;
}

R211PeriodTable R211Period::chambersTable() const {
  R211PeriodTable table;
  table.titles << QStringLiteral("Câmara") << QStringLiteral("Descrição") << countTitles();
  table.formats << QString() << QString() << countFormats();

  const RowColumns column(fields_);
  const int id = column("ID_CAMARA"), number = column("NUMERO_CAMARA"),
            description = column("DESCRICAO"), enabled = column("TOTAL_HABILITADO_ABATE"),
            ph = column("TOTAL_PH_FORA_FAIXA"), maturation = column("TOTAL_TEMPO_MATURACAO");
  struct Chamber {
    QVariant number, description;
    Sides sides;
  };
  QHash<double, Chamber> chambers;
  for (const R211DayData& day : days_)
    for (const QVector<QVariant>& row : day.rows) {
      Chamber& c = chambers[row[id].toDouble()];
      c.number = row[number];
      c.description = row[description];
      c.sides.openings += 1;
      c.sides.enabled += row[enabled].toDouble();
      c.sides.ph += row[ph].toDouble();
      c.sides.maturation += row[maturation].toDouble();
    }
  QVector<Chamber> ordered(chambers.cbegin(), chambers.cend());
  // The worst pH rate first; a chamber with no enabled side has no rate and comes last.
  std::sort(ordered.begin(), ordered.end(), [](const Chamber& a, const Chamber& b) {
    const QVariant ra = a.sides.rate(a.sides.ph), rb = b.sides.rate(b.sides.ph);
    if (ra.isNull() != rb.isNull()) return rb.isNull();
    if (!ra.isNull() && ra.toDouble() != rb.toDouble()) return ra.toDouble() > rb.toDouble();
    return a.number.toDouble() < b.number.toDouble();
  });
  for (const Chamber& c : ordered) {
    QVector<QVariant> row{c.number, c.description};
    row << c.sides.counts();
    table.rows << row;
  }
  return table;
}

}  // namespace vrexa::r211

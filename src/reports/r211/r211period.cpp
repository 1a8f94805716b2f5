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

// The column of a row that a name gives, looked up once.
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
  fetchRows(productionLine, from, to);
  fetchCells(productionLine, from, to);
}

void R211Period::fetchRows(double productionLine, const QDate& from, const QDate& to) {
  data::Query q(connection_);
  q.setSql(r211Statement(QStringLiteral("Q_PeriodoRelatorio")));
  q.paramByName("ID_LINHA_PRODUCAO").setAsFloat(productionLine);
  q.paramByName("DATA_INICIAL").setAsDate(from);
  q.paramByName("DATA_FINAL").setAsDate(to);
  q.open();
  fields_.clear();
  for (int i = 0; i < q.fieldCount(); ++i) fields_ << q.fieldDef(i);
  const int day = RowColumns(fields_)(QStringLiteral("DATA_ABATE"));
  for (int r = 0; r < q.recordCount(); ++r) {
    QVector<QVariant> row(q.fieldCount());
    for (int i = 0; i < row.size(); ++i) row[i] = q.value(r, i);
    const QDate date = row[day].toDateTime().date();
    if (days_.isEmpty() || days_.last().day != date) days_.push_back({date, {}, {}, {}});
    days_.last().rows.push_back(std::move(row));
  }
}

// Cells come ordered by day and then as the day's columns take them, so each day's destinations
// are met in their column order.
void R211Period::fetchCells(double productionLine, const QDate& from, const QDate& to) {
  data::Query q(connection_);
  q.setSql(r211Statement(QStringLiteral("Q_PeriodoTotais")));
  q.paramByName("ID_LINHA_PRODUCAO").setAsFloat(productionLine);
  q.paramByName("DATA_INICIAL").setAsDate(from);
  q.paramByName("DATA_FINAL").setAsDate(to);
  q.open();
  const data::Field day = q.fieldByName("DATA_ABATE");
  const data::Field opening = q.fieldByName("ID_HISTORICO_ABERTURA_CAMARA");
  const data::Field destination = q.fieldByName("ID_DESTINO_ABATE");
  const data::Field sigla = q.fieldByName("SIGLA");
  const data::Field count = q.fieldByName("QTDE");
  QMap<QString, R211Destination> met;
  auto it = days_.begin();
  for (q.first(); !q.eof(); q.next()) {
    const QDate date = day.asDateTime().date();
    while (it != days_.end() && it->day < date) ++it;
    if (it == days_.end()) break;
    if (it->day != date) continue;  // openings of a day without a report row
    const R211Destination d{sigla.asString(), destination.asFloat()};
    if (it->destinations.isEmpty() || it->destinations.last().id != d.id)
      it->destinations.push_back(d);
    it->cells[opening.asFloat()][d.id] = count.asFloat();
    met.insert(d.sigla + u'\n' + QString::number(d.id, 'g', 17), d);
  }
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

#include "reports/r211/r211json.h"

#include "platform/core/jsonwriter.h"
#include "platform/core/shortdate.h"
#include "reports/r211/r211report.h"

namespace vrexa::r211 {

namespace {

// The key of a row's destinations, beside its fields.
const QString kDestinations = QStringLiteral("DESTINOS");

// As Field's asFloat and asString give them; the value is read once.
void writeField(JsonWriter& json, const data::Field& f) {
  const QVariant v = f.value();
  if (!v.isValid() || v.isNull())
    json.null();
  else if (data::isNumeric(f.type()))
    json.value(v.typeId() == QMetaType::Double ? *static_cast<const double*>(v.constData())
                                               : f.asFloat());
  else if (f.type() == data::FieldType::DateTime || f.type() == data::FieldType::DateTimeStamp)
    json.value(formatShortDate(f.asDateTime().date()));
  else if (v.typeId() == QMetaType::QString)
    json.value(*static_cast<const QString*>(v.constData()));
  else
    json.value(f.asString());
}

// Every destination of the day with the row's sides, in the day's order: the six with a column
// and those without one alike.
void writeDestinations(JsonWriter& json, const R211Report& report) {
  static const JsonWriter::Key id(u"ID_DESTINO_ABATE"), count(u"QTDE"), sigla(u"SIGLA");
  json.beginArray();
  for (const R211Report::DestinationCount& d : report.rowDestinations()) {
    json.beginObject();
    json.key(id);
    json.value(d.id);
    json.key(count);
    json.value(d.count);
    json.key(sigla);
    json.value(d.sigla);
    json.endObject();
  }
  json.endArray();
}

}  // namespace

void writeR211Json(R211Report& report, QIODevice& out) {
  report.fillAllCounts();
  data::ClientDataSet& cds = report.cds_Relatorio();
  const QStringList names = cds.fieldNames() << kDestinations;
  QVector<std::pair<int, JsonWriter::Key>> fields;
  for (int i : jsonKeyOrder(names)) fields.push_back({i, JsonWriter::Key(names[i])});
  JsonWriter json(out);
  json.beginObject();
  json.key(u"destinations");
  json.beginArray();
  for (const QString& destination : report.shownDestinations()) json.value(destination);
  json.endArray();
  json.key(u"rows");
  json.beginArray();
  for (cds.first(); !cds.eof(); cds.next()) {
    json.beginObject();
    for (const auto& [i, key] : fields) {
      json.key(key);
      if (i == names.size() - 1)
        writeDestinations(json, report);
      else
        writeField(json, cds.field(i));
    }
    json.endObject();
  }
  json.endArray();
  json.endObject();
  json.flush();
  cds.first();
}

}  // namespace vrexa::r211

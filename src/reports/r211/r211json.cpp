#include "reports/r211/r211json.h"

#include "platform/core/jsonwriter.h"
#include "platform/core/shortdate.h"
#include "reports/r211/r211report.h"

namespace vrexa::r211 {

namespace {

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

}  // namespace

void writeR211Json(R211Report& report, QIODevice& out) {
  report.fillAllCounts();
  data::ClientDataSet& cds = report.cds_Relatorio();
  const QStringList names = cds.fieldNames();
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

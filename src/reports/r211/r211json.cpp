#include "reports/r211/r211json.h"

#include "platform/core/jsonwriter.h"
#include "platform/core/shortdate.h"
#include "reports/r211/r211report.h"

namespace vrexa::r211 {

namespace {

void writeField(JsonWriter& json, const data::Field& f) {
  if (f.isNull())
    json.null();
  else if (data::isNumeric(f.type()))
    json.value(f.asFloat());
  else if (f.type() == data::FieldType::DateTime || f.type() == data::FieldType::DateTimeStamp)
    json.value(formatShortDate(f.asDateTime().date()));
  else
    json.value(f.asString());
}

}  // namespace

void writeR211Json(R211Report& report, QIODevice& out) {
  report.fillAllCounts();
  data::ClientDataSet& cds = report.cds_Relatorio();
  const QStringList names = cds.fieldNames();
  const QVector<int> order = jsonKeyOrder(names);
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
    for (int i : order) {
      json.key(names[i]);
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

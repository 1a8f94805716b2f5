// The streamed JSON is the text QJsonDocument writes for the same document, byte for byte.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

#include "platform/core/jsonwriter.h"

using vrexa::JsonWriter;

namespace {

void write(JsonWriter& json, const QJsonValue& v) {
  switch (v.type()) {
    case QJsonValue::Object: {
      const QJsonObject o = v.toObject();
      json.beginObject();
      for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        json.key(it.key());
        write(json, it.value());
      }
      json.endObject();
      break;
    }
    case QJsonValue::Array:
      json.beginArray();
      for (const QJsonValue& item : v.toArray()) write(json, item);
      json.endArray();
      break;
    case QJsonValue::String:
      json.value(v.toString());
      break;
    case QJsonValue::Double:
      json.value(v.toDouble());
      break;
    default:
      json.null();
  }
}

QByteArray streamed(const QJsonObject& document) {
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  {
    JsonWriter json(out);
    write(json, document);
  }
  return out.data();
}

TEST(JsonWriter, WritesWhatQJsonDocumentWrites) {
  const double inf = std::numeric_limits<double>::infinity();
  const QString loneHigh(QChar(0xD800)), loneLow(QChar(0xDC00));
  const struct {
    const char* name;
    QJsonObject document;
  } cases[] = {
      {"empty", {}},
      {"empty containers, nested",
       {{"a", QJsonArray{}}, {"o", QJsonObject{}}, {"n", QJsonArray{QJsonArray{}, QJsonObject{}}}}},
      {"numbers",
       {{"n", QJsonArray{0.0, -0.0, 1.0, -7.0, 0.1, 1.0 / 3, 123456789012345.0, 1e21, 2.5e-8,
                         qQNaN(), inf, -inf}}}},
      {"texts",
       {{"t", QJsonArray{"", "plain", "Serviço de Inspeção Federal", "quote \" and \\ slash / ",
                         "\b\f\n\r\t\x01\x1f\x7f", QString::fromUtf8("emoji \xF0\x9F\x90\x84"),
                         "lone " + loneHigh + " high", "lone " + loneLow, loneHigh}}}},
      {"keys escaped and ordered",
       {{"zeta", 1}, {"Alpha", 2}, {"al\"pha\n", 3}, {"ção", 4}, {"", QJsonValue::Null}}},
      {"rows",
       {{"destinations", QJsonArray{"MI", "UE"}},
        {"rows",
         QJsonArray{QJsonObject{{"B", 1}, {"A", "x"}}, QJsonObject{}, QJsonObject{{"C", 2}}}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(streamed(c.document).toStdString(),
              QJsonDocument(c.document).toJson(QJsonDocument::Indented).toStdString());
  }
}

// Keys handed over in any order come out in QJsonObject's order, a repeated key once, with the
// value given last.
TEST(JsonWriter, KeyOrderIsQJsonObjectsOrder) {
  const QStringList keys{"TOTAL1", "ID_CAMARA", "CABECALHO1", "total1", "ID_CAMARA", "Ç", "A"};
  QJsonObject expected;
  for (int i = 0; i < keys.size(); ++i) expected.insert(keys[i], i);
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  {
    JsonWriter json(out);
    json.beginObject();
    for (int i : vrexa::jsonKeyOrder(keys)) {
      json.key(keys[i]);
      json.value(double(i));
    }
    json.endObject();
  }
  EXPECT_EQ(out.data().toStdString(), QJsonDocument(expected).toJson().toStdString());
}

}  // namespace

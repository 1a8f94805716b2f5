#include "platform/report/layoutfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include "platform/core/error.h"
#include "platform/report/chart.h"
#include "platform/report/report.h"

namespace vrexa::report {
namespace {

Error layoutError(const QString& what) {
  return Error(QString("Layout de relatório inválido: %1").arg(what));
}

template <class T>
T pick(const QMap<QString, T>& names, const QJsonValue& value, T fallback, const QString& key) {
  if (value.isUndefined()) return fallback;
  const auto it = names.constFind(value.toString());
  if (it == names.cend()) throw layoutError(QString("%1 \"%2\"").arg(key, value.toString()));
  return *it;
}

Qt::Alignment readAlignment(const QJsonValue& value) {
  static const QMap<QString, Qt::Alignment> names{
      {"left", Qt::AlignLeft}, {"right", Qt::AlignRight}, {"center", Qt::AlignHCenter}};
  return pick(names, value, Qt::Alignment(Qt::AlignLeft), "align");
}

FontStyle readFont(const QJsonObject& o) {
  FontStyle font;
  font.family = o.value("family").toString(font.family);
  font.size = o.value("size").toDouble(font.size);
  font.bold = o.value("bold").toBool(false);
  return font;
}

QColor readColor(const QJsonValue& value) {
  if (value.isNull()) return QColor();  // transparent
  const QColor color(value.toString());
  if (!color.isValid()) throw layoutError(QString("fill \"%1\"").arg(value.toString()));
  return color;
}

Element& addElement(Band& band, const QJsonObject& o) {
  const QString kind = o.value("kind").toString();
  const QString name = o.value("name").toString();
  if (name.isEmpty()) throw layoutError("elemento sem nome");
  if (kind == "box") {
    auto& box = band.add<Box>(name);
    box.fill = o.contains("fill") ? readColor(o.value("fill")) : QColor(Qt::white);
    box.outline = o.value("outline").toBool(true);
    return box;
  }
  if (kind == "label") {
    auto& label = band.add<Label>(name);
    label.caption = o.value("text").toString();
    return label;
  }
  if (kind == "fieldText") {
    auto& text = band.add<FieldText>(name);
    text.field = o.value("field").toString();
    text.displayFormat = o.value("format").toString();
    return text;
  }
  if (kind == "fieldSum") {
    auto& sum = band.add<FieldSum>(name);
    sum.field = o.value("field").toString();
    sum.displayFormat = o.value("format").toString();
    sum.blankWhenZero = o.value("blankWhenZero").toBool(false);
    return sum;
  }
  if (kind == "line") {
    static const QMap<QString, Line::Edge> edges{{"left", Line::Edge::Left},
                                                 {"top", Line::Edge::Top},
                                                 {"right", Line::Edge::Right},
                                                 {"bottom", Line::Edge::Bottom}};
    auto& line = band.add<Line>(name);
    line.edge = pick(edges, o.value("edge"), Line::Edge::Top, "edge");
    line.weightPoints = o.value("weight").toDouble(0.75);
    line.followsBand = o.value("followsBand").toBool(false);
    return line;
  }
  if (kind == "image") return band.add<Image>(name);
  if (kind == "chart") {
    static const QMap<QString, Chart::Type> types{{"lines", Chart::Type::Lines},
                                                  {"bars", Chart::Type::Bars}};
    auto& chart = band.add<Chart>(name);
    chart.type = pick(types, o.value("chartType"), Chart::Type::Lines, "chartType");
    chart.valueSuffix = o.value("valueSuffix").toString();
    return chart;
  }
  if (kind == "systemValue") {
    static const QMap<QString, SystemValue::Value> values{
        {"printDateTime", SystemValue::Value::PrintDateTime},
        {"pageNumber", SystemValue::Value::PageNumberWithCaption}};
    auto& system = band.add<SystemValue>(name);
    system.value = pick(values, o.value("value"), SystemValue::Value::PrintDateTime, "value");
    return system;
  }
  throw layoutError(QString("tipo de elemento \"%1\" em %2").arg(kind, name));
}

void readElement(Band& band, const QJsonObject& o) {
  Element& element = addElement(band, o);
  element.setRectMm(QRectF(o.value("left").toDouble(), o.value("top").toDouble(),
                           o.value("width").toDouble(), o.value("height").toDouble()));
  element.font = readFont(o.value("font").toObject());
  element.alignment = readAlignment(o.value("align"));
  element.visible = o.value("visible").toBool(true);
  element.tag = o.value("tag").toInt(0);
}

void readBand(Report& report, const QJsonObject& o) {
  static const QMap<QString, BandKind> kinds{{"pageHeader", BandKind::PageHeader},
                                             {"detail", BandKind::Detail},
                                             {"pageFooter", BandKind::PageFooter},
                                             {"summary", BandKind::Summary}};
  const QJsonValue kind = o.value("kind");
  if (kind.isUndefined()) throw layoutError("banda sem tipo");
  Band& band = report.band(pick(kinds, kind, BandKind::Detail, "kind"));
  band.name = o.value("name").toString();
  band.heightMm = o.value("height").toDouble();
  band.dynamicHeight = o.value("dynamicHeight").toBool(false);
  for (const QJsonValue& element : o.value("elements").toArray())
    readElement(band, element.toObject());
}

void readPage(Report& report, const QJsonObject& o) {
  PageSettings page = report.page();
  page.paperName = o.value("paper").toString(page.paperName);
  page.paperMm = QSizeF(o.value("width").toDouble(page.paperMm.width()),
                        o.value("height").toDouble(page.paperMm.height()));
  page.landscape = o.value("orientation").toString("portrait") == "landscape";
  const QJsonObject m = o.value("margins").toObject();
  page.marginsMm = QMarginsF(m.value("left").toDouble(page.marginsMm.left()),
                             m.value("top").toDouble(page.marginsMm.top()),
                             m.value("right").toDouble(page.marginsMm.right()),
                             m.value("bottom").toDouble(page.marginsMm.bottom()));
  report.setPage(page);
}

FileOutput readFileOutput(const QJsonObject& o) {
  return FileOutput{o.value("allowed").toBool(false), o.value("fileName").toString()};
}

}  // namespace

void loadLayout(Report& report, const QByteArray& json) {
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
  if (!document.isObject()) throw layoutError(parseError.errorString());
  const QJsonObject root = document.object();
  report.setObjectName(root.value("name").toString());
  report.setDocumentName(root.value("documentName").toString(report.documentName()));
  report.setShowPrintDialog(root.value("showPrintDialog").toBool(true));
  static const QMap<QString, NoDataBehavior> noData{{"blankPage", NoDataBehavior::BlankPage},
                                                    {"noPage", NoDataBehavior::NoPage},
                                                    {"bands", NoDataBehavior::Bands}};
  report.setNoData(pick(noData, root.value("noData"), NoDataBehavior::BlankPage, "noData"));
  report.setNoDataNotice(root.value("noDataNotice").toString());
  report.pipeline().name = root.value("pipeline").toString();
  report.setOutputToFile(readFileOutput(root.value("outputToFile").toObject()));
  report.setOutputToArchive(readFileOutput(root.value("outputToArchive").toObject()));
  report.setShowThumbnails(root.value("previewAids").toObject().value("thumbnails").toBool(false));
  readPage(report, root.value("page").toObject());
  for (const QJsonValue& band : root.value("bands").toArray()) readBand(report, band.toObject());
}

void loadLayoutFile(Report& report, const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw Error(QString("Não foi possível ler o layout de relatório %1.").arg(fileName));
  loadLayout(report, file.readAll());
}

}  // namespace vrexa::report

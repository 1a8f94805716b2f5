#pragma once

#include <QLocale>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/data/clientdataset.h"
#include "platform/report/report.h"
#include "platform/reportdata/datasetrows.h"
#include "support/pdf.h"

namespace vrexa::report::testing {

// A small banded report over rows of (NAME, QTD, ZERO, TOTAL): a 20 mm header showing the
// current row's NAME, 50 mm detail rows, a 4 mm summary with three sums and a 10 mm footer with
// the page number. On A4 with 6.35 mm margins, five detail rows fit on a page.
class SmallReport {
 public:
  SmallReport() {
    Band& header = report.band(BandKind::PageHeader);
    header.heightMm = 20;
    auto& title = header.add<Label>("title");
    title.caption = "Relatório de teste";
    title.setRectMm(QRectF(0, 0, 60, 5));
    auto& headerName = header.add<FieldText>("headerName");
    headerName.field = "NAME";
    headerName.setRectMm(QRectF(100, 0, 40, 5));

    Band& detail = report.band(BandKind::Detail);
    detail.heightMm = 50;
    auto& name = detail.add<FieldText>("name");
    name.field = "NAME";
    name.setRectMm(QRectF(0, 0, 40, 5));
    auto& qtd = detail.add<FieldText>("qtd");
    qtd.field = "QTD";
    qtd.displayFormat = "#,0;-#,0";
    qtd.alignment = Qt::AlignRight;
    qtd.setRectMm(QRectF(50, 0, 20, 5));

    Band& summary = report.band(BandKind::Summary);
    summary.heightMm = 4;
    addSum(summary, "sumTotal", "TOTAL", false, 50);
    addSum(summary, "sumZeroBlank", "ZERO", true, 80);
    addSum(summary, "sumZero", "ZERO", false, 110);

    Band& footer = report.band(BandKind::PageFooter);
    footer.heightMm = 10;
    auto& pageNo = footer.add<SystemValue>("pageNo");
    pageNo.value = SystemValue::Value::PageNumberWithCaption;
    pageNo.setRectMm(QRectF(0, 0, 30, 5));

    report.pipeline().setRows(std::make_unique<DataSetRows>(rows));
  }

  // Rows named R1..Rn with QTD = 1000 * i; TOTAL is left null for the detail handler to fill.
  void fill(int count) {
    QVector<QVector<QVariant>> data;
    for (int i = 1; i <= count; ++i)
      data.append({QString("R%1").arg(i), 1000.0 * i, 0.0, QVariant()});
    rows.assign({{"NAME", data::FieldType::String},
                 {"QTD", data::FieldType::Double},
                 {"ZERO", data::FieldType::Double},
                 {"TOTAL", data::FieldType::Double}},
                data);
  }

  // The detail handler doubles QTD into TOTAL on the row about to print.
  void fillTotalsBeforePrint() {
    report.band(BandKind::Detail).beforePrint = [this] {
      rows.edit();
      rows.fieldByName("TOTAL").setAsFloat(rows.fieldByName("QTD").asFloat() * 2);
      rows.post();
    };
  }

  data::ClientDataSet rows;
  Report report;

 private:
  static void addSum(Band& band, const QString& name, const QString& field, bool blank, double x) {
    auto& sum = band.add<FieldSum>(name);
    sum.field = field;
    sum.displayFormat = "#,0;-#,0";
    sum.blankWhenZero = blank;
    sum.setRectMm(QRectF(x, 0, 25, 4));
  }
};

inline QStringList texts(const Page& page) {
  QStringList out;
  for (const DrawItem& item : page.items)
    if (item.type == DrawItem::Type::Text) out << item.text;
  return out;
}

// The report's file outputs, for the checks that hold for all.
struct OutputCase {
  const char* what;
  std::function<void(Report&, const QString&)> save;
};
inline const std::vector<OutputCase>& fileOutputs() {
  static const std::vector<OutputCase> outputs{
      {"PDF", [](Report& r, const QString& f) { r.printToPdf(f); }},
      {"arquivo de relatório", [](Report& r, const QString& f) { r.printToArchive(f); }},
      {"XLSX", [](Report& r, const QString& f) { r.printToTable(f, TableFormat::Xlsx); }},
      {"CSV", [](Report& r, const QString& f) { r.printToTable(f, TableFormat::Csv); }}};
  return outputs;
}

// The PDF checks use poppler's tools.
using vrexa::test::runTool;

// Runs a test under the Brazilian regional settings and restores the default afterwards.
class BrazilianLocale {
 public:
  BrazilianLocale() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
  ~BrazilianLocale() { QLocale::setDefault(saved_); }

 private:
  QLocale saved_;
};

}  // namespace vrexa::report::testing

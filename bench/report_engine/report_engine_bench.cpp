// Run with QT_QPA_PLATFORM=offscreen. Reports pages per second ("pages/s") for each device.
#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "platform/data/clientdataset.h"
#include "platform/report/report.h"
#include "platform/reportdata/datasetrows.h"

namespace {

using namespace vrexa::report;
namespace data = vrexa::data;

constexpr int kRowsPerPage = 58;  // 3.969 mm rows between a 49 mm header and a 4.8 mm footer
constexpr int kPages = 50;

// A chamber-table-like report: boxes and labels in the header, ten rules and eight numeric
// cells per detail row, sums in the summary, page number and print time in the footer.
class BenchReport {
 public:
  BenchReport() {
    Band& header = report.band(BandKind::PageHeader);
    header.heightMm = 49.213;
    for (int i = 0; i < 8; ++i) {
      auto& box = header.add<Box>(QString("box%1").arg(i));
      box.setRectMm(QRectF(20 + i * 20, 40, 20, 8.7));
      auto& title = header.add<Label>(QString("title%1").arg(i));
      title.caption = QString("Coluna %1").arg(i);
      title.alignment = Qt::AlignHCenter;
      title.setRectMm(QRectF(20 + i * 20, 42, 20, 3.7));
    }
    auto& heading = header.add<Label>("heading");
    heading.caption = "Mapeamento Rebaixamento PH e Maturação";
    heading.font = FontStyle{"Arial", 14, true};
    heading.setRectMm(QRectF(70, 11, 125, 6));

    Band& detail = report.band(BandKind::Detail);
    detail.heightMm = 3.969;
    detail.dynamicHeight = true;
    auto& name = detail.add<FieldText>("name");
    name.field = "DESCRICAO";
    name.setRectMm(QRectF(1, 0.26, 18, 3.7));
    for (int i = 0; i < 8; ++i) {
      auto& rule = detail.add<Line>(QString("rule%1").arg(i));
      rule.edge = Line::Edge::Left;
      rule.followsBand = true;
      rule.setRectMm(QRectF(20 + i * 20, 0, 2.6, 3.969));
      auto& cell = detail.add<FieldText>(QString("cell%1").arg(i));
      cell.field = QString("TOTAL%1").arg(i);
      cell.displayFormat = "#,0;-#,0";
      cell.alignment = Qt::AlignRight;
      cell.setRectMm(QRectF(21 + i * 20, 0.26, 18, 3.7));
    }

    Band& summary = report.band(BandKind::Summary);
    summary.heightMm = 8.731;
    for (int i = 0; i < 8; ++i) {
      auto& sum = summary.add<FieldSum>(QString("sum%1").arg(i));
      sum.field = QString("TOTAL%1").arg(i);
      sum.displayFormat = "#,0;-#,0";
      sum.alignment = Qt::AlignRight;
      sum.font.bold = true;
      sum.setRectMm(QRectF(21 + i * 20, 1, 18, 4));
    }

    Band& footer = report.band(BandKind::PageFooter);
    footer.heightMm = 4.763;
    footer.add<SystemValue>("printed").setRectMm(QRectF(140, 0.8, 28, 3.2));
    auto& pageNo = footer.add<SystemValue>("pageNo");
    pageNo.value = SystemValue::Value::PageNumberWithCaption;
    pageNo.setRectMm(QRectF(180, 0.8, 15, 3.2));

    QVector<data::FieldDef> fields{{"DESCRICAO", data::FieldType::String}};
    for (int i = 0; i < 8; ++i) fields.append({QString("TOTAL%1").arg(i), data::FieldType::Double});
    QVector<QVector<QVariant>> rows;
    for (int r = 0; r < kRowsPerPage * kPages - 10; ++r) {
      QVector<QVariant> row{QString("Câmara %1").arg(r)};
      for (int i = 0; i < 8; ++i) row.append(double((r * 37 + i * 1013) % 5000));
      rows.append(row);
    }
    rowsSet.assign(fields, rows);
    report.pipeline().setRows(std::make_unique<DataSetRows>(rowsSet));
  }

  data::ClientDataSet rowsSet;
  Report report;
};

void countPages(benchmark::State& state, int pages) {
  state.counters["pages"] = pages;
  state.counters["pages/s"] =
      benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_ScreenDevice(benchmark::State& state) {
  BenchReport bench;
  ScreenDevice screen;
  bench.report.attachDevice(&screen);
  for (auto _ : state) bench.report.PrintToDevices();
  countPages(state, screen.pageCount());
}
BENCHMARK(BM_ScreenDevice)->Unit(benchmark::kMillisecond);

void BM_PdfDevice(benchmark::State& state) {
  BenchReport bench;
  QTemporaryDir dir;
  ScreenDevice counter;
  bench.report.attachDevice(&counter);  // only to count the pages once
  bench.report.PrintToDevices();
  bench.report.detachDevice(&counter);
  for (auto _ : state) bench.report.printToPdf(dir.filePath("bench.pdf"));
  countPages(state, counter.pageCount());
}
BENCHMARK(BM_PdfDevice)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

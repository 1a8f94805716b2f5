// The R211 report of a 4,000-opening day, laid out once, then drawn to PDF a few times by the
// engine's PDF device and by a floor: a plain QPdfWriter and QPainter that draw the same texts
// in their boxes and the same strokes, without anything the engine adds. Prints the median time
// and size of each and their ratio (engine / floor). Run by hand; with a file name, the engine's
// PDF is kept there, to compare a change's pages with the pages before it.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/data/connection.h"
#include "platform/report/device.h"
#include "platform/standin/admin.h"
#include "platform/standin/backend.h"
#include "platform/standin/demo.h"
#include "reports/r211/r211report.h"
#include "stressday/stressday.h"

using namespace vrexa;

namespace {

constexpr double kDotsPerMm = 600 / 25.4;
constexpr double kMmPerPoint = 25.4 / 72;

struct StressDay {
  QString path;
  double line = 0;
  QDate day;
};

StressDay createStressDay(const QString& path) {
  const standin::DemoSummary demo = standin::createDemoDatabase(path, standin::DemoOptions{});
  standin::OwnerConnection owner(path);
  bench::addBenchUser(owner.database(), demo.mainCompany);
  const QDate day = demo.lastDay.addDays(1);
  bench::addStressDay(owner.database(), demo, day, 1, 100);
  return {path, demo.mainLine, day};
}

struct LaidOut {
  QVector<report::Page> pages;
  report::JobInfo job;
};

LaidOut layOut(const StressDay& stress) {
  data::Connection c("OracleConnection");
  bench::connectAsBenchUser(c, stress.path);
  r211::R211Report r211(c, [] { return std::nullopt; });
  report::ScreenDevice screen;
  r211.ppRelatorio().attachDevice(&screen);
  r211.prepare(stress.line, stress.day);
  r211.ppRelatorio().PrintToDevices();
  LaidOut out;
  for (int n = 1; n <= screen.pageCount(); ++n) out.pages.append(screen.page(n));
  const report::Report& report = r211.ppRelatorio();
  out.job = {report.documentName(), report.page().paperMm, report.page().landscape};
  return out;
}

void engine(const LaidOut& laidOut, const QString& file) {
  report::PdfDevice pdf(file);
  pdf.startJob(laidOut.job);
  for (const report::Page& page : laidOut.pages) pdf.receivePage(page);
  pdf.endJob();
}

// The floor: each text set in its font at the top of its box, each stroke drawn, straight onto
// the writer.
class Floor {
 public:
  void draw(const LaidOut& laidOut, const QString& file) {
    QPdfWriter writer(file);
    writer.setResolution(600);
    QSizeF paper = laidOut.job.paperMm;
    if (laidOut.job.landscape) paper.transpose();
    writer.setPageLayout(QPageLayout(
        QPageSize(paper, QPageSize::Millimeter),
        laidOut.job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const report::Page& page : laidOut.pages) {
      if (page.number > 1) writer.newPage();
      for (const report::DrawItem& item : page.items) drawItem(painter, item);
    }
  }

 private:
  static QRectF dots(const QRectF& mm) {
    return QRectF(mm.topLeft() * kDotsPerMm, mm.size() * kDotsPerMm);
  }

  void drawItem(QPainter& p, const report::DrawItem& item) {
    using Type = report::DrawItem::Type;
    const double pen = item.penPoints * kMmPerPoint * kDotsPerMm;
    switch (item.type) {
      case Type::Box:
        if (item.fill.isValid()) p.fillRect(dots(item.rect), item.fill);
        if (!item.outline) break;
        p.setPen(QPen(Qt::black, pen));
        p.setBrush(Qt::NoBrush);
        p.drawRect(dots(item.rect));
        break;
      case Type::Line:
        p.setPen(QPen(Qt::black, pen, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QLineF(item.line.p1() * kDotsPerMm, item.line.p2() * kDotsPerMm));
        break;
      case Type::Text:
        p.setFont(font(item.font));
        p.setPen(Qt::black);
        p.drawText(dots(item.rect),
                   int(item.alignment) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                   item.text);
        break;
      case Type::Image:
        p.drawImage(dots(item.rect), item.image);
        break;
    }
  }

  const QFont& font(const report::FontStyle& style) {
    const QString key = style.family + QString::number(style.size) + (style.bold ? "b" : "");
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return *found;
    QFont font(report::installedFamily(style.family));
    font.setPointSizeF(style.size);
    font.setBold(style.bold);
    return *fonts_.insert(key, font);
  }

  QHash<QString, QFont> fonts_;
};

double medianMs(int times, const std::function<void()>& body) {
  std::vector<double> ms;
  for (int i = 0; i < times; ++i) {
    QElapsedTimer t;
    t.start();
    body();
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

struct Counts {
  int texts = 0;
  int strokes = 0;
};

Counts countPerPage(const LaidOut& laidOut) {
  Counts all;
  for (const report::Page& page : laidOut.pages)
    for (const report::DrawItem& item : page.items) {
      if (item.type == report::DrawItem::Type::Text) ++all.texts;
      if (item.type == report::DrawItem::Type::Line) ++all.strokes;
      if (item.type == report::DrawItem::Type::Box && item.outline) ++all.strokes;
    }
  const int pages = std::max(1, int(laidOut.pages.size()));
  return {all.texts / pages, all.strokes / pages};
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  standin::registerBackend();
  QTemporaryDir dir;
  const LaidOut laidOut = layOut(createStressDay(dir.filePath("bench.db")));
  const int pages = int(laidOut.pages.size());
  const Counts counts = countPerPage(laidOut);
  const QString engineFile = dir.filePath("engine.pdf");
  const QString floorFile = dir.filePath("floor.pdf");
  Floor floor;
  engine(laidOut, engineFile);  // once first: fonts found and caches warm for both
  floor.draw(laidOut, floorFile);
  constexpr int kTimes = 5;
  const double engineMs = medianMs(kTimes, [&] { engine(laidOut, engineFile); });
  const double floorMs = medianMs(kTimes, [&] { floor.draw(laidOut, floorFile); });
  std::printf("pages     : %d of the 4,000-opening day, %d texts and %d strokes a page\n", pages,
              counts.texts, counts.strokes);
  std::printf("engine    : %7.1f ms, %6.1f pages/s, %8lld bytes\n", engineMs,
              pages * 1e3 / engineMs, QFileInfo(engineFile).size());
  std::printf("floor     : %7.1f ms, %6.1f pages/s, %8lld bytes\n", floorMs, pages * 1e3 / floorMs,
              QFileInfo(floorFile).size());
  std::printf("ratio %.2f (engine / floor); target at most 1.3\n", engineMs / floorMs);
  if (argc > 1 && !QFile::copy(engineFile, QString::fromLocal8Bit(argv[1])))
    std::fprintf(stderr, "could not keep the PDF as %s\n", argv[1]);
  return 0;
}

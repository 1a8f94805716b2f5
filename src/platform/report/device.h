#pragma once

#include <QObject>
#include <QPageLayout>
#include <QString>
#include <QVector>
#include <memory>

#include "platform/report/keptpage.h"
#include "platform/report/page.h"

class QPainter;
class QPdfWriter;

namespace vrexa {
class WholeFile;
}

namespace vrexa::report {

// How a document exported from a report names it: a short name (a spreadsheet's sheet), its
// title and the company it is of.
struct DocumentInfo {
  QString shortName;
  QString title;
  QString company;
};

struct JobInfo {
  QString documentName;
  QSizeF paperMm;
  bool landscape = false;
  DocumentInfo document;
};

// A job's paper without margins, as a PDF writer or a printer takes it.
QPageLayout paperLayout(const JobInfo& job);

// Where a report's pages go. A generation run calls startJob, then receivePage for each page as
// soon as it is laid out, then endJob; cancelJob replaces endJob when the run fails.
class Device {
 public:
  virtual ~Device() = default;
  virtual void startJob(const JobInfo& job) = 0;
  virtual void receivePage(const Page& page) = 0;
  virtual void endJob() = 0;
  virtual void cancelJob() { endJob(); }
  // Whether it uses the pages' drawing; a device that reads only the printed values spares the
  // layout the drawing when no other device of the run wants it.
  virtual bool drawsPages() const { return true; }
};

// The pages wanted of a report, numbered from 1; both ends zero for every page.
struct PageRange {
  int from = 0;
  int to = 0;
  bool all() const { return from == 0 && to == 0; }
  bool contains(int pageNo) const { return all() || (pageNo >= from && pageNo <= to); }
};

// Hands a device only the pages of a range, numbered anew from 1: a file of pages 3 to 5 holds
// its own pages 1 to 3 (an archive opened later pages and prints them as such).
class PageRangeFilter : public Device {
 public:
  PageRangeFilter(Device& device, PageRange range);
  void startJob(const JobInfo& job) override;
  void receivePage(const Page& page) override;
  // Throws vrexa::Error, leaving the device's output untouched, when no page was in the range.
  void endJob() override;
  void cancelJob() override;
  bool drawsPages() const override { return device_.drawsPages(); }

 private:
  Device& device_;
  PageRange range_;
  int passed_ = 0;
};

// Keeps every generated page so that a viewer can show any of them without a new layout.
class ScreenDevice : public QObject, public Device {
  Q_OBJECT
 public:
  using QObject::QObject;
  void startJob(const JobInfo& job) override;
  void receivePage(const Page& page) override;
  void endJob() override;
  void cancelJob() override;

  bool busy() const { return busy_; }
  int pageCount() const { return pages_.size(); }
  // The page as it was received, without its printed values (1-based).
  Page page(int number) const { return pages_.page(number - 1); }
  QSizeF paperMm() const { return paperMm_; }

 signals:
  void jobStarted();
  void pageReceived(int number);
  void jobEnded();

 private:
  KeptPages pages_;
  QSizeF paperMm_{210, 297};
  bool busy_ = false;
};

// Keeps the pages of one generation whole, with their printed values (the screen keeps only the
// drawing): a print dialog proposes their count, and the output chosen then takes them as they
// are instead of laying the report out again.
class PageCollector : public Device {
 public:
  QVector<Page> pages;
  void startJob(const JobInfo&) override { pages.clear(); }
  void receivePage(const Page& page) override { pages.append(page); }
  void endJob() override {}
};

// Writes a PDF file: paper-sized pages without margins, without encryption, with the subsets
// of the fonts used embedded and pictures compressed. The file is written whole or not at all:
// the pages go to a temporary file beside it, which replaces it when the job ends.
class PdfDevice : public Device {
 public:
  explicit PdfDevice(QString fileName);
  ~PdfDevice() override;
  void startJob(const JobInfo& job) override;
  void receivePage(const Page& page) override;
  void endJob() override;
  void cancelJob() override;

 private:
  void close();

  QString fileName_;
  std::unique_ptr<WholeFile> file_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QPainter> painter_;
  PagePainter pagePainter_;
  bool firstPage_ = true;
};

}  // namespace vrexa::report

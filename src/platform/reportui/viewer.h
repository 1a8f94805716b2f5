#pragma once

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include "platform/report/table.h"

class QScrollBar;

namespace vrexa::report {

class Report;
class ScreenDevice;
class PageCanvas;
class ThumbnailStrip;

// One scroll bar of the viewer's scroll box, in the terms the preview's keys are written in:
// Range is the whole scrollable extent, so the bottom position is Range minus the client size.
class ScrollBar {
 public:
  explicit ScrollBar(QScrollBar* bar) : bar_(bar) {}
  int Position() const;
  // Clamped to the valid positions.
  void setPosition(int position);
  int Range() const;
  int Increment() const;

 private:
  QScrollBar* bar_;
};

class ViewerScrollBox : public QScrollArea {
  Q_OBJECT
 public:
  using QScrollArea::QScrollArea;
  ScrollBar VertScrollBar() const { return ScrollBar(verticalScrollBar()); }
  ScrollBar HorzScrollBar() const { return ScrollBar(horizontalScrollBar()); }
  int ClientHeight() const;
  int ClientWidth() const;
};

enum class ZoomSetting { PageWidth, WholePage, Percentage };

// Shows a report's generated pages one at a time, with paging and zoom. Attaching a report
// registers the viewer's screen device with it; the pages arrive when the report is generated.
class TppViewer : public QWidget {
  Q_OBJECT
 public:
  explicit TppViewer(QWidget* parent = nullptr);
  ~TppViewer() override;

  Report* report() const { return report_; }
  void setReport(Report* report);

  QString Status() const { return status_; }
  int AbsolutePageNo() const { return pageNo_; }
  int PageCount() const;

  void FirstPage();
  void PriorPage();
  void NextPage();
  void LastPage();
  // A number outside the generated pages goes to the nearest page there is.
  void GotoPage(int pageNo);

  ZoomSetting zoomSetting() const { return zoomSetting_; }
  void setZoomSetting(ZoomSetting setting);
  int zoomPercentage() const { return zoomPercentage_; }
  void setZoomPercentage(int percent);
  // Screen pixels per millimetre of paper at the current zoom.
  double pixelsPerMm() const { return pixelsPerMm_; }

  // Prints the report on the printer (through the report's print dialog); a file written
  // instead is named in the status.
  void Print();
  // Writes the report's table to a spreadsheet or text file, saying where on the status line.
  void ExportTable(const QString& fileName, TableFormat format);

  ViewerScrollBox* ScrollBox() const { return scrollBox_; }
  ScreenDevice* screenDevice() const { return device_; }
  // Shown beside the page when the report asks for page thumbnails.
  ThumbnailStrip* thumbnails() const { return thumbnails_; }

  int deadSpace = 30;

 signals:
  void OnPageChange();
  void OnStatusChange();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showPage(int pageNo);
  void setStatus(const QString& status);
  void showPageStatus();
  void updateZoom();
  void onJobStarted();
  void onPageReceived(int pageNo);
  void onJobEnded();

  QPointer<Report> report_;
  ScreenDevice* device_;
  ViewerScrollBox* scrollBox_;
  PageCanvas* canvas_;
  ThumbnailStrip* thumbnails_;
  QString status_;
  int pageNo_ = 0;
  ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
  int zoomPercentage_ = 100;
  double pixelsPerMm_ = 96 / 25.4;
};

}  // namespace vrexa::report

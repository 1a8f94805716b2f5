#pragma once

#include <QImage>
#include <QScrollArea>
#include <QVector>

namespace vrexa::report {

class TppViewer;
class ThumbnailColumn;

// Small pictures of every generated page in a column beside the viewer's page, the viewer's
// dead space around them, the page on show marked with a frame in the highlight colour; a click on
// one shows that page. Their size is fixed: the viewer's zoom does not change them.
class ThumbnailStrip : public QScrollArea {
  Q_OBJECT
 public:
  static constexpr int kPictureWidth = 100;  // pixels

  explicit ThumbnailStrip(TppViewer& viewer, QWidget* parent = nullptr);

  int count() const;
  // Where a page's picture sits, in the coordinates of widget().
  QRect pictureRect(int pageNo) const;

  // The pages were generated anew: pictures drawn earlier no longer hold.
  void clear();
  // Follows the viewer's page count.
  void pagesChanged();
  // Marks the page now on show and scrolls it into sight.
  void currentPageChanged(int pageNo);

 private:
  ThumbnailColumn* column_;
};

}  // namespace vrexa::report

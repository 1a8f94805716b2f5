#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

#include "platform/report/page.h"

namespace vrexa::report {

class DataPipeline;

constexpr double kMmPerInch = 25.4;

// What an element needs to know when it is laid out on a page.
struct PrintContext {
  const DataPipeline* pipeline = nullptr;
  int pageNumber = 0;
  QDateTime printedAt;
};

enum class ElementKind {
  Box,
  Label,
  FieldText,
  FieldSum,
  Line,
  Image,
  SystemValue,
  TableValue,
  Chart
};

// An element of a band. Positions are kept in millimetres from the band's top-left corner, as
// the layout is designed; the run-time setters take inches, the report's unit of measure.
class Element {
 public:
  Element(ElementKind kind, QString name) : kind_(kind), name_(std::move(name)) {}
  virtual ~Element() = default;
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  ElementKind kind() const { return kind_; }
  const QString& name() const { return name_; }

  // Design geometry, millimetres.
  QRectF rectMm() const { return rect_; }
  void setRectMm(const QRectF& rect) { rect_ = rect; }

  // Run-time geometry, inches.
  double left() const { return rect_.left() / kMmPerInch; }
  double top() const { return rect_.top() / kMmPerInch; }
  double width() const { return rect_.width() / kMmPerInch; }
  double height() const { return rect_.height() / kMmPerInch; }
  void setLeft(float inches) { rect_.moveLeft(inches * kMmPerInch); }
  void setTop(float inches) { rect_.moveTop(inches * kMmPerInch); }
  void setWidth(float inches) { rect_.setWidth(inches * kMmPerInch); }
  void setHeight(float inches) { rect_.setHeight(inches * kMmPerInch); }

  bool visible = true;
  int tag = 0;
  FontStyle font;
  Qt::Alignment alignment = Qt::AlignLeft;

  // Adds what the element draws, `band` being the band's rectangle on the page in millimetres.
  virtual void layOut(const PrintContext& context, const QRectF& band,
                      QVector<DrawItem>& out) const = 0;
  // The value a text element prints where it is laid out; nothing for the other elements.
  virtual std::optional<PrintedValue> printedValue(const PrintContext&) const {
    return std::nullopt;
  }

 protected:
  QRectF placed(const QRectF& band) const { return rect_.translated(band.topLeft()); }
  DrawItem textItem(const QRectF& band, QString text) const;
  PrintedValue printed(QVariant value, QString format = {}) const {
    return {name_, rect_, std::move(value), std::move(format)};
  }

 private:
  ElementKind kind_;
  QString name_;
  QRectF rect_;
};

// A rectangle: outlined and filled white unless told otherwise.
class Box : public Element {
 public:
  explicit Box(QString name) : Element(ElementKind::Box, std::move(name)) {}
  QColor fill = Qt::white;  // an invalid colour leaves the inside transparent
  bool outline = true;
  void layOut(const PrintContext&, const QRectF& band, QVector<DrawItem>& out) const override;
};

class Label : public Element {
 public:
  explicit Label(QString name) : Element(ElementKind::Label, std::move(name)) {}
  QString caption;
  void layOut(const PrintContext&, const QRectF& band, QVector<DrawItem>& out) const override;
  std::optional<PrintedValue> printedValue(const PrintContext&) const override {
    return printed(caption);
  }
};

// Prints a field of the pipeline's current row, through its display format when it has one.
class FieldText : public Element {
 public:
  explicit FieldText(QString name) : Element(ElementKind::FieldText, std::move(name)) {}
  QString field;
  QString displayFormat;
  void layOut(const PrintContext& context, const QRectF& band,
              QVector<DrawItem>& out) const override;
  std::optional<PrintedValue> printedValue(const PrintContext& context) const override;
};

// The sum of a field over the detail rows printed so far, each row's value taken as it printed.
class FieldSum : public Element {
 public:
  explicit FieldSum(QString name) : Element(ElementKind::FieldSum, std::move(name)) {}
  QString field;
  QString displayFormat;
  bool blankWhenZero = false;

  void reset() { total_ = 0; }
  void accumulate(const DataPipeline& pipeline);
  double total() const { return total_; }
  void layOut(const PrintContext&, const QRectF& band, QVector<DrawItem>& out) const override;
  std::optional<PrintedValue> printedValue(const PrintContext&) const override;

 private:
  double total_ = 0;
};

// A rule along one edge of its frame. A rule that follows its band runs the band's full height
// (vertical rules) or full width (horizontal rules).
class Line : public Element {
 public:
  enum class Edge { Left, Top, Right, Bottom };
  explicit Line(QString name) : Element(ElementKind::Line, std::move(name)) {}
  Edge edge = Edge::Top;
  double weightPoints = 0.75;
  bool followsBand = false;
  void layOut(const PrintContext&, const QRectF& band, QVector<DrawItem>& out) const override;
};

// A picture drawn centred in its frame, stretched to fit with its aspect ratio kept.
class Image : public Element {
 public:
  explicit Image(QString name) : Element(ElementKind::Image, std::move(name)) {}
  QImage picture;
  void layOut(const PrintContext&, const QRectF& band, QVector<DrawItem>& out) const override;
};

class SystemValue : public Element {
 public:
  enum class Value { PrintDateTime, PageNumberWithCaption };
  explicit SystemValue(QString name) : Element(ElementKind::SystemValue, std::move(name)) {}
  Value value = Value::PrintDateTime;
  void layOut(const PrintContext& context, const QRectF& band,
              QVector<DrawItem>& out) const override;
};

// A value that goes to the report's table (a spreadsheet) but not onto the page: a column the
// page has no room for. Its frame places it among the table's columns like any text; `value`
// is read where the element is laid out (in the detail band, on the row about to print).
class TableValue : public Element {
 public:
  explicit TableValue(QString name) : Element(ElementKind::TableValue, std::move(name)) {}
  std::function<QVariant()> value;
  QString displayFormat;
  void layOut(const PrintContext&, const QRectF&, QVector<DrawItem>&) const override {}
  std::optional<PrintedValue> printedValue(const PrintContext&) const override {
    return printed(value ? value() : QVariant(), displayFormat);
  }
};

}  // namespace vrexa::report

/*
 * Draws the preview's tool-bar pictures in code: each public function passes a drawing lambda to
 * one helper, which paints it antialiased onto a transparent pixmap of the given size and wraps
 * the result in an icon.
 */
#include "framework/buttonpictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace vrexa::framework {
namespace {

// The transparent fill lets the button's background show wherever the lambda draws nothing.
QIcon picture(int width, int height, const std::function<void(QPainter&)>& draw) {
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  draw(painter);
  return QIcon(pixmap);
}

}  // namespace

QIcon doorPicture() {
  return picture(16, 16, [](QPainter& p) {
    p.setPen(QPen(QColor(90, 60, 20), 1));
    p.setBrush(QColor(170, 120, 60));
    // Edges on half-pixel coordinates put a 1-pixel pen squarely on one row or column of pixels
    // instead of spreading it over two.
    p.drawRect(QRectF(8.5, 1.5, 6, 13));  // the open door
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::darkBlue);
    p.drawEllipse(QRectF(3, 1, 3.5, 3.5));  // the walker's head
    QPainterPath body;
    body.moveTo(4.5, 5);
    body.lineTo(6.5, 10);
    body.lineTo(8, 15);
    body.moveTo(6.5, 10);
    body.lineTo(2.5, 15);
    body.moveTo(5, 6.5);
    body.lineTo(8, 8);
    body.moveTo(5, 6.5);
    body.lineTo(2, 9);
    p.strokePath(body, QPen(Qt::darkBlue, 1.6, Qt::SolidLine, Qt::RoundCap));
  });
}

QIcon printerPicture() {
  return picture(16, 16, [](QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));  // paper in
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(QRectF(1.5, 6.5, 13, 6));  // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));  // paper out
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::green);
    p.drawRect(QRectF(12, 8, 1.5, 1.5));
  });
}

QIcon pagingPicture(bool pointsLeft, bool withBar) {
  return picture(16, 15, [=](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    QPolygonF triangle;
    if (pointsLeft)
      triangle << QPointF(5, 7.5) << QPointF(11, 2) << QPointF(11, 13);
    else
      triangle << QPointF(11, 7.5) << QPointF(5, 2) << QPointF(5, 13);
    // The bar takes the tip's side, so the triangle moves 1.5 the other way: pointing left, it
    // spans 6.5 to 12.5 with the bar at 3 to 5; pointing right, it spans 3.5 to 9.5 with the bar
    // at 11 to 13.
    if (withBar) triangle.translate(pointsLeft ? 1.5 : -1.5, 0);
    p.drawPolygon(triangle);
    if (withBar) p.drawRect(QRectF(pointsLeft ? 3 : 11, 2, 2, 11));
  });
}

}  // namespace vrexa::framework

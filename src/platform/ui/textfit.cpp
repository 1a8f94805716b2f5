#include "platform/ui/textfit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace vrexa::ui {

namespace {

bool placedByLayout(const QWidget* widget) {
  const QWidget* parent = widget->parentWidget();
  return parent && parent->layout() && parent->layout()->indexOf(widget) >= 0;
}

// The size the control needs to show its texts whole; an empty size when it shows none of its
// own (a picture, a list still to be filled, a text that wraps).
QSize neededSize(QWidget* widget) {
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (label->text().isEmpty() || label->wordWrap()) return {};
    return label->sizeHint();
  }
  if (auto* button = qobject_cast<QAbstractButton*>(widget))
    return button->text().isEmpty() ? QSize() : button->sizeHint();
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    if (combo->count() == 0 || combo->isEditable()) return {};
    const QComboBox::SizeAdjustPolicy policy = combo->sizeAdjustPolicy();
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);  // measures every item now
    const QSize size = combo->sizeHint();
    combo->setSizeAdjustPolicy(policy);
    return size;
  }
  return {};
}

// Moves the controls that stand to the right of `widget`, on its row, by `by` pixels, as the
// next buttons of a tool bar make way for a wider one.
void pushAlong(QWidget* widget, int rightEdge, int by) {
  const QRect row = widget->geometry();
  for (QObject* object : widget->parent()->children()) {
    auto* sibling = qobject_cast<QWidget*>(object);
    if (!sibling || sibling == widget || sibling->isWindow() || placedByLayout(sibling)) continue;
    const QRect g = sibling->geometry();
    if (g.left() >= rightEdge && g.top() < row.bottom() && g.bottom() > row.top())
      sibling->move(g.left() + by, g.top());
  }
}

void grow(QWidget* widget, const QSize& needed) {
  QRect r = widget->geometry();
  const int rightEdge = r.right() + 1;
  const int wider = needed.width() - r.width();
  const int taller = needed.height() - r.height();
  if (wider <= 0 && taller <= 0) return;
  if (wider > 0) {
    const auto* label = qobject_cast<QLabel*>(widget);
    const bool keepsRightEdge = label && (label->alignment() & Qt::AlignRight);
    if (keepsRightEdge && r.left() - wider >= 0)
      r.setLeft(r.left() - wider);
    else
      r.setWidth(needed.width());
  }
  if (r.right() + 1 > rightEdge) pushAlong(widget, rightEdge, r.right() + 1 - rightEdge);
  if (taller > 0) r.adjust(0, -taller / 2, 0, taller - taller / 2);  // stays centred on its row
  widget->setGeometry(r);
}

// Grows a panel until its child lies inside it, and so on outward up to the form.
void makeRoom(QWidget* child, const QWidget* form) {
  QWidget* parent = child->parentWidget();
  if (!parent || parent == form || placedByLayout(parent)) return;
  const QRect inside = parent->contentsRect();
  const int wider = child->geometry().right() - inside.right();
  const int taller = child->geometry().bottom() - inside.bottom();
  if (wider <= 0 && taller <= 0) return;
  grow(parent, parent->size() + QSize(qMax(wider, 0), qMax(taller, 0)));
  makeRoom(parent, form);
}

}  // namespace

void growToFitTexts(QWidget* form) {
  form->ensurePolished();
  for (QWidget* widget : form->findChildren<QWidget*>()) {
    if (widget->isWindow() || placedByLayout(widget)) continue;
    widget->ensurePolished();
    const QSize needed = neededSize(widget);
    if (needed.isEmpty()) continue;
    grow(widget, needed);
  }
  // Then every panel takes in what grew or moved within it.
  for (QWidget* widget : form->findChildren<QWidget*>())
    if (!widget->isWindow() && !placedByLayout(widget)) makeRoom(widget, form);
}

}  // namespace vrexa::ui

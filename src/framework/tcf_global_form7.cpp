#include "framework/tcf_global_form7.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>

#include "platform/data/dataset.h"
#include "platform/ui/guard.h"
#include "platform/ui/textfit.h"
#include "ui_tcf_global_form7.h"

using vrexa::data::ProviderFlags;

TCF_Global_Form7::TCF_Global_Form7(QWidget* parent) : QDialog(parent) {
  Ui::CF_Global_Form7 ui;
  ui.setupUi(this);
  Panel_ToolBar = ui.Panel_ToolBar;
  Bevel_Panel = ui.Bevel_Panel;
  Panel_TopToolBar = ui.Panel_TopToolBar;
  ToolBar1 = ui.ToolBar1;
  Template_Separator1 = ui.Template_Separator1;
  Panel_Separator_1 = ui.Panel_Separator_1;
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  // Key preview: the application filter sees a key before the focused control of this form.
  qApp->installEventFilter(this);
}

TCF_Global_Form7::~TCF_Global_Form7() = default;

void TCF_Global_Form7::SetFlagField(vrexa::data::DataSet& DataSet, const QStringList& Field,
                                    ProviderFlags Flags) {
  for (const QString& name : Field) {
    vrexa::data::Field field = DataSet.fieldByName(name);
    field.setProviderFlags(Flags);
    field.setRequired(false);
  }
}

void TCF_Global_Form7::SetFlagKey(vrexa::data::DataSet& DataSet, const QStringList& Keys) {
  using namespace vrexa::data;
  if (Keys.isEmpty()) return;
  for (int i = 0; i < DataSet.fieldCount(); ++i) {
    Field field = DataSet.field(i);
    if (Keys.contains(field.name(), Qt::CaseSensitive))
      field.setProviderFlags(ProviderFlags(pfInUpdate) | pfInWhere | pfInKey);
    else
      field.setProviderFlags(field.providerFlags() & ~ProviderFlags(pfInWhere));
  }
}

void TCF_Global_Form7::FormKeyPress(QObject*, QChar& Key) {
  if (Key != QChar('\r')) return;
  if (auto* grid = qobject_cast<QTableView*>(focusWidget()); grid && grid->model()) {
    // The grid keeps the Enter; it only moves its selected column, wrapping after the last.
    const QModelIndex current = grid->currentIndex();
    const int last = grid->model()->columnCount() - 1;
    const int column = current.column() < last ? current.column() + 1 : 0;
    grid->setCurrentIndex(grid->model()->index(qMax(current.row(), 0), column));
    return;
  }
  Key = QChar::Null;
  focusNextChild();
}

void TCF_Global_Form7::FormCreate(QObject*) {}

void TCF_Global_Form7::FormShow(QObject*) {}

bool TCF_Global_Form7::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType())
    return previewKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
  return QDialog::eventFilter(watched, event);
}

bool TCF_Global_Form7::previewKey(QWidget* receiver, QKeyEvent* event) {
  // A key that a child ignores travels on to its parents; the form looks at it once, at the
  // control it was typed into.
  QWidget* focused = QApplication::focusWidget();
  if (receiver->window() != this || receiver != (focused ? focused : this)) return false;
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter && event->text().isEmpty()) return false;
  QChar key = enter ? QChar('\r') : event->text().front();
  bool swallowed = false;
  vrexa::ui::guard([&] {
    FormKeyPress(this, key);
    swallowed = key.isNull();
  });
  return swallowed;
}

void TCF_Global_Form7::keyPressEvent(QKeyEvent* event) {
  // Neither Esc nor Enter closes a form of this family or presses a default button.
  QWidget::keyPressEvent(event);
}

void TCF_Global_Form7::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The strip and its parts are aligned to the top and span the whole width.
  const int w = width();
  Panel_ToolBar->resize(w, Panel_ToolBar->height());
  Panel_TopToolBar->resize(w, Panel_TopToolBar->height());
  ToolBar1->resize(w, ToolBar1->height());
  Bevel_Panel->resize(w, Bevel_Panel->height());
}

void TCF_Global_Form7::showEvent(QShowEvent* event) {
  if (!shownBefore_) {
    shownBefore_ = true;
    vrexa::ui::growToFitTexts(this);
    setFixedSize(size());
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  }
  // These forms are worked with the keyboard (Enter moves like Tab, which Qt does not count as
  // keyboard navigation): the focused control shows its focus frame from the first moment.
  setAttribute(Qt::WA_KeyboardFocusChange);
  QDialog::showEvent(event);
  if (!event->spontaneous()) vrexa::ui::guard([this] { FormShow(this); });
}

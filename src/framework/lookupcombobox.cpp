/*
 * Lists one field of a data-set model and keeps the key of the chosen row as a number. A mouse
 * choice, a typed prefix and a set key all end in chooseRow or showKey, which look up their
 * columns by field name through the model's data set on every call, so no column is kept while the
 * data set closes and reopens. The typed prefix lives in typed_; activation, navigation keys, Esc,
 * Backspace and focus loss clear it.
 */
#include "framework/lookupcombobox.h"

#include <QKeyEvent>

#include "platform/data/datasetmodel.h"
#include "platform/ui/messages.h"

namespace vrexa::framework {

namespace {

// Shift before a capital, AltGr before an accent: pressed alone they type nothing yet.
bool isModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Dead_Acute:
    case Qt::Key_Dead_Grave:
    case Qt::Key_Dead_Tilde:
    case Qt::Key_Dead_Circumflex:
    case Qt::Key_Dead_Diaeresis:
    case Qt::Key_Dead_Cedilla:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Decomposing to form D splits an accented letter into its base letter and a non-spacing mark, and
// the mark is dropped before case folding: "É" becomes "E" plus an acute, then "e".
QString foldedForLookUp(const QString& text) {
  QString folded;
  folded.reserve(text.size());
  for (const QChar c : text.normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) folded += c;
  return folded.toCaseFolded();
}

LookupComboBox::LookupComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  connect(this, &QComboBox::activated, this, [this](int row) {
    typed_.clear();
    chooseRow(row);
  });
}

void LookupComboBox::chooseRow(int row) {
  const int keyColumn = column(keyField_);
  // Without a model or a key column the key stays as it was.
  if (model_ && keyColumn >= 0) key_ = model_->index(row, keyColumn).data(Qt::EditRole).toDouble();
}

void LookupComboBox::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  const bool typing = !text.isEmpty() && text.front().isPrint() &&
                      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (typing) {
    // typed_ grows only when lookUp finds a match, so a refused letter leaves the prefix as it
    // was.
    lookUp(typed_ + text);
    return;
  }
  if (isModifierKey(event->key())) {
    QComboBox::keyPressEvent(event);
    return;
  }
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Backspace) {
    const bool wasTyping = !typed_.isEmpty();
    typed_.clear();
    // An Esc that ends a look-up is consumed, and so is every Backspace; an Esc with nothing typed
    // reaches the combo box.
    if (wasTyping || event->key() == Qt::Key_Backspace) return;
  } else {
    typed_.clear();  // arrows, paging keys: the look-up starts afresh from the new item
  }
  QComboBox::keyPressEvent(event);
}

void LookupComboBox::focusOutEvent(QFocusEvent* event) {
  typed_.clear();
  QComboBox::focusOutEvent(event);
}

void LookupComboBox::lookUp(const QString& prefix) {
  const int listColumn = column(listField_);
  const QString wanted = foldedForLookUp(prefix);
  // column returns -1 when there is no model or data set, so the listColumn test also keeps a null
  // model_ from being dereferenced.
  for (int row = 0; listColumn >= 0 && row < model_->rowCount(); ++row) {
    const QString item = model_->index(row, listColumn).data(Qt::DisplayRole).toString();
    if (foldedForLookUp(item).startsWith(wanted)) {
      typed_ = prefix;
      setCurrentIndex(row);
      chooseRow(row);
      return;
    }
  }
  ui::beep();
}

void LookupComboBox::setListSource(data::DataSetModel* model, const QString& keyField,
                                   const QString& listField) {
  model_ = model;
  keyField_ = keyField;
  listField_ = listField;
  setModel(model);
  // The list follows the data set; its columns exist only while it is open.
  connect(model, &QAbstractItemModel::modelReset, this, &LookupComboBox::showKey);
  showKey();
}

int LookupComboBox::column(const QString& field) const {
  if (!model_ || !model_->dataSet()) return -1;
  return model_->dataSet()->fieldIndex(field);
}

void LookupComboBox::setKeyValue(double key) {
  key_ = key;
  showKey();
}

void LookupComboBox::showKey() {
  const int listColumn = column(listField_);
  const int keyColumn = column(keyField_);
  if (listColumn >= 0) setModelColumn(listColumn);
  int found = -1;
  // Keys are compared as doubles for exact equality; when no row matches, found stays -1 and
  // setCurrentIndex(-1) leaves the box showing nothing.
  for (int row = 0; keyColumn >= 0 && row < model_->rowCount(); ++row)
    if (model_->index(row, keyColumn).data(Qt::EditRole).toDouble() == key_) {
      found = row;
      break;
    }
  setCurrentIndex(found);
}

}  // namespace vrexa::framework

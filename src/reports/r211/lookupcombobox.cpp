/*
 * Shows one field of a data set model in a combo box while holding another field's value as the
 * key. setListSource attaches the model and the two field names. setKeyValue or a user's choice
 * changes the key, and showKey selects the row whose key field equals it. Columns are looked up by
 * field name on each use, since the data set has none while closed.
 */
#include "reports/r211/lookupcombobox.h"

#include "platform/data/datasetmodel.h"

namespace vrexa::r211 {

LookupComboBox::LookupComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  // Only a user's choice (activated) writes the key, so showKey's own setCurrentIndex never
  // changes it.
  connect(this, &QComboBox::activated, this, [this](int row) {
    const int keyColumn = column(keyField_);
    if (model_ && keyColumn >= 0)
      key_ = model_->index(row, keyColumn).data(Qt::EditRole).toDouble();
  });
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
  // With no key column or no matching row the index stays -1, which clears both the selection and
  // the shown text.
  int found = -1;
  for (int row = 0; keyColumn >= 0 && row < model_->rowCount(); ++row)
    if (model_->index(row, keyColumn).data(Qt::EditRole).toDouble() == key_) {
      found = row;
      break;
    }
  setCurrentIndex(found);
}

}  // namespace vrexa::r211

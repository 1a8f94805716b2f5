#pragma once

#include <QComboBox>

namespace vrexa::data {
class DataSetModel;
}

namespace vrexa::r211 {

// A combo box that lists one field of a data set and answers with another, the key. A key that
// is not in the list selects nothing and shows no text.
class LookupComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit LookupComboBox(QWidget* parent = nullptr);

  void setListSource(data::DataSetModel* model, const QString& keyField, const QString& listField);
  double keyValue() const { return key_; }
  void setKeyValue(double key);

 private:
  int column(const QString& field) const;
  void showKey();

  data::DataSetModel* model_ = nullptr;
  QString keyField_, listField_;
  double key_ = 0;
};

}  // namespace vrexa::r211

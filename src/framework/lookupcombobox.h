#pragma once

#include <QComboBox>

namespace vrexa::data {
class DataSetModel;
}

namespace vrexa::framework {

// A combo box that lists one field of a data set and answers with another, the key. A key that
// is not in the list selects nothing and shows no text. Typing looks up the first item whose
// text starts with everything typed so far (letter case and accents aside); Esc and Backspace
// start the look-up afresh, a modifier key alone (Shift before a capital) never does, and a
// letter that no item continues is refused with a beep.
class LookupComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit LookupComboBox(QWidget* parent = nullptr);

  void setListSource(data::DataSetModel* model, const QString& keyField, const QString& listField);
  double keyValue() const { return key_; }
  void setKeyValue(double key);
  // What has been typed for the look-up since it last started afresh.
  const QString& typedPrefix() const { return typed_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void lookUp(const QString& prefix);
  void chooseRow(int row);
  int column(const QString& field) const;
  void showKey();

  data::DataSetModel* model_ = nullptr;
  QString keyField_, listField_;
  double key_ = 0;
  QString typed_;
};

// A text as the look-up compares it: without accents and letter case ("Ação" as "acao").
QString foldedForLookUp(const QString& text);

}  // namespace vrexa::framework

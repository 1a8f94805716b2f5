#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class SearchFrame;
}

namespace vrexa::search {

// The tool bar (OK, Cancela, Localizar), the search bar (column, operator, text, case option and
// the active/inactive filter row, hidden unless a dialog shows it) and the context-menu commands
// that both look-up dialogs share. A dialog's layout places it and sets the two properties
// in which the dialogs differ.
class SearchFrame : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int searchBarHeight READ searchBarHeight WRITE setSearchBarHeight)
  Q_PROPERTY(bool caseOptionsBelow READ caseOptionsBelow WRITE setCaseOptionsBelow)
 public:
  explicit SearchFrame(QWidget* parent = nullptr);
  ~SearchFrame() override;

  Ui::SearchFrame& ui() const { return *ui_; }

  int searchBarHeight() const;
  void setSearchBarHeight(int height);
  // The case options in a row under the search fields (a narrow dialog) instead of stacked on
  // their right.
  bool caseOptionsBelow() const { return caseOptionsBelow_; }
  void setCaseOptionsBelow(bool below);

 private:
  std::unique_ptr<Ui::SearchFrame> ui_;
  bool caseOptionsBelow_ = false;
};

}  // namespace vrexa::search

#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/data/fieldtypes.h"

class QFrame;
namespace vrexa::data {
class DataSet;
}

// The root of the suite's own windows: a fixed-size window centred on the screen with a white
// tool-bar strip along its top, Enter-as-Tab for every control, and the provider-flag
// operations on data-set fields. A derived form builds its own controls below the tool bar
// (its own Designer file, set up after this one, adds to the same window).
class TCF_Global_Form7 : public QDialog {
  Q_OBJECT
 public:
  explicit TCF_Global_Form7(QWidget* parent = nullptr);
  ~TCF_Global_Form7() override;

  // The creation handler: runs once the form is whole (see createForm); empty here.
  virtual void FormCreate(QObject* Sender);

  // Gives each named field exactly `Flags` and clears its required mark. A name that matches no
  // field raises the data layer's field-not-found error; the fields before it keep their flags.
  static void SetFlagField(vrexa::data::DataSet& DataSet, const QStringList& Field,
                           vrexa::data::ProviderFlags Flags);
  // Makes the fields named in `Keys` (exact case) the key that locates records, with
  // {pfInUpdate, pfInWhere, pfInKey}; every other field loses pfInWhere only.
  static void SetFlagKey(vrexa::data::DataSet& DataSet, const QStringList& Keys);

  // Components of the tool-bar strip.
  QFrame* Panel_ToolBar;
  QFrame* Bevel_Panel;
  QFrame* Panel_TopToolBar;
  QFrame* ToolBar1;
  QWidget* Template_Separator1;
  QFrame* Panel_Separator_1;

 protected:
  // Sees every character key typed anywhere in the form before the focused control does
  // (Enter arrives as '\r'). Setting Key to the null character swallows the key.
  virtual void FormKeyPress(QObject* Sender, QChar& Key);
  // Runs, through the guard, each time the form is shown; for a derived form's set-up at show.
  virtual void FormShow(QObject* Sender);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool previewKey(QWidget* receiver, QKeyEvent* event);
  bool shownBefore_ = false;
};

// Creates a form and then runs its creation handler, so that the handler sees the derived
// class whole. Errors of the handler reach the caller; the form is released.
template <class Form, class... Args>
std::unique_ptr<Form> createForm(Args&&... args) {
  static_assert(std::is_base_of_v<TCF_Global_Form7, Form>);
  auto form = std::make_unique<Form>(std::forward<Args>(args)...);
  static_cast<TCF_Global_Form7&>(*form).FormCreate(form.get());
  return form;
}

#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class TNumEdit;
namespace vrexa::report {
class Report;
class TppViewer;
}  // namespace vrexa::report
namespace vrexa::ui {
class SpeedButton;
}

// The on-screen report preview: a maximised modal window with the page viewer, paging buttons,
// a page box, a zoom list and a status line. The pages are generated when the page box is first
// entered after the window opens, not by Execute, and only once per showing.
// It also shows a saved report archive, opened from its menu or handed over by ExecuteArchive.
class TCF_Preview7 : public QDialog {
  Q_OBJECT
 public:
  explicit TCF_Preview7(QWidget* parent = nullptr);
  ~TCF_Preview7() override;

  // Attaches the report to the viewer and shows the window modally; returns when it closes.
  // The caller has set the report's device type to "Screen".
  void Execute(vrexa::report::Report& Report);
  // Shows a report archive as Execute shows a report. A file that cannot be opened as a whole
  // archive raises vrexa::Error and shows nothing.
  void ExecuteArchive(const QString& fileName);
  // Replaces the report on show with the archive's pages; on failure the report on show stays.
  void OpenArchive(const QString& fileName);

  virtual void FormShow(QObject* Sender);
  virtual void NumEdit1Enter(QObject* Sender);
  virtual void NumEdit1Exit(QObject* Sender);
  // Never consumes the key: the page box's own handling follows.
  virtual void NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  virtual void ppViewer1StatusChange(QObject* Sender);
  virtual void ppViewer1PageChange(QObject* Sender);
  virtual void AdrockComboBox1Change(QObject* Sender);
  virtual void SpeedButton3Click(QObject* Sender);
  virtual void SpeedButton4Click(QObject* Sender);
  virtual void SpeedButton5Click(QObject* Sender);
  virtual void SpeedButton6Click(QObject* Sender);
  virtual void B_ImprimeClick(QObject* Sender);
  virtual void B_SairClick(QObject* Sender);
  virtual void Imprime1Click(QObject* Sender);
  virtual void Irparapgina1Click(QObject* Sender);
  virtual void Zoom1Click(QObject* Sender);
  virtual void Sair1Click(QObject* Sender);
  virtual void AbrirArquivo1Click(QObject* Sender);
  virtual void ExportarPlanilha1Click(QObject* Sender);
  // Bound to nothing (the window has no such buttons): print and close.
  virtual void SpeedButton1Click(QObject* Sender);
  virtual void SpeedButton2Click(QObject* Sender);

  // True once the report has been generated into the viewer during the current showing.
  bool Executed = false;

  vrexa::report::TppViewer* ppViewer1;
  QFrame* Panel1;
  QLabel* L_Status;
  QFrame* ToolBar1;
  vrexa::ui::SpeedButton* B_Sair;
  vrexa::ui::SpeedButton* B_Imprime;
  QFrame* ToolButton7;
  QFrame* Panel4;
  QFrame* Panel2;
  QLabel* Label2;
  vrexa::ui::SpeedButton* SpeedButton3;
  vrexa::ui::SpeedButton* SpeedButton4;
  TNumEdit* NumEdit1;
  vrexa::ui::SpeedButton* SpeedButton5;
  vrexa::ui::SpeedButton* SpeedButton6;
  QFrame* Panel3;
  QLabel* Label3;
  QComboBox* AdrockComboBox1;
  QMenu* PopupMenu1;
  QAction* Imprime1;
  QAction* N1;
  QAction* Irparapgina1;
  QAction* Zoom1;
  QAction* N3;
  QAction* Sair1;
  QAction* AbrirArquivo1;
  QAction* ExportarPlanilha1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The archive the user picks, or an empty name when he gives up.
  virtual QString askArchiveFileName();
  // The spreadsheet file the user names, starting from `proposed`; empty when he gives up.
  virtual QString askSpreadsheetFileName(const QString& proposed);

 private:
  void bindEvents();
  void buildPopupMenu();
  void drawButtonPictures();

  // Set from the showing until the page box first takes the focus.
  bool enterPageBoxOnActivation_ = false;
  // The archive on show, when the pages come from one.
  std::unique_ptr<vrexa::report::Report> archive_;
};

// The preview window in use; whoever creates one stores it here. Cleared when it is freed.
extern QPointer<TCF_Preview7> CF_Preview7;

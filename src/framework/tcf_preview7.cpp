/*
 * Runs the report preview window. The constructor takes the Designer widgets into named members,
 * styles the viewer, page box and buttons, and wires every button, menu entry and viewer signal to
 * the same-named virtual handlers. Execute does not generate the pages: showEvent resets Executed
 * through FormShow and moves the focus to the page box, and the box's OnEnter runs PrintToDevices
 * once per showing. From then on the page box is the keyboard's home: its key handler pages and
 * scrolls the viewer, leaving it jumps to the typed page, and the viewer's page-change signal
 * writes the current page back into it. archive_ owns the report on show whenever that report came
 * from a file.
 */
#include "framework/tcf_preview7.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QShowEvent>
#include <algorithm>
#include <climits>
#include <cmath>

#include "framework/buttonpictures.h"
#include "framework/tnumedit.h"
#include "platform/hostsystem/hostsystem.h"
#include "platform/report/archive.h"
#include "platform/report/report.h"
#include "platform/reportui/printdialog.h"
#include "platform/reportui/viewer.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/guard.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/speedbutton.h"
#include "platform/ui/textfit.h"
#include "ui_tcf_preview7.h"

using vrexa::report::ZoomSetting;
using vrexa::ui::guarded;

QPointer<TCF_Preview7> CF_Preview7;

TCF_Preview7::TCF_Preview7(QWidget* parent) : QDialog(parent) {
  Ui::CF_Preview7 ui;
  ui.setupUi(this);
  setObjectName(QStringLiteral("CF_Preview7"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  ppViewer1 = ui.ppViewer1;
  Panel1 = ui.Panel1;
  L_Status = ui.L_Status;
  ToolBar1 = ui.ToolBar1;
  B_Sair = ui.B_Sair;
  B_Imprime = ui.B_Imprime;
  ToolButton7 = ui.ToolButton7;
  Panel4 = ui.Panel4;
  Panel2 = ui.Panel2;
  Label2 = ui.Label2;
  SpeedButton3 = ui.SpeedButton3;
  SpeedButton4 = ui.SpeedButton4;
  NumEdit1 = ui.NumEdit1;
  SpeedButton5 = ui.SpeedButton5;
  SpeedButton6 = ui.SpeedButton6;
  Panel3 = ui.Panel3;
  Label3 = ui.Label3;
  AdrockComboBox1 = ui.AdrockComboBox1;
  Imprime1 = ui.Imprime1;
  Irparapgina1 = ui.Irparapgina1;
  Zoom1 = ui.Zoom1;
  Sair1 = ui.Sair1;
  AbrirArquivo1 = ui.AbrirArquivo1;
  ExportarPlanilha1 = ui.ExportarPlanilha1;

  // deadSpace is also the threshold NumEdit1KeyDown uses: within 30 of the top or the bottom, a
  // page key turns the page.
  ppViewer1->setBackgroundRole(QPalette::Dark);
  ppViewer1->deadSpace = 30;
  ppViewer1->setZoomSetting(ZoomSetting::PageWidth);
  NumEdit1->setDecimals(0);
  NumEdit1->setAlignment(Qt::AlignCenter);
  NumEdit1->setShowSeparator(true);
  // Decimals 0 keeps the box to whole page numbers, and it starts at page 1. The separator only
  // affects how the number is painted while the box does not have the focus.
  NumEdit1->setValue(1);
  for (auto* button : {B_Sair, B_Imprime}) {
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(16, 16));
  }
  for (auto* button : {SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6}) {
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(16, 15));
  }
  drawButtonPictures();
  buildPopupMenu();
  bindEvents();
  // The filter sees NumEdit1's events before the box itself does, which eventFilter relies on for
  // the activation focus and the short-cut override.
  NumEdit1->installEventFilter(this);
}

TCF_Preview7::~TCF_Preview7() = default;

void TCF_Preview7::drawButtonPictures() {
  using namespace vrexa::framework;
  B_Sair->setIcon(doorPicture());
  B_Imprime->setIcon(printerPicture());
  SpeedButton3->setIcon(pagingPicture(true, true));
  SpeedButton4->setIcon(pagingPicture(true, false));
  SpeedButton5->setIcon(pagingPicture(false, false));
  SpeedButton6->setIcon(pagingPicture(false, true));
}

void TCF_Preview7::buildPopupMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->addAction(Imprime1);
  PopupMenu1->addAction(AbrirArquivo1);
  PopupMenu1->addAction(ExportarPlanilha1);
  N1 = PopupMenu1->addSeparator();
  N1->setObjectName(QStringLiteral("N1"));
  PopupMenu1->addAction(Irparapgina1);
  PopupMenu1->addAction(Zoom1);
  N3 = PopupMenu1->addSeparator();
  N3->setObjectName(QStringLiteral("N3"));
  PopupMenu1->addAction(Sair1);
  // The form's own menu: its short-cuts work anywhere in the window.
  vrexa::ui::attachPopupMenu(this, PopupMenu1);
}

void TCF_Preview7::bindEvents() {
  // The widgets' callbacks call the handlers virtually, so a derived preview's overrides take
  // effect without rebinding.
  B_Sair->OnClick = [this](QObject* Sender) { B_SairClick(Sender); };
  B_Imprime->OnClick = [this](QObject* Sender) { B_ImprimeClick(Sender); };
  SpeedButton3->OnClick = [this](QObject* Sender) { SpeedButton3Click(Sender); };
  SpeedButton4->OnClick = [this](QObject* Sender) { SpeedButton4Click(Sender); };
  SpeedButton5->OnClick = [this](QObject* Sender) { SpeedButton5Click(Sender); };
  SpeedButton6->OnClick = [this](QObject* Sender) { SpeedButton6Click(Sender); };
  NumEdit1->OnEnter = [this](QObject* Sender) { NumEdit1Enter(Sender); };
  NumEdit1->OnExit = [this](QObject* Sender) { NumEdit1Exit(Sender); };
  NumEdit1->OnKeyDown = [this](QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
    NumEdit1KeyDown(Sender, Key, Shift);
  };
  connect(ppViewer1, &vrexa::report::TppViewer::OnPageChange, this,
          guarded([this] { ppViewer1PageChange(ppViewer1); }));
  connect(ppViewer1, &vrexa::report::TppViewer::OnStatusChange, this,
          guarded([this] { ppViewer1StatusChange(ppViewer1); }));
  // activated fires only for a choice made by the user, so setting the index in code does not
  // change the zoom.
  connect(AdrockComboBox1, &QComboBox::activated, this,
          guarded([this] { AdrockComboBox1Change(AdrockComboBox1); }));
  connect(Imprime1, &QAction::triggered, this, guarded([this] { Imprime1Click(Imprime1); }));
  connect(Irparapgina1, &QAction::triggered, this,
          guarded([this] { Irparapgina1Click(Irparapgina1); }));
  connect(Zoom1, &QAction::triggered, this, guarded([this] { Zoom1Click(Zoom1); }));
  connect(Sair1, &QAction::triggered, this, guarded([this] { Sair1Click(Sair1); }));
  connect(AbrirArquivo1, &QAction::triggered, this,
          guarded([this] { AbrirArquivo1Click(AbrirArquivo1); }));
  connect(ExportarPlanilha1, &QAction::triggered, this,
          guarded([this] { ExportarPlanilha1Click(ExportarPlanilha1); }));
}

// The window is maximised before exec, so the modal window opens full size. exec blocks until the
// window closes, and meanwhile showEvent and the page box generate the pages.
void TCF_Preview7::Execute(vrexa::report::Report& Report) {
  ppViewer1->setReport(&Report);
  setWindowState(windowState() | Qt::WindowMaximized);
  exec();
}

void TCF_Preview7::ExecuteArchive(const QString& fileName) {
  archive_ = vrexa::report::openArchive(fileName);
  Execute(*archive_);
}

void TCF_Preview7::OpenArchive(const QString& fileName) {
  // Read whole before anything changes: a bad file leaves the report on show as it was.
  std::unique_ptr<vrexa::report::Report> opened = vrexa::report::openArchive(fileName);
  // The viewer is switched to the new report before the move frees the old archive, so it never
  // points at a freed report.
  ppViewer1->setReport(opened.get());
  archive_ = std::move(opened);
  // The pages are generated here and not left to the box's OnEnter, which does not run when the
  // box already has the focus. A later focus then finds Executed set and does nothing.
  Executed = false;
  NumEdit1Enter(NumEdit1);
  NumEdit1->setFocus(Qt::OtherFocusReason);
}

QString TCF_Preview7::askArchiveFileName() {
  return vrexa::ui::askOpenFileName(this, QStringLiteral("Abrir arquivo de relatório"),
                                    vrexa::hostsystem::documentsFolder(),
                                    vrexa::report::archiveFileFilter());
}

QString TCF_Preview7::askSpreadsheetFileName(const QString& proposed) {
  using vrexa::report::tableFileFilter;
  using vrexa::report::TableFormat;
  return vrexa::ui::askSaveFileName(this, QStringLiteral("Exportar planilha"), proposed,
                                    tableFileFilter(TableFormat::Xlsx) + QStringLiteral(";;") +
                                        tableFileFilter(TableFormat::Csv));
}

bool TCF_Preview7::eventFilter(QObject* watched, QEvent* event) {
  // The first focus of a showing comes with the window's activation, which the page box does
  // not count as entering it; opening the window is entering the page box, so it is told so.
  if (watched == NumEdit1 && event->type() == QEvent::FocusIn && enterPageBoxOnActivation_) {
    // The flag is cleared first, so the re-sent event below passes through this filter unchanged.
    enterPageBoxOnActivation_ = false;
    // Only a focus that came with the window's activation is replaced. The copy uses
    // OtherFocusReason, which TNumEdit counts as entering, and the original is consumed, so the
    // box sees exactly one focus-in.
    if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason) {
      QFocusEvent entering(QEvent::FocusIn, Qt::OtherFocusReason);
      QCoreApplication::sendEvent(NumEdit1, &entering);
      return true;
    }
  }
  // The menu's short-cuts come before the page box's own editing keys (Ctrl+Z is the zoom list,
  // not undo).
  if (watched == NumEdit1 && event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Each menu short-cut is compared with the typed combination, and empty short-cuts never
    // match. Ignoring the override and filtering it out keeps QLineEdit from claiming the key, so
    // the action's short-cut fires.
    const QKeySequence typed(key->keyCombination());
    for (const QAction* action : PopupMenu1->actions()) {
      if (!action->shortcut().isEmpty() && action->shortcut() == typed) {
        event->ignore();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TCF_Preview7::showEvent(QShowEvent* event) {
  vrexa::ui::growToFitTexts(this);  // the tool bar was drawn for a narrower font
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system. Only shows made by the program run FormShow and
  // restart page generation.
  if (event->spontaneous()) return;
  // FormShow clears Executed before the focus moves, so entering the box generates this showing's
  // pages.
  vrexa::ui::guard([this] { FormShow(this); });
  // The page box is the first control to take the focus. The window is not active yet, so the
  // focus arrives with its activation.
  enterPageBoxOnActivation_ = !isActiveWindow();
  // When the window is already active the flag stays false, and this focus itself counts as
  // entering, running NumEdit1Enter at once.
  NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TCF_Preview7::FormShow(QObject*) {
  // This is cleared at every program-made showing, so a preview shown again generates its pages
  // again.
  Executed = false;
  const QSignalBlocker quiet(AdrockComboBox1);  // the viewer already starts at page width
  AdrockComboBox1->setCurrentIndex(0);
}

void TCF_Preview7::NumEdit1Enter(QObject*) {
  if (Executed) return;
  // Executed is set only after this returns. If PrintToDevices leaves by an error, the flag stays
  // unset and the next entering tries again.
  ppViewer1->report()->PrintToDevices();
  Executed = true;
}

void TCF_Preview7::NumEdit1Exit(QObject*) {
  // The box holds whole numbers; a pasted fraction or a huge number still means the nearest
  // page the viewer can show.
  const double typed = std::round(NumEdit1->value());
  const double limited = std::clamp(typed, double(INT_MIN), double(INT_MAX));
  ppViewer1->GotoPage(int(limited));
}

void TCF_Preview7::NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
  // bottom is a lambda so that it is read again after a page turn, when the scroll range belongs
  // to the new page. For example, a range of 1200 with a client height of 400 gives 800.
  vrexa::report::ViewerScrollBox* box = ppViewer1->ScrollBox();
  vrexa::report::ScrollBar vertical = box->VertScrollBar();
  vrexa::report::ScrollBar horizontal = box->HorzScrollBar();
  const auto bottom = [&] { return vertical.Range() - box->ClientHeight(); };
  // KeypadModifier is masked out, so Ctrl with the keypad's Home or End still counts. Adding Shift
  // or Alt makes this false.
  const bool onlyCtrl = (Shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
  switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter and Return jump to the typed page without leaving the box.
      NumEdit1Exit(Sender);
      break;
    // Once the paper's edge is in view, only the dead space around it is left to scroll to:
    // the key turns the page instead, where there is one to turn to.
    case Qt::Key_PageUp:
      // For example, at position 20 on page 3 the viewer shows page 2; on page 1 it scrolls up by
      // ten increments instead.
      if (vertical.Position() <= ppViewer1->deadSpace && ppViewer1->AbsolutePageNo() > 1) {
        ppViewer1->PriorPage();
        // Showing the previous page from its bottom lets the reader continue upward from where the
        // later page began.
        vertical.setPosition(bottom());
      } else {
        vertical.setPosition(vertical.Position() - 10 * vertical.Increment());
      }
      break;
    case Qt::Key_PageDown:
      // For example, with bottom 800, a position of 775 on page 2 of 5 reaches the threshold of
      // 770 and shows page 3.
      if (vertical.Position() >= bottom() - ppViewer1->deadSpace &&
          ppViewer1->AbsolutePageNo() < ppViewer1->PageCount())
        ppViewer1->NextPage();  // shown from its top
      else
        vertical.setPosition(vertical.Position() + 10 * vertical.Increment());
      break;
    case Qt::Key_End:
      // Ctrl+End jumps to the last page without scrolling, while a plain End scrolls to the bottom
      // of the current page.
      if (onlyCtrl)
        ppViewer1->LastPage();
      else
        vertical.setPosition(bottom());
      break;
    case Qt::Key_Home:
      if (onlyCtrl) ppViewer1->FirstPage();
      vertical.setPosition(0);  // also on the first page already on show
      break;
    // Key is left as typed, so the box moves its caret for these arrow keys as well.
    case Qt::Key_Left:
      horizontal.setPosition(horizontal.Position() - horizontal.Increment());
      break;
    case Qt::Key_Up:
      vertical.setPosition(vertical.Position() - vertical.Increment());
      break;
    case Qt::Key_Right:
      horizontal.setPosition(horizontal.Position() + horizontal.Increment());
      break;
    case Qt::Key_Down:
      vertical.setPosition(vertical.Position() + vertical.Increment());
      break;
    default:
      break;
  }
}

void TCF_Preview7::ppViewer1StatusChange(QObject*) {
  L_Status->setText(ppViewer1->Status());
}

void TCF_Preview7::ppViewer1PageChange(QObject*) {
  // setValue selects the whole text again when the box has the focus, so the next digit typed
  // replaces the page number.
  NumEdit1->setValue(ppViewer1->AbsolutePageNo());
}

void TCF_Preview7::AdrockComboBox1Change(QObject*) {
  static const struct {
    const char* item;
    ZoomSetting setting;
    int percent;
  } zooms[] = {{"Largura da Página", ZoomSetting::PageWidth, 0},
               {"Página Inteira", ZoomSetting::WholePage, 0},
               {"Tamanho Normal", ZoomSetting::Percentage, 100},
               {"10%", ZoomSetting::Percentage, 10},
               {"25%", ZoomSetting::Percentage, 25},
               {"50%", ZoomSetting::Percentage, 50},
               {"75%", ZoomSetting::Percentage, 75},
               {"100%", ZoomSetting::Percentage, 100},
               {"150%", ZoomSetting::Percentage, 150}};
  // The zoom is matched by the displayed text, so "Tamanho Normal" and "100%" both give 100
  // percent. A text not in the table leaves the zoom unchanged.
  const QString chosen = AdrockComboBox1->currentText();
  for (const auto& zoom : zooms) {
    if (chosen != QString::fromUtf8(zoom.item)) continue;
    if (zoom.setting == ZoomSetting::Percentage)
      ppViewer1->setZoomPercentage(zoom.percent);
    else
      ppViewer1->setZoomSetting(zoom.setting);
    break;
  }
  // The focus goes back to the page box in every case, so keys resume paging and scrolling.
  NumEdit1->setFocus(Qt::OtherFocusReason);
}

// The paging buttons only move the viewer; the page box follows through ppViewer1PageChange.
void TCF_Preview7::SpeedButton3Click(QObject*) {
  ppViewer1->FirstPage();
}
void TCF_Preview7::SpeedButton4Click(QObject*) {
  ppViewer1->PriorPage();
}
void TCF_Preview7::SpeedButton5Click(QObject*) {
  ppViewer1->NextPage();
}
void TCF_Preview7::SpeedButton6Click(QObject*) {
  ppViewer1->LastPage();
}
void TCF_Preview7::B_ImprimeClick(QObject*) {
  ppViewer1->Print();
}
void TCF_Preview7::B_SairClick(QObject*) {
  close();
}
// The menu entries press the tool buttons, so whatever OnClick holds runs, overrides included.
void TCF_Preview7::Imprime1Click(QObject*) {
  B_Imprime->performClick();
}
void TCF_Preview7::Irparapgina1Click(QObject*) {
  // ShortcutFocusReason counts as entering the box, so OnEnter runs and the page number is
  // selected.
  NumEdit1->setFocus(Qt::ShortcutFocusReason);
}
void TCF_Preview7::Zoom1Click(QObject*) {
  AdrockComboBox1->setFocus(Qt::ShortcutFocusReason);
}
void TCF_Preview7::Sair1Click(QObject*) {
  B_Sair->performClick();
}
void TCF_Preview7::AbrirArquivo1Click(QObject*) {
  const QString fileName = askArchiveFileName();
  // An empty name means the user gave up, and the report on show stays.
  if (!fileName.isEmpty()) OpenArchive(fileName);
}
// A name without a type becomes a workbook; ".csv" chooses the text file.
void TCF_Preview7::ExportarPlanilha1Click(QObject*) {
  using vrexa::report::TableFormat;
  vrexa::report::Report* report = ppViewer1->report();
  // With no report in the viewer, the menu entry does nothing.
  if (!report) return;
  QString fileName = askSpreadsheetFileName(
      report->outputToFile().withSuffix(QStringLiteral(".xlsx")).expandedFileName());
  if (fileName.isEmpty()) return;
  // A name with any other suffix keeps it: "vendas.txt" is written as a workbook under that name.
  if (QFileInfo(fileName).suffix().isEmpty()) fileName += QStringLiteral(".xlsx");
  if (!vrexa::report::readyToWrite(fileName)) return;
  const bool csv = fileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
  ppViewer1->ExportTable(fileName, csv ? TableFormat::Csv : TableFormat::Xlsx);
}
void TCF_Preview7::SpeedButton1Click(QObject* Sender) {
  B_ImprimeClick(Sender);
}
void TCF_Preview7::SpeedButton2Click(QObject* Sender) {
  B_SairClick(Sender);
}

/*
 * Tests TCF_Print_Form7, the base with the Visualiza, Imprime and Sair buttons and a popup menu.
 * ReportForm routes both buttons to B_VisualizaClick, and on each run records the Sender, the
 * committed parameter, the focused widget and BotaoClicado; through during it can also run extra
 * code in the middle of a run. From these records the tests check that only one run happens at a
 * time, that an error ends the run, that a pending edit is committed first, and that menu entries
 * and shortcuts reach the buttons.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <functional>

#include "form_test_support.h"
#include "framework/tcf_print_form7.h"
#include "platform/ui/messages.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/speedbutton.h"

using vrexa::ui::MessageCapture;

namespace {

// A report form as the suite writes them: one handler serves both buttons and reads the
// Sender; a parameter editor commits its value when it loses the focus.
class ReportForm : public TCF_Print_Form7 {
 public:
  ReportForm() {
    // Only B_Imprime is wired here. The senders list shows that B_Visualiza reaches the overridden
    // handler through the base.
    B_Imprime->OnClick = [this](QObject* Sender) { B_VisualizaClick(Sender); };
    parameter = new QLineEdit(this);
    parameter->setGeometry(10, 60, 100, 24);
    // editingFinished fires on Return or when the editor loses the focus, so committed stays empty
    // while the user is still typing.
    connect(parameter, &QLineEdit::editingFinished, this,
            [this] { committed = parameter->text(); });
  }

  void B_VisualizaClick(QObject* Sender) override {
    // The base runs first, then the run's state is recorded. BotaoClicado is read here to show
    // that the running flag is set during the handler.
    TCF_Print_Form7::B_VisualizaClick(Sender);
    senders.append(Sender);
    readValue = committed;
    focusDuringRun = QApplication::focusWidget();
    runningDuringRun = BotaoClicado;
    // during runs inside the handler, so a test can press buttons or throw in the middle of a run.
    // Tests clear it first, so nested presses do not run it again.
    if (during) during();
  }

  QLineEdit* parameter;
  QString committed;
  QString readValue;
  QWidget* focusDuringRun = nullptr;
  bool runningDuringRun = false;
  QList<QObject*> senders;
  std::function<void()> during;
};

class PrintForm : public testing::Test {
 protected:
  void SetUp() override {
    form = createForm<ReportForm>();
    ASSERT_TRUE(showActive(*form));
  }
  void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

  MessageCapture capture;
  std::unique_ptr<ReportForm> form;
};

TEST_F(PrintForm, BothButtonsReachTheOneHandlerWithThePressedButtonAsSender) {
  click(form->B_Visualiza);
  click(form->B_Imprime);
  EXPECT_EQ(form->senders, (QList<QObject*>{form->B_Visualiza, form->B_Imprime}));
  // BotaoClicado was true inside the handler, and running() is false once it has returned.
  EXPECT_TRUE(form->runningDuringRun);
  EXPECT_FALSE(form->running());
}

TEST_F(PrintForm, ASecondPressDuringARunIsRefusedSilentlyOnEitherButton) {
  // Presses during a run, on either button or through the menu, add no sender and show no message.
  form->during = [this] {
    form->during = nullptr;
    click(form->B_Visualiza);
    click(form->B_Imprime);
    form->Imprime1->trigger();
  };
  click(form->B_Visualiza);
  EXPECT_EQ(form->senders.size(), 1);
  EXPECT_TRUE(capture.messages().isEmpty());
  EXPECT_FALSE(form->running());
}

TEST_F(PrintForm, AnErrorIsShownAndTheNextPressRunsAgain) {
  form->during = [this] {
    form->during = nullptr;
    throw vrexa::Error("Nenhum registro encontrado");
  };
  // The error ends the run: it is shown once, running() goes back to false, the form stays open
  // and the next press runs again.
  click(form->B_Imprime);
  ASSERT_EQ(capture.messages().size(), 1);
  EXPECT_EQ(capture.messages()[0].text, "Nenhum registro encontrado");
  EXPECT_FALSE(form->running());
  EXPECT_TRUE(form->isVisible());

  click(form->B_Visualiza);
  EXPECT_EQ(form->senders.size(), 2);
}

TEST_F(PrintForm, TheValueBeingTypedIsCommittedAndNoControlKeepsTheFocus) {
  form->parameter->setFocus();
  QTest::keyClicks(form->parameter, "123");
  ASSERT_TRUE(form->committed.isEmpty());
  // Pressing takes the focus from the editor, so editingFinished commits "123" before the handler
  // reads it, and no widget has the focus while the handler runs.
  click(form->B_Visualiza);
  EXPECT_EQ(form->readValue, "123");
  EXPECT_EQ(form->focusDuringRun, nullptr);
}

TEST_F(PrintForm, MenuEntriesPressTheButtonsThroughTheWrapper) {
  // Visualiza1 still reaches the handler with B_Visualiza as sender even though that button is
  // disabled.
  form->B_Visualiza->setEnabled(false);
  form->Visualiza1->trigger();
  form->Imprime1->trigger();
  EXPECT_EQ(form->senders, (QList<QObject*>{form->B_Visualiza, form->B_Imprime}));
  form->Sair1->trigger();
  EXPECT_FALSE(form->isVisible());
}

TEST_F(PrintForm, MenuShortcutsWorkOnlyOnceTheMenuIsAttached) {
  form->parameter->setFocus();
  QTest::keyClick(form->parameter, Qt::Key_I, Qt::ControlModifier);
  QTest::keyClick(form->parameter, Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(form->senders.isEmpty());

  vrexa::ui::attachPopupMenu(form.get(), form->Print_PopupMenu);
  QTest::keyClick(form->parameter, Qt::Key_I, Qt::ControlModifier);
  QTest::keyClick(form->parameter, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(form->senders, (QList<QObject*>{form->B_Visualiza, form->B_Imprime}));
  QTest::keyClick(form->parameter, Qt::Key_F4, Qt::ControlModifier);
  EXPECT_FALSE(form->isVisible());
}

TEST(PrintFormBase, WithoutHandlersTheButtonsDoNothingAndSairCloses) {
  MessageCapture capture;
  auto form = createForm<TCF_Print_Form7>();
  ASSERT_TRUE(showActive(*form));
  QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
  QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(capture.messages().isEmpty());
  QTest::mouseClick(form->B_Sair, Qt::LeftButton);
  EXPECT_FALSE(form->isVisible());
}

TEST(PrintFormBase, LayoutCarriesTheToolBarAndItsTexts) {
  auto form = createForm<TCF_Print_Form7>();
  ASSERT_TRUE(showActive(*form));
  EXPECT_EQ(form->windowTitle(), "Relatorio");
  EXPECT_EQ(form->size(), QSize(481, 199));
  EXPECT_EQ(form->ToolBar1->width(), 481);
  struct Button {
    vrexa::ui::SpeedButton* button;
    QString text, hint;
    QRect geometry;
  };
  int shift = 0;
  for (const Button& b :
       {Button{form->B_Visualiza, "&Visualiza", "Exibir o relatório em vídeo", QRect(5, 2, 65, 26)},
        Button{form->B_Imprime, "&Imprime", "Imprimir o relatório", QRect(70, 2, 65, 26)},
        Button{form->B_Sair, "&Sair", "Fechar a janela", QRect(143, 2, 65, 26)}}) {
    EXPECT_EQ(b.button->text(), b.text);
    EXPECT_EQ(b.button->toolTip(), b.hint);
    // Where its caption fits at this platform's font the button keeps its place; where it
    // does not, it grows and the buttons after it make way.
    EXPECT_EQ(b.button->geometry().topLeft(), b.geometry.topLeft() + QPoint(shift, 0));
    EXPECT_EQ(b.button->height(), b.geometry.height());
    EXPECT_EQ(b.button->width(), std::max(b.geometry.width(), b.button->sizeHint().width()));
    // Worked: if B_Visualiza's caption needs 70 pixels, the button is 70 wide and shift becomes 5,
    // so B_Imprime is expected at x 75.
    shift += b.button->width() - b.geometry.width();
    EXPECT_EQ(b.button->parentWidget(), form->ToolBar1);
    EXPECT_EQ(b.button->focusPolicy(), Qt::NoFocus);
  }
  QStringList entries;
  for (QAction* a : form->Print_PopupMenu->actions())
    entries << (a->isSeparator() ? "-" : a->text() + " " + a->shortcut().toString());
  EXPECT_EQ(entries, QStringList({"&Visualiza Ctrl+I", "&Imprime Ctrl+P", "-", "&Sair Ctrl+F4"}));
  // The print dialog must offer a page range.
  EXPECT_TRUE(form->PrintDialog1()->testOption(QAbstractPrintDialog::PrintPageRange));
}

}  // namespace

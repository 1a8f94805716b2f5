#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <functional>

#include "../../framework/form_test_support.h"
#include "framework/lookupcombobox.h"
#include "framework/maskeddateedit.h"
#include "framework/tcf_preview7.h"
#include "platform/core/shortdate.h"
#include "platform/data/clientdataset.h"
#include "platform/report/report.h"
#include "platform/standin/admin.h"
#include "platform/ui/messages.h"
#include "platform/ui/speedbutton.h"
#include "reports/r211/r211report.h"
#include "reports/r211/tf_rmapeamentorebaixamentophmaturacaocamara.h"
#include "support/files.h"
#include "support/standin.h"

using namespace vrexa;

namespace {

// The form with its two outputs recorded instead of opening a window or a printer.
class RecordingForm : public TF_RMapeamentoRebaixamentoPHMaturacaoCamara {
 public:
  using TF_RMapeamentoRebaixamentoPHMaturacaoCamara::TF_RMapeamentoRebaixamentoPHMaturacaoCamara;
  // One entry per output; a "?" suffix marks a report whose device type was not the one expected,
  // so comparing the list catches a wrong device.
  QStringList outputs;
  // Stays -1 until Preview runs; PrintReport leaves it alone.
  int rowsAtOutput = -1;

 protected:
  void Preview(QObject*, report::Report& r) override {
    outputs << (r.deviceType() == report::DeviceType::Screen ? "preview" : "preview?");
    rowsAtOutput = report().cds_Relatorio().recordCount();
  }
  void PrintReport(QObject*, report::Report& r) override {
    outputs << (r.deviceType() == report::DeviceType::Printer ? "printer" : "printer?");
  }
};

class R211Form : public ::testing::Test {
 protected:
  // Going by the listing tests, lines of companies 1 and 2 are listed and company 3's only after
  // it is granted.
  R211Form() : db({1, 2}) {}
  void lines() {
    db.sql({"INSERT INTO VREXA_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (1)",
            "INSERT INTO VREXA_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (2)",
            "INSERT INTO VREXA_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (3)",
            "INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, "
            "ATIVA, TIPO_PROCESSO) VALUES (21, 2, 'A outra empresa', 1, 'M')",
            "INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, "
            "ATIVA, TIPO_PROCESSO) VALUES (12, 1, 'Bovinos B', 1, 'M')",
            "INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, "
            "ATIVA, TIPO_PROCESSO) VALUES (11, 1, 'Bovinos A', 1, 'M')",
            "INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, "
            "ATIVA, TIPO_PROCESSO) VALUES (13, 1, 'Aaa inativa', 0, 'M')",
            "INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, "
            "ATIVA, TIPO_PROCESSO) VALUES (14, 1, 'Aaa desossa', 1, 'D')",
            "INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, "
            "ATIVA, TIPO_PROCESSO) VALUES (31, 3, 'Sem permissao', 1, 'M')"});
  }
  // Chamber openings of `line` on the day the form shows at start, one per chamber.
  void openingsToday(int line, std::initializer_list<int> chambers) {
    // Each chamber number is reused as ID_CAMARA, NUMERO_CAMARA and the opening's id, so a number
    // passed twice repeats those ids.
    for (int chamber : chambers) {
      db.sql(QString("INSERT INTO VREXA_MAT.CAMARA (ID_CAMARA, NUMERO_CAMARA, DESCRICAO) "
                     "VALUES (%1, %1, 'Camara %1')")
                 .arg(chamber));
      // Dated `today`, the date the form receives as its clock, so a run at the form's initial
      // date finds these openings.
      db.sql(QString("INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA "
                     "(ID_HISTORICO_ABERTURA_CAMARA, ID_CAMARA, ID_LINHA_PRODUCAO, DATA_ABATE) "
                     "VALUES (%1, %1, %2, DATE '%3')")
                 .arg(chamber)
                 .arg(line)
                 .arg(today.toString(Qt::ISODate)));
    }
  }
  std::unique_ptr<RecordingForm> show(data::Connection& c) {
    auto form = createForm<RecordingForm>(c);
    // Set before show(), because showing puts the clock's date into the date field each time.
    form->today = [this] { return today; };
    form->show();
    // Focus and key events in later steps need the window actually exposed.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
  }
  QStringList listed(RecordingForm& f) {
    QStringList out;
    // Reads the items in the order the box lists them.
    for (int i = 0; i < f.DBLookupComboBoxLinha->count(); ++i)
      out << f.DBLookupComboBoxLinha->itemText(i);
    return out;
  }

  test::StandinDb db;
  // Collects the message boxes and beeps; most tests end by checking there were none, or by
  // counting beeps.
  ui::MessageCapture boxes;
  // The one clock of a check: the day its rows are written for and the day its form shows.
  const QDate today = QDate::currentDate();
};

TEST_F(R211Form, ShowingPutsTodayAndTheFirstLineOfTheCurrentCompanyEveryTime) {
  lines();
  auto conn = db.connect(1);
  auto f = show(*conn);
  EXPECT_EQ(f->windowTitle(), "R211 - Relatório Mapeamento Rebaixamento PH e Maturação");
  // The connected company's lines come first, by name, then company 2's "A outra empresa".
  EXPECT_EQ(listed(*f), (QStringList{"Bovinos A", "Bovinos B", "A outra empresa"}));
  // The first listed line is selected at show.
  EXPECT_EQ(f->DBLookupComboBoxLinha->keyValue(), 11);
  EXPECT_EQ(f->DBLookupComboBoxLinha->currentText(), "Bovinos A");
  EXPECT_EQ(f->cxDateEditDataAbate->date(), today);

  // Changed before hiding, so the reshow below has something to reset.
  f->DBLookupComboBoxLinha->setKeyValue(21);
  f->cxDateEditDataAbate->setDate(QDate(2020, 1, 2));
  f->hide();
  f->show();
  EXPECT_EQ(f->DBLookupComboBoxLinha->keyValue(), 11);
  EXPECT_EQ(f->cxDateEditDataAbate->date(), today);
  EXPECT_TRUE(boxes.messages().isEmpty());
}

// With no listed line the key value is 0, yet a preview still runs, over zero rows and without a
// message.
TEST_F(R211Form, WithoutAnyPermittedLineTheBoxIsEmptyAndARunFindsNothing) {
  // Line 31 slaughtered today, but its company is not one the user may see.
  db.sql({"INSERT INTO VREXA_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (3)",
          "INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, "
          "ATIVA, TIPO_PROCESSO) VALUES (31, 3, 'Sem permissao', 1, 'M')"});
  openingsToday(31, {1, 2});
  auto conn = db.connect(1);
  auto f = show(*conn);
  EXPECT_EQ(f->DBLookupComboBoxLinha->keyValue(), 0);
  EXPECT_EQ(f->DBLookupComboBoxLinha->currentText(), "");
  QTest::mouseClick(f->B_Visualiza, Qt::LeftButton);
  EXPECT_EQ(f->outputs, QStringList{"preview"});
  EXPECT_EQ(f->rowsAtOutput, 0);

  // Once the company is granted, the same line and day find their two openings.
  {
    // Scoped so the owner connection ends before the user connects again; the new connection is
    // the one that sees the grant.
    standin::OwnerConnection owner(db.path());
    standin::grantCompany(owner.database(), test::StandinDb::kUser, 3);
  }
  auto granted = db.connect(1);
  auto g = show(*granted);
  EXPECT_EQ(listed(*g), QStringList{"Sem permissao"});
  QTest::mouseClick(g->B_Visualiza, Qt::LeftButton);
  EXPECT_EQ(g->rowsAtOutput, 2);
  EXPECT_TRUE(boxes.messages().isEmpty());
}

TEST_F(R211Form, EachButtonGoesToItsOwnOutputAndAClearedDateFindsNothing) {
  lines();
  openingsToday(11, {1, 2});
  auto conn = db.connect(1);
  auto f = show(*conn);
  QTest::mouseClick(f->B_Visualiza, Qt::LeftButton);
  EXPECT_EQ(f->rowsAtOutput, 2);
  QTest::mouseClick(f->B_Imprime, Qt::LeftButton);
  // Digest taken after the print, so the cleared-date run below can be shown to leave the file
  // unchanged.
  const QByteArray stored = test::fileDigest(db.path());
  // A cleared field gives an invalid QDate; the preview still runs, with zero rows.
  f->cxDateEditDataAbate->clear();
  EXPECT_FALSE(f->cxDateEditDataAbate->date().isValid());
  QTest::mouseClick(f->B_Visualiza, Qt::LeftButton);
  EXPECT_EQ(f->outputs, (QStringList{"preview", "printer", "preview"}));
  EXPECT_EQ(f->rowsAtOutput, 0);
  EXPECT_EQ(test::fileDigest(db.path()), stored) << "a cleared date writes nothing";
  // The form stays usable: the day again finds its openings.
  f->cxDateEditDataAbate->setDate(today);
  QTest::mouseClick(f->B_Visualiza, Qt::LeftButton);
  EXPECT_EQ(f->rowsAtOutput, 2);
  EXPECT_TRUE(boxes.messages().isEmpty());
}

TEST_F(R211Form, ADatabaseFailureAtShowIsReportedAndTheFormStaysUsable) {
  lines();
  auto conn = db.connect(1);
  // Built without the show() helper so the connection can be closed before the form shows. Showing
  // then raises one error message, keeps the date at today, leaves the line box empty and the form
  // visible.
  auto f = createForm<RecordingForm>(*conn);
  f->today = [this] { return today; };
  conn->close();
  f->show();
  ASSERT_EQ(boxes.messages().size(), 1);
  EXPECT_EQ(boxes.messages().first().kind, ui::MessageKind::Error);
  EXPECT_EQ(f->cxDateEditDataAbate->date(), today);
  EXPECT_EQ(f->DBLookupComboBoxLinha->currentText(), "");
  EXPECT_TRUE(f->isVisible());
}

TEST_F(R211Form, APreviewIsTheSharedPreviewWindowUntilItIsClosed) {
  lines();
  auto conn = db.connect(1);
  // The real form class, so Preview opens the shared CF_Preview7 window modally instead of
  // recording.
  auto f = createForm<TF_RMapeamentoRebaixamentoPHMaturacaoCamara>(*conn);
  f->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
  bool sharedWhileOpen = false;
  // A zero-delay timer runs inside the modal loop the click starts, while the preview is open. It
  // records whether CF_Preview7 is visible and parented to the form, then closes it so mouseClick
  // returns.
  QTimer::singleShot(0, [&] {
    sharedWhileOpen = CF_Preview7 && CF_Preview7->isVisible() && CF_Preview7->parent() == f.get();
    if (QWidget* shown = QApplication::activeModalWidget()) shown->close();
  });
  // Closes any modal window after 10 seconds if the first close did not happen, so the test cannot
  // hang.
  QTimer failsafe;
  QObject::connect(&failsafe, &QTimer::timeout, [] {
    if (QWidget* shown = QApplication::activeModalWidget()) shown->close();
  });
  failsafe.start(10000);
  QTest::mouseClick(f->B_Visualiza, Qt::LeftButton);
  EXPECT_TRUE(sharedWhileOpen);
  EXPECT_TRUE(CF_Preview7.isNull()) << "cleared once the window is gone";
  EXPECT_TRUE(boxes.messages().isEmpty());
}

}  // namespace

namespace {

// canBecomeDate judges day, month and year apart: "30/02/____" and "29/02/2023" pass, but a day
// starting with 4, a month starting with 2, a day or month of 00 and the year 0000 do not.
// acceptedDate then needs a real, complete date from 01/01/1900 to 31/12/2199.
TEST(DateTyping, EachFieldIsJudgedAloneWhileTypingAndTheWholeDateAtTheEnd) {
  const struct {
    const char* typed;
    bool possible;
  } fields[] = {
      {"__/__/____", true},  {"1_/12/2026", true},  {"31/__/____", true},  {"31/11/2026", true},
      {"30/02/____", true},  {"29/02/2023", true},  {"4_/__/____", false}, {"32/__/____", false},
      {"00/__/____", false}, {"__/2_/____", false}, {"__/13/____", false}, {"__/00/____", false},
      {"15/12/0000", false},
  };
  for (const auto& c : fields)
    EXPECT_EQ(framework::canBecomeDate(QString::fromLatin1(c.typed)), c.possible) << c.typed;

  const struct {
    const char* text;
    QDate date;
  } wholes[] = {
      {"29/02/2024", QDate(2024, 2, 29)},
      {"31/12/2026", QDate(2026, 12, 31)},
      {"01/01/1900", QDate(1900, 1, 1)},
      {"31/12/2199", QDate(2199, 12, 31)},
      {"29/02/2023", QDate()},
      {"31/11/2026", QDate()},
      {"31/12/1899", QDate()},
      {"01/01/2200", QDate()},
      {"15/12/1026", QDate()},
      {"15/12/20__", QDate()},
  };
  for (const auto& c : wholes)
    EXPECT_EQ(acceptedDate(QString::fromLatin1(c.text)), c.date) << c.text;
}

// The date field of a shown form, with the line box beside it to move the focus to.
// Qt keeps what it derives from an icon's picture (the disabled look) under that picture's
// identity: one picture for every date field keeps a day of openings from piling them up.
TEST(DateTyping, EveryDateFieldShowsTheOneDropDownPicture) {
  // Equal cache keys of the disabled pixmap show that the icons share one source picture.
  const auto disabledLook = [](const framework::MaskedDateEdit& edit) {
    const QIcon icon = edit.findChild<QAction*>("calendarButton")->icon();
    return icon.pixmap(QSize(12, 12), QIcon::Disabled).cacheKey();
  };
  const framework::MaskedDateEdit first;
  const auto firstLook = disabledLook(first);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(disabledLook(framework::MaskedDateEdit()), firstLook);
}

class DateField : public R211Form {
 protected:
  void SetUp() override {
    lines();
    conn = db.connect(1);
    form = show(*conn);
    // Asserted, since every test here depends on the window holding the focus.
    ASSERT_TRUE(showActive(*form));
    edit()->setDate(QDate(2026, 12, 15));
    edit()->setFocus();
    // The whole text is selected, so the first key typed replaces it.
    edit()->selectAll();
  }
  framework::MaskedDateEdit* edit() { return form->cxDateEditDataAbate; }
  void leave() { form->DBLookupComboBoxLinha->setFocus(Qt::TabFocusReason); }
  std::unique_ptr<data::Connection> conn;
  std::unique_ptr<RecordingForm> form;
};

TEST_F(DateField, AnImpossibleFieldIsRefusedAndAPartialDateGoesBackWhenLeaving) {
  // "3" can begin day 30 or 31; the following "2" would make day 32, so it beeps and is dropped.
  QTest::keyClicks(edit(), "32");  // no day 32: the 2 is refused
  EXPECT_EQ(edit()->displayText(), "3_/__/____");
  EXPECT_EQ(boxes.beeps(), 1);
  // Leaving with a partial date restores the last whole one and beeps a second time.
  leave();
  EXPECT_EQ(edit()->date(), QDate(2026, 12, 15));
  EXPECT_EQ(boxes.beeps(), 2);
  QCoreApplication::processEvents();  // the hint shows once the focus has settled
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_TRUE(QToolTip::text().contains("voltou para 15/12/2026"))
      << QToolTip::text().toStdString();
  // Typing over the first digit of a field starts the field anew (3 over 16 is no day 36).
  edit()->setCursorPosition(0);
  // Replaces only the day: 15 becomes 31 while month and year stay, and no beep follows.
  QTest::keyClicks(edit(), "31");
  EXPECT_EQ(edit()->displayText(), "31/12/2026");
  EXPECT_EQ(boxes.beeps(), 2);
  // A run takes the date back too: pressing the button leaves the field first.
  edit()->setFocus();
  edit()->selectAll();
  QTest::keyClicks(edit(), "1");
  // The date has gone back before the run, and one preview follows.
  QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
  EXPECT_EQ(edit()->date(), QDate(2026, 12, 15));
  EXPECT_EQ(form->outputs, QStringList{"preview"});
}

TEST_F(DateField, TypingOverAWholeDateGivesTheDateTypedOrGoesBackWithTheHint) {
  // Every keystroke is taken because fields are judged apart, e.g. "29022027" passes field by
  // field. On leaving, 2027 has no 29 February, so the field returns to 15/12/2026 with one beep
  // and the hint.
  const struct {
    QDate before;
    const char* keys;  // typed from the start of the field (Home)
    QDate after;       // once the field is left
  } cases[] = {
      {QDate(2026, 11, 19), "31122026", QDate(2026, 12, 31)},
      {QDate(2026, 12, 15), "29022028", QDate(2028, 2, 29)},
      {QDate(2026, 12, 15), "01012199", QDate(2199, 1, 1)},
      {QDate(2026, 12, 15), "29022027", QDate(2026, 12, 15)},  // no 29th in a common February
      {QDate(2026, 12, 15), "31112026", QDate(2026, 12, 15)},  // November has 30 days
      {QDate(2026, 12, 15), "15121026", QDate(2026, 12, 15)},  // a slip of the keyboard
      {QDate(2026, 12, 15), "31121899", QDate(2026, 12, 15)},
  };
  for (const auto& c : cases) {
    edit()->setDate(c.before);
    edit()->setFocus();
    // From Home the eight digits overwrite day, month and year in turn.
    QTest::keyClick(edit(), Qt::Key_Home);
    const int beepsBefore = boxes.beeps();
    QTest::keyClicks(edit(), c.keys);
    EXPECT_EQ(boxes.beeps(), beepsBefore) << c.keys << ": every keystroke is taken";
    leave();
    EXPECT_EQ(edit()->date(), c.after) << c.keys;
    const bool wentBack = c.after == c.before;
    EXPECT_EQ(boxes.beeps(), beepsBefore + (wentBack ? 1 : 0)) << c.keys;
    QCoreApplication::processEvents();
    EXPECT_EQ(QToolTip::isVisible() && QToolTip::text().contains("voltou para"), wentBack)
        << c.keys;
    // Hidden so the next case starts with no hint showing.
    QToolTip::hideText();
  }
}

// Delete over the selection empties the field, and leaving an empty field keeps it empty without a
// beep, unlike a partial date.
TEST_F(DateField, AClearedDateStaysClearedAndACompleteOneIsKept) {
  QTest::keyClicks(edit(), "01032025");
  leave();
  EXPECT_EQ(edit()->date(), QDate(2025, 3, 1));
  edit()->setFocus();
  edit()->selectAll();
  QTest::keyClick(edit(), Qt::Key_Delete);
  leave();
  EXPECT_FALSE(edit()->date().isValid());
  EXPECT_EQ(boxes.beeps(), 0);
}

TEST_F(DateField, TheCalendarDropsDownInPortugueseAndPicksADay) {
  // F4, Alt+Down and the field's calendar button, each of which must open the same popup.
  const std::function<void()> opens[] = {
      [&] { QTest::keyClick(edit(), Qt::Key_F4); },
      [&] { QTest::keyClick(edit(), Qt::Key_Down, Qt::AltModifier); },
      [&] { edit()->findChild<QAction*>("calendarButton")->trigger(); },
  };
  for (const auto& open : opens) {
    edit()->setDate(QDate(2026, 12, 15));
    open();
    auto* calendar = QApplication::activePopupWidget()
                         ? QApplication::activePopupWidget()->findChild<QCalendarWidget*>()
                         : nullptr;
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 15));
    // December's name shows the calendar uses a Portuguese locale.
    EXPECT_EQ(calendar->locale().monthName(12), "dezembro");
    // Right moves one day, from 15 to 16, and Return picks it and closes the popup.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(edit()->date(), QDate(2026, 12, 16));
  }
  EXPECT_EQ(boxes.beeps(), 0);
}

TEST_F(R211Form, TheLineBoxShowsItsFocusAndFindsTheLineByWhatIsTyped) {
  lines();
  auto conn = db.connect(1);
  auto f = show(*conn);
  ASSERT_TRUE(showActive(*f));
  framework::LookupComboBox* box = f->DBLookupComboBoxLinha;
  EXPECT_TRUE(box->hasFocus());
  // The attribute makes the box draw its focus frame.
  EXPECT_TRUE(f->testAttribute(Qt::WA_KeyboardFocusChange)) << "the focus frame is drawn";

  const struct {
    std::function<void()> keys;
    double line;
    int beeps;
  } steps[] = {
      {[&] { QTest::keyClicks(box, "bovinos b"); }, 12, 0},  // the space is part of the name
      {[&] { QTest::keyClicks(box, "x"); }, 12, 1},          // no line goes on like that
      {[&] { QTest::keyClick(box, Qt::Key_Backspace); }, 12, 1},
      {[&] { QTest::keyClicks(box, "a"); }, 21, 1},  // a fresh look-up: "A outra empresa"
      {[&] { QTest::keyClick(box, Qt::Key_Escape); }, 21, 1},
      {[&] { QTest::keyClicks(box, "bo"); }, 11, 1},
  };
  for (const auto& step : steps) {
    step.keys();
    EXPECT_EQ(box->keyValue(), step.line);
    EXPECT_EQ(boxes.beeps(), step.beeps);
  }
  EXPECT_FALSE(box->view()->isVisible()) << "typing never opens the list";
}

TEST_F(R211Form, TheLineLookUpSurvivesShiftAndIgnoresCaseAndAccents) {
  lines();
  db.sql(
      "INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, "
      "ATIVA, TIPO_PROCESSO) VALUES (15, 1, 'Bovinos Pé Ágil', 1, 'M')");
  auto conn = db.connect(1);
  auto f = show(*conn);
  ASSERT_TRUE(showActive(*f));
  framework::LookupComboBox* box = f->DBLookupComboBoxLinha;
  // As a keyboard sends it: Shift pressed alone before each capital, released after it.
  const auto type = [box](const QString& text) {
    for (const QChar c : text) {
      const bool capital = c.isUpper();
      if (capital) QTest::keyPress(box, Qt::Key_Shift);
      QTest::sendKeyEvent(QTest::KeyAction::Click, box, Qt::Key_unknown, QString(c),
                          capital ? Qt::ShiftModifier : Qt::NoModifier);
      if (capital) QTest::keyRelease(box, Qt::Key_Shift, Qt::ShiftModifier);
    }
  };
  const struct {
    const char* typed;
    double line;
  } cases[] = {
      {"Bovinos P", 15}, {"BOVINOS PE AG", 15}, {"bovinos pé á", 15},
      {"Bovinos B", 12}, {"BOVINOS b", 12},
  };
  for (const auto& c : cases) {
    // setKeyValue(11) moves the selection away, so each case must reach its line by typing.
    QTest::keyClick(box, Qt::Key_Escape);  // a fresh look-up
    box->setKeyValue(11);
    type(QString::fromUtf8(c.typed));
    EXPECT_EQ(box->keyValue(), c.line) << c.typed;
    // The typed prefix keeps the user's case and accents, even though matching ignores them.
    EXPECT_EQ(box->typedPrefix(), QString::fromUtf8(c.typed)) << c.typed;
  }
  EXPECT_EQ(boxes.beeps(), 0);
  // Folding lowercases and strips accents: "Ação Çé" becomes "acao ce".
  EXPECT_EQ(framework::foldedForLookUp(QStringLiteral("Ação Çé")), QStringLiteral("acao ce"));
}

}  // namespace

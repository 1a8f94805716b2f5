/*
 * Drives a TNumEdit through real key presses, pastes, focus changes and mouse clicks, and checks
 * its text, caret, value, range handling and painted text. Every test runs in the window built by
 * the NumEdit fixture under the Brazilian default locale, so every expected string depends on the
 * comma being the decimal separator and the full stop grouping thousands. Key behaviour is
 * table-driven through KeyCase rows and range behaviour through RangeCase rows. The beep count
 * from MessageCapture is the signal that a key or an exit was refused.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>

#include "form_test_support.h"
#include "framework/tnumedit.h"
#include "platform/ui/messages.h"

using vrexa::ui::MessageCapture;

namespace {

// A window with the control and a plain edit to take the focus from it, in the Brazilian
// locale (comma for decimals, full stop for thousands).
class NumEdit : public testing::Test {
 protected:
  void SetUp() override {
    // The default locale is set before the control is built, so the control reads and writes
    // numbers with these separators. TearDown puts back the C locale so that later suites see full
    // stop decimals again.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    edit = new TNumEdit(&window);
    edit->setObjectName("NumEdit1");
    edit->setGeometry(10, 10, 150, 24);
    other = new QLineEdit(&window);
    other->setGeometry(10, 50, 150, 24);
    window.resize(200, 100);
    // Keys are sent to the focused widget, so the window must be shown and active before the focus
    // can be set and checked.
    ASSERT_TRUE(showActive(window));
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
  }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }

  // Puts raw text in the focused control with the caret (or a selection) where a case wants it.
  void place(const QString& text, int caret, bool selectAll = false) {
    edit->setText(text);
    // Selecting all models the state the control is in right after it gains the focus. Otherwise
    // the caret counts characters of the raw text, so caret 4 in "12,34" sits between the 3 and
    // the 4.
    if (selectAll)
      edit->selectAll();
    else
      edit->setCursorPosition(caret);
  }

  MessageCapture capture;
  QWidget window;
  TNumEdit* edit;
  QLineEdit* other;
};

// One typed key: the control's decimals, the starting text, the caret or a whole selection, the
// key, and then the text, caret and beep count expected after it. A refused key leaves both text
// and caret as they were and beeps once.
struct KeyCase {
  const char* name;
  int decimals;
  QString text;
  int caret;
  bool selectAll;
  Qt::Key key;
  QString expectedText;
  int expectedCaret;
  int beeps;
};

class NumEditKeys : public NumEdit, public testing::WithParamInterface<KeyCase> {};

TEST_P(NumEditKeys, TypingFollowsTheNumberRules) {
  const KeyCase& c = GetParam();
  edit->setDecimals(c.decimals);
  place(c.text, c.caret, c.selectAll);
  QTest::keyClick(edit, c.key);
  EXPECT_EQ(edit->text(), c.expectedText);
  EXPECT_EQ(edit->cursorPosition(), c.expectedCaret);
  EXPECT_EQ(capture.beeps(), c.beeps);
}

// Worked row: with two decimals, "12345" and the caret after the 1, a comma goes in at the caret
// and only two places are kept behind it, giving "1,23" with the caret at 2. The extra digits are
// dropped rather than refused, so there is no beep.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumEditKeys,
    testing::Values(
        KeyCase{"DigitAtTheEndOfAFullDecimalPart", 2, "12,34", 5, false, Qt::Key_5, "12,34", 5, 1},
        KeyCase{"DigitInsideAFullDecimalPart", 2, "12,34", 4, false, Qt::Key_9, "12,39", 5, 0},
        KeyCase{"DigitInTheIntegerPart", 2, "12,34", 1, false, Qt::Key_7, "172,34", 2, 0},
        KeyCase{"FullStopTypesTheComma", 2, "12", 2, false, Qt::Key_Period, "12,", 3, 0},
        KeyCase{"CommaTypesTheComma", 2, "12", 2, false, Qt::Key_Comma, "12,", 3, 0},
        KeyCase{"SeparatorAgainMovesBehindTheFirst", 2, "12,3", 1, false, Qt::Key_Comma, "12,3", 3,
                0},
        KeyCase{"SeparatorKeepsOnlyTheDecimalPlacesBehindIt", 2, "12345", 1, false, Qt::Key_Comma,
                "1,23", 2, 0},
        KeyCase{"SeparatorWithNoDecimalPlaces", 0, "12", 2, false, Qt::Key_Comma, "12", 2, 1},
        KeyCase{"MinusMakesNegativeKeepingTheCaret", 2, "123", 1, false, Qt::Key_Minus, "-123", 2,
                0},
        KeyCase{"MinusMakesPositiveKeepingTheCaret", 2, "-123", 2, false, Qt::Key_Minus, "123", 1,
                0},
        KeyCase{"MinusOnZeroChangesNothing", 2, "0", 1, false, Qt::Key_Minus, "0", 1, 0},
        KeyCase{"MinusOverTheWholeSelection", 2, "123", 0, true, Qt::Key_Minus, "-", 1, 0},
        KeyCase{"Letter", 2, "12", 2, false, Qt::Key_A, "12", 2, 1},
        KeyCase{"Space", 2, "12", 2, false, Qt::Key_Space, "12", 2, 1},
        KeyCase{"Plus", 2, "12", 2, false, Qt::Key_Plus, "12", 2, 1},
        KeyCase{"DigitInFrontOfTheMinus", 2, "-5", 0, false, Qt::Key_5, "-5", 0, 1},
        KeyCase{"BackspaceInAFullDecimalPartDeletesOneCharacter", 2, "12,34", 4, false,
                Qt::Key_Backspace, "12,4", 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Pasting bypasses the key rules: the text is kept exactly as pasted with no beep, and only
// value() parses it. "-1.234,5" reads the full stop as grouping and gives -1234.5, "1,2,3" keeps
// the first comma as the separator and gives 1.23, "1-2" ignores the inner minus and gives 12, and
// text with no digits gives 0.
TEST_F(NumEdit, PastedTextIsParsedWhenRead) {
  const std::pair<QString, double> cases[] = {
      {"1-2", 12}, {"-1.234,5", -1234.5}, {"abc", 0}, {"1,2,3", 1.23}, {"NumEdit1", 0}};
  for (const auto& [pasted, expected] : cases) {
    // Cleared each round so the paste replaces, rather than joins, the previous case's text.
    edit->clear();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), pasted);
    EXPECT_DOUBLE_EQ(edit->value(), expected) << pasted.toStdString();
  }
  EXPECT_EQ(capture.beeps(), 0);
}

// Limits, the value to set and whether leaving with Tab must be refused. The NoRange row shows
// that limits of 0 and 0 put no range on the value, since 1e9 passes.
struct RangeCase {
  const char* name;
  double min, max, value;
  bool fails;
};

class NumEditRange : public NumEdit, public testing::WithParamInterface<RangeCase> {};

TEST_P(NumEditRange, LeavingOutOfRangeBeepsAndKeepsTheFocus) {
  const RangeCase& c = GetParam();
  int exits = 0;
  // Counts OnExit calls; a refused exit must not fire it.
  edit->OnExit = [&](QObject*) { ++exits; };
  edit->setMinValue(c.min);
  edit->setMaxValue(c.max);
  edit->setValue(c.value);
  QTest::keyClick(edit, Qt::Key_Tab);
  if (c.fails) {
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // A refused exit selects the whole text, so the next typing replaces the out-of-range number.
    EXPECT_EQ(edit->selectedText(), edit->text());
    EXPECT_EQ(capture.beeps(), 1);
    EXPECT_EQ(exits, 0);
  } else {
    EXPECT_EQ(QApplication::focusWidget(), other);
    EXPECT_EQ(capture.beeps(), 0);
    EXPECT_EQ(exits, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, NumEditRange,
                         testing::Values(RangeCase{"Above", 0, 100, 150, true},
                                         RangeCase{"AtTheTop", 0, 100, 100, false},
                                         RangeCase{"AboveANegativeRange", -10, 0, 5, true},
                                         RangeCase{"InANegativeRange", -10, 0, -5, false},
                                         RangeCase{"NoRange", 0, 0, 1e9, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// When OnOutOfRange is set it is called with the control as sender in place of the beep, and the
// focus still stays on the control.
TEST_F(NumEdit, OutOfRangeHandlerReplacesTheBeep) {
  QObject* sender = nullptr;
  edit->OnOutOfRange = [&](QObject* s) { sender = s; };
  edit->setMaxValue(100);
  edit->setValue(150);
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(sender, edit);
  EXPECT_EQ(capture.beeps(), 0);
  EXPECT_EQ(QApplication::focusWidget(), edit);
}

// Without the focus the control paints the value grouped and with two decimals, while text() is
// ungrouped. Regaining the focus gives back the ungrouped text, fully selected.
TEST_F(NumEdit, UnfocusedPaintsTheValueWithThousandsSeparators) {
  edit->setValue(1234567);
  other->setFocus();
  EXPECT_EQ(edit->paintedText(), "1.234.567,00");
  const QImage withSeparators = edit->grab().toImage();
  edit->setShowSeparator(false);
  EXPECT_EQ(edit->paintedText(), "1234567,00");
  // Comparing pixels shows the separator setting reaches the actual painting, not only
  // paintedText().
  EXPECT_NE(edit->grab().toImage(), withSeparators);

  edit->setFocus();
  EXPECT_EQ(edit->text(), "1234567,00");
  EXPECT_EQ(edit->selectedText(), "1234567,00");
}

// Losing and regaining the focus rewrites raw text into normal form: "-1.2,345" drops the full
// stop as grouping, reads -12.345 and rounds to two decimals as "-12,35". Lowering decimals to 0
// rounds again at once, to "-12".
TEST_F(NumEdit, FocusNormalisesTheTextAndDecimalsRound) {
  place("-1.2,345", 0);
  other->setFocus();
  edit->setFocus();
  EXPECT_EQ(edit->text(), "-12,35");
  edit->setDecimals(0);
  EXPECT_EQ(edit->text(), "-12");
  EXPECT_DOUBLE_EQ(edit->value(), -12);
}

// The first click brings the focus and so selects all. A second click on the already focused
// control only places the caret and clears the selection.
TEST_F(NumEdit, ClickSelectsAllOnlyWhenItBringsTheFocus) {
  edit->setValue(1234);
  other->setFocus();
  QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(140, 12));
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->selectedText(), "1234,00");
  QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(140, 12));
  EXPECT_FALSE(edit->hasSelectedText());
}

}  // namespace

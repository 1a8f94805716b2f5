/*
 * Tests TCF_Global_Form7 as a user meets it in Qt widgets: Enter moving the focus like Tab over
 * each kind of control, Enter moving the column in a grid, the show handler's error reaching the
 * user while the form stays open, the form's fixed default size and title, and SetFlagKey and
 * SetFlagField on a ClientDataSet. EnterForm puts one control of the kind under test between two
 * line edits, so where the focus goes after Enter can be checked. EnterCounter, installed on that
 * control, tells whether the Enter press itself ever arrived there.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <functional>

#include "form_test_support.h"
#include "framework/tcf_global_form7.h"
#include "platform/core/error.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/messages.h"

using namespace vrexa::data;

namespace {

// A base form with one control of the kind under test between two line edits.
class EnterForm : public TCF_Global_Form7 {
 public:
  // The order of creation sets the default tab chain: before, then the control, then after.
  // setParent hands the control to the form, which deletes it with itself.
  explicit EnterForm(QWidget* control) : control(control) {
    before = new QLineEdit(this);
    control->setParent(this);
    after = new QLineEdit(this);
    // The widgets are stacked 40 pixels apart from y = 50 (50, 90, 130), so none overlaps another
    // and each can take the focus.
    int y = 50;
    for (QWidget* w : {static_cast<QWidget*>(before), control, static_cast<QWidget*>(after)}) {
      w->setGeometry(10, y, 200, 24);
      y += 40;
    }
  }
  QLineEdit* before;
  QWidget* control;
  QLineEdit* after;
};

// `name` becomes the instance's test name. `make` builds a new control for each run, because the
// form takes ownership and deletes it.
struct ControlCase {
  const char* name;
  std::function<QWidget*()> make;
};

class EnterAsTab : public testing::TestWithParam<ControlCase> {};

// A count of zero shows the Enter was used up before it arrived at the control. For a line edit it
// would otherwise be taken, and for a text edit it would break the line.
TEST_P(EnterAsTab, MovesTheFocusAndTheControlNeverGetsTheEnter) {
  EnterForm form(GetParam().make());
  ASSERT_TRUE(showActive(form));
  EnterCounter received(form.control);
  form.control->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), form.control);

  // The main Return key is sent here; the keypad Enter, with its keypad modifier, is sent below.
  // Both keys count as the Enter that moves the focus.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), form.after);
  EXPECT_EQ(received.count, 0);

  // The last tab stop wraps to the first.
  QTest::keyClick(form.after, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(QApplication::focusWidget(), form.before);
}

// The same test runs on six kinds of control, editable or not, one line or several. Each instance
// is named after its case.
INSTANTIATE_TEST_SUITE_P(Controls, EnterAsTab,
                         testing::Values(ControlCase{"LineEdit", [] { return new QLineEdit; }},
                                         ControlCase{"ComboBox",
                                                     [] {
                                                       auto* c = new QComboBox;
                                                       c->addItems({"A", "B"});
                                                       return c;
                                                     }},
                                         ControlCase{"EditableComboBox",
                                                     [] {
                                                       auto* c = new QComboBox;
                                                       c->setEditable(true);
                                                       return c;
                                                     }},
                                         ControlCase{"DateEdit", [] { return new QDateEdit; }},
                                         ControlCase{"PlainTextEdit",
                                                     [] { return new QPlainTextEdit; }},
                                         ControlCase{"TextEdit", [] { return new QTextEdit; }}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a plain text edit, Return would otherwise add a line break. The text stays "ab" only if the
// form takes the key first.
TEST(EnterAsTab, MultiLineTextGetsNoLineBreak) {
  auto* memo = new QPlainTextEdit;
  EnterForm form(memo);
  ASSERT_TRUE(showActive(form));
  memo->setFocus();
  QTest::keyClicks(memo, "ab");
  QTest::keyClick(memo, Qt::Key_Return);
  EXPECT_EQ(memo->toPlainText(), "ab");
}

// setFocus followed by clearFocus leaves the active window with no focus widget. The Enter is then
// sent to the form itself, which gives the focus to the first tab stop.
TEST(EnterAsTab, WithNoActiveControlFocusesTheFirstTabStop) {
  EnterForm form(new QLineEdit);
  ASSERT_TRUE(showActive(form));
  form.before->setFocus();
  form.before->clearFocus();
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  QTest::keyClick(&form, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), form.before);
}

// Only Return and Enter are turned into focus moves. Letters, digits and space reach the edit.
// Escape neither closes the form nor moves the focus, and Tab still moves the focus as usual.
TEST(EnterAsTab, OtherKeysPassThrough) {
  auto* edit = new QLineEdit;
  EnterForm form(edit);
  ASSERT_TRUE(showActive(form));
  edit->setFocus();
  QTest::keyClicks(edit, "x1 ");
  EXPECT_EQ(edit->text(), "x1 ");
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), edit);
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), form.after);
}

// Unlike other controls, the grid keeps the focus and still receives each Enter. Starting at row
// 1, column 0 of a 2 by 3 model, four presses give columns 1, 2, 0 (the wrap after the last
// column) and 1, and the row stays at 1.
TEST(EnterInGrid, AdvancesOrWrapsTheColumnAndTheGridStillGetsIt) {
  auto* grid = new QTableView;
  // The model is declared before the form, so it is destroyed after it and outlives the view that
  // the form deletes.
  QStandardItemModel model(2, 3);
  grid->setModel(&model);
  EnterForm form(grid);
  ASSERT_TRUE(showActive(form));
  EnterCounter received(grid);
  grid->setFocus();
  grid->setCurrentIndex(model.index(1, 0));

  const int expected[] = {1, 2, 0, 1};
  for (int column : expected) {
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), column);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(QApplication::focusWidget(), grid);
  }
  EXPECT_EQ(received.count, 4);
}

// The handler calls the base handler first, then throws only on the first show. Later shows run it
// to the end.
class ShowForm : public TCF_Global_Form7 {
 public:
  int shows = 0;

 protected:
  void FormShow(QObject* Sender) override {
    TCF_Global_Form7::FormShow(Sender);
    if (++shows == 1) throw vrexa::Error("Sem linhas de produção");
  }
};

// The thrown error text arrives as exactly one message while the form stays visible. A second show
// runs the handler again (shows == 2). The form has the default title and a fixed 615 by 335 size,
// because its minimum and maximum sizes are equal.
TEST(GlobalForm, ShowHandlerRunsAtEachShowAndItsErrorIsShownWithTheFormOpen) {
  vrexa::ui::MessageCapture capture;
  ShowForm form;
  form.show();
  ASSERT_EQ(capture.messages().size(), 1);
  EXPECT_EQ(capture.messages()[0].text, "Sem linhas de produção");
  EXPECT_TRUE(form.isVisible());
  form.hide();
  form.show();
  EXPECT_EQ(form.shows, 2);
  EXPECT_EQ(form.windowTitle(), "<Inserir um Título>");
  EXPECT_EQ(form.size(), QSize(615, 335));
  EXPECT_EQ(form.maximumSize(), form.minimumSize());
}

// On a data set of three fields, A and B with the standard flags and C hidden and required:
// the flags each field has afterwards, whether C is still required, and whether the call
// refused an unknown name.
TEST(FieldFlags, SetFlagKeyAndSetFlagFieldGiveEachFieldItsFlags) {
  // standard is the flag set every field starts with. key adds pfInKey to it, and update keeps
  // only pfInUpdate, which is the set of a field that left the where condition.
  const ProviderFlags standard = ProviderFlags(pfInUpdate) | pfInWhere;
  const ProviderFlags key = standard | pfInKey;
  const ProviderFlags update = ProviderFlags(pfInUpdate);
  using Call = std::function<void(ClientDataSet&)>;
  const struct {
    const char* what;
    Call call;
    ProviderFlags a, b, c;
    bool cRequired;
    bool refused;
  } cases[] = {
      {"a key: the others leave the condition",
       [](ClientDataSet& d) { TCF_Global_Form7::SetFlagKey(d, {"B"}); }, update, key,
       update | pfHidden, true, false},
      {"a key in another case is no key",
       [](ClientDataSet& d) { TCF_Global_Form7::SetFlagKey(d, {"b"}); }, update, update,
       update | pfHidden, true, false},
      {"several keys",
       [](ClientDataSet& d) {
         TCF_Global_Form7::SetFlagKey(d, {"A", "B"});
       },
       key, key, update | pfHidden, true, false},
      {"flags set exactly, required cleared",
       [](ClientDataSet& d) {
         TCF_Global_Form7::SetFlagField(d, {"C", "A"}, pfInKey);
       },
       ProviderFlags(pfInKey), standard, ProviderFlags(pfInKey), false, false},
      {"an unknown name stops it, the earlier ones kept",
       [](ClientDataSet& d) {
         TCF_Global_Form7::SetFlagField(d, {"A", "X", "B"}, pfHidden);
       },
       ProviderFlags(pfHidden), standard, standard | pfHidden, true, true},
      {"empty lists change nothing",
       [](ClientDataSet& d) {
         TCF_Global_Form7::SetFlagField(d, {}, pfHidden);
         TCF_Global_Form7::SetFlagKey(d, {});
       },
       standard, standard, standard | pfHidden, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new data set for each case, so no case sees flags that another case changed. C starts
    // hidden and required, and keeps pfHidden unless SetFlagField names it.
    QVector<FieldDef> defs(3);
    defs[0].name = "A";
    defs[1].name = "B";
    defs[2].name = "C";
    defs[2].providerFlags |= pfHidden;
    defs[2].required = true;
    ClientDataSet data;
    // One record with the values 1, 2 and 3 for A, B and C.
    data.assign(defs, {{1, 2, 3}});
    bool refused = false;
    try {
      c.call(data);
    } catch (const vrexa::Error&) {
      refused = true;
    }
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(data.fieldByName("A").providerFlags(), c.a);
    EXPECT_EQ(data.fieldByName("B").providerFlags(), c.b);
    EXPECT_EQ(data.fieldByName("C").providerFlags(), c.c);
    EXPECT_EQ(data.fieldByName("C").required(), c.cRequired);
  }
}

}  // namespace

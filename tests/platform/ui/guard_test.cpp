#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

using vrexa::ui::MessageCapture;
using vrexa::ui::MessageKind;

namespace {

struct GuardCase {
  const char* name;
  std::function<void()> action;
  bool succeeds;
  QString shownText;  // empty: no box
};

// Keeps the listed test names short: the case's name instead of its bytes.
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

class GuardTest : public testing::TestWithParam<GuardCase> {};

TEST_P(GuardTest, ShowsWhatEscapesExceptTheSilentAbort) {
  MessageCapture capture;
  EXPECT_EQ(vrexa::ui::guard(GetParam().action), GetParam().succeeds);
  if (GetParam().shownText.isEmpty()) {
    EXPECT_TRUE(capture.messages().isEmpty());
  } else {
    ASSERT_EQ(capture.messages().size(), 1);
    EXPECT_EQ(capture.messages()[0].kind, MessageKind::Error);
    EXPECT_EQ(capture.messages()[0].title, "Erro");
    EXPECT_EQ(capture.messages()[0].text, GetParam().shownText);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, GuardTest,
    testing::Values(GuardCase{"Success", [] {}, true, {}},
                    GuardCase{"SilentAbort", [] { vrexa::ui::abortSilently(); }, false, {}},
                    GuardCase{"Error", [] { throw vrexa::Error("Tabela não encontrada"); }, false,
                              "Tabela não encontrada"},
                    GuardCase{"DatabaseError", [] { throw vrexa::DatabaseError("ORA-00942"); },
                              false, "ORA-00942"},
                    GuardCase{"StdException", [] { throw std::runtime_error("falha ção"); }, false,
                              "falha ção"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Guard, WrappedSlotKeepsRunningAfterAFailure) {
  MessageCapture capture;
  QPushButton button;
  int runs = 0;
  QObject::connect(&button, &QPushButton::clicked, &button, vrexa::ui::guarded([&] {
    ++runs;
    throw vrexa::Error("x");
  }));
  button.click();
  button.click();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(capture.messages().size(), 2);
}

TEST(MessageCapture, RecordsBoxesAndBeepsAndRestoresTheOuterCapture) {
  MessageCapture outer;
  {
    MessageCapture inner;
    vrexa::ui::showWarning("Data/hora do servidor é muito diferente do computador local.");
    vrexa::ui::showInformation("ok");
    vrexa::ui::beep();
    ASSERT_EQ(inner.messages().size(), 2);
    EXPECT_EQ(inner.messages()[0].title, "Aviso");
    EXPECT_EQ(inner.messages()[1].title, "Informação");
    EXPECT_EQ(inner.beeps(), 1);
  }
  vrexa::ui::beep();
  EXPECT_TRUE(outer.messages().isEmpty());
  EXPECT_EQ(outer.beeps(), 1);
}

}  // namespace

#include "library/lifecycle.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "library/librarycontext.h"
#include "library/reportexport.h"
#include "platform/core/error.h"
#include "platform/data/query.h"
#include "platform/ui/messages.h"
#include "session/globallibrary.h"
#include "support/standin.h"

namespace vrexa::library {
namespace {

using session::Global_Library;
using test::LibraryDb;

const QString kClockWarning =
    QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { LibraryMain(); }
  void TearDown() override { LibExit(); }

  QByteArray hostText(const QByteArray& companyLine) const {
    return "SERVER NAME=" + db.server().toLocal8Bit() +
           "\r\nUSER NAME=" + LibraryDb::kUser.toLocal8Bit() +
           "\r\nPASSWORD=" + LibraryDb::kPassword.toLocal8Bit() + "\r\n" + companyLine;
  }
  double sessionCompany() {
    data::Query query(session::mainConnection());
    query.setSql(QStringLiteral("SELECT VREXA.PKG_VREXA.GET_EMPRESA AS E FROM DUAL"));
    query.open();
    return query.fieldByName(QStringLiteral("E")).asFloat();
  }
  int reportForms() const {
    return applicationWindow()
        .findChildren<QWidget*>(QStringLiteral("F_RMapeamentoRebaixamentoPHMaturacaoCamara"))
        .size();
  }

  LibraryDb db;
  ui::MessageCapture boxes;
};

TEST_F(LifecycleTest, HostTextOpensTheConnectionWithItsCompany) {
  const struct {
    const char* name;
    QByteArray text;
    double company;
  } cases[] = {
      {"CR LF", hostText("DEFAULT COMPANY=12"), 12},
      {"lower case, LF only",
       hostText("default company=7").replace("\r\n", "\n").replace("SERVER NAME", "server name"),
       7},
      {"no company", hostText(""), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    syncConnection(c.text.constData());
    ASSERT_TRUE(session::mainConnection().connected());
    EXPECT_EQ(sessionCompany(), c.company);
  }
}

TEST_F(LifecycleTest, CompanySwitchLastsUntilReconnect) {
  syncConnection(hostText("DEFAULT COMPANY=12").constData());
  setCompany(7);
  EXPECT_EQ(sessionCompany(), 7.0);
  EXPECT_EQ(session::mainConnection().params().value(session::TGlobal_Library::kDefaultCompany),
            "12");
  session::mainConnection().close();
  session::mainConnection().open();
  EXPECT_EQ(sessionCompany(), 12.0);
}

TEST_F(LifecycleTest, RefusedLogInLeavesTheConnectionClosed) {
  QByteArray text = hostText("DEFAULT COMPANY=12");
  text.replace(LibraryDb::kPassword.toLocal8Bit(), "errada");
  try {
    syncConnection(text.constData());
    FAIL() << "log-in should be refused";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.message().startsWith("ORA-01017")) << e.message().toStdString();
  }
  EXPECT_FALSE(session::mainConnection().connected());
  EXPECT_EQ(session::mainConnection().params().value("Password"), "errada");
}

TEST_F(LifecycleTest, SecondLibExitReleasesNothing) {
  syncConnection(hostText("DEFAULT COMPANY=12").constData());
  LibExit();
  EXPECT_EQ(Global_Library, nullptr);
  EXPECT_NO_THROW(LibExit());
  EXPECT_THROW(setCompany(3), Error);
}

TEST_F(LifecycleTest, NonModalFormsStayOpenWhateverTheClock) {
  db.setClockOffsetHours(24);
  syncConnection(hostText("DEFAULT COMPANY=12").constData());
  const int before = reportForms();
  openReportForm(false);
  QWidget* first = F_RMapeamentoRebaixamentoPHMaturacaoCamara;
  openReportForm(false);
  EXPECT_EQ(reportForms(), before + 2);
  EXPECT_NE(F_RMapeamentoRebaixamentoPHMaturacaoCamara, first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(F_RMapeamentoRebaixamentoPHMaturacaoCamara->isVisible());
  EXPECT_TRUE(boxes.messages().isEmpty());
  // Closing a form shown without waiting releases it; the global reference then names none.
  first->close();
  F_RMapeamentoRebaixamentoPHMaturacaoCamara->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(F_RMapeamentoRebaixamentoPHMaturacaoCamara.isNull());
  EXPECT_EQ(reportForms(), before);
}

TEST_F(LifecycleTest, ModalFormRefusedWhenTheClocksDisagree) {
  db.setClockOffsetHours(-5);
  syncConnection(hostText("DEFAULT COMPANY=12").constData());
  openReportForm(true);
  ASSERT_EQ(boxes.messages().size(), 1);
  EXPECT_EQ(boxes.messages().first().kind, ui::MessageKind::Warning);
  EXPECT_EQ(boxes.messages().first().text, kClockWarning);
  EXPECT_TRUE(F_RMapeamentoRebaixamentoPHMaturacaoCamara.isNull());
}

TEST_F(LifecycleTest, ModalFormRunsUntilClosedAndIsReleased) {
  db.setClockOffsetHours(-2.5);
  syncConnection(hostText("DEFAULT COMPANY=12").constData());
  bool wasModal = false;
  // Building the form may process events, so wait for the modal window to appear.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    wasModal = modal == F_RMapeamentoRebaixamentoPHMaturacaoCamara;
    modal->close();
  });
  closer.start(10);
  openReportForm(true);
  EXPECT_TRUE(wasModal);
  EXPECT_TRUE(boxes.messages().isEmpty());
  EXPECT_TRUE(F_RMapeamentoRebaixamentoPHMaturacaoCamara.isNull());
}

TEST_F(LifecycleTest, LibExitReleasesTheReportFormsStillOpen) {
  syncConnection(hostText("DEFAULT COMPANY=12").constData());
  openReportForm(false);
  openReportForm(false);
  ASSERT_EQ(reportForms(), 2);
  LibExit();
  EXPECT_EQ(reportForms(), 0);
  EXPECT_TRUE(F_RMapeamentoRebaixamentoPHMaturacaoCamara.isNull());
}

TEST_F(LifecycleTest, LibExitWhileAModalFormWaitsEndsItsShowing) {
  syncConnection(hostText("DEFAULT COMPANY=12").constData());
  bool exited = false;
  QTimer host;
  QObject::connect(&host, &QTimer::timeout, [&] {
    if (exited || !QApplication::activeModalWidget()) return;
    exited = true;
    LibExit();
  });
  host.start(10);
  openReportForm(true);
  EXPECT_TRUE(exited);
  EXPECT_EQ(reportForms(), 0);
  EXPECT_EQ(Global_Library, nullptr);
}

TEST_F(LifecycleTest, UnreadableServerClockReleasesTheFormBeforeTheError) {
  const int before = reportForms();
  EXPECT_THROW(openReportForm(true), Error);
  EXPECT_TRUE(F_RMapeamentoRebaixamentoPHMaturacaoCamara.isNull());
  EXPECT_EQ(reportForms(), before);
}

}  // namespace
}  // namespace vrexa::library

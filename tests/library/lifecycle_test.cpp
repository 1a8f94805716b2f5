#include "library/lifecycle.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "framework/lookupcombobox.h"
#include "framework/tcf_preview7.h"
#include "library/librarycontext.h"
#include "library/reportexport.h"
#include "library/reportforms.h"
#include "platform/core/error.h"
#include "platform/data/query.h"
#include "platform/report/report.h"
#include "platform/reportui/viewer.h"
#include "platform/ui/messages.h"
#include "reports/r211/tf_rmapeamentorebaixamentophmaturacaocamara.h"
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
  void SetUp() override {
    registerReportForms();
    LibraryMain();
  }
  // Runs even after a test has already called LibExit, so it relies on a second call doing
  // nothing, as SecondLibExitReleasesNothing checks.
  void TearDown() override { LibExit(); }

  // The company line is appended last with no line break of its own, so passing "" gives text that
  // names no company at all.
  QByteArray hostText(const QByteArray& companyLine) const {
    return "SERVER NAME=" + db.server().toLocal8Bit() +
           "\r\nUSER NAME=" + LibraryDb::kUser.toLocal8Bit() +
           "\r\nPASSWORD=" + LibraryDb::kPassword.toLocal8Bit() + "\r\n" + companyLine;
  }
  // Asks the database package for the session's current company, so a test sees what the server
  // applies rather than what the parameters hold.
  double sessionCompany() {
    data::Query query(session::mainConnection());
    query.setSql(QStringLiteral("SELECT VREXA.PKG_VREXA.GET_EMPRESA AS E FROM DUAL"));
    query.open();
    return query.fieldByName(QStringLiteral("E")).asFloat();
  }
  // Counts by object name under the application window, so forms released by LibExit or by
  // deferred deletion drop out of the count.
  int reportForms() const {
    return applicationWindow()
        .findChildren<QWidget*>(QStringLiteral("F_RMapeamentoRebaixamentoPHMaturacaoCamara"))
        .size();
  }

  LibraryDb db;
  // Records message boxes instead of showing them, so tests can check their kind and text without
  // a user.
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
    // Each case syncs over the previous case's connection, so the expected company depends only on
    // that case's text: with no company line it is 0.
    syncConnection(c.text.constData());
    ASSERT_TRUE(session::mainConnection().connected());
    EXPECT_EQ(sessionCompany(), c.company);
  }
}

TEST_F(LifecycleTest, CompanySwitchLastsUntilReconnect) {
  syncConnection(hostText("DEFAULT COMPANY=12").constData());
  setCompany(7);
  EXPECT_EQ(sessionCompany(), 7.0);
  // The switch changes only the session; the stored default stays "12", which is why reopening at
  // the next lines brings 12 back.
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
  // The refused password is still kept in the parameters even though the connection stays closed.
  EXPECT_EQ(session::mainConnection().params().value("Password"), "errada");
}

TEST_F(LifecycleTest, SecondLibExitReleasesNothing) {
  syncConnection(hostText("DEFAULT COMPANY=12").constData());
  LibExit();
  EXPECT_EQ(Global_Library, nullptr);
  EXPECT_NO_THROW(LibExit());
  // Once the global library is gone, setCompany throws instead of acting.
  EXPECT_THROW(setCompany(3), Error);
}

TEST_F(LifecycleTest, AnExportWithoutARegisteredFormOpensNothing) {
  syncConnection(hostText("DEFAULT COMPANY=12").constData());
  const int before = reportForms();
  EXPECT_THROW(openReportForm(QStringLiteral("Ex_F_Desconhecido"), false), Error);
  EXPECT_EQ(reportForms(), before);
}

TEST_F(LifecycleTest, NonModalFormsStayOpenWhateverTheClock) {
  // A 24-hour offset would refuse a modal form, but non-modal opens must still succeed and show no
  // box.
  db.setClockOffsetHours(24);
  syncConnection(hostText("DEFAULT COMPANY=12").constData());
  const int before = reportForms();
  openReportForm(kR211Export, false);
  QWidget* first = openedReportForm(kR211Export);
  openReportForm(kR211Export, false);
  EXPECT_EQ(reportForms(), before + 2);
  // Each non-modal open creates a new form, and openedReportForm names the latest one.
  EXPECT_NE(openedReportForm(kR211Export), first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(openedReportForm(kR211Export)->isVisible());
  EXPECT_TRUE(boxes.messages().isEmpty());
  // Closing a form shown without waiting releases it; the global reference then names none.
  first->close();
  openedReportForm(kR211Export)->close();
  // Closing only schedules deletion; delivering DeferredDelete now lets the count and the global
  // reference be checked at once.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(openedReportForm(kR211Export), nullptr);
  EXPECT_EQ(reportForms(), before);
}

TEST_F(LifecycleTest, ModalFormRefusedWhenTheClocksDisagree) {
  // Five hours exceeds the three-hour tolerance, so only the warning appears and no form is kept.
  db.setClockOffsetHours(-5);
  syncConnection(hostText("DEFAULT COMPANY=12").constData());
  openReportForm(kR211Export, true);
  ASSERT_EQ(boxes.messages().size(), 1);
  EXPECT_EQ(boxes.messages().first().kind, ui::MessageKind::Warning);
  EXPECT_EQ(boxes.messages().first().text, kClockWarning);
  EXPECT_EQ(openedReportForm(kR211Export), nullptr);
}

TEST_F(LifecycleTest, ModalFormRunsUntilClosedAndIsReleased) {
  // Two and a half hours is within the tolerance, so the form must open modally.
  db.setClockOffsetHours(-2.5);
  syncConnection(hostText("DEFAULT COMPANY=12").constData());
  bool wasModal = false;
  // Building the form may process events, so wait for the modal window to appear.
  QTimer closer;
  // Ticks inside the form's modal loop; closing the form is what lets openReportForm return.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    wasModal = modal == openedReportForm(kR211Export);
    modal->close();
  });
  closer.start(10);
  openReportForm(kR211Export, true);
  EXPECT_TRUE(wasModal);
  EXPECT_TRUE(boxes.messages().isEmpty());
  EXPECT_EQ(openedReportForm(kR211Export), nullptr);
}

TEST_F(LifecycleTest, LibExitReleasesTheReportFormsStillOpen) {
  syncConnection(hostText("DEFAULT COMPANY=12").constData());
  openReportForm(kR211Export, false);
  openReportForm(kR211Export, false);
  ASSERT_EQ(reportForms(), 2);
  LibExit();
  EXPECT_EQ(reportForms(), 0);
  EXPECT_EQ(openedReportForm(kR211Export), nullptr);
}

TEST_F(LifecycleTest, LibExitWhileAModalFormWaitsEndsItsShowing) {
  syncConnection(hostText("DEFAULT COMPANY=12").constData());
  bool exited = false;
  QTimer host;
  // The flag stops a second LibExit, because the timer keeps ticking until openReportForm returns.
  QObject::connect(&host, &QTimer::timeout, [&] {
    if (exited || !QApplication::activeModalWidget()) return;
    exited = true;
    LibExit();
  });
  host.start(10);
  openReportForm(kR211Export, true);
  EXPECT_TRUE(exited);
  EXPECT_EQ(reportForms(), 0);
  EXPECT_EQ(Global_Library, nullptr);
}

// A company the user may not work with is refused where the host hands it over, and a line of
// another company he may work with (the line list offers them) prints under that company's name.
TEST_F(LifecycleTest, NoOutputNamesACompanyOtherThanTheLines) {
  const QString refusal =
      QStringLiteral("o usuário %1 não tem permissão para a empresa 5").arg(LibraryDb::kUser);
  // Company 5 is refused both when the text hands it over and when setCompany asks for it after a
  // sync with no company.
  for (const QByteArray& company : {QByteArray("DEFAULT COMPANY=5"), QByteArray("")}) {
    try {
      syncConnection(hostText(company).constData());
      setCompany(5);
      ADD_FAILURE() << "company 5 was taken";
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), refusal);
    }
  }
  // The last sync named no company, so the session is still at 0.
  EXPECT_EQ(sessionCompany(), 0.0) << "the session keeps the company it had";

  db.sql(
      {"UPDATE VREXA_FIS.EMPRESA SET RAZAO_SOCIAL = 'Frigorífico Doze' WHERE CODIGO_EMPRESA = 12",
       "UPDATE VREXA_FIS.EMPRESA SET RAZAO_SOCIAL = 'Frigorífico Sete' WHERE CODIGO_EMPRESA = 7",
       "INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, "
       "TIPO_PROCESSO) VALUES (1, 12, 'Abate Doze', 'M')",
       "INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, "
       "TIPO_PROCESSO) VALUES (2, 7, 'Abate Sete', 'M')"});
  syncConnection(hostText("DEFAULT COMPANY=12").constData());
  openReportForm(kR211Export, false);
  auto* form =
      qobject_cast<TF_RMapeamentoRebaixamentoPHMaturacaoCamara*>(openedReportForm(kR211Export));
  ASSERT_NE(form, nullptr);
  const QTemporaryDir dir;
  const struct {
    double line;
    const char* company;
  } cases[] = {{2, "Frigorífico Sete"}, {1, "Frigorífico Doze"}, {2, "Frigorífico Sete"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    form->DBLookupComboBoxLinha->setKeyValue(c.line);
    const QString csv = dir.filePath(QStringLiteral("linha%1.csv").arg(c.line));
    QFile::remove(csv);
    QTimer exporter;
    // The preview runs modally; this writes its table to CSV and closes it so that click()
    // returns.
    QObject::connect(&exporter, &QTimer::timeout, [&] {
      if (!CF_Preview7 || QApplication::activeModalWidget() != CF_Preview7) return;
      CF_Preview7->ppViewer1->ExportTable(csv, report::TableFormat::Csv);
      CF_Preview7->close();
    });
    exporter.start(10);
    form->findChild<QAbstractButton*>(QStringLiteral("B_Visualiza"))->click();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // After the byte-order mark is stripped, the CSV's first line is the company name.
    EXPECT_EQ(QString::fromUtf8(file.readLine()).remove(QChar(0xFEFF)).trimmed(),
              QString::fromUtf8(c.company));
  }
  EXPECT_TRUE(boxes.messages().isEmpty());
}

TEST_F(LifecycleTest, UnreadableServerClockReleasesTheFormBeforeTheError) {
  // With no syncConnection the clock cannot be read, so opening throws and no form is left behind.
  const int before = reportForms();
  EXPECT_THROW(openReportForm(kR211Export, true), Error);
  EXPECT_EQ(openedReportForm(kR211Export), nullptr);
  EXPECT_EQ(reportForms(), before);
}

}  // namespace
}  // namespace vrexa::library

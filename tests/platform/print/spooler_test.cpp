// Windows' spooler as the printer device asks it. Under Wine the spooler answers for printers
// that do not exist and lists the printers it has; see tests/wine/wine.cmake for what it cannot
// show.
#include <gtest/gtest.h>

#include "platform/print/printsystem.h"
#include "platform/report/page.h"

namespace vrexa::report {
namespace {

TEST(Spooler, AJobForAPrinterTheSpoolerDoesNotKnowSaysNothingWasPrinted) {
  EXPECT_NO_THROW(installedPrinters()) << "the spooler answers";
  SystemPrinterDevice device(QStringLiteral("Impressora que não existe"), 1);
  try {
    device.startJob(JobInfo{QStringLiteral("R211"), QSizeF(210, 297)});
    FAIL() << "the job started";
  } catch (const Error& e) {
    EXPECT_EQ(e.message().toStdString(),
              "Nada foi impresso na impressora Impressora que não existe: a impressora não existe "
              "no serviço de impressão.");
  }
  EXPECT_EQ(device.jobId(), 0);
}

}  // namespace
}  // namespace vrexa::report

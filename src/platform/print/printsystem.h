#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "platform/core/error.h"
#include "platform/report/device.h"

namespace vrexa::report {

// The queues the operating system's print service offers.
struct InstalledPrinters {
  QStringList names;
  QString defaultName;  // empty: the system has no default printer
};

// Asks the print service; throws vrexa::Error when it does not answer, which is not the same
// as having no printer installed.
InstalledPrinters installedPrinters();

// The printer named, or the system's default one when none is; throws vrexa::Error when there
// is none to print on.
QString printerOrDefault(const QString& name);

QString printServiceDownText();
QString pausedPrinterText(const QString& printer);

// The user stopped a print on its way. Pages already handed to a printer still print; a file
// is left as it was.
class PrintCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "print cancelled"; }
};

// Sends the pages to a printer of the print service as one job, and checks the service's
// answer at every step: a printer that does not exist or refuses jobs, or a service that does
// not answer, throws vrexa::Error saying that nothing was printed, on which printer and why.
// The toolkit's own printing reports such a job as printed, so the service is asked directly.
class SystemPrinterDevice : public Device {
 public:
  SystemPrinterDevice(QString printer, int copies);
  ~SystemPrinterDevice() override;
  void startJob(const JobInfo& job) override;
  void receivePage(const Page& page) override;
  void endJob() override;
  // Stopped by the user (PrintCancelled on its way), the pages received so far still go as the
  // job; any other failure sends nothing.
  void cancelJob() override;

  const QString& printer() const { return printer_; }
  int pagesSent() const { return pagesSent_; }
  // The service's number of the job, once it took it.
  int jobId() const { return jobId_; }
  // The job waits on a paused printer.
  bool paused() const { return paused_; }

  struct Job;  // the system's side of a job

 private:
  Error nothingPrinted(const QString& reason) const;
  void finish();
  void discard();

  QString printer_;
  int copies_ = 1;
  std::unique_ptr<Job> job_;
  int pagesSent_ = 0;
  int jobId_ = 0;
  bool paused_ = false;
};

// True inside a handler of PrintCancelled: the run was stopped by the user, not by a failure.
bool stoppedByUser();

}  // namespace vrexa::report

// The print service on Linux: CUPS, through its own library.
#include <cups/cups.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/print/printsystem.h"

namespace vrexa::report {
namespace {

QString lastReason() {
  // The text of the library's last error, given as the reason after a failed call.
  return QString::fromUtf8(cupsLastErrorString());
}

// Without a scheduler to answer, the library reports the service unavailable.
bool serviceDown() {
  return cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

// Asked for one printer, the library says "not found" whether or not a scheduler answered.
bool serviceAnswers() {
  // Opens and closes a connection to the configured scheduler, waiting up to 30 seconds; any
  // connection counts as an answer.
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              30000, nullptr);
  if (!http) return false;
  httpClose(http);
  return true;
}

// One destination as the scheduler describes it now.
class Destination {
 public:
  explicit Destination(const QString& name)
      : dest_(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), nullptr)) {}
  ~Destination() {
    if (dest_) cupsFreeDests(1, dest_);
  }
  Destination(const Destination&) = delete;
  Destination& operator=(const Destination&) = delete;

  bool exists() const { return dest_ != nullptr; }
  QString option(const char* name) const {
    // An option the destination lacks reads as an empty text: stopped() is then false and
    // accepting() true.
    return QString::fromUtf8(cupsGetOption(name, dest_->num_options, dest_->options));
  }
  bool stopped() const { return option("printer-state") == QLatin1String("5"); }
  bool accepting() const { return option("printer-is-accepting-jobs") != QLatin1String("false"); }

 private:
  cups_dest_t* dest_;
};

ipp_jstate_t jobState(const QString& printer, int id) {
  cups_job_t* jobs = nullptr;
  // Lists the printer's jobs of every user and in every state, and keeps the one with the given
  // id.
  const int count =
      cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printer.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
  // A job missing from the list reads as pending, so only an explicit aborted or canceled state
  // counts as failure.
  ipp_jstate_t state = IPP_JSTATE_PENDING;
  for (int i = 0; i < count; ++i)
    if (jobs[i].id == id) state = jobs[i].state;
  cupsFreeJobs(count, jobs);
  return state;
}

}  // namespace

InstalledPrinters installedPrinters() {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  // Zero destinations while the service answers is an empty list, not an error.
  if (count == 0 && serviceDown()) throw Error(printServiceDownText());
  InstalledPrinters printers;
  for (int i = 0; i < count; ++i) {
    if (dests[i].instance) continue;  // a saved set of options, not a printer of its own
    const QString name = QString::fromUtf8(dests[i].name);
    printers.names.append(name);
    if (dests[i].is_default) printers.defaultName = name;
  }
  cupsFreeDests(count, dests);
  return printers;
}

// The pages are written to a PDF of their own, then handed to the scheduler whole: the job the
// printer gets is the document a saved PDF would hold.
struct SystemPrinterDevice::Job {
  // QTemporaryDir removes the folder, with its PDF, when the Job is destroyed: after sending, on
  // discard or on a failure.
  QTemporaryDir folder;
  QString title;
  std::unique_ptr<PdfDevice> pdf;
  QString fileName() const { return folder.filePath(QStringLiteral("job.pdf")); }
};

SystemPrinterDevice::SystemPrinterDevice(QString printer, int copies)
    : printer_(std::move(printer)), copies_(copies) {}
SystemPrinterDevice::~SystemPrinterDevice() = default;

void SystemPrinterDevice::discard() {
  job_.reset();
}

void SystemPrinterDevice::startJob(const JobInfo& info) {
  // Counters start over so a device reused for another job reports that job alone.
  pagesSent_ = 0;
  jobId_ = 0;
  paused_ = false;
  // Asked before any page is drawn, so that a long report does not wait to be refused.
  const Destination destination(printer_);
  if (!destination.exists()) {
    // A missing destination and a silent scheduler look alike here, so a direct connection tells
    // them apart.
    if (!serviceAnswers()) throw nothingPrinted(printServiceDownText());
    throw nothingPrinted(QStringLiteral("a impressora não existe no serviço de impressão."));
  }
  if (!destination.accepting())
    throw nothingPrinted(QStringLiteral("a impressora não está aceitando trabalhos."));
  auto job = std::make_unique<Job>();
  if (!job->folder.isValid())
    throw nothingPrinted(QStringLiteral("não foi possível criar o arquivo temporário (%1).")
                             .arg(job->folder.errorString()));
  job->title = info.documentName;
  job->pdf = std::make_unique<PdfDevice>(job->fileName());
  job->pdf->startJob(info);
  job_ = std::move(job);
}

void SystemPrinterDevice::receivePage(const Page& page) {
  job_->pdf->receivePage(page);
  // Counts pages drawn into the PDF; nothing reaches the scheduler before finish().
  ++pagesSent_;
}

void SystemPrinterDevice::finish() {
  // Taking the job first means a throw below still deletes it, and a second call returns at once.
  const std::unique_ptr<Job> job = std::move(job_);
  if (!job) return;
  // Closes the PDF so the file is complete before it is read.
  job->pdf->endJob();
  QFile document(job->fileName());
  if (!document.open(QIODevice::ReadOnly))
    throw nothingPrinted(
        QStringLiteral("não foi possível ler o documento (%1).").arg(document.errorString()));
  const QByteArray name = printer_.toUtf8();
  const QByteArray title = job->title.toUtf8();
  cups_option_t* options = nullptr;
  const int optionCount =
      cupsAddOption("copies", QByteArray::number(copies_).constData(), 0, &options);
  const int id =
      cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), optionCount, options);
  cupsFreeOptions(optionCount, options);
  // cupsCreateJob answers 0 when the scheduler did not create the job.
  if (id == 0) throw nothingPrinted(serviceDown() ? printServiceDownText() : lastReason());
  // The last argument marks this as the job's only document.
  bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), id, title.constData(),
                                CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
  // Streams the file in 64 KiB pieces; the first failed write stops the loop.
  while (sent && !document.atEnd()) {
    const QByteArray chunk = document.read(64 * 1024);
    sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, chunk.constData(), size_t(chunk.size())) ==
           HTTP_STATUS_CONTINUE;
  }
  // Called even after a failed write, so the request is closed before the job is cancelled.
  const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK;
  if (!sent || !finished) {
    const QString reason = lastReason();
    cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), id, 0);
    throw nothingPrinted(reason);
  }
  // Asked right after submission: a scheduler that dropped the job at once still means nothing was
  // printed.
  const ipp_jstate_t state = jobState(printer_, id);
  if (state == IPP_JSTATE_ABORTED || state == IPP_JSTATE_CANCELED)
    throw nothingPrinted(QStringLiteral("o serviço de impressão cancelou o trabalho %1.").arg(id));
  jobId_ = id;
  // Read anew: a job taken by a stopped printer waits in its queue.
  paused_ = Destination(printer_).stopped();
}

}  // namespace vrexa::report

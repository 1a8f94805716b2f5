// The print service on Windows: the spooler, asked through its own functions. The pages are
// drawn on an image at the printer's resolution (at most 300 dpi) and handed to the printer's
// device context one by one, so that every step has the spooler's answer.
#include <windows.h>
#include <winspool.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "platform/print/printsystem.h"

namespace vrexa::report {
namespace {

QString systemText(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // The system text ends in a line break, removed by trimmed(); a code without text reads as "erro
  // N do sistema".
  QString result = length ? QString::fromWCharArray(text, int(length)).trimmed()
                          : QStringLiteral("erro %1 do sistema").arg(code);
  if (text) LocalFree(text);
  return result;
}

bool serviceDown(DWORD code) {
  // Failures of the remote call to the spooler: the service itself did not answer.
  return code == RPC_S_SERVER_UNAVAILABLE || code == RPC_S_CALL_FAILED;
}

// What the spooler says of a printer now.
struct PrinterState {
  bool exists = false;
  DWORD failure = 0;  // why it could not be asked
  DWORD status = 0;
  DWORD attributes = 0;
  std::vector<char> devmode;  // the printer's default settings

  explicit PrinterState(const QString& name) {
    HANDLE printer = nullptr;
    std::wstring wide = name.toStdWString();
    // The failure code lets startJob() tell a missing printer from an unreachable spooler.
    if (!OpenPrinterW(wide.data(), &printer, nullptr)) {
      failure = GetLastError();
      return;
    }
    DWORD needed = 0;
    // The first call only reports the size needed; the buffer holds at least one PRINTER_INFO_2W.
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(std::max<DWORD>(needed, sizeof(PRINTER_INFO_2W)));
    if (GetPrinterW(printer, 2, buffer.data(), DWORD(buffer.size()), &needed)) {
      const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
      exists = true;
      status = info->Status;
      attributes = info->Attributes;
      // Asked with no buffers and no mode, DocumentPropertiesW answers the size of the printer's
      // DEVMODE.
      const LONG size = DocumentPropertiesW(nullptr, printer, wide.data(), nullptr, nullptr, 0);
      if (size > 0) {
        devmode.resize(size_t(size));
        // A failed read empties devmode, and the device context is then created with the driver's
        // defaults.
        if (DocumentPropertiesW(nullptr, printer, wide.data(),
                                reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr,
                                DM_OUT_BUFFER) != IDOK)
          devmode.clear();
      }
    } else {
      failure = GetLastError();
    }
    ClosePrinter(printer);
  }
  bool paused() const {
    // A printer set to work offline also holds its jobs, so it counts as paused.
    return status & PRINTER_STATUS_PAUSED || attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE;
  }
};

}  // namespace

InstalledPrinters installedPrinters() {
  const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  DWORD needed = 0, count = 0;
  // The size query fails with ERROR_INSUFFICIENT_BUFFER when there is data to return; any other
  // failure means the spooler did not answer.
  if (!EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &count) &&
      GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    throw Error(printServiceDownText());
  // At least one byte, so the second call gets a buffer even when needed is 0.
  std::vector<BYTE> buffer(std::max<DWORD>(needed, 1));
  if (!EnumPrintersW(flags, nullptr, 4, buffer.data(), DWORD(buffer.size()), &needed, &count))
    throw Error(printServiceDownText());
  InstalledPrinters printers;
  const auto* infos = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
  for (DWORD i = 0; i < count; ++i)
    printers.names.append(QString::fromWCharArray(infos[i].pPrinterName));
  DWORD length = 0;
  // The first call only gives the name's length, its terminating null included; defaultName is set
  // only when the second call succeeds.
  GetDefaultPrinterW(nullptr, &length);
  std::wstring name(length, L'\0');
  if (length && GetDefaultPrinterW(name.data(), &length))
    printers.defaultName = QString::fromWCharArray(name.c_str());
  return printers;
}

struct SystemPrinterDevice::Job {
  HDC dc = nullptr;
  bool started = false;
  int id = 0;  // the spooler's number of the job
  QImage canvas;
  PagePainter painter;
  ~Job() {
    // A document still started when the Job is destroyed is aborted, so a discard or a throw
    // leaves no job in the spooler.
    if (started) AbortDoc(dc);
    if (dc) DeleteDC(dc);
  }
};

SystemPrinterDevice::SystemPrinterDevice(QString printer, int copies)
    : printer_(std::move(printer)), copies_(copies) {}
SystemPrinterDevice::~SystemPrinterDevice() = default;

void SystemPrinterDevice::discard() {
  job_.reset();
}

void SystemPrinterDevice::startJob(const JobInfo& info) {
  pagesSent_ = 0;
  jobId_ = 0;
  paused_ = false;
  PrinterState state(printer_);
  if (!state.exists) {
    if (serviceDown(state.failure)) throw nothingPrinted(printServiceDownText());
    if (state.failure == ERROR_INVALID_PRINTER_NAME)
      throw nothingPrinted(QStringLiteral("a impressora não existe no serviço de impressão."));
    throw nothingPrinted(systemText(state.failure));
  }
  auto* devmode =
      state.devmode.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(state.devmode.data());
  if (devmode) {
    // The flags make the driver take the copies and orientation set next; with no DEVMODE read,
    // both stay the driver's.
    devmode->dmFields |= DM_COPIES | DM_ORIENTATION;
    devmode->dmCopies = short(copies_);
    devmode->dmOrientation = info.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  }
  auto job = std::make_unique<Job>();
  const std::wstring name = printer_.toStdWString();
  // The WINSPOOL driver with the printer's name gives a device context that spools to that queue.
  job->dc = CreateDCW(L"WINSPOOL", name.c_str(), nullptr, devmode);
  if (!job->dc) throw nothingPrinted(systemText(GetLastError()));
  const std::wstring title = info.documentName.toStdWString();
  DOCINFOW document{};
  document.cbSize = sizeof(document);
  document.lpszDocName = title.c_str();
  const int id = StartDocW(job->dc, &document);
  // StartDocW answers the spooler's job number, or 0 or less on failure.
  if (id <= 0) throw nothingPrinted(systemText(GetLastError()));
  // Set only after StartDocW succeeded, so the destructor aborts only a document that exists.
  job->started = true;
  job->id = id;
  // job_ is set last: a throw above destroys the local Job and deletes its device context.
  job_ = std::move(job);
}

void SystemPrinterDevice::receivePage(const Page& page) {
  HDC dc = job_->dc;
  if (StartPage(dc) <= 0) throw nothingPrinted(systemText(GetLastError()));
  // Capped at 300 dpi: on a 600 dpi printer an A4 page of 210 by 297 mm becomes a 2480 by 3508
  // image, which StretchDIBits scales to the paper's device size.
  const int dpi = std::min(300, GetDeviceCaps(dc, LOGPIXELSX));
  const QSize size(qRound(page.paperMm.width() * dpi / 25.4),
                   qRound(page.paperMm.height() * dpi / 25.4));
  // The canvas is reused while pages keep the same size.
  if (job_->canvas.size() != size) job_->canvas = QImage(size, QImage::Format_RGB32);
  job_->canvas.fill(Qt::white);
  {
    // The painter ends at the closing brace, before the bits are read, so all drawing is in the
    // image.
    QPainter painter(&job_->canvas);
    // dpi/25.4 is the image's pixels per millimetre, about 11.81 at 300 dpi.
    job_->painter.draw(painter, page, dpi / 25.4);
  }
  BITMAPINFO bitmap{};
  bitmap.bmiHeader.biSize = sizeof(bitmap.bmiHeader);
  bitmap.bmiHeader.biWidth = size.width();
  bitmap.bmiHeader.biHeight = -size.height();  // top row first, as the image keeps it
  bitmap.bmiHeader.biPlanes = 1;
  // 32-bit BI_RGB matches Format_RGB32's layout, with one unused byte per pixel.
  bitmap.bmiHeader.biBitCount = 32;
  bitmap.bmiHeader.biCompression = BI_RGB;
  // The paper's corner, not the printable area's, is the page's origin.
  const int left = -GetDeviceCaps(dc, PHYSICALOFFSETX);
  const int top = -GetDeviceCaps(dc, PHYSICALOFFSETY);
  // The image is stretched over the paper's full physical size in device pixels, whatever
  // resolution it was drawn at.
  StretchDIBits(dc, left, top, GetDeviceCaps(dc, PHYSICALWIDTH), GetDeviceCaps(dc, PHYSICALHEIGHT),
                0, 0, size.width(), size.height(), job_->canvas.constBits(), &bitmap,
                DIB_RGB_COLORS, SRCCOPY);
  if (EndPage(dc) <= 0) throw nothingPrinted(systemText(GetLastError()));
  // Counted only after EndPage succeeded.
  ++pagesSent_;
}

void SystemPrinterDevice::finish() {
  const std::unique_ptr<Job> job = std::move(job_);
  if (!job) return;
  // Cleared before EndDoc so the destructor does not abort a document already ended, whether or
  // not EndDoc succeeds.
  job->started = false;
  if (EndDoc(job->dc) <= 0) {
    const DWORD failure = GetLastError();
    throw nothingPrinted(serviceDown(failure) ? printServiceDownText() : systemText(failure));
  }
  jobId_ = job->id;
  // Read anew after the job is spooled: a paused or offline printer keeps it in the queue.
  paused_ = PrinterState(printer_).paused();
}

}  // namespace vrexa::report

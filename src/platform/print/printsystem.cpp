/*
 * Shared print helpers: messages, falling back to the default printer, and how a
 * SystemPrinterDevice ends or cancels its job.
 */
#include "platform/print/printsystem.h"

#include <exception>

namespace vrexa::report {

QString printServiceDownText() {
  return QStringLiteral("O serviço de impressão não responde.");
}

QString printerOrDefault(const QString& name) {
  if (!name.isEmpty()) return name;
  const InstalledPrinters installed = installedPrinters();
  // An empty list and a list without a default get different messages.
  if (installed.defaultName.isEmpty())
    throw Error(installed.names.isEmpty()
                    ? QStringLiteral("Nada foi impresso: nenhuma impressora está instalada.")
                    : QStringLiteral("Nada foi impresso: o sistema não tem impressora padrão."));
  return installed.defaultName;
}

QString pausedPrinterText(const QString& printer) {
  return QStringLiteral("A impressora %1 está pausada: o relatório ficou na fila.").arg(printer);
}

bool stoppedByUser() {
  // Outside a handler there is no current exception, so the answer is false; inside one,
  // rethrowing it tests its type.
  const std::exception_ptr current = std::current_exception();
  if (!current) return false;
  try {
    std::rethrow_exception(current);
  } catch (const PrintCancelled&) {
    return true;
  } catch (...) {
    return false;
  }
}

Error SystemPrinterDevice::nothingPrinted(const QString& reason) const {
  // The reason continues the sentence.
  return Error(QStringLiteral("Nada foi impresso na impressora %1: %2")
                   .arg(printer_, reason.left(1).toLower() + reason.mid(1)));
}

void SystemPrinterDevice::cancelJob() {
  // A user's stop after pages arrived sends them as a job; any other failure, or a stop before any
  // page, drops the job.
  if (stoppedByUser() && pagesSent_ > 0) {
    finish();
    return;
  }
  discard();
}

void SystemPrinterDevice::endJob() {
  finish();
}

}  // namespace vrexa::report

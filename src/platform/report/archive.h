#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <memory>

#include "platform/report/device.h"
#include "platform/report/page.h"
#include "platform/report/report.h"

class QObject;

namespace vrexa::report {

// A report kept as it was drawn: its job settings and its generated pages. Opened again later,
// it shows and prints page for page what was generated, without the data it came from.
//
// The file is our own small format: an 8-byte signature, a format version, the length and the
// SHA-256 of the body, then the body (a QDataStream of the job and every page's draw items,
// pictures as PNG). The length and the digest let a truncated or damaged file be told apart
// from a sound one before anything of it is shown.
struct ArchivedReport {
  JobInfo job;
  // The report's preview and print settings, so that the archive shows and prints as it did.
  bool thumbnails = false;
  FileOutput outputToFile;
  FileOutput outputToArchive;
  QVector<Page> pages;
};

// Version 2 keeps the printed values beside the drawing, for the table export; version 1 files
// are still read.
constexpr quint32 kArchiveVersion = 3;

// The file dialogs' filter for report archives (".raf"); any file may still be chosen.
inline QString archiveFileFilter() {
  return QStringLiteral("Arquivos de relatório (*.raf);;Todos os arquivos (*)");
}

QByteArray encodeArchive(const ArchivedReport& archive);
// Throws vrexa::Error, naming `fileName`, when the bytes are not a whole archive of this version.
ArchivedReport decodeArchive(const QByteArray& bytes, const QString& fileName);

// Writes the archive whole or not at all (a temporary file beside it, then renamed).
void writeArchive(const QString& fileName, const ArchivedReport& archive);
ArchivedReport readArchive(const QString& fileName);

// A report that generates the archive's pages instead of laying bands out; its settings
// (document name, paper, thumbnails, file outputs) are the archived ones.
std::unique_ptr<Report> openArchive(const QString& fileName, QObject* parent = nullptr);

// Collects a generation's pages and writes them as an archive when the job ends; a cancelled
// job leaves the file untouched.
class ArchiveDevice : public Device {
 public:
  // The settings of the report whose pages it keeps.
  ArchiveDevice(QString fileName, const Report& report);
  void startJob(const JobInfo& job) override;
  void receivePage(const Page& page) override;
  void endJob() override;
  void cancelJob() override;

 private:
  QString fileName_;
  ArchivedReport archive_;
};

}  // namespace vrexa::report

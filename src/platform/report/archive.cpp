/*
 * Turns a report's job settings and generated pages into one byte block and back, and links that
 * block to files and to the report pipeline. encodeArchive streams the body with a fixed
 * QDataStream version, then puts the signature, the format version, the body length and the
 * SHA-256 digest before it. decodeArchive checks those in turn and only then hands the body to
 * BodyReader. BodyReader reads the fields in the writer's order and branches on the file's
 * version. writeArchive and readArchive add the file, openArchive turns an archive into a Report,
 * and ArchiveDevice holds a job's pages in memory and encodes them only at endJob.
 */
#include "platform/report/archive.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>

#include "platform/core/error.h"
#include "platform/core/wholefile.h"
#include "platform/report/report.h"
#include "platform/report/table.h"

namespace vrexa::report {
namespace {

const QByteArray kSignature("VRXARQ\r\n");
constexpr int kDigestSize = 32;  // SHA-256
// Signature 8 bytes, quint32 version 4, quint64 body length 8, then the digest: 52 bytes in all,
// the digest taking bytes 20 to 51.
constexpr int kHeaderSize = 8 + 4 + 8 + kDigestSize;
// The body's own encoding stays fixed whatever Qt the program is built with.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

// File names in messages use the platform's separators, so a Windows path shows with backslashes.
QString shown(const QString& fileName) {
  return QDir::toNativeSeparators(fileName);
}

Error damaged(const QString& fileName) {
  return Error(QString("O arquivo de relatório %1 está incompleto ou danificado e não pode ser "
                       "aberto.")
                   .arg(shown(fileName)));
}

// A null image becomes an empty byte array, which item() reads back as no picture.
QByteArray png(const QImage& image) {
  if (image.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The field order here is the order item() reads; color is last, and item() reads it only for
// version 3 and later.
void writeItem(QDataStream& out, const DrawItem& item) {
  out << quint8(item.type) << item.rect << item.line << item.fill << item.outline << item.penPoints
      << item.text << item.font.family << item.font.size << item.font.bold
      << quint32(item.alignment) << png(item.image) << item.color;
}

// A printed value's kind, written before it: the archive keeps only what a report prints.
enum class ValueKind : quint8 { Null, Number, DateTime, Text };

// Any number is stored as a double and a QDate as a QDateTime, so that is what comes back on
// reading; every other value is kept as its string.
void writeValue(QDataStream& out, const QVariant& value) {
  if (value.isNull())
    out << quint8(ValueKind::Null);
  else if (holdsNumber(value))
    out << quint8(ValueKind::Number) << value.toDouble();
  else if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
    out << quint8(ValueKind::DateTime) << value.toDateTime();
  else
    out << quint8(ValueKind::Text) << value.toString();
}

// Per value: element, rectangle, kind with value, then format; band() reads them in the same
// order.
void writeBand(QDataStream& out, const PrintedBand& band) {
  out << quint8(band.kind) << quint32(band.values.size());
  for (const PrintedValue& value : band.values) {
    out << value.element << value.rectMm;
    writeValue(out, value.value);
    out << value.format;
  }
}

// Always writes the current layout, bands included; page() skips the band count only for version 1
// files.
void writePage(QDataStream& out, const Page& page) {
  out << qint32(page.number) << page.paperMm << quint32(page.items.size());
  for (const DrawItem& item : page.items) writeItem(out, item);
  out << quint32(page.bands.size());
  for (const PrintedBand& band : page.bands) writeBand(out, band);
}

// Reads the body of a sound file; every count is checked against what is left, so that no
// number in the file makes the reader allocate more than the file could hold.
class BodyReader {
 public:
  BodyReader(const QByteArray& body, quint32 version, const QString& fileName)
      : in_(body), version_(version), fileName_(fileName) {
    in_.setVersion(kStreamVersion);
  }

  // Fields are read in encodeArchive's order; the document's names exist only from version 2, so
  // older files leave them empty.
  ArchivedReport read() {
    ArchivedReport archive;
    in_ >> archive.job.documentName >> archive.job.paperMm >> archive.job.landscape >>
        archive.thumbnails >> archive.outputToFile.allowed >> archive.outputToFile.fileName >>
        archive.outputToArchive.allowed >> archive.outputToArchive.fileName;
    if (version_ >= 2)
      in_ >> archive.job.document.shortName >> archive.job.document.title >>
          archive.job.document.company;
    const quint32 pages = count();
    for (quint32 i = 0; i < pages; ++i) archive.pages.append(page());
    // Besides a failed read, any byte left after the last page marks the file as damaged.
    if (in_.status() != QDataStream::Ok || !in_.atEnd()) throw damaged(fileName_);
    return archive;
  }

 private:
  // Every counted thing takes at least one byte, so a count above the bytes left cannot be sound:
  // a body with 40 bytes left that claims 1000 pages is refused before any page is built.
  quint32 count() {
    quint32 n = 0;
    in_ >> n;
    if (in_.status() != QDataStream::Ok || n > quint64(in_.device()->bytesAvailable()))
      throw damaged(fileName_);
    return n;
  }

  Page page() {
    Page page;
    qint32 number = 0;
    in_ >> number >> page.paperMm;
    page.number = number;
    const quint32 items = count();
    // The reservation stays bounded, as count() never returns more than the bytes left.
    page.items.reserve(items);
    for (quint32 i = 0; i < items; ++i) page.items.append(item());
    // The first version kept the drawing only.
    page.valuesKept = version_ >= 2;
    // A version 1 page ends after its items, with no band count to read.
    if (!page.valuesKept) return page;
    const quint32 bands = count();
    for (quint32 i = 0; i < bands; ++i) page.bands.append(band());
    return page;
  }

  PrintedBand band() {
    PrintedBand band;
    quint8 kind = 0;
    in_ >> kind;
    // Kinds above Summary are refused before the cast, so band.kind holds only listed kinds.
    if (kind > quint8(BandKind::Summary)) throw damaged(fileName_);
    band.kind = BandKind(kind);
    const quint32 values = count();
    for (quint32 i = 0; i < values; ++i) {
      PrintedValue value;
      in_ >> value.element >> value.rectMm;
      value.value = printedValue();
      in_ >> value.format;
      band.values.append(std::move(value));
    }
    return band;
  }

  QVariant printedValue() {
    quint8 kind = 0;
    in_ >> kind;
    // Unknown kinds fall out of the switch to the throw below; a failed read inside is caught by
    // the status check after the last page.
    switch (ValueKind(kind)) {
      case ValueKind::Null:
        return QVariant();
      case ValueKind::Number:
        return read<double>();
      case ValueKind::DateTime:
        return read<QDateTime>();
      case ValueKind::Text:
        return read<QString>();
    }
    throw damaged(fileName_);
  }

  template <class T>
  T read() {
    T value{};
    in_ >> value;
    return value;
  }

  DrawItem item() {
    DrawItem item;
    quint8 type = 0;
    quint32 alignment = 0;
    QByteArray image;
    in_ >> type >> item.rect >> item.line >> item.fill >> item.outline >> item.penPoints >>
        item.text >> item.font.family >> item.font.size >> item.font.bold >> alignment >> image;
    if (version_ >= 3) in_ >> item.color;  // earlier strokes were all black
    // The type is checked once all fields are read, with Image as the highest type allowed.
    if (in_.status() != QDataStream::Ok || type > quint8(DrawItem::Type::Image))
      throw damaged(fileName_);
    item.type = DrawItem::Type(type);
    item.alignment = Qt::Alignment(int(alignment));
    // Empty bytes mean no picture; non-empty bytes must decode as PNG or the file counts as
    // damaged.
    if (!image.isEmpty() && !item.image.loadFromData(image, "PNG")) throw damaged(fileName_);
    return item;
  }

  QDataStream in_;
  quint32 version_;
  QString fileName_;
};

}  // namespace

QByteArray encodeArchive(const ArchivedReport& archive) {
  QByteArray body;
  {
    // The scope ends the body's stream before the body is measured and hashed.
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    // Always writes the current version's layout, document names included; only the reader
    // branches on version.
    out << archive.job.documentName << archive.job.paperMm << archive.job.landscape
        << archive.thumbnails << archive.outputToFile.allowed << archive.outputToFile.fileName
        << archive.outputToArchive.allowed << archive.outputToArchive.fileName
        << archive.job.document.shortName << archive.job.document.title
        << archive.job.document.company << quint32(archive.pages.size());
    for (const Page& page : archive.pages) writePage(out, page);
  }
  QByteArray bytes;
  QDataStream header(&bytes, QIODevice::WriteOnly);
  header.writeRawData(kSignature.constData(), int(kSignature.size()));
  // The header holds fixed-size integers and raw bytes, so its stream version does not change its
  // layout.
  header << kArchiveVersion << quint64(body.size());
  const QByteArray digest = QCryptographicHash::hash(body, QCryptographicHash::Sha256);
  header.writeRawData(digest.constData(), int(digest.size()));
  return bytes + body;
}

ArchivedReport decodeArchive(const QByteArray& bytes, const QString& fileName) {
  // The signature is checked first, so a file of another kind gets its own message rather than the
  // damaged one.
  if (!bytes.startsWith(kSignature))
    throw Error(QString("O arquivo %1 não é um arquivo de relatório.").arg(shown(fileName)));
  // Makes sure the header fields can be read before any is read.
  if (bytes.size() < kHeaderSize) throw damaged(fileName);
  QDataStream header(bytes);
  header.skipRawData(int(kSignature.size()));
  quint32 version = 0;
  quint64 length = 0;
  header >> version >> length;
  // Version 0 and versions newer than this program are refused by number, before the length or
  // digest is looked at.
  if (version < 1 || version > kArchiveVersion)
    throw Error(QString("O arquivo de relatório %1 é da versão %2; este programa abre as versões "
                        "1 a %3.")
                    .arg(shown(fileName))
                    .arg(version)
                    .arg(kArchiveVersion));
  // The length must match exactly, so a cut file or one with bytes after the body is damaged: 152
  // bytes in all require a length of 100.
  if (length != quint64(bytes.size() - kHeaderSize)) throw damaged(fileName);
  const QByteArray body = bytes.mid(kHeaderSize);
  // The digest is the header's last 32 bytes, just before the body.
  const QByteArray digest = bytes.mid(kHeaderSize - kDigestSize, kDigestSize);
  if (QCryptographicHash::hash(body, QCryptographicHash::Sha256) != digest) throw damaged(fileName);
  return BodyReader(body, version, fileName).read();
}

void writeArchive(const QString& fileName, const ArchivedReport& archive) {
  WholeFile file(fileName);
  file.write(encodeArchive(archive));
  file.commit();
}

ArchivedReport readArchive(const QString& fileName) {
  QFile file(fileName);
  // A failed open gets its own message; whatever is read is then checked whole by decodeArchive.
  if (!file.open(QIODevice::ReadOnly))
    throw Error(QString("Não foi possível abrir o arquivo %1.").arg(shown(fileName)));
  return decodeArchive(file.readAll(), fileName);
}

std::unique_ptr<Report> openArchive(const QString& fileName, QObject* parent) {
  ArchivedReport archive = readArchive(fileName);
  auto report = std::make_unique<Report>(parent);
  report->setDocumentName(archive.job.documentName);
  report->setDocumentInfo(archive.job.document);
  // Starts from the new report's page settings, so only paper and orientation come from the
  // archive.
  PageSettings page = report->page();
  page.paperMm = archive.job.paperMm;
  page.landscape = archive.job.landscape;
  report->setPage(page);
  report->setShowThumbnails(archive.thumbnails);
  report->setOutputToFile(archive.outputToFile);
  report->setOutputToArchive(archive.outputToArchive);
  report->setArchivedPages(std::move(archive.pages));
  return report;
}

// Takes the report's preview and output settings here; the job's own settings arrive with
// startJob.
ArchiveDevice::ArchiveDevice(QString fileName, const Report& report)
    : fileName_(std::move(fileName)) {
  archive_.thumbnails = report.showThumbnails();
  archive_.outputToFile = report.outputToFile();
  archive_.outputToArchive = report.outputToArchive();
}

void ArchiveDevice::startJob(const JobInfo& job) {
  archive_.job = job;
  // Clears pages left from an earlier job on this device.
  archive_.pages.clear();
}

void ArchiveDevice::receivePage(const Page& page) {
  // Pages pile up in memory until endJob writes them in one go.
  archive_.pages.append(page);
}

void ArchiveDevice::endJob() {
  // The file is written only here, from all pages received since startJob.
  writeArchive(fileName_, archive_);
}

void ArchiveDevice::cancelJob() {
  // Drops the pages without writing anything.
  archive_.pages.clear();
}

}  // namespace vrexa::report

// The report archive reader: an archive is a file the user picks, so any bytes may come. The
// input is tried as a whole file and, wrapped in a sound header with its digest, as the body,
// so that the body's reader is reached. Either gives pages or a vrexa::Error, never a failure.
#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

#include "fuzzinput.h"
#include "platform/core/error.h"
#include "platform/report/archive.h"

namespace {

QByteArray withSoundHeader(const QByteArray& body) {
  QByteArray bytes("VRXARQ\r\n");
  QDataStream header(&bytes, QIODevice::WriteOnly | QIODevice::Append);
  header << vrexa::report::kArchiveVersion << quint64(body.size());
  bytes += QCryptographicHash::hash(body, QCryptographicHash::Sha256);
  return bytes + body;
}

void decode(const QByteArray& bytes) {
  try {
    const vrexa::report::ArchivedReport archive = vrexa::report::decodeArchive(bytes, "fuzz");
    const vrexa::report::ArchivedReport again =
        vrexa::report::decodeArchive(vrexa::report::encodeArchive(archive), "fuzz");
    vrexa::fuzz::require(again.pages.size() == archive.pages.size(),
                         "a decoded archive is written and read back whole");
  } catch (const vrexa::Error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  decode(bytes);
  decode(withSoundHeader(bytes));
  return 0;
}

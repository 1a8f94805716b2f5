// The company logo loader: the LOGOTIPO blob is whatever the database holds. Any bytes give a
// bitmap or nothing, never a failure.
#include "fuzzinput.h"
#include "session/companylogo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::optional<QImage> logo = vrexa::session::decodeCompanyLogo(bytes);
  if (logo) vrexa::fuzz::require(!logo->isNull(), "a decoded logo has pixels");
  return 0;
}

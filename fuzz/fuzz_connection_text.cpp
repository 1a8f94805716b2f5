// The host's connection parameter text of DBSyncXE: any bytes, NULs and invalid sequences
// included, must parse without failing, and the first "=" of a line splits name and value.
#include <string>

#include "fuzzinput.h"
#include "library/connectiontext.h"
#include "platform/data/connectionparams.h"

using vrexa::library::ConnectionText;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The host hands a C string: it ends at the first NUL.
  const std::string host(reinterpret_cast<const char*>(data), size);
  const ConnectionText fromHost = ConnectionText::fromHost(host.c_str());
  const ConnectionText text = ConnectionText::parse(
      QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)));

  for (const ConnectionText* t : {&fromHost, &text}) {
    vrexa::data::ConnectionParams params;
    params.setValue(QStringLiteral("DriverID"), QStringLiteral("Ora"));
    t->applyTo(params);
    vrexa::fuzz::require(params.value(QStringLiteral("DriverID")) == QLatin1String("Ora"),
                         "other parameters stay");
    vrexa::fuzz::require(params.value(vrexa::data::ConnectionParams::kPassword) ==
                             t->value(ConnectionText::kPassword),
                         "password copied as given");
    vrexa::fuzz::require(!t->value(ConnectionText::kServerName).contains(QLatin1Char('\n')),
                         "a value never spans lines");
  }
  return 0;
}

// The r211-report command line: NUL-separated arguments. Any list gives arguments or a message,
// and accepted arguments (other than a request for help) are complete and finite.
#include <cmath>

#include "arguments.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  vrexa::fuzz::Input input(data, size);
  QStringList args;
  while (!input.empty()) args.append(input.text());
  QString error;
  const auto parsed = vrexa::r211cli::parseArguments(args, error);
  if (!parsed) {
    vrexa::fuzz::require(!error.isEmpty(), "a refusal says why");
    return 0;
  }
  if (parsed->help) return 0;
  vrexa::fuzz::require(!parsed->server.isEmpty() && !parsed->user.isEmpty(), "complete");
  vrexa::fuzz::require(std::isfinite(parsed->company) && std::isfinite(parsed->line), "finite");
  vrexa::fuzz::require(parsed->listLines || parsed->date.isValid(), "a date to report");
  return 0;
}

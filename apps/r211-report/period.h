#pragma once

#include "arguments.h"
#include "framework/reportdefinition.h"

namespace vrexa::data {
class Connection;
}

namespace vrexa::r211cli {

// What every output of the run is signed with: the company that owns the line and its logo.
using Signature = framework::ReportDefinition::Signature;

// The period summary of --from/--to: the period fetched at once, then its summary and every
// day's report into the outputs asked for (--csv: the summary's table of days; --xlsx: the
// summary's two sheets with their charts, then a sheet per day; --pdf: the summary's pages, then
// every day's report). Each file is written whole or not at all.
void writePeriod(const Arguments& args, data::Connection& connection, const Signature& signature);

}  // namespace vrexa::r211cli

#pragma once

#include <QString>

// Oracle's error texts as a Brazilian Portuguese client shows them (NLS_LANG BRAZILIAN
// PORTUGUESE), the one wording of each code the stand-in answers with. Internal to the stand-in.
namespace vrexa::standin {

// "ORA-NNNNN: text" for an Oracle error code; the values Oracle puts in the text (names,
// numbers, types) are left as %1, %2... for QString::arg.
QString oracleError(int code);

}  // namespace vrexa::standin

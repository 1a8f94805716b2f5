#pragma once

#include <QIODevice>

namespace vrexa::r211 {

class R211Report;

// Writes a prepared run as JSON, every row's cells filled: the shown destinations, then the rows
// with each field under its name and, under "DESTINOS", every destination of the day with the
// row's sides. Written as it goes, so the rows exist once, in the report's
// data set; the layout is that of QJsonDocument's indented text, keys in its order.
void writeR211Json(R211Report& report, QIODevice& out);

}  // namespace vrexa::r211

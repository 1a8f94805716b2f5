#pragma once

#include <QSqlQuery>
#include <QStringList>

namespace vrexa::data {

class Connection;
class Params;

// Prepares the statement on the connection's driver (dialect and positional placeholders),
// binds each :NAME occurrence from its parameter and executes it. Throws the database's text.
QSqlQuery runStatement(Connection& connection, const QStringList& lines, Params& params,
                       bool forwardOnly);

}  // namespace vrexa::data

#include "platform/data/command.h"

#include "platform/data/statement.h"

namespace vrexa::data {

void Command::setSql(const QStringList& lines) {
  sql_ = lines;
  params_.syncWithSql(lines.join(u'\n'));
}

void Command::execute() {
  runStatement(connection_, sql_, params_);
}

}  // namespace vrexa::data

#include "library/connectiontext.h"

#include "platform/hostsystem/hostsystem.h"

namespace vrexa::library {

ConnectionText ConnectionText::parse(const QString& text) {
  ConnectionText result;
  qsizetype start = 0;
  const qsizetype size = text.size();
  while (start <= size) {
    qsizetype end = start;
    while (end < size && text[end] != u'\r' && text[end] != u'\n') ++end;
    const QString line = text.mid(start, end - start);
    const qsizetype eq = line.indexOf(u'=');
    if (eq >= 0) result.lines_.append({line.left(eq), line.mid(eq + 1)});
    if (end < size && text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
  return result;
}

ConnectionText ConnectionText::fromHost(const char* text) {
  return parse(text ? hostsystem::fromHostText(text) : QString());
}

QString ConnectionText::value(const QString& name) const {
  for (const auto& [key, value] : lines_)
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  return {};
}

void ConnectionText::applyTo(data::ConnectionParams& params) const {
  params.setValue(data::ConnectionParams::kDatabase, value(kServerName));
  params.setValue(data::ConnectionParams::kUserName, value(kUserName));
  params.setValue(data::ConnectionParams::kPassword, value(kPassword));
  const QString company = value(kDefaultCompany);
  if (company.isEmpty())
    params.remove(kDefaultCompany);
  else
    params.setValue(kDefaultCompany, company);
}

}  // namespace vrexa::library

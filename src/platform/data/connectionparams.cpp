#include "platform/data/connectionparams.h"

namespace vrexa::data {

qsizetype ConnectionParams::indexOf(const QString& name) const {
  for (qsizetype i = 0; i < items_.size(); ++i)
    if (items_[i].first.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString ConnectionParams::value(const QString& name) const {
  const qsizetype i = indexOf(name);
  return i < 0 ? QString() : items_[i].second;
}

bool ConnectionParams::contains(const QString& name) const {
  return indexOf(name) >= 0;
}

void ConnectionParams::setValue(const QString& name, const QString& value) {
  const qsizetype i = indexOf(name);
  if (i < 0)
    items_.append({name, value});
  else
    items_[i].second = value;
}

void ConnectionParams::remove(const QString& name) {
  const qsizetype i = indexOf(name);
  if (i >= 0) items_.removeAt(i);
}

}  // namespace vrexa::data

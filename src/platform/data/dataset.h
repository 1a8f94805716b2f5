#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QVariant>
#include <QVector>

#include "platform/data/fieldtypes.h"

namespace vrexa::data {

class DataSet;

// A handle on one column of a data set's current row. Values are kept as QVariant: double for
// numbers (qint64 for the integer types), QString for text, QDateTime for dates, QByteArray
// for blobs, an invalid QVariant for null.
class Field {
 public:
  Field(DataSet* owner, int index) : owner_(owner), index_(index) {}

  const QString& name() const;
  FieldType type() const;
  int index() const { return index_; }
  const FieldDef& def() const;

  QVariant value() const;
  bool isNull() const;
  double asFloat() const;        // null -> 0
  qint64 asInteger() const;      // null -> 0
  QString asString() const;      // null -> ""; numbers without trailing zeros; dates dd/MM/yyyy
  QDateTime asDateTime() const;  // null -> invalid
  double asDays() const;         // date on the days-since-1899 scale; null -> 0
  QByteArray asBytes() const;

  // Writing needs the owner in edit mode (client data sets only).
  void setValue(const QVariant& v);
  void setAsFloat(double v) { setValue(v); }
  void setAsString(const QString& v) { setValue(v); }
  void clear() { setValue(QVariant()); }

  ProviderFlags providerFlags() const;
  void setProviderFlags(ProviderFlags flags);
  bool required() const;
  void setRequired(bool required);

 private:
  DataSet* owner_;
  int index_;
};

// An open result held whole in memory, with a cursor. Query and ClientDataSet build on it.
class DataSet : public QObject {
  Q_OBJECT
 public:
  explicit DataSet(QObject* parent = nullptr) : QObject(parent) {}

  bool active() const { return active_; }
  int fieldCount() const { return int(fields_.size()); }
  const FieldDef& fieldDef(int index) const { return fields_.at(index); }
  FieldDef& fieldDef(int index) { return fields_[index]; }
  // -1 when absent; names match without regard to case.
  int fieldIndex(const QString& name) const;
  // Throws vrexa::Error naming the field when absent.
  Field fieldByName(const QString& name);
  Field field(int index) { return Field(this, index); }
  QStringList fieldNames() const;

  int recordCount() const { return int(rows_.size()); }
  bool isEmpty() const { return rows_.isEmpty(); }
  // 0-based index of the current row; -1 when the set is empty.
  int currentRow() const { return rows_.isEmpty() ? -1 : current_; }
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  void first();
  void next();
  void prior();
  void last();
  void moveTo(int row);

  QVariant value(int row, int column) const { return rows_.at(row).at(column); }

 signals:
  void opened();
  void closed();
  void currentRowChanged(int row);
  void rowDataChanged(int row);

 protected:
  void setResult(QVector<FieldDef> fields, QVector<QVector<QVariant>> rows);
  void clearResult();
  // Moves another open set's rows out (it is left open and empty, to be closed by its owner):
  // a copy that is only passed on never exists twice.
  static QVector<QVector<QVariant>> takeRows(DataSet& from);
  virtual QVariant currentValue(int column) const;
  virtual void writeCurrentValue(int column, const QVariant& v);
  void requireActive() const;

  QVector<FieldDef> fields_;
  // Where each caller's name string was found: a report reads the same fields through the same
  // strings for every row it prints, and both the case-blind search over all fields and hashing
  // the text cost more than the read itself.
  mutable QHash<const QChar*, int> indexByText_;
  QVector<QVector<QVariant>> rows_;
  int current_ = 0;
  bool active_ = false;
  bool eof_ = true;
  bool bof_ = true;

  friend class Field;
};

}  // namespace vrexa::data

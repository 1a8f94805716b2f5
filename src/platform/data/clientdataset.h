#pragma once

#include "platform/data/dataset.h"

namespace vrexa::data {

class Query;

enum class UpdateMode { WhereAll, WhereChanged, WhereKeyOnly };

// Feeds a client data set from a query. Nothing is ever applied back to the database.
class Provider : public QObject {
  Q_OBJECT
 public:
  explicit Provider(Query& query, QObject* parent = nullptr);
  Query& query() const { return query_; }
  UpdateMode updateMode = UpdateMode::WhereAll;

 private:
  Query& query_;
};

// An in-memory, locally editable copy of a query's result, fed through a provider.
class ClientDataSet : public DataSet {
  Q_OBJECT
 public:
  enum class State { Inactive, Browse, Edit };
  explicit ClientDataSet(QObject* parent = nullptr) : DataSet(parent) {}

  void setProvider(Provider* provider) { provider_ = provider; }
  Provider* provider() const { return provider_; }

  // Runs the provider's query (with the parameters already bound on it) and copies the whole
  // result; the query is closed again afterwards. Throws the database's error.
  void open();
  // Discards the copy and any local edits.
  void close();
  // Opens the set on rows made in code instead of a provider (tests, computed data).
  void assign(QVector<FieldDef> fields, QVector<QVector<QVariant>> rows);
  State state() const { return state_; }

  // Edits of the current row stay local; post() keeps them, cancel() drops them.
  void edit();
  void post();
  void cancel();

 protected:
  QVariant currentValue(int column) const override;
  void writeCurrentValue(int column, const QVariant& v) override;

 private:
  Provider* provider_ = nullptr;
  State state_ = State::Inactive;
  QVector<QVariant> editBuffer_;
};

}  // namespace vrexa::data

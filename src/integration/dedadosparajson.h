#pragma once

#include <QString>

namespace vrexa::integration {

// JSON value types of the traceability service's record fields.
enum class TJSONTipoCampo {
  tpString,
  tpNumeric,
  tpInteger,
  tpBoolean,
  tpDate,
  tpDateTime,
  tpMoney
};

// One field of a service record: which result-set column supplies it, its name in the JSON
// record and the JSON type its value is written in.
class TDeDadosParaJSON {
 public:
  TDeDadosParaJSON(QString ANomeColunaDataSet, QString ANomeColunaAPI,
                   TJSONTipoCampo ATipoDoCampoJSon)
      : NomeColunaDataSet_(std::move(ANomeColunaDataSet)),
        NomeColunaAPI_(std::move(ANomeColunaAPI)),
        TipoDoCampoJSON_(ATipoDoCampoJSon) {}

  const QString& NomeColunaDataSet() const { return NomeColunaDataSet_; }
  void setNomeColunaDataSet(const QString& value) { NomeColunaDataSet_ = value; }
  const QString& NomeColunaAPI() const { return NomeColunaAPI_; }
  void setNomeColunaAPI(const QString& value) { NomeColunaAPI_ = value; }
  TJSONTipoCampo TipoDoCampoJSON() const { return TipoDoCampoJSON_; }
  void setTipoDoCampoJSON(TJSONTipoCampo value) { TipoDoCampoJSON_ = value; }

 private:
  QString NomeColunaDataSet_;
  QString NomeColunaAPI_;
  TJSONTipoCampo TipoDoCampoJSON_;
};

}  // namespace vrexa::integration

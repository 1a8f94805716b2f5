#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "integration/dedadosparajson.h"

namespace vrexa::integration {

// An ordered list of correspondences keyed by their result-set column name. Keys may repeat;
// the list owns its entries.
class TCorrespondencias {
 public:
  using Item = std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>;

  // In the order of the entry's own fields: column, service field, JSON type.
  void add(const QString& coluna, const QString& campoApi, TJSONTipoCampo tipo);
  int count() const { return int(items_.size()); }
  const QString& key(int index) const { return items_.at(index).first; }
  const TDeDadosParaJSON& entry(int index) const { return *items_.at(index).second; }

 private:
  std::vector<Item> items_;
};

// The service's record kinds, from load to unload; they point into the CorrespondenceTables
// that the library holds for that time.
extern TCorrespondencias* CamposEscalaAbate;
extern TCorrespondencias* CamposNotaFiscalProdutor;
extern TCorrespondencias* CamposClassificacaoCarcaca;
extern TCorrespondencias* CamposPesagemCarcacaLote;
extern TCorrespondencias* CamposPesagemCarcaca;
extern TCorrespondencias* CamposCarcacaLote;
extern TCorrespondencias* CamposFornecedorLote;
extern TCorrespondencias* CamposLadoCarcaca;

// The owner of the eight tables: built in their fixed order when it is created, released with
// their entries when it goes, leaving the references above cleared. One exists at a time.
class CorrespondenceTables {
 public:
  CorrespondenceTables();
  ~CorrespondenceTables();
  CorrespondenceTables(const CorrespondenceTables&) = delete;
  CorrespondenceTables& operator=(const CorrespondenceTables&) = delete;

 private:
  // Each table with the name that refers to it.
  void keep(TCorrespondencias*& name, std::unique_ptr<TCorrespondencias> built);

  std::vector<std::pair<TCorrespondencias**, std::unique_ptr<TCorrespondencias>>> tables_;
};

}  // namespace vrexa::integration

#include "integration/correspondencias.h"

#include <initializer_list>

namespace vrexa::integration {

TCorrespondencias* CamposEscalaAbate = nullptr;
TCorrespondencias* CamposNotaFiscalProdutor = nullptr;
TCorrespondencias* CamposClassificacaoCarcaca = nullptr;
TCorrespondencias* CamposPesagemCarcacaLote = nullptr;
TCorrespondencias* CamposPesagemCarcaca = nullptr;
TCorrespondencias* CamposCarcacaLote = nullptr;
TCorrespondencias* CamposFornecedorLote = nullptr;
TCorrespondencias* CamposLadoCarcaca = nullptr;

void TCorrespondencias::add(const QString& coluna, const QString& campoApi, TJSONTipoCampo tipo) {
  items_.emplace_back(coluna, std::make_unique<TDeDadosParaJSON>(coluna, campoApi, tipo));
}

namespace {

using T = TJSONTipoCampo;

struct Row {
  const char16_t* coluna;
  const char16_t* campoApi;
  TJSONTipoCampo tipo;
};

std::unique_ptr<TCorrespondencias> table(std::initializer_list<Row> rows) {
  auto built = std::make_unique<TCorrespondencias>();
  for (const Row& row : rows)
    built->add(QString::fromUtf16(row.coluna), QString::fromUtf16(row.campoApi), row.tipo);
  return built;
}

}  // namespace

CorrespondenceTables::CorrespondenceTables() {
  // The rows of each table in the service's field order; a blank column name marks a field
  // that no database column supplies.
  keep(CamposEscalaAbate, table({
                              {u"NUMERO_ORDEM_PRODUCAO", u"nr_op", T::tpString},
                              {u"DATA_ABATE", u"dt_abate", T::tpDate},
                              {u"CNPJ_FRIGORIFICO", u"cnpj_emp_destino", T::tpString},
                              {u"PROPRIEDADE_RURAL", u"faz_nome", T::tpString},
                              {u"NUMERO_CAR", u"faz_num_car", T::tpString},
                              {u"INCRA", u"faz_num_incra", T::tpString},
                              {u" ", u"faz_num_lar_lau", T::tpString},
                              {u" ", u"faz_num_licenca_ambiental", T::tpString},
                              {u" ", u"faz_num_licenca_operacao", T::tpString},
                              {u"NIRF", u"faz_num_nirf", T::tpString},
                              {u" ", u"faz_num_sisbov", T::tpString},
                              {u"PROPRIEDADE_ENDERECO", u"faz_endereco", T::tpString},
                              {u"PROPRIEDADE_CIDADE", u"faz_cidade", T::tpString},
                              {u"PROPRIEDADE_ESTADO", u"faz_estado", T::tpString},
                              {u"PROPRIEDADE_CEP", u"faz_cep", T::tpString},
                              {u"ID_LOTE_ECOTRACE", u"nr_lote_abate", T::tpString},
                              {u"SEQUENCIA", u"nr_escala_abate", T::tpString},
                              {u"SEQUENCIA_INICIAL_LOTE", u"nr_seq_abate", T::tpString},
                              {u"CURRAIS", u"nr_currais", T::tpString},
                              {u"SIGLA", u"mercado", T::tpString},
                              {u"QUANTIDADE", u"qtde", T::tpInteger},
                              {u"ESPECIE", u"tipo_animal", T::tpString},
                              {u"GTAS", u"gtas", T::tpString},
                              {u"NOME_PRODUTOR", u"prod_nome_razaosocial", T::tpString},
                              {u"CNPJ_PROPRIEDADE", u"prod_cpf_cnpj", T::tpString},
                              {u"INSCRICAO_PRODUTOR", u"prod_num_ie", T::tpString},
                              {u"NUMERO_RG", u"prod_rg", T::tpString},
                              {u"RG_ORGAO_EMISSOR", u"prod_rg_orgaoemissor", T::tpString},
                              {u"DATA_NASCIMENTO_FORNECEDOR", u"prod_dt_nascimento", T::tpDate},
                              {u"ENDERECO", u"prod_endereco", T::tpString},
                              {u"CIDADE", u"prod_cidade", T::tpString},
                              {u"UF", u"prod_estado", T::tpString},
                              {u"CEP", u"prod_cep", T::tpString},
                              {u"E_MAIL", u"prod_email", T::tpString},
                              {u" ", u"dt_alteracao_escala", T::tpDate},
                              {u"NUMERO_MONITORAMENTO_TAC", u"id_monitoramento", T::tpString},
                          }));
  keep(CamposNotaFiscalProdutor, table({
                                     {u"CHAVE_ACESSO", u"chave", T::tpString},
                                     {u"NUMERO_NOTA_FISCAL_PRODUTOR", u"numero", T::tpString},
                                     {u"SERIE", u"serie", T::tpString},
                                 }));
  keep(CamposClassificacaoCarcaca,
       table({
           {u"id_acabamento", u"in_id_acabamento", T::tpInteger},
           {u"id_conformacao", u"in_id_conformacao", T::tpInteger},
           {u"id_contusao", u"in_flag_contusao", T::tpInteger},
           {u"data_abate", u"in_dt_abate", T::tpDate},
           {u"id_destino_abate", u"in_id_destino_abate", T::tpInteger},
           {u"id_destino_mercado", u"in_id_destino_mercado", T::tpNumeric},
           {u"st_genero_animal", u"in_st_genero_animal", T::tpString},
           {u"st_forn_cpf_cnpj", u"in_st_forn_cpf_cnpj", T::tpString},
           {u"id_escala_abate", u"in_nr_escala_abate", T::tpInteger},
           {u"id_empresa_abate", u"in_id_empresa_abate", T::tpString},
           {u"st_forn_ie", u"in_st_forn_ie", T::tpString},
           {u"id_status_integracao", u"in_id_status_integracao", T::tpInteger},
           {u"nr_banda", u"in_nr_banda", T::tpInteger},
           {u"id_maturidade", u"in_id_maturidade", T::tpInteger},
           {u"nr_lote_abate", u"in_nr_lote_abate", T::tpString},
           {u"id_raca", u"in_id_raca", T::tpInteger},
           {u"nr_sequencial", u"in_nr_sequencial", T::tpInteger},
           {u"nr_sequencial_final", u"in_nr_sequencial_final", T::tpInteger},
           {u"st_sisbov", u"in_st_sisbov", T::tpString},
           {u"st_chip", u"in_st_chip", T::tpString},
           {u"peso", u"in_peso", T::tpNumeric},
           {u"in_dif", u"in_dif", T::tpString},
           {u"cod_barra_ind", u"in_cod_barra_ind", T::tpString},
       }));
  keep(CamposPesagemCarcacaLote, table({
                                     {u"DATA_ABATE", u"in_dt_abate", T::tpDate},
                                     {u"SEQUENCIA", u"in_nr_sequencial", T::tpInteger},
                                     {u"CARCACA", u"in_nr_banda", T::tpInteger},
                                     {u"PESO", u"in_peso", T::tpNumeric},
                                     {u"ID_LOTE_ECOTRACE", u"in_nr_lote_abate", T::tpString},
                                 }));
  keep(CamposPesagemCarcaca, table({
                                 {u"DATA_ABATE", u"in_dt_abate", T::tpDate},
                                 {u"SEQUENCIA", u"in_nr_sequencial", T::tpInteger},
                                 {u"CARCACA", u"in_nr_banda", T::tpInteger},
                                 {u"PESO", u"in_peso", T::tpNumeric},
                             }));
  keep(CamposCarcacaLote, table({
                              {u"DATA_ABATE", u"in_dt_abate", T::tpDate},
                              {u"SEQUENCIA", u"in_nr_sequencial", T::tpInteger},
                              {u"CARCACA", u"in_nr_banda", T::tpInteger},
                              {u"ID_LOTE_ECOTRACE", u"in_nr_lote_abate", T::tpString},
                          }));
  keep(CamposFornecedorLote, table({
                                 {u"data_abate", u"v_dt_abate", T::tpDate},
                                 {u"st_forn_cpf_cnpj", u"v_forn_cpf_cnpj", T::tpString},
                                 {u"st_forn_ie", u"v_forn_ie", T::tpString},
                                 {u"forn_nfs", u"v_forn_nfes", T::tpString},
                                 {u"nr_lote_abate", u"v_nr_lote_abate", T::tpString},
                                 {u"nr_sequencial", u"v_nr_sequencial", T::tpInteger},
                                 {u"nr_sequencial_final", u"v_nr_sequencial_final", T::tpInteger},
                                 {u"id_escala_abate", u"v_nr_escala_abate", T::tpInteger},
                             }));
  keep(CamposLadoCarcaca, table({
                              {u"dt_abate", u"in_dt_abate", T::tpDate},
                              {u"nr_sequencial", u"in_nr_sequencial", T::tpInteger},
                              {u"nr_lote_abate", u"in_nr_lote_abate", T::tpString},
                              {u"nr_lado", u"in_nr_lado", T::tpInteger},
                          }));
}

void CorrespondenceTables::keep(TCorrespondencias*& name,
                                std::unique_ptr<TCorrespondencias> built) {
  name = built.get();
  tables_.push_back({&name, std::move(built)});
}

CorrespondenceTables::~CorrespondenceTables() {
  for (auto& [name, built] : tables_) {
    built.reset();
    *name = nullptr;
  }
}

}  // namespace vrexa::integration

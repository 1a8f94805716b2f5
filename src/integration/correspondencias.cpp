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

void TCorrespondencias::add(const QString& coluna, TJSONTipoCampo tipo, const QString& campoApi) {
  items_.emplace_back(coluna, std::make_unique<TDeDadosParaJSON>(coluna, campoApi, tipo));
}

namespace {

using T = TJSONTipoCampo;

struct Row {
  const char16_t* coluna;
  TJSONTipoCampo tipo;
  const char16_t* campoApi;
};

TCorrespondencias* build(std::initializer_list<Row> rows) {
  auto* table = new TCorrespondencias;
  for (const Row& row : rows)
    table->add(QString::fromUtf16(row.coluna), row.tipo, QString::fromUtf16(row.campoApi));
  return table;
}

TCorrespondencias** const kTables[] = {&CamposEscalaAbate,          &CamposNotaFiscalProdutor,
                                       &CamposClassificacaoCarcaca, &CamposPesagemCarcacaLote,
                                       &CamposPesagemCarcaca,       &CamposCarcacaLote,
                                       &CamposFornecedorLote,       &CamposLadoCarcaca};

}  // namespace

void buildCorrespondencias() {
  releaseCorrespondencias();
  // The rows of each table in the service's field order; a blank column name marks a field
  // that no database column supplies.
  CamposEscalaAbate = build({
      {u"NUMERO_ORDEM_PRODUCAO", T::tpString, u"nr_op"},
      {u"DATA_ABATE", T::tpDate, u"dt_abate"},
      {u"CNPJ_FRIGORIFICO", T::tpString, u"cnpj_emp_destino"},
      {u"PROPRIEDADE_RURAL", T::tpString, u"faz_nome"},
      {u"NUMERO_CAR", T::tpString, u"faz_num_car"},
      {u"INCRA", T::tpString, u"faz_num_incra"},
      {u" ", T::tpString, u"faz_num_lar_lau"},
      {u" ", T::tpString, u"faz_num_licenca_ambiental"},
      {u" ", T::tpString, u"faz_num_licenca_operacao"},
      {u"NIRF", T::tpString, u"faz_num_nirf"},
      {u" ", T::tpString, u"faz_num_sisbov"},
      {u"PROPRIEDADE_ENDERECO", T::tpString, u"faz_endereco"},
      {u"PROPRIEDADE_CIDADE", T::tpString, u"faz_cidade"},
      {u"PROPRIEDADE_ESTADO", T::tpString, u"faz_estado"},
      {u"PROPRIEDADE_CEP", T::tpString, u"faz_cep"},
      {u"ID_LOTE_ECOTRACE", T::tpString, u"nr_lote_abate"},
      {u"SEQUENCIA", T::tpString, u"nr_escala_abate"},
      {u"SEQUENCIA_INICIAL_LOTE", T::tpString, u"nr_seq_abate"},
      {u"CURRAIS", T::tpString, u"nr_currais"},
      {u"SIGLA", T::tpString, u"mercado"},
      {u"QUANTIDADE", T::tpInteger, u"qtde"},
      {u"ESPECIE", T::tpString, u"tipo_animal"},
      {u"GTAS", T::tpString, u"gtas"},
      {u"NOME_PRODUTOR", T::tpString, u"prod_nome_razaosocial"},
      {u"CNPJ_PROPRIEDADE", T::tpString, u"prod_cpf_cnpj"},
      {u"INSCRICAO_PRODUTOR", T::tpString, u"prod_num_ie"},
      {u"NUMERO_RG", T::tpString, u"prod_rg"},
      {u"RG_ORGAO_EMISSOR", T::tpString, u"prod_rg_orgaoemissor"},
      {u"DATA_NASCIMENTO_FORNECEDOR", T::tpDate, u"prod_dt_nascimento"},
      {u"ENDERECO", T::tpString, u"prod_endereco"},
      {u"CIDADE", T::tpString, u"prod_cidade"},
      {u"UF", T::tpString, u"prod_estado"},
      {u"CEP", T::tpString, u"prod_cep"},
      {u"E_MAIL", T::tpString, u"prod_email"},
      {u" ", T::tpDate, u"dt_alteracao_escala"},
      {u"NUMERO_MONITORAMENTO_TAC", T::tpString, u"id_monitoramento"},
  });
  CamposNotaFiscalProdutor = build({
      {u"CHAVE_ACESSO", T::tpString, u"chave"},
      {u"NUMERO_NOTA_FISCAL_PRODUTOR", T::tpString, u"numero"},
      {u"SERIE", T::tpString, u"serie"},
  });
  CamposClassificacaoCarcaca = build({
      {u"id_acabamento", T::tpInteger, u"in_id_acabamento"},
      {u"id_conformacao", T::tpInteger, u"in_id_conformacao"},
      {u"id_contusao", T::tpInteger, u"in_flag_contusao"},
      {u"data_abate", T::tpDate, u"in_dt_abate"},
      {u"id_destino_abate", T::tpInteger, u"in_id_destino_abate"},
      {u"id_destino_mercado", T::tpNumeric, u"in_id_destino_mercado"},
      {u"st_genero_animal", T::tpString, u"in_st_genero_animal"},
      {u"st_forn_cpf_cnpj", T::tpString, u"in_st_forn_cpf_cnpj"},
      {u"id_escala_abate", T::tpInteger, u"in_nr_escala_abate"},
      {u"id_empresa_abate", T::tpString, u"in_id_empresa_abate"},
      {u"st_forn_ie", T::tpString, u"in_st_forn_ie"},
      {u"id_status_integracao", T::tpInteger, u"in_id_status_integracao"},
      {u"nr_banda", T::tpInteger, u"in_nr_banda"},
      {u"id_maturidade", T::tpInteger, u"in_id_maturidade"},
      {u"nr_lote_abate", T::tpString, u"in_nr_lote_abate"},
      {u"id_raca", T::tpInteger, u"in_id_raca"},
      {u"nr_sequencial", T::tpInteger, u"in_nr_sequencial"},
      {u"nr_sequencial_final", T::tpInteger, u"in_nr_sequencial_final"},
      {u"st_sisbov", T::tpString, u"in_st_sisbov"},
      {u"st_chip", T::tpString, u"in_st_chip"},
      {u"peso", T::tpNumeric, u"in_peso"},
      {u"in_dif", T::tpString, u"in_dif"},
      {u"cod_barra_ind", T::tpString, u"in_cod_barra_ind"},
  });
  CamposPesagemCarcacaLote = build({
      {u"DATA_ABATE", T::tpDate, u"in_dt_abate"},
      {u"SEQUENCIA", T::tpInteger, u"in_nr_sequencial"},
      {u"CARCACA", T::tpInteger, u"in_nr_banda"},
      {u"PESO", T::tpNumeric, u"in_peso"},
      {u"ID_LOTE_ECOTRACE", T::tpString, u"in_nr_lote_abate"},
  });
  CamposPesagemCarcaca = build({
      {u"DATA_ABATE", T::tpDate, u"in_dt_abate"},
      {u"SEQUENCIA", T::tpInteger, u"in_nr_sequencial"},
      {u"CARCACA", T::tpInteger, u"in_nr_banda"},
      {u"PESO", T::tpNumeric, u"in_peso"},
  });
  CamposCarcacaLote = build({
      {u"DATA_ABATE", T::tpDate, u"in_dt_abate"},
      {u"SEQUENCIA", T::tpInteger, u"in_nr_sequencial"},
      {u"CARCACA", T::tpInteger, u"in_nr_banda"},
      {u"ID_LOTE_ECOTRACE", T::tpString, u"in_nr_lote_abate"},
  });
  CamposFornecedorLote = build({
      {u"data_abate", T::tpDate, u"v_dt_abate"},
      {u"st_forn_cpf_cnpj", T::tpString, u"v_forn_cpf_cnpj"},
      {u"st_forn_ie", T::tpString, u"v_forn_ie"},
      {u"forn_nfs", T::tpString, u"v_forn_nfes"},
      {u"nr_lote_abate", T::tpString, u"v_nr_lote_abate"},
      {u"nr_sequencial", T::tpInteger, u"v_nr_sequencial"},
      {u"nr_sequencial_final", T::tpInteger, u"v_nr_sequencial_final"},
      {u"id_escala_abate", T::tpInteger, u"v_nr_escala_abate"},
  });
  CamposLadoCarcaca = build({
      {u"dt_abate", T::tpDate, u"in_dt_abate"},
      {u"nr_sequencial", T::tpInteger, u"in_nr_sequencial"},
      {u"nr_lote_abate", T::tpString, u"in_nr_lote_abate"},
      {u"nr_lado", T::tpInteger, u"in_nr_lado"},
  });
}

void releaseCorrespondencias() {
  for (TCorrespondencias** table : kTables) {
    delete *table;
    *table = nullptr;
  }
}

}  // namespace vrexa::integration

SELECT *
  FROM (SELECT l.id_linha_producao,
               l.codigo_empresa,
               l.descricao,
               DECODE(l.codigo_empresa, VREXA.PKG_VREXA.Get_Empresa, 1, 2) campo_ordem
          FROM vrexa_pcp.linha_producao l,
               vrexa_fis.empresa e
         WHERE l.codigo_empresa = e.codigo_empresa
           AND l.ativa = 1
           AND VREXA.PERMISSAO_EMPRESA(e.codigo_empresa) = 1
           AND l.tipo_processo = 'M')
 ORDER BY campo_ordem, descricao

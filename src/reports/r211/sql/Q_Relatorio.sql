SELECT C.NUMERO_CAMARA,
       C.ID_CAMARA,
       'Serviço de Inspeção Federal - ' ||
       CASE
         WHEN LP.SIF IS NOT NULL AND LP.LOCAL_PRODUCAO IS NOT NULL THEN
           LP.SIF || ' - ' || LP.LOCAL_PRODUCAO
         ELSE
           E.SIF || ' - ' || NVL(LP.LOCAL_PRODUCAO, E.CIDADE || '-' || E.UF)
       END SIF,
       TRIM(USER) USUARIO,
       LP.ID_LINHA_PRODUCAO || ' - ' || LP.DESCRICAO P_LINHA_PRODUCAO,
       :DATA_ABATE P_DATA_ABATE,
       NVL(K.HABILITADO, 0) TOTAL_HABILITADO_ABATE,
       NVL(K.PH_FORA_FAIXA, 0) TOTAL_PH_FORA_FAIXA,
       NVL(K.TEMPO_MATURACAO, 0) TOTAL_TEMPO_MATURACAO,
       NVL(K.MERCADO_INTERNO, 0) TOTAL_MERCADO_INTERNO,
       '    ' CABECALHO1,
       '    ' CABECALHO2,
       '    ' CABECALHO3,
       '    ' CABECALHO4,
       '    ' CABECALHO5,
       '    ' CABECALHO6,
       0 TOTAL1,
       0 TOTAL2,
       0 TOTAL3,
       0 TOTAL4,
       0 TOTAL5,
       0 TOTAL6,
       LP.ID_LINHA_PRODUCAO,
       C.DESCRICAO,
       H.ID_HISTORICO_ABERTURA_CAMARA
  FROM VREXA_PEC.HISTORICO_ABERTURA_CAMARA H
  JOIN VREXA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = H.ID_LINHA_PRODUCAO
  JOIN VREXA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = LP.CODIGO_EMPRESA
  JOIN VREXA_MAT.CAMARA C ON C.ID_CAMARA = H.ID_CAMARA
  LEFT JOIN (SELECT X.ID_HISTORICO_ABERTURA_CAMARA,
                    SUM(X.HABILITADO) HABILITADO,
                    SUM(X.PH_FORA_FAIXA) PH_FORA_FAIXA,
                    SUM(X.TEMPO_MATURACAO) TEMPO_MATURACAO,
                    SUM(X.MERCADO_INTERNO) MERCADO_INTERNO
               FROM (SELECT I.ID_HISTORICO_ABERTURA_CAMARA,
                            CASE WHEN D.ID_DESTINO_ABATE IS NOT NULL THEN 1 ELSE 0 END HABILITADO,
                            CASE WHEN D.MERCADO_INTERNO = 1 THEN 1 ELSE 0 END MERCADO_INTERNO,
                            CASE
                              WHEN EXISTS (SELECT 1
                                             FROM VREXA_PEC.HISTORICO_ANOMALIA HA
                                            WHERE HA.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
                                              AND HA.MOTIVO_DESCLASSIFICACAO = 'PH')
                               AND NOT EXISTS (SELECT 1
                                                 FROM VREXA_PEC.HISTORICO_ANOMALIA HA
                                                WHERE HA.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
                                                  AND HA.MOTIVO_DESCLASSIFICACAO = 'MAT-NC')
                              THEN 1 ELSE 0
                            END PH_FORA_FAIXA,
                            CASE
                              WHEN NOT EXISTS (SELECT 1
                                                 FROM VREXA_PEC.HISTORICO_ANOMALIA HA
                                                WHERE HA.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
                                                  AND HA.MOTIVO_DESCLASSIFICACAO = 'PH')
                               AND EXISTS (SELECT 1
                                             FROM VREXA_PEC.HISTORICO_ANOMALIA HA
                                            WHERE HA.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
                                              AND HA.MOTIVO_DESCLASSIFICACAO = 'MAT-NC')
                              THEN 1 ELSE 0
                            END TEMPO_MATURACAO
                       FROM VREXA_PEC.HISTORICO_ABERTURA_CAMARA HI
                       JOIN VREXA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I
                         ON I.ID_HISTORICO_ABERTURA_CAMARA = HI.ID_HISTORICO_ABERTURA_CAMARA
                       JOIN VREXA_PEC.REGISTRO_ABATE R
                         ON R.ID_REGISTRO_ABATE = I.ID_REGISTRO_ABATE
                       LEFT JOIN VREXA_PEC.LOTE_ABATE LO
                         ON LO.ID_LOTE_ABATE = R.ID_LOTE_ABATE
                       LEFT JOIN VREXA_PEC.DESTINO_ABATE D
                         ON I.BANDA IN (1, 2)
                        AND LO.ID_LOTE_ABATE IS NOT NULL
                        AND D.ID_DESTINO_ABATE =
                            NVL(CASE
                                  WHEN I.BANDA = 1 THEN R.PROCEDENCIA_PH
                                  WHEN I.BANDA = 2 THEN R.PROCEDENCIA_PH_B
                                END, LO.ID_DESTINO_ABATE)
                      WHERE HI.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO
                        AND HI.DATA_ABATE = :DATA_ABATE) X
              GROUP BY X.ID_HISTORICO_ABERTURA_CAMARA) K
    ON K.ID_HISTORICO_ABERTURA_CAMARA = H.ID_HISTORICO_ABERTURA_CAMARA
 WHERE H.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO
   AND H.DATA_ABATE = :DATA_ABATE
 ORDER BY C.NUMERO_CAMARA

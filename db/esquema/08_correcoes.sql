/* Version 8: a balance typed by hand is a correction of its own. Its CORRECAO origin keeps
   the difference between the typed balance and the one the row's movement gives (CO_VALOR),
   so a later change of the row's amounts moves its balance by the change instead of leaving
   it where it was typed. The corrections made before keep the balance they hold today. */
UPDATE CAIXA_ORIGEM O SET O.CO_VALOR = (
  SELECT C.CAIXA_VATUAL
         - COALESCE((SELECT FIRST 1 P.CAIXA_VATUAL FROM CAIXA P WHERE P.CAIXA_CODIGO < C.CAIXA_CODIGO
                     ORDER BY P.CAIXA_CODIGO DESC), 0)
         - (COALESCE(C.CAIXA_ENTRADA, 0) + COALESCE(C.CAIXA_RJUROS, 0) - COALESCE(C.CAIXA_SAIDA, 0)
            - COALESCE(C.CAIXA_PJUROS, 0))
  FROM CAIXA C WHERE C.CAIXA_CODIGO = O.CO_CAIXA)
WHERE O.CO_TIPO = 'CORRECAO' AND EXISTS (SELECT 1 FROM CAIXA C WHERE C.CAIXA_CODIGO = O.CO_CAIXA);

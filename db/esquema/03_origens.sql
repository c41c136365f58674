/* Version 3: where each cash row came from, and the running balance kept exact.

   CAIXA_ORIGEM has one row or more per cash row written from this version on: a
   receipt or payment of an installment (the installment, the amount it settled and
   the interest), a spread over a counterparty (one row per installment and its
   share), an employee payment (the payment's code), a manual entry, a correction.
   Undoing and matching find a cash row by these rows, never by a text typed into
   the cash row. Rows written before this version have none: their origin is unknown.
   CO_TIPO: RECEBIMENTO, PAGAMENTO, RATEIO, FOLHA, MANUAL, CORRECAO (a balance typed
   by hand: the rows after it follow it). */
CREATE TABLE CAIXA_ORIGEM (
  CO_CAIXA  INTEGER NOT NULL,
  CO_TIPO   VARCHAR(12) NOT NULL,
  CO_TABELA VARCHAR(31),
  CO_CODIGO INTEGER,
  CO_VALOR  DECIMAL(15,2) DEFAULT 0 NOT NULL,
  CO_JUROS  DECIMAL(15,2) DEFAULT 0 NOT NULL
);
CREATE INDEX IX_CAIXA_ORIGEM_CAIXA ON CAIXA_ORIGEM (CO_CAIXA);
CREATE INDEX IX_CAIXA_ORIGEM_ALVO ON CAIXA_ORIGEM (CO_TABELA, CO_CODIGO);
/* The few corrections (balances typed by hand) are found without reading every origin. */
CREATE INDEX IX_CAIXA_ORIGEM_TIPO ON CAIXA_ORIGEM (CO_TIPO, CO_CAIXA);

SET TERM ^ ;
/* A cash row removed by any program takes its origin with it. */
CREATE TRIGGER CAIXA_ORIGEM_AD FOR CAIXA ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  DELETE FROM CAIXA_ORIGEM WHERE CO_CAIXA = OLD.CAIXA_CODIGO;
END^

/* Brings the stored balances of the rows coded DE to ATE in line with BASE, the
   balance before DE: each row's balance is the one before it plus its own movement.
   Only rows whose balance differs are written. Returns the last balance. The caller
   holds the cash book's lock and runs it in the transaction of the change. */
CREATE PROCEDURE CAIXA_REFAZER_SALDOS (DE INTEGER, ATE INTEGER, BASE DECIMAL(18,2))
RETURNS (ULTIMO DECIMAL(18,2), LINHAS INTEGER)
AS
DECLARE VARIABLE C INTEGER;
DECLARE VARIABLE V DECIMAL(18,2);
DECLARE VARIABLE M DECIMAL(18,2);
BEGIN
  ULTIMO = BASE;
  LINHAS = 0;
  FOR SELECT CAIXA_CODIGO, CAIXA_VATUAL,
             COALESCE(CAIXA_ENTRADA, 0) + COALESCE(CAIXA_RJUROS, 0) - COALESCE(CAIXA_SAIDA, 0) - COALESCE(CAIXA_PJUROS, 0)
        FROM CAIXA WHERE CAIXA_CODIGO >= :DE AND CAIXA_CODIGO <= :ATE ORDER BY CAIXA_CODIGO
        INTO :C, :V, :M DO
  BEGIN
    ULTIMO = ULTIMO + M;
    LINHAS = LINHAS + 1;
    IF (V IS DISTINCT FROM ULTIMO) THEN
      UPDATE CAIXA SET CAIXA_VATUAL = :ULTIMO WHERE CAIXA_CODIGO = :C;
  END
  SUSPEND;
END^

/* The first row from DE to ATE whose stored balance is not BASE plus the movements up
   to it (NULL when every row is in line), and the last balance the chain gives. */
CREATE PROCEDURE CAIXA_PRIMEIRA_QUEBRA (DE INTEGER, ATE INTEGER, BASE DECIMAL(18,2))
RETURNS (QUEBRA INTEGER, ESPERADO DECIMAL(18,2), ULTIMO DECIMAL(18,2))
AS
DECLARE VARIABLE C INTEGER;
DECLARE VARIABLE V DECIMAL(18,2);
DECLARE VARIABLE M DECIMAL(18,2);
BEGIN
  ULTIMO = BASE;
  QUEBRA = NULL;
  FOR SELECT CAIXA_CODIGO, CAIXA_VATUAL,
             COALESCE(CAIXA_ENTRADA, 0) + COALESCE(CAIXA_RJUROS, 0) - COALESCE(CAIXA_SAIDA, 0) - COALESCE(CAIXA_PJUROS, 0)
        FROM CAIXA WHERE CAIXA_CODIGO >= :DE AND CAIXA_CODIGO <= :ATE ORDER BY CAIXA_CODIGO
        INTO :C, :V, :M DO
  BEGIN
    ULTIMO = ULTIMO + M;
    IF (V IS DISTINCT FROM ULTIMO) THEN
    BEGIN
      QUEBRA = C;
      ESPERADO = ULTIMO;
      LEAVE;
    END
  END
  SUSPEND;
END^
SET TERM ; ^

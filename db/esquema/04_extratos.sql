/* Version 4: bank statements and their reconciliation with the cash book.

   EXTRATOS has one row per import of a file; EXTRATO_LINHAS one row per line a bank
   ever sent, kept once: EL_CHAVE is the SHA-1 of bank, account and the bank's own id
   of the line (FITID, numbered when the bank repeats it within one file; for a CSV
   date, cents, description and occurrence), so a file imported again, or a later
   statement overlapping an earlier one, adds only what is new, and no import
   changes a line already kept.

   EL_CAIXA is the cash row a line was reconciled with (at most one line per cash
   row). A cash row written by the reconciliation itself (an installment settled, a
   new entry) carries the origin EXTRATO with the line's code, so undoing knows what
   it created. EL_QUIT_ANTES keeps the settlement date and time an installment had
   before the reconciliation settled it, for the undo to put back. */
CREATE TABLE EXTRATOS (
  EXT_CODIGO      INTEGER NOT NULL,
  EXT_BANCO       VARCHAR(40) NOT NULL,
  EXT_CONTA       VARCHAR(40) NOT NULL,
  EXT_ARQUIVO     VARCHAR(255),
  EXT_IMPORTADO   TIMESTAMP NOT NULL,
  EXT_FUNCIONARIO INTEGER,
  EXT_LINHAS      INTEGER DEFAULT 0 NOT NULL,
  EXT_NOVAS       INTEGER DEFAULT 0 NOT NULL,
  EXT_SALDO       DECIMAL(15,2),
  EXT_DATA_SALDO  DATE,
  CONSTRAINT PK_EXTRATOS PRIMARY KEY (EXT_CODIGO)
);
CREATE GENERATOR GEN_EXTRATOS_ID;

CREATE TABLE EXTRATO_LINHAS (
  EL_CODIGO     INTEGER NOT NULL,
  EL_EXTRATO    INTEGER NOT NULL,
  EL_BANCO      VARCHAR(40) NOT NULL,
  EL_CONTA      VARCHAR(40) NOT NULL,
  EL_ID         VARCHAR(255) NOT NULL,
  EL_CHAVE      CHAR(40) NOT NULL,
  EL_DATA       DATE NOT NULL,
  EL_VALOR      DECIMAL(15,2) NOT NULL,
  EL_DESCRICAO  VARCHAR(255),
  EL_DOCUMENTO  VARCHAR(40),
  EL_CAIXA      INTEGER,
  EL_QUIT_ANTES TIMESTAMP,
  CONSTRAINT PK_EXTRATO_LINHAS PRIMARY KEY (EL_CODIGO)
);
CREATE GENERATOR GEN_EXTRATO_LINHAS_ID;
CREATE UNIQUE INDEX UQ_EXTRATO_LINHAS_CHAVE ON EXTRATO_LINHAS (EL_CHAVE);
CREATE UNIQUE INDEX UQ_EXTRATO_LINHAS_CAIXA ON EXTRATO_LINHAS (EL_CAIXA);
CREATE INDEX IX_EXTRATO_LINHAS_DATA ON EXTRATO_LINHAS (EL_DATA);

/* The cash account a line was posted to, by the words of its description, offered
   again for the next line described alike. */
CREATE TABLE EXTRATO_CONTAS (
  EC_CHAVE VARCHAR(120) NOT NULL,
  EC_CONTA VARCHAR(30) NOT NULL,
  CONSTRAINT PK_EXTRATO_CONTAS PRIMARY KEY (EC_CHAVE)
);

/* The columns the user pointed out for a CSV layout the program did not recognise,
   by the layout's header. */
CREATE TABLE EXTRATO_LAYOUTS (
  EY_CHAVE CHAR(40) NOT NULL,
  EY_MAPA  VARCHAR(200) NOT NULL,
  CONSTRAINT PK_EXTRATO_LAYOUTS PRIMARY KEY (EY_CHAVE)
);

/* What is still open of each open installment (the rest are NULL): a statement line
   finds the installments of its amount without reading the settled ones. */
CREATE INDEX IX_RECEBER_ABERTO_VALOR ON RECEBER
  COMPUTED BY (IIF(REC_VR_RECEBIDO < REC_VR_TOTAL, REC_VR_TOTAL - REC_VR_RECEBIDO, NULL));
CREATE INDEX IX_PAGAR_ABERTO_VALOR ON PAGAR
  COMPUTED BY (IIF(PAG_VR_PAGO < PAG_VR_TOTAL, PAG_VR_TOTAL - PAG_VR_PAGO, NULL));

SET TERM ^ ;
/* A cash row removed anywhere leaves its statement line unreconciled. */
CREATE TRIGGER EXTRATO_LINHAS_CAIXA_AD FOR CAIXA ACTIVE AFTER DELETE POSITION 1 AS
BEGIN
  UPDATE EXTRATO_LINHAS SET EL_CAIXA = NULL WHERE EL_CAIXA = OLD.CAIXA_CODIGO;
END^
SET TERM ; ^

/* Version 6: statement lines known by what the bank says happened.

   A line is recognised by its account, day, amount and the letters of its
   description, and by the bank's id only where the bank keeps it (see
   uConciliacao::importar); EL_ID now holds that id, or nothing where the file's
   ids cannot be trusted (empty, "0", repeated). EL_CHAVE stays unique for every
   line and no longer says what the line is.

   EXTRATO_TRAVA: one row every import updates first, so two machines importing
   statements of an account at once take turns and the second one recognises the
   first one's lines.
   EL_IGNORADA: 1 for a line there is nothing to reconcile for (R$ 0,00). */
CREATE TABLE EXTRATO_TRAVA (
  ET_ID       INTEGER NOT NULL,
  ET_CONTADOR BIGINT DEFAULT 0 NOT NULL,
  CONSTRAINT PK_EXTRATO_TRAVA PRIMARY KEY (ET_ID)
);

ALTER TABLE EXTRATO_LINHAS ADD EL_IGNORADA SMALLINT DEFAULT 0 NOT NULL;

CREATE INDEX IX_EXTRATO_LINHAS_EXTRATO ON EXTRATO_LINHAS (EL_EXTRATO);
CREATE INDEX IX_EXTRATO_LINHAS_CONTA ON EXTRATO_LINHAS (EL_BANCO, EL_CONTA, EL_DATA);

INSERT INTO EXTRATO_TRAVA (ET_ID, ET_CONTADOR)
  SELECT 1, 0 FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM EXTRATO_TRAVA WHERE ET_ID = 1);

UPDATE EXTRATO_LINHAS SET EL_IGNORADA = 1 WHERE EL_VALOR = 0 AND EL_CAIXA IS NULL;

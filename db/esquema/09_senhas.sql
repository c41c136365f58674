/* Version 9: no password and no key kept as anyone could read or make it.

   FUN_SENHA holds an Argon2id hash (salt and parameters inside the text) instead of the
   password as typed; the step's code hashes the passwords already there, so every
   employee logs in with the password he had. SEGREDOS keeps what belongs to this
   database alone: the secret that keys the permission tokens (HMAC-SHA-256, made at
   first need, never in the template) and whether the default password was given up.
   LOGIN_AUTOMATICO keeps, per employee and machine, the hash of the token the machine's
   INI file holds for the automatic login: a password change removes them. A copy of
   the program that knows only version 8 refuses this database. */

ALTER TABLE FUNCIONARIOS ALTER COLUMN FUN_SENHA TYPE VARCHAR(128);

CREATE TABLE SEGREDOS (
  SEG_CHAVE VARCHAR(40) NOT NULL,
  SEG_VALOR VARCHAR(255),
  CONSTRAINT PK_SEGREDOS PRIMARY KEY (SEG_CHAVE)
);

CREATE TABLE LOGIN_AUTOMATICO (
  LA_FUNCIONARIO INTEGER NOT NULL,
  LA_MAQUINA     VARCHAR(64) NOT NULL,
  LA_RESUMO      CHAR(64) NOT NULL,
  LA_CRIADO      TIMESTAMP,
  CONSTRAINT PK_LOGIN_AUTOMATICO PRIMARY KEY (LA_FUNCIONARIO, LA_MAQUINA)
);

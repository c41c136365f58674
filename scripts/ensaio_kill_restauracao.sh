#!/bin/bash
# Kill trial of putting a copy back: the in-program restore (a failed upgrade's) and the
# restore lines of comando.sh (the backup window's, the first run's) are killed with -9 at a
# random moment, again and again; after every kill the file under the database's name must
# open, pass gfix's full validation, and be either the old database or the copy, whole.
#   scripts/ensaio_kill_restauracao.sh [VEZES]    (default 20 per way; the build in ./build)
#
# The embedded engine keeps mutexes in shared files of its lock folder; one killed while it
# holds one leaves every later engine of that folder waiting for ever. Each run, and each check
# after it, therefore has a lock folder of its own (FIREBIRD_LOCK), never the machine's, and every
# command has a time limit.
set -euo pipefail
cd "$(dirname "$0")/.."
VEZES=${1:-20}
BUILD=${BUILD:-build}
AJUDANTE=$BUILD/tests/ensaio_restauracao
MODELO=$BUILD/bin/FINANCEIRO_DADOS_VAZIO.fbk
[ -x "$AJUDANTE" ] && [ -f "$MODELO" ] || { echo "compile antes (cmake --build $BUILD)" >&2; exit 2; }
P=$(mktemp -d /tmp/tq-ensaio.XXXXXX)
trap 'rm -rf "$P"' EXIT
n_trava=0
trava() { n_trava=$((n_trava + 1)); mkdir -p "$P/trava$n_trava"; export FIREBIRD_LOCK="$P/trava$n_trava"; }
isql() { timeout -k 5 120 isql-fb -q -user SYSDBA -password x "$@" </dev/stdin; }
agora_ms() { echo $(( $(date +%s%N) / 1000000 )); }

trava
# The old database holds one mark; the copy another and enough rows for gbak to take a while.
timeout -k 5 300 gbak -r -c -user SYSDBA -password x "$MODELO" "$P/velho.fdb" </dev/null
printf "CREATE TABLE ENSAIO (LADO VARCHAR(10));\nCOMMIT;\nINSERT INTO ENSAIO VALUES ('VELHO');\nCOMMIT;\n" | isql "$P/velho.fdb"
timeout -k 5 300 gbak -r -c -user SYSDBA -password x "$MODELO" "$P/novo.fdb" </dev/null
isql "$P/novo.fdb" <<'SQL'
CREATE TABLE ENSAIO (LADO VARCHAR(10));
COMMIT;
SET TERM ^;
EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 300000) DO BEGIN INSERT INTO ENSAIO VALUES ('x'); I = I + 1; END END^
SET TERM ;^
INSERT INTO ENSAIO VALUES ('NOVO');
COMMIT;
SQL
timeout -k 5 300 gbak -b -user SYSDBA -password x "$P/novo.fdb" "$P/novo.fbk" </dev/null
rm -f "$P/novo.fdb"

iniciar() { # way; sets pid (a session of its own: timeout puts gbak in a group of its own)
  trava
  if [ "$1" = programa ]; then
    setsid "$AJUDANTE" programa "$P/vivo.fdb" "$P/novo.fbk" >>"$P/saida.log" 2>&1 </dev/null &
  else
    "$AJUDANTE" script "$P/vivo.fdb" "$P/novo.fbk" >"$P/restaurar.sh"
    setsid sh "$P/restaurar.sh" >>"$P/saida.log" 2>&1 </dev/null &
  fi
  pid=$!
}

falhas=0
for modo in programa script; do
  # How long a whole run takes, so the kills fall anywhere in it.
  rm -f "$P"/vivo*; cp "$P/velho.fdb" "$P/vivo.fdb"
  t0=$(agora_ms); iniciar $modo; wait "$pid" || true; duracao=$(( $(agora_ms) - t0 ))
  trava
  # Left alone, the way really puts the copy in place; otherwise the trial proves nothing.
  lado=$(echo "SELECT TRIM(LADO) FROM ENSAIO WHERE LADO <> 'x';" | isql "$P/vivo.fdb" 2>&1 | grep -Eo 'VELHO|NOVO' || true)
  [ "$lado" = NOVO ] || { echo "$modo: sem ser morta, a restauração não pôs a cópia no lugar:"; tail -20 "$P/saida.log"; exit 1; }
  velho=0; novo=0; sobras=0
  for i in $(seq 1 "$VEZES"); do
    rm -f "$P"/vivo*; cp "$P/velho.fdb" "$P/vivo.fdb"
    atraso=$(( RANDOM * (duracao + 200) / 32768 ))
    iniciar $modo
    sleep "$(printf '%d.%03d' $((atraso / 1000)) $((atraso % 1000)))"
    # Everything of that run: the script or the program, and the tools it started.
    for q in $(ps -e -o pid=,sid= | awk -v s="$pid" '$2 == s {print $1}'); do kill -9 "$q" 2>/dev/null || true; done
    wait "$pid" 2>/dev/null || true
    n=0; while [ -n "$(ps -e -o sid= | awk -v s="$pid" '$1 == s')" ] && [ $n -lt 100 ]; do sleep 0.05; n=$((n + 1)); done
    trava
    lado=$(echo "SELECT TRIM(LADO) FROM ENSAIO WHERE LADO <> 'x';" | isql "$P/vivo.fdb" 2>&1 | grep -Eo 'VELHO|NOVO' || true)
    validacao=$(timeout -k 5 120 gfix -v -full -user SYSDBA -password x "$P/vivo.fdb" </dev/null 2>&1 || echo "gfix falhou")
    sobras=$((sobras + $(ls "$P" | grep -c -E '^vivo_(restaurando|falhou)_' || true)))
    if [ -n "$validacao" ] || { [ "$lado" != VELHO ] && [ "$lado" != NOVO ]; }; then
      echo "FALHA ($modo, morto após ${atraso} ms): lado='$lado' validação='$validacao'"
      falhas=$((falhas + 1))
    elif [ "$lado" = VELHO ]; then velho=$((velho + 1)); else novo=$((novo + 1)); fi
  done
  echo "$modo: $VEZES mortes em até $((duracao + 200)) ms (uma restauração inteira: $duracao ms): $velho deixaram o banco antigo, $novo o novo, inteiros; $sobras arquivos de trabalho ao lado"
done
[ $falhas -eq 0 ] && echo "0 falhas" || { echo "$falhas falhas"; exit 1; }

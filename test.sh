#!/bin/bash
# Installs what is missing, builds, starts a private Firebird server on 127.0.0.1
# for the server tests, runs every test, and checks that the machine's own
# Firebird service (its security database, its processes) was left as it was.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/pacotes.sh
instalar_pacotes
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

sistema_antes=$(./scripts/servidor_firebird.sh estado_sistema)
PASTA_FB=$(mktemp -d /tmp/tq-firebird.XXXXXX)
trap './scripts/servidor_firebird.sh parar "$PASTA_FB" >/dev/null' EXIT
./scripts/servidor_firebird.sh iniciar "$PASTA_FB"
export TQ_FB_HOST=127.0.0.1
TQ_FB_PORT=$(cat "$PASTA_FB/porta")
TQ_FB_PID=$(cat "$PASTA_FB/servidor.pid")
export TQ_FB_PORT TQ_FB_PID TQ_EXIGIR_SERVIDOR=1 QT_QPA_PLATFORM=offscreen

resultado=0
ctest --test-dir build --output-on-failure -j"$(nproc)" || resultado=$?

./scripts/servidor_firebird.sh parar "$PASTA_FB"
trap - EXIT
sistema_depois=$(./scripts/servidor_firebird.sh estado_sistema)
if [ "$sistema_antes" != "$sistema_depois" ]; then
  echo "ERRO: o serviço Firebird desta máquina mudou durante os testes" >&2
  diff <(echo "$sistema_antes") <(echo "$sistema_depois") >&2 || true
  exit 1
fi
exit "$resultado"

#!/bin/bash
# Installs what is missing, builds, starts a Firebird server on 127.0.0.1 for
# the server tests, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/pacotes.sh
instalar_pacotes
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
./scripts/servidor_firebird.sh iniciar
trap './scripts/servidor_firebird.sh parar' EXIT
export TQ_FB_HOST=127.0.0.1 TQ_EXIGIR_SERVIDOR=1 QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"

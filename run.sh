#!/bin/bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/pacotes.sh
instalar_pacotes
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target TQ_Zidevore_Riradizazi banco_modelo recursos -j"$(nproc)"
exec ./build/bin/TQ_Zidevore_Riradizazi

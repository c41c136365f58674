#!/bin/bash
# Installs, with apt-get, the Debian packages the program and its tests need
# that this machine does not have yet.
PACOTES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n
  libqt6sql6-ibase libqt6sql6-sqlite qt6-multimedia-dev libgl-dev
  libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils firebird3.0-server
  sqlite3 libbenchmark-dev poppler-utils fonts-dejavu-core
  qt6-charts-dev libqt6opengl6-dev libqrencode-dev zbar-tools zip unzip
  libsodium-dev
)

instalar_pacotes() {
  local faltam=()
  for p in "${PACOTES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam+=("$p")
  done
  [ ${#faltam[@]} -eq 0 ] && return 0
  echo "Instalando: ${faltam[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${faltam[@]}"
}

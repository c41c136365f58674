#!/bin/bash
# A private Firebird server for the server tests, so that they never touch the
# machine's own Firebird service: its own root folder (a copy of the
# configuration and of the security database), its own free port on 127.0.0.1,
# its own lock folder. The SYSDBA password is set in the copy only, and the
# server is stopped by the process id it was started with.
#   servidor_firebird.sh iniciar PASTA   starts it; writes PASTA/porta and PASTA/servidor.pid
#   servidor_firebird.sh parar PASTA     stops exactly that process and removes PASTA
#   servidor_firebird.sh estado_sistema  prints what identifies the machine's own service
#                                        (its security database and its processes), to
#                                        compare before and after the tests
set -euo pipefail
SENHA="${TQ_FB_SENHA:-pinecrown}"
CONF_SISTEMA=/etc/firebird/3.0
SEGURANCA_SISTEMA=/var/lib/firebird/3.0/system/security3.fdb
SERVIDOR=/usr/sbin/firebird

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

falha() { echo "servidor_firebird.sh: $*" >&2; exit 1; }

# Running, not just waiting for its new parent to collect it.
vivo() {
  local estado
  estado=$(sed -n 's/^[0-9]* (.*) \([A-Za-z]\).*/\1/p' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$estado" ] && [ "$estado" != Z ] && [ "$estado" != X ]
}

porta_aberta() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# The server runs as the firebird user when started by root, as the caller otherwise.
usuario_servidor() {
  if [ "$(id -u)" -eq 0 ] && id firebird >/dev/null 2>&1; then echo firebird; else id -un; fi
}

# Our own server: the process we started, still running from our root folder.
eh_nosso() {
  local pid=$1 pasta=$2
  [ -n "$pid" ] && [ -r "/proc/$pid/environ" ] || return 1
  [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$SERVIDOR" ] || return 1
  tr '\0' '\n' <"/proc/$pid/environ" | grep -qxF "FIREBIRD=$pasta"
}

# Writes the root folder: configuration copied from the system's, with our port,
# address and security database; the security database copied too.
preparar_raiz() {
  local pasta=$1 porta=$2
  local lib
  lib=$(dirname "$(readlink -f /usr/lib/*/firebird/3.0/firebird.msg | head -n1)")
  [ -f "$lib/firebird.msg" ] || falha "firebird.msg não encontrado (firebird3.0-common instalado?)"
  mkdir -p "$pasta/lock"
  for f in "$CONF_SISTEMA"/*.conf; do cp -L "$f" "$pasta/"; done
  cp "$lib/firebird.msg" "$pasta/"
  $SUDO cat "$SEGURANCA_SISTEMA" >"$pasta/security3.fdb" \
    || falha "não foi possível copiar $SEGURANCA_SISTEMA"
  sed -i -E '/^[[:space:]]*(RemoteServicePort|RemoteBindAddress|SecurityDatabase|RemoteServiceName)[[:space:]]*=/d' \
    "$pasta/firebird.conf"
  printf '\nRemoteServicePort = %s\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %s\n' \
    "$porta" "$pasta/security3.fdb" >>"$pasta/firebird.conf"
  sed -i -E "s|^([[:space:]]*security\\.db[[:space:]]*=).*|\\1 $pasta/security3.fdb|" "$pasta/databases.conf"
}

# Sets the program's SYSDBA password in the copied security database only,
# opening it directly (no server involved).
definir_senha() {
  local pasta=$1 saida
  if ! saida=$(printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$SENHA" \
      | FIREBIRD="$pasta" FIREBIRD_LOCK="$pasta/lock" timeout 60 isql-fb -q -b -user SYSDBA "$pasta/security3.fdb" 2>&1); then
    falha "isql-fb não definiu a senha de SYSDBA na cópia do banco de segurança (código $?): $saida"
  fi
}

# Starts the server on a port and waits until it accepts; prints its process id.
subir() {
  local pasta=$1 porta=$2 usuario=$3 pid
  if [ "$usuario" = "$(id -un)" ]; then
    FIREBIRD="$pasta" FIREBIRD_LOCK="$pasta/lock" "$SERVIDOR" </dev/null >>"$pasta/servidor.log" 2>&1 &
  else
    # setpriv and env replace themselves, so $! is the server's own id.
    setpriv --reuid="$usuario" --regid="$usuario" --init-groups \
      env FIREBIRD="$pasta" FIREBIRD_LOCK="$pasta/lock" "$SERVIDOR" </dev/null >>"$pasta/servidor.log" 2>&1 &
  fi
  pid=$!
  for _ in $(seq 1 100); do
    vivo "$pid" || break
    porta_aberta "$porta" && { echo "$pid"; return 0; }
    sleep 0.1
  done
  vivo "$pid" && kill "$pid" 2>/dev/null
  return 1
}

# Asks the server on the port for its own process id, with the program's password.
pid_do_servidor() {
  local pasta=$1 porta=$2 saida
  rm -f "$pasta/verifica.fdb"
  saida=$(printf "create database '127.0.0.1/%s:%s/verifica.fdb' user 'SYSDBA' password '%s';\nset list on;\nselect mon\$server_pid as PID from mon\$attachments where mon\$attachment_id = current_connection;\ndrop database;\n" \
    "$porta" "$pasta" "$SENHA" | timeout 60 isql-fb -q -b 2>&1) || { echo "$saida" >&2; return 1; }
  sed -n 's/^PID[[:space:]]*\([0-9]*\).*/\1/p' <<<"$saida"
}

iniciar() {
  local pasta=${1:?informe a pasta do servidor}
  pasta=$(readlink -m "$pasta")
  mkdir -p "$pasta"
  [ -z "$(ls -A "$pasta")" ] || falha "a pasta $pasta não está vazia"
  command -v isql-fb >/dev/null || falha "isql-fb não encontrado (firebird3.0-utils)"
  [ -x "$SERVIDOR" ] || falha "$SERVIDOR não encontrado (firebird3.0-server)"
  local usuario porta pid=""
  usuario=$(usuario_servidor)
  for tentativa in $(seq 1 10); do
    porta=$((20000 + RANDOM % 20000))
    porta_aberta "$porta" && continue
    rm -rf "${pasta:?}"/*
    preparar_raiz "$pasta" "$porta"
    definir_senha "$pasta"
    # The copy holds the system's password hashes: readable by the server only.
    chmod 0600 "$pasta/security3.fdb"
    chmod 0700 "$pasta"
    [ "$usuario" = "$(id -un)" ] || chown -R "$usuario:" "$pasta"
    if pid=$(subir "$pasta" "$porta" "$usuario"); then break; fi
    pid=""
    echo "servidor não subiu na porta $porta (tentativa $tentativa)" >&2
  done
  [ -n "$pid" ] || falha "o servidor Firebird particular não iniciou; veja $pasta/servidor.log"
  echo "$pid" >"$pasta/servidor.pid"
  echo "$porta" >"$pasta/porta"
  # Whoever answers on that port must be the process we started.
  local quem
  quem=$(pid_do_servidor "$pasta" "$porta") || { parar "$pasta" >/dev/null; falha "o servidor na porta $porta não aceitou a senha do programa"; }
  if [ "$quem" != "$pid" ]; then
    parar "$pasta" >/dev/null
    falha "na porta $porta respondeu o processo '$quem', não o servidor iniciado ($pid)"
  fi
  echo "servidor Firebird particular em 127.0.0.1:$porta (processo $pid, pasta $pasta)"
}

parar() {
  local pasta=${1:?informe a pasta do servidor}
  pasta=$(readlink -m "$pasta")
  # A start that failed before writing the id leaves only files behind.
  [ -f "$pasta/servidor.pid" ] || { rm -rf "$pasta"; return 0; }
  local pid
  pid=$(cat "$pasta/servidor.pid")
  if eh_nosso "$pid" "$pasta"; then
    # The server shuts down on SIGINT once its listener wakes up (a connection to
    # its port wakes it); it does not always answer, and then SIGKILL ends it: its
    # databases are the tests' throwaway copies.
    local n
    for n in $(seq 1 50); do
      vivo "$pid" || break
      [ $((n % 10)) -ne 1 ] || kill -INT "$pid" 2>/dev/null || true
      [ ! -f "$pasta/porta" ] || porta_aberta "$(cat "$pasta/porta")" || true
      sleep 0.1
    done
    if vivo "$pid" && eh_nosso "$pid" "$pasta"; then
      kill -KILL "$pid"
      for _ in $(seq 1 50); do vivo "$pid" || break; sleep 0.1; done
      echo "servidor Firebird particular (processo $pid) encerrado com SIGKILL: não respondeu ao SIGINT em 5 s"
    else
      echo "servidor Firebird particular (processo $pid) encerrado"
    fi
  fi
  rm -rf "$pasta"
}

# The system's servers are those not started from a root folder of their own.
estado_sistema() {
  if $SUDO test -e "$SEGURANCA_SISTEMA"; then
    echo "banco de segurança: $($SUDO sha256sum "$SEGURANCA_SISTEMA" | cut -d' ' -f1)"
  else
    echo "banco de segurança: ausente"
  fi
  local p exe raiz
  for p in /proc/[0-9]*; do
    exe=$($SUDO readlink "$p/exe" 2>/dev/null) || continue
    case "$exe" in /usr/sbin/fbguard | "$SERVIDOR") ;; *) continue ;; esac
    raiz=$($SUDO cat "$p/environ" 2>/dev/null | tr '\0' '\n' | sed -n 's/^FIREBIRD=//p')
    [ -z "$raiz" ] || [ "$raiz" = "$CONF_SISTEMA" ] || continue
    echo "processo ${p#/proc/}: $exe"
  done
}

case "${1:-}" in
  iniciar) iniciar "${2:-}" ;;
  parar) parar "${2:-}" ;;
  estado_sistema) estado_sistema ;;
  *) echo "uso: $0 iniciar PASTA | parar PASTA | estado_sistema" >&2; exit 2 ;;
esac

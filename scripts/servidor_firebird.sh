#!/bin/bash
# Starts the Firebird server on 127.0.0.1:3050 for the server tests and sets
# the SYSDBA password the program expects. There is no service manager here.
#   servidor_firebird.sh iniciar | parar
set -euo pipefail
SENHA_PROGRAMA="${TQ_FB_SENHA:-pinecrown}"
PIDFILE=/tmp/tq-fbguard.pid

porta_aberta() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

iniciar() {
  if ! porta_aberta; then
    # Lock files made by the embedded engine as root must stay usable by the server.
    mkdir -p /tmp/firebird && chown firebird:firebird /tmp/firebird && chmod 0770 /tmp/firebird
    chown firebird:firebird /tmp/firebird/* 2>/dev/null || true
    su -s /bin/sh firebird -c "/usr/sbin/fbguard -daemon -forever -pidfile $PIDFILE" 2>/dev/null \
      || su -s /bin/sh firebird -c '/usr/sbin/fbguard -daemon -forever'
    for _ in $(seq 1 50); do porta_aberta && break; sleep 0.2; done
  fi
  porta_aberta || { echo "servidor Firebird não iniciou" >&2; exit 1; }
  # The package leaves a random password; the program's default replaces it.
  local atual
  atual=$(sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' /etc/firebird/3.0/SYSDBA.password 2>/dev/null || true)
  local dir=/tmp/tq-fb-senha
  mkdir -p $dir && chmod 0777 $dir && rm -f $dir/x.fdb
  for s in "$SENHA_PROGRAMA" "$atual"; do
    [ -n "$s" ] || continue
    if printf "create database 'localhost:%s/x.fdb' user 'SYSDBA' password '%s';\ncreate or alter user SYSDBA password '%s';\ncommit;\ndrop database;\n" \
        "$dir" "$s" "$SENHA_PROGRAMA" | isql-fb -q >/dev/null 2>&1; then
      echo "servidor Firebird em 127.0.0.1:3050"
      return 0
    fi
    rm -f $dir/x.fdb
  done
  echo "não foi possível definir a senha de SYSDBA no servidor" >&2
  exit 1
}

parar() {
  if [ -f $PIDFILE ]; then kill "$(cat $PIDFILE)" 2>/dev/null || true; rm -f $PIDFILE; fi
  pkill -x fbguard 2>/dev/null || true
  pkill -x firebird 2>/dev/null || true
}

case "${1:-}" in
  iniciar) iniciar ;;
  parar) parar ;;
  *) echo "uso: $0 iniciar|parar" >&2; exit 2 ;;
esac

#!/usr/bin/env bash
# The test command's own PostgreSQL server (tools/server-pg.sh, given as the
# argument): it starts in a temporary folder on a free port of 127.0.0.1 and
# answers with its role and database; once stopped, also by the exit of a
# failing command, nothing is left: no process, no folder, no open port,
# and the system's clusters and their configuration are as they were.
# Skipped (77) without PostgreSQL's programs, unless VITRAL_PG_RICHIESTO=1.
set -uo pipefail
SERVER_PG=$1
# shellcheck source=../../tools/server-pg.sh
source "$SERVER_PG"

fallito() {
    echo "FALLITO: $*" >&2
    ferma_pg_prova
    exit 1
}

# What the system's PostgreSQL shows of itself: clusters, their settings,
# the sockets' folder.
sistema() {
    pg_lsclusters 2>/dev/null
    find /etc/postgresql -type f -exec md5sum {} + 2>/dev/null | sort
    ls -A /var/run/postgresql 2>/dev/null
}

# The process still runs (a process that has ended but is not yet reaped
# does not count), after a few seconds' grace for its last steps.
vivo() {
    for _ in $(seq 1 50); do
        case "$(ps -o stat= -p "$1" 2>/dev/null)" in
            "" | Z*) return 1 ;;
        esac
        sleep 0.2
    done
    return 0
}

porta_di() {
    local p=${VITRAL_PG_ODBC#*Port=}
    echo "${p%%;*}"
}

prima=$(sistema)

if ! avvia_pg_prova; then
    [ "${VITRAL_PG_RICHIESTO:-}" = 1 ] && fallito "PostgreSQL richiesto ma non avviato"
    exit 77
fi
cartella=$PG_PROVA_DIR
porta=$(porta_di)
case "$cartella" in
    "${TMPDIR:-/tmp}"/*) ;;
    *) fallito "cartella fuori da quelle temporanee: $cartella" ;;
esac
risposta=$(PGPASSWORD=vitral psql -h 127.0.0.1 -p "$porta" -U vitral -d vitral_test -tAc \
    "select current_user || ' ' || current_setting('listen_addresses')")
[ "$risposta" = "vitral 127.0.0.1" ] || fallito "il server risponde \"$risposta\""
PGPASSWORD=sbagliata psql -h 127.0.0.1 -p "$porta" -U vitral -d vitral_test -tAc "select 1" >/dev/null 2>&1 &&
    fallito "accesso senza la password giusta"
pid=$(head -1 "$cartella/dati/postmaster.pid")
ferma_pg_prova
vivo "$pid" && fallito "server ancora in esecuzione ($pid)"
[ -e "$cartella" ] && fallito "cartella rimasta: $cartella"
(exec 3<>"/dev/tcp/127.0.0.1/$porta") 2>/dev/null && fallito "porta $porta ancora aperta"

# A command that fails with the server up, as tools/test.sh when a test fails:
# its exit stops the server all the same.
traccia=$(mktemp)
bash -c 'set -e; source "$1"; trap ferma_pg_prova EXIT; avvia_pg_prova >/dev/null
         echo "$PG_PROVA_DIR $(head -1 "$PG_PROVA_DIR/dati/postmaster.pid")" > "$2"; false' sh "$SERVER_PG" "$traccia"
read -r cartella pid < "$traccia"
rm -f "$traccia"
[ -n "$cartella" ] || fallito "secondo server non avviato"
vivo "$pid" && fallito "server rimasto dopo l'uscita con errore ($pid)"
[ -e "$cartella" ] && fallito "cartella rimasta dopo l'uscita con errore: $cartella"

[ "$(sistema)" = "$prima" ] || fallito "il PostgreSQL del sistema è cambiato"
echo "ok"

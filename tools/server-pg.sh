# A PostgreSQL server of the test command's own, for the tests labelled pg:
# a new cluster in a temporary folder, listening on a free port of 127.0.0.1
# only (its socket in the same folder), stopped and removed at the end.
# Nothing outside that folder is read or changed: no system cluster, no
# configuration, no role.
#
# Sourced by tools/test.sh (and by its own test):
#   avvia_pg_prova   starts it and exports VITRAL_PG_ODBC, VITRAL_PG_UTENTE
#                    and VITRAL_PG_PASSWORD, which tests/support/SupportoPg
#                    reads; returns 1, saying why, when it cannot
#   ferma_pg_prova   stops it and removes its folder (safe to call twice)
#
# initdb and postgres refuse to run as root: under root they run as the
# unprivileged user `postgres` of Debian's package.

PG_PROVA_DIR=
PG_PROVA_BIN=
PG_PROVA_COME=()

pg_prova_bin() {
    local d
    d=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
    if [ -n "$d" ] && [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ]; then
        echo "$d"
    elif command -v initdb >/dev/null && command -v pg_ctl >/dev/null; then
        dirname "$(command -v initdb)"
    fi
}

# Runs a command as the server's user, from the server's folder.
pg_prova_esegui() {
    (cd "$PG_PROVA_DIR" && "${PG_PROVA_COME[@]}" "$@")
}

# A port of 127.0.0.1 on which nothing answers now.
pg_prova_porta() {
    local p
    for _ in $(seq 1 50); do
        p=$((20000 + RANDOM % 40000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
            echo "$p"
            return 0
        fi
    done
    return 1
}

avvia_pg_prova() {
    PG_PROVA_BIN=$(pg_prova_bin)
    if [ -z "$PG_PROVA_BIN" ]; then
        echo "PostgreSQL non installato (initdb, pg_ctl): i test con etichetta pg saranno saltati" >&2
        return 1
    fi
    PG_PROVA_COME=()
    if [ "$(id -u)" -eq 0 ]; then
        if ! id postgres >/dev/null 2>&1; then
            echo "Manca l'utente postgres per avviare PostgreSQL senza root" >&2
            return 1
        fi
        PG_PROVA_COME=(runuser -u postgres --)
    fi
    PG_PROVA_DIR=$(mktemp -d "${TMPDIR:-/tmp}/vitral-pg.XXXXXX")
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres: "$PG_PROVA_DIR"
    fi
    # Only the server's own user reads the password file.
    pg_prova_esegui sh -c 'umask 077 && printf "vitral\n" > password'
    if ! pg_prova_esegui "$PG_PROVA_BIN/initdb" -D "$PG_PROVA_DIR/dati" -U vitral \
        --pwfile="$PG_PROVA_DIR/password" -A scram-sha-256 -E UTF8 --locale=C --no-sync \
        >"$PG_PROVA_DIR/initdb.log" 2>&1; then
        echo "PostgreSQL di prova: initdb non riuscito:" >&2
        cat "$PG_PROVA_DIR/initdb.log" >&2
        ferma_pg_prova
        return 1
    fi
    # The Italian language for the tests of a server that speaks it
    # (lc_messages), compiled in the cluster's folder when the machine has
    # the locale's sources but not the locale itself.
    local lingue=()
    if command -v localedef >/dev/null && [ -e /usr/share/i18n/locales/it_IT ] \
        && mkdir -p "$PG_PROVA_DIR/lingue" \
        && localedef -i it_IT -f UTF-8 "$PG_PROVA_DIR/lingue/it_IT.UTF-8" >/dev/null 2>&1; then
        chmod -R a+rX "$PG_PROVA_DIR/lingue"
        lingue=(env "LOCPATH=$PG_PROVA_DIR/lingue")
    fi
    local porta avviato=0
    for _ in 1 2 3 4 5; do
        porta=$(pg_prova_porta) || break
        if pg_prova_esegui "${lingue[@]}" "$PG_PROVA_BIN/pg_ctl" -D "$PG_PROVA_DIR/dati" -l "$PG_PROVA_DIR/server.log" -w \
            -o "-c listen_addresses=127.0.0.1 -p $porta -c unix_socket_directories=$PG_PROVA_DIR -c fsync=off" \
            start >/dev/null 2>&1; then
            avviato=1
            break
        fi
    done
    if [ "$avviato" != 1 ] || ! pg_prova_esegui env PGPASSWORD=vitral \
        "$PG_PROVA_BIN/createdb" -h 127.0.0.1 -p "$porta" -U vitral vitral_test >/dev/null 2>&1; then
        echo "PostgreSQL di prova non avviato:" >&2
        cat "$PG_PROVA_DIR/server.log" >&2 2>/dev/null || true
        ferma_pg_prova
        return 1
    fi
    export VITRAL_PG_ODBC="Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=$porta;Database=vitral_test"
    export VITRAL_PG_UTENTE=vitral
    export VITRAL_PG_PASSWORD=vitral
    echo "PostgreSQL di prova su 127.0.0.1:$porta (cartella $PG_PROVA_DIR)"
}

ferma_pg_prova() {
    [ -n "$PG_PROVA_DIR" ] || return 0
    if [ -f "$PG_PROVA_DIR/dati/postmaster.pid" ]; then
        pg_prova_esegui "$PG_PROVA_BIN/pg_ctl" -D "$PG_PROVA_DIR/dati" -m fast -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$PG_PROVA_DIR"
    PG_PROVA_DIR=
}

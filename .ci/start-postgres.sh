#!/usr/bin/env bash
# Starts a PostgreSQL cluster bound to 127.0.0.1 only and makes the role and
# database the pg-labelled tests use. Idempotent: safe to run twice.
set -euo pipefail
VER=$(ls /usr/lib/postgresql | sort -n | tail -1)
if ! pg_lsclusters -h | grep -q "^$VER main"; then
    pg_createcluster "$VER" main
fi
CONF=/etc/postgresql/$VER/main/postgresql.conf
sed -i "s/^#\?listen_addresses.*/listen_addresses = '127.0.0.1'/" "$CONF"
pg_ctlcluster "$VER" main start || pg_ctlcluster "$VER" main status
for i in $(seq 1 30); do
    su postgres -c "psql -qtAc 'select 1'" >/dev/null 2>&1 && break
    sleep 1
done
su postgres -c "psql -qtAc \"select 1 from pg_roles where rolname='vitral'\"" | grep -q 1 ||
    su postgres -c "psql -qc \"create role vitral login password 'vitral' createdb\""
su postgres -c "psql -qtAc \"select 1 from pg_database where datname='vitral_test'\"" | grep -q 1 ||
    su postgres -c "createdb -O vitral vitral_test"
echo "PostgreSQL $VER listening on 127.0.0.1:5432 (role vitral, database vitral_test)"

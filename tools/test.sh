#!/usr/bin/env bash
# The test command: installs what is missing, builds everything with the
# tests, and runs every test but the benchmarks. The tests labelled pg get a
# PostgreSQL server of their own (tools/server-pg.sh): a new cluster in a
# temporary folder on a free port of 127.0.0.1, stopped and removed when the
# command ends, however it ends. Without PostgreSQL's programs those tests
# are skipped, saying why (with VITRAL_PG_RICHIESTO=1, as on CI, the command
# fails instead). Nothing outside the build folder and that temporary folder
# is changed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/prepara.sh
# shellcheck source=tools/server-pg.sh
source tools/server-pg.sh
trap ferma_pg_prova EXIT
trap 'exit 130' INT TERM
if ! avvia_pg_prova && [ "${VITRAL_PG_RICHIESTO:-}" = 1 ]; then
    echo "PostgreSQL richiesto ma non avviato" >&2
    exit 1
fi
bash tools/compila.sh
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -LE bench -j"$(nproc)" --timeout 600

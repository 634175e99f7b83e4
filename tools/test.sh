#!/usr/bin/env bash
# The test command: installs what is missing, starts the PostgreSQL test
# server when it can (root or sudo), builds and runs every test but the
# benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/prepara.sh
if [ "$(id -u)" -eq 0 ]; then
    bash .ci/start-postgres.sh
elif sudo -n true 2>/dev/null; then
    sudo bash .ci/start-postgres.sh
else
    echo "PostgreSQL non avviato (serve root o sudo): i test con etichetta pg saranno saltati"
fi
bash tools/compila.sh
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -LE bench -j"$(nproc)" --timeout 600

#!/usr/bin/env bash
# The run command: installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/prepara.sh
bash tools/compila.sh
"${BUILD_DIR:-build}/program/vitral" "$@"

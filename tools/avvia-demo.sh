#!/usr/bin/env bash
# The run command: installs what is missing, builds, and starts the program
# under the stand-in menu program, with the settings given (default: the demo
# firm of tools/menuhost/esempio.ini); further arguments go to menuhost
# (--script FILE, --log FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/prepara.sh
bash tools/compila.sh
IMPOSTAZIONI=${1:-tools/menuhost/esempio.ini}
if [ $# -gt 0 ]; then shift; fi
"${BUILD_DIR:-build}/tools/menuhost/menuhost" "$@" "$IMPOSTAZIONI"

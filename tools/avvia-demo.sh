#!/usr/bin/env bash
# The run command: installs what is missing, builds, makes the demo firm in
# build/demo on the first run (again with --nuova), and starts the program
# under the stand-in menu program with the demo settings
# (tools/menuhost/esempio.ini), which open the export window. Other
# settings: --impostazioni FILE; further arguments go to menuhost
# (--script FILE, --log FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
IMPOSTAZIONI=tools/menuhost/esempio.ini
NUOVA=0
ALTRI=()
while [ $# -gt 0 ]; do
    case "$1" in
        --nuova) NUOVA=1 ;;
        --impostazioni) IMPOSTAZIONI=$2; shift ;;
        *) ALTRI+=("$1") ;;
    esac
    shift
done
bash tools/prepara.sh
bash tools/compila.sh
BUILD=${BUILD_DIR:-build}
if [ "$NUOVA" = 1 ] || [ ! -f "$BUILD/demo/ditta.db" ]; then
    "$BUILD/tools/demo/creademo" "$BUILD/demo"
fi
exec "$BUILD/tools/menuhost/menuhost" "${ALTRI[@]}" "$IMPOSTAZIONI"

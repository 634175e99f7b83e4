#!/usr/bin/env bash
# The run command: installs what is missing, builds, makes the demo firm in
# build/demo on the first run (again with --nuova), and starts the program
# under the stand-in menu program. Without settings it takes the operator
# through the main job: the extraction of a year (tools/menuhost/estrazione.ini),
# then the export of that year (tools/menuhost/esempio.ini). With
# --impostazioni FILE it runs that one; further arguments go to menuhost
# (--script FILE, --log FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
IMPOSTAZIONI=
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
MENUHOST="$BUILD/tools/menuhost/menuhost"
if [ "$NUOVA" = 1 ] || [ ! -f "$BUILD/demo/ditta.db" ]; then
    "$BUILD/tools/demo/creademo" "$BUILD/demo"
fi
if [ -n "$IMPOSTAZIONI" ]; then
    exec "$MENUHOST" "${ALTRI[@]}" "$IMPOSTAZIONI"
fi
"$MENUHOST" "${ALTRI[@]}" tools/menuhost/estrazione.ini || true
exec "$MENUHOST" "${ALTRI[@]}" tools/menuhost/esempio.ini

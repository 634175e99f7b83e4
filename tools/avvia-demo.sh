#!/usr/bin/env bash
# The run command: installs what is missing, builds, makes the demo firm in
# build/demo when it is not there, and starts the program under the
# stand-in menu program. Without arguments it takes the operator through the
# main job: the extraction of a year (tools/menuhost/estrazione.ini), then
# the export of that year (tools/menuhost/esempio.ini). With a settings file
# it runs that one; further arguments go to menuhost (--script FILE,
# --log FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/prepara.sh
bash tools/compila.sh
BUILD_DIR=${BUILD_DIR:-build}
MENUHOST="$BUILD_DIR/tools/menuhost/menuhost"
# The settings name the demo firm in build/demo (remove it to start afresh).
[ -f build/demo/ditta.db ] || "$BUILD_DIR/tools/demo/creademo" build/demo
if [ $# -gt 0 ]; then
    IMPOSTAZIONI=$1
    shift
    exec "$MENUHOST" "$@" "$IMPOSTAZIONI"
fi
"$MENUHOST" tools/menuhost/estrazione.ini || true
"$MENUHOST" tools/menuhost/esempio.ini

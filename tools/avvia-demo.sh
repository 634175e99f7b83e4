#!/usr/bin/env bash
# The run command: installs what is missing, builds the program, the menu
# host and the demo maker (not the tests), makes the demo firm in build/demo
# on the first run (again with --nuova), and starts the program under the
# stand-in menu program. The work is done in the program's windows, so a
# graphical display is needed.
#
# Without settings it takes the operator through the main job: the
# extraction of a year (tools/menuhost/estrazione.ini), then, when that
# ended well, the export of that year (tools/menuhost/esempio.ini). With
# --impostazioni FILE it runs that one; further arguments go to menuhost
# (--script FILE, --log FILE). Menu commands typed on the standard input go,
# one line at a time, to the program that is running: a program that ends
# leaves the lines after its own to the next one.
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
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "Il programma lavora in finestre: serve uno schermo grafico (DISPLAY o WAYLAND_DISPLAY)" >&2
    exit 1
fi
# The preparation reads nothing of the standard input: it is the menu's.
bash tools/prepara.sh </dev/null
bash tools/compila.sh vitral menuhost creademo </dev/null
BUILD=${BUILD_DIR:-build}
MENUHOST="$BUILD/tools/menuhost/menuhost"
if [ "$NUOVA" = 1 ] || [ ! -f "$BUILD/demo/ditta.db" ]; then
    "$BUILD/tools/demo/creademo" "$BUILD/demo" </dev/null
fi
if [ -n "$IMPOSTAZIONI" ]; then
    exec "$MENUHOST" "${ALTRI[@]}" "$IMPOSTAZIONI"
fi
"$MENUHOST" "${ALTRI[@]}" tools/menuhost/estrazione.ini
exec "$MENUHOST" "${ALTRI[@]}" tools/menuhost/esempio.ini

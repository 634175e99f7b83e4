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
# Files named on the command line are the caller's, from the caller's folder.
DA=$PWD
assoluto() {
    case "$1" in
        /*) printf '%s' "$1" ;;
        *) printf '%s/%s' "$DA" "$1" ;;
    esac
}
valore() {
    [ $# -ge 2 ] || { echo "Manca il file dopo $1" >&2; exit 2; }
}
cd "$(dirname "$0")/.."
IMPOSTAZIONI=
NUOVA=0
LOG=
ALTRI=()
while [ $# -gt 0 ]; do
    case "$1" in
        --nuova) NUOVA=1 ;;
        --impostazioni) valore "$@"; IMPOSTAZIONI=$(assoluto "$2"); shift ;;
        --log) valore "$@"; LOG=$(assoluto "$2"); shift ;;
        --log=*) LOG=$(assoluto "${1#--log=}") ;;
        --script) valore "$@"; ALTRI+=(--script "$(assoluto "$2")"); shift ;;
        --script=*) ALTRI+=(--script "$(assoluto "${1#--script=}")") ;;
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
# The firm goes where the settings of tools/menuhost look for it, whatever
# folder the build is in.
DEMO=build/demo
if [ "$NUOVA" = 1 ] || [ ! -f "$DEMO/ditta.db" ]; then
    "$BUILD/tools/demo/creademo" "$DEMO" </dev/null
fi
# A stage's program, checked before each stage: the build folder may have
# gone meanwhile.
menuhost() {
    if [ ! -x "$MENUHOST" ]; then
        echo "Non trovo $MENUHOST: la cartella di compilazione è stata tolta? Rilancia il comando" >&2
        exit 2
    fi
    "$MENUHOST" "$@"
}
if [ -n "$IMPOSTAZIONI" ]; then
    menuhost ${LOG:+--log "$LOG"} "${ALTRI[@]}" "$IMPOSTAZIONI"
    exit
fi
# One log for both stages: the second adds to the first's.
menuhost ${LOG:+--log "$LOG"} "${ALTRI[@]}" tools/menuhost/estrazione.ini
if [ -n "$LOG" ]; then
    menuhost "${ALTRI[@]}" tools/menuhost/esempio.ini >>"$LOG"
else
    menuhost "${ALTRI[@]}" tools/menuhost/esempio.ini
fi

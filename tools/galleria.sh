#!/usr/bin/env bash
# The gallery: every window of the program on the demo firm, drawn to PNG
# files in a folder (build/galleria unless told), as a person sees them on a
# screen of 1280 x 1024 (--schermo 1024x768 for another size), with the
# font Debian's desktop gives (DejaVu Sans 9; --punti 11 for a desktop set to
# a larger one), at the desktop's scale 1 (--scala 1.5 for one that draws
# everything half as large again, the screen's size counting its pixels). No
# display is needed: the windows are drawn offscreen.
#
#     bash tools/galleria.sh [--schermo LxA] [--punti N] [--scala F] [CARTELLA] [CASO...]
set -euo pipefail
# A folder named on the command line is the caller's, from the caller's folder.
DA=$PWD
cd "$(dirname "$0")/.."
SCHERMO=1280x1024
PUNTI=9
SCALA=1
case "${1:-}" in
    -h | --help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
esac
while [ $# -ge 2 ]; do
    case "$1" in
        --schermo) SCHERMO=$2 ;;
        --punti) PUNTI=$2 ;;
        --scala) SCALA=$2 ;;
        *) break ;;
    esac
    shift 2
done
CARTELLA=${1:-${BUILD_DIR:-build}/galleria}
[ -z "${1:-}" ] || case "$CARTELLA" in /*) ;; *) CARTELLA=$DA/$CARTELLA ;; esac
shift || true
case "$SCHERMO" in
    [0-9]*x[0-9]*) ;;
    *) echo "Dimensione dello schermo non valida: $SCHERMO (ad esempio 1024x768)" >&2; exit 2 ;;
esac
case "$PUNTI" in
    [1-9] | [1-9][0-9]) ;;
    *) echo "Grandezza del carattere non valida: $PUNTI (ad esempio 11)" >&2; exit 2 ;;
esac
case "$SCALA" in
    [1-9] | [1-9].[0-9] | [1-9].[0-9][0-9]) ;;
    *) echo "Scala non valida: $SCALA (ad esempio 1.25)" >&2; exit 2 ;;
esac
bash tools/prepara.sh </dev/null
BUILD=${BUILD_DIR:-build}
# The gallery is built with the tests' helpers; a build folder keeps its type.
if [ -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD" -DBUILD_TESTING=ON >/dev/null
else
    CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja} cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" -DBUILD_TESTING=ON >/dev/null
fi
cmake --build "$BUILD" -j"$(nproc)" --target galleria
mkdir -p "$CARTELLA"
CONFIG=$(mktemp)
trap 'rm -f "$CONFIG"' EXIT
printf '{"screens": [{"name": "schermo", "x": 0, "y": 0, "width": %s, "height": %s, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}\n' \
    "${SCHERMO%x*}" "${SCHERMO#*x}" >"$CONFIG"
VITRAL_DIALOGHI_PROVA=1 QT_QPA_PLATFORM="offscreen:configfile=$CONFIG" QT_SCALE_FACTOR="$SCALA" \
    "$BUILD/tests/finestre/galleria" --punti "$PUNTI" "$CARTELLA" "$@"
echo "Finestre disegnate in $CARTELLA"

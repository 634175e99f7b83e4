#!/usr/bin/env bash
# The run command (tools/avvia-demo.sh) from a copy of the repository's
# tools in a folder whose path has blanks, started from another folder with
# the build folder given (the arguments: the sources, the build folder). The
# demo firm goes where the menu host's settings look for it, both stages run
# and their log is one file in the caller's folder; a switch without its
# file is refused in Italian.
set -uo pipefail
SORGENTI=$1
BUILD=$(cd "$2" && pwd)

BASE=$(mktemp -d)
trap 'rm -rf "$BASE"' EXIT
REPO="$BASE/copia del progetto"
ALTROVE="$BASE/altra cartella"
mkdir -p "$REPO" "$ALTROVE"
cp -r "$SORGENTI/tools" "$SORGENTI/.ci" "$REPO/"

fallito() {
    echo "FALLITO: $*" >&2
    exit 1
}

avvia() {
    (cd "$ALTROVE" && BUILD_DIR=$BUILD QT_QPA_PLATFORM=offscreen \
        VITRAL_REGISTRO_DIALOGHI="$ALTROVE/dialoghi.txt" bash "$REPO/tools/avvia-demo.sh" "$@")
}

# One row per way of naming the log: a path from the caller's folder.
for LOG in registro.log "sotto/registro con spazi.log" --log=registro2.log; do
    case "$LOG" in
        --log=*) ARGOMENTI=("$LOG"); FILE=${LOG#--log=} ;;
        *) ARGOMENTI=(--log "$LOG"); FILE=$LOG ;;
    esac
    mkdir -p "$ALTROVE/$(dirname "$FILE")"
    rm -f "$ALTROVE/dialoghi.txt"
    printf 'comando fine\ncomando fine\n' | avvia "${ARGOMENTI[@]}" >/dev/null
    codice=$?
    [ "$codice" -eq 0 ] || fallito "$LOG: uscita $codice; dialoghi: $(cat "$ALTROVE/dialoghi.txt" 2>/dev/null)"
    [ -f "$REPO/build/demo/ditta.db" ] || fallito "$LOG: la ditta non è in build/demo"
    [ -f "$ALTROVE/$FILE" ] || fallito "$LOG: il registro non è nella cartella di chi lancia"
    avvii=$(grep -c '^avvio ' "$ALTROVE/$FILE")
    fini=$(grep -c '^fine-processo 0' "$ALTROVE/$FILE")
    [ "$avvii" -eq 2 ] && [ "$fini" -eq 2 ] ||
        fallito "$LOG: $avvii avvii e $fini fini nel registro: $(cat "$ALTROVE/$FILE")"
    grep -q 'estrazione.ini\|frmTSEstr' "$ALTROVE/$FILE" || fallito "$LOG: manca l'estrazione nel registro"
    [ ! -s "$ALTROVE/dialoghi.txt" ] || fallito "$LOG: dialoghi: $(cat "$ALTROVE/dialoghi.txt")"
done

# A switch that lacks its file.
for SWITCH in --impostazioni --log --script; do
    errore=$(avvia "$SWITCH" </dev/null 2>&1 >/dev/null)
    codice=$?
    [ "$codice" -eq 2 ] || fallito "$SWITCH senza file: uscita $codice"
    case "$errore" in
        *"Manca il file dopo $SWITCH"*) ;;
        *) fallito "$SWITCH senza file: $errore" ;;
    esac
done
echo "ok"

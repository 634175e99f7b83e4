#!/usr/bin/env bash
# Installs the Debian packages of .ci/packages.txt that are missing (with
# sudo when not run as root). When another installation holds the package
# manager's locks, it waits for them (up to ten minutes) instead of failing.
set -euo pipefail
cd "$(dirname "$0")/.."
mancanti=()
for p in $(grep -v '^#' .ci/packages.txt); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || mancanti+=("$p")
done
((${#mancanti[@]})) || exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
# apt-get waits for dpkg's lock by itself (DPkg::Lock::Timeout); the lock of
# the package lists, which "update" takes, is waited for here.
apt_get() {
    local limite=$((SECONDS + 600)) errori
    errori=$(mktemp)
    # Through env, so that sudo does not drop the settings.
    until $SUDO env DEBIAN_FRONTEND=noninteractive LC_ALL=C apt-get -o DPkg::Lock::Timeout=600 "$@" 2>"$errori"; do
        cat "$errori" >&2
        if ! grep -q "Could not get lock" "$errori" || [ "$SECONDS" -ge "$limite" ]; then
            rm -f "$errori"
            return 1
        fi
        echo "Un'altra installazione tiene il gestore dei pacchetti: attendo" >&2
        sleep 5
    done
    cat "$errori" >&2
    rm -f "$errori"
}
apt_get update
apt_get install -y --no-install-recommends "${mancanti[@]}"

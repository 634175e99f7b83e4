#!/usr/bin/env bash
# Installs the Debian packages of .ci/packages.txt that are missing (with
# sudo when not run as root). When another installation holds the package
# manager's lock, it waits for it (up to 10 minutes) instead of failing.
set -euo pipefail
cd "$(dirname "$0")/.."
mancanti=()
for p in $(grep -v '^#' .ci/packages.txt); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || mancanti+=("$p")
done
if ((${#mancanti[@]})); then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    ATTESA=(-o DPkg::Lock::Timeout=600)
    # Through env, so that sudo does not drop the setting.
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get "${ATTESA[@]}" update
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get "${ATTESA[@]}" install -y --no-install-recommends "${mancanti[@]}"
fi

#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when some are
# missing (with sudo when not run as root).
set -euo pipefail
cd "$(dirname "$0")/.."
mancanti=()
for p in $(grep -v '^#' .ci/packages.txt); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || mancanti+=("$p")
done
if ((${#mancanti[@]})); then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update
    # Through env, so that sudo does not drop the setting.
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${mancanti[@]}"
fi

#!/usr/bin/env bash
# Configures and builds the project in build/ (BUILD_DIR to change it).
#   compila.sh            everything, the tests included
#   compila.sh TARGET...  only those targets; a build folder made here for
#                         the first time leaves the tests out
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
TIPO=-DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release}
# A new build folder uses Ninja, which compiles a library's sources while
# the libraries it uses are still being built; a folder keeps its generator.
[ -f "$BUILD_DIR/CMakeCache.txt" ] || export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
if [ $# -eq 0 ]; then
    cmake -S . -B "$BUILD_DIR" "$TIPO" -DBUILD_TESTING=ON >/dev/null
    cmake --build "$BUILD_DIR" -j"$(nproc)"
else
    [ -f "$BUILD_DIR/CMakeCache.txt" ] || cmake -S . -B "$BUILD_DIR" "$TIPO" -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$BUILD_DIR" -j"$(nproc)" --target "$@"
fi

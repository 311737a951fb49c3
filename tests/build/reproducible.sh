#!/bin/bash
# Two clean builds of the exe from the same sources, in folders of different
# names and depths, must give the same bytes as the build under test: nothing
# of the time or the build path may reach the program.
set -euo pipefail
exe=${1:?built exe} source=${2:?source dir}
# One build job per core, unless CMAKE_BUILD_PARALLEL_LEVEL says otherwise.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
scratch=$(mktemp -d /tmp/kr420-repro.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
for dir in "$scratch/a" "$scratch/a-much-longer-folder-name/b"; do
    mkdir -p "$(dirname "$dir")"
    cmake -S "$source" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=MinSizeRel -DKR420_PRODUCT_ONLY=ON >"$dir.log" 2>&1 \
        || { cat "$dir.log"; exit 1; }
    cmake --build "$dir" --target KR420Uninst -j "$jobs" >>"$dir.log" 2>&1 || { cat "$dir.log"; exit 1; }
    if ! cmp "$exe" "$dir/KR420Uninst.exe"; then
        echo "a clean build in $dir differs from $exe" >&2
        exit 1
    fi
done
echo "reproducible: $(stat -c %s "$exe") bytes, identical in two clean builds"

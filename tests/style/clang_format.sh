#!/bin/bash
# Every C++ file of the tree laid out as the root .clang-format says, by each
# clang-format installed among the versions known to lay this tree out alike:
# 14 (Debian 12's) and 19 (Debian 13's). Another version lays some constructs
# out differently, so it is refused rather than trusted.
#
#   tests/style/clang_format.sh SOURCE_DIR
#
# Fails listing each file that drifts; `clang-format -i FILE` fixes one.
set -euo pipefail
source_dir=${1:?source dir}
cd "$source_dir"

agreeing=(14 19)
# The versioned names first: Debian installs clang-format-N, and the plain
# name points at the release's default.
tools=()
seen=" "
refused=()
for candidate in "${agreeing[@]/#/clang-format-}" clang-format; do
    command -v "$candidate" >/dev/null || continue
    version=$("$candidate" --version)
    major=$(sed -n 's/.*version \([0-9][0-9]*\)\..*/\1/p' <<<"$version")
    if [[ " ${agreeing[*]} " != *" $major "* ]]; then
        refused+=("$candidate: $version")
    elif [[ $seen != *" $major "* ]]; then
        tools+=("$candidate")
        seen+="$major "
    fi
done
if [ ${#tools[@]} -eq 0 ]; then
    if [ ${#refused[@]} -gt 0 ]; then
        printf '%s\n' "${refused[@]}" >&2
        echo "none of these is clang-format $(IFS=/; echo "${agreeing[*]}")" >&2
    else
        echo "clang-format is missing: run tools/install-deps as root" >&2
    fi
    exit 1
fi

folders=()
for d in app framework runtime host detect remove res tests tools; do
    if [ -d "$d" ]; then
        folders+=("$d")
    fi
done
mapfile -d '' files < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
                            sort -z)
if [ ${#files[@]} -eq 0 ]; then
    echo "no C++ files found under $source_dir" >&2
    exit 1
fi
failed=0
for tool in "${tools[@]}"; do
    version=$("$tool" --version)
    # One run over all files; only when it fails, one per file to name them.
    if "$tool" --dry-run --Werror "${files[@]}" 2>/dev/null; then
        echo "clang-format: ${#files[@]} C++ files match .clang-format ($version)"
        continue
    fi
    drifting=()
    for f in "${files[@]}"; do
        if ! "$tool" --dry-run --Werror "$f" 2>/dev/null; then
            drifting+=("$f")
        fi
    done
    # The first few differences of each file, as clang-format reports them.
    for f in "${drifting[@]}"; do
        "$tool" --dry-run --Werror "$f" 2>&1 | head -n 12 || true
    done
    echo "${#drifting[@]} of ${#files[@]} C++ files drift from .clang-format ($version):"
    printf '    %s\n' "${drifting[@]}"
    echo "fix each with: $tool -i FILE"
    failed=1
done
exit $failed

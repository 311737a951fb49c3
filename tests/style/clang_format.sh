#!/bin/bash
# Every C++ file of the tree laid out as the root .clang-format says, by
# Debian 12's clang-format 14 (another version lays some constructs out
# differently, so it is refused rather than trusted):
#
#   tests/style/clang_format.sh SOURCE_DIR
#
# Fails listing each file that drifts; `clang-format -i FILE` fixes one.
set -euo pipefail
source_dir=${1:?source dir}
cd "$source_dir"

tool=
for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null; then
        tool=$candidate
        break
    fi
done
if [ -z "$tool" ]; then
    echo "clang-format is missing: run tools/install-deps as root" >&2
    exit 1
fi
version=$("$tool" --version)
if ! [[ $version =~ version\ 14\. ]]; then
    echo "$tool is not clang-format 14 (Debian 12's): $version" >&2
    exit 1
fi

mapfile -d '' files < <(find app framework runtime host detect remove res tests tools -type f \
                            \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ ${#files[@]} -eq 0 ]; then
    echo "no C++ files found under $source_dir" >&2
    exit 1
fi
# One run over all files; only when it fails, one per file to name them.
if ! "$tool" --dry-run --Werror "${files[@]}" 2>/dev/null; then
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
    echo "${#drifting[@]} of ${#files[@]} C++ files drift from .clang-format ($tool):"
    printf '    %s\n' "${drifting[@]}"
    echo "fix each with: clang-format -i FILE"
    exit 1
fi
echo "clang-format: ${#files[@]} C++ files match .clang-format ($version)"

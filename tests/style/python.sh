#!/bin/bash
# Runs pyflakes and pycodestyle (the Debian release's, from
# tools/install-deps) over every Python file of tests/ and tools/: those named
# *.py and those whose first line runs Python. Lines may be as long as the
# C++ ones, the ColumnLimit of the root .clang-format.
#
#   tests/style/python.sh SOURCE_DIR
#
# Fails on any warning of either tool, naming the file and line.
set -euo pipefail
source_dir=${1:?source dir}
cd "$source_dir"

pyflakes=
for candidate in pyflakes3 pyflakes; do
    if command -v "$candidate" >/dev/null; then
        pyflakes=$candidate
        break
    fi
done
if [ -z "$pyflakes" ] || ! command -v pycodestyle >/dev/null; then
    echo "pyflakes or pycodestyle is missing: run tools/install-deps as root" >&2
    exit 1
fi
columns=$(sed -n 's/^ColumnLimit:[[:space:]]*\([0-9][0-9]*\).*/\1/p' .clang-format)
if [ -z "$columns" ]; then
    echo "no ColumnLimit in $source_dir/.clang-format" >&2
    exit 1
fi

# shellcheck source=tests/style/sources.sh
. "$(dirname "${BASH_SOURCE[0]}")/sources.sh"
sources_of '^#!.*[/[:space:]]python[0-9.]*([[:space:]]|$)' .py -- tests tools
files=("${sources[@]}")
if [ ${#files[@]} -eq 0 ]; then
    echo "no Python files found under $source_dir" >&2
    exit 1
fi

failed=0
if ! "$pyflakes" "${files[@]}"; then
    echo "$pyflakes: warnings above" >&2
    failed=1
fi
if ! pycodestyle --max-line-length="$columns" "${files[@]}"; then
    echo "pycodestyle (--max-line-length=$columns): warnings above" >&2
    failed=1
fi
if [ $failed -ne 0 ]; then
    echo "in ${#files[@]} Python files checked" >&2
    exit 1
fi
echo "$pyflakes $("$pyflakes" --version | cut -d' ' -f1) and pycodestyle $(pycodestyle --version)" \
     "(lines up to $columns): ${#files[@]} Python files clean:"
printf '    %s\n' "${files[@]}"

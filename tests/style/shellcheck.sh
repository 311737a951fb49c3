#!/bin/bash
# Runs shellcheck over every shell script of tools/, .ci/ and tests/: those
# named *.sh or *.bash and those whose first line runs a shell (most of
# tools/ have no extension).
#
#   tests/style/shellcheck.sh SOURCE_DIR
set -euo pipefail
source_dir=${1:?source dir}
cd "$source_dir"

if ! command -v shellcheck >/dev/null; then
    echo "shellcheck is missing: run tools/install-deps as root" >&2
    exit 1
fi

# shellcheck source=tests/style/sources.sh
. "$(dirname "${BASH_SOURCE[0]}")/sources.sh"
sources_of '^#!.*[/[:space:]](ba|da|k)?sh([[:space:]]|$)' .sh .bash -- tools .ci tests
scripts=("${sources[@]}")
if [ ${#scripts[@]} -eq 0 ]; then
    echo "no shell scripts found under $source_dir" >&2
    exit 1
fi
if ! shellcheck "${scripts[@]}"; then
    echo "shellcheck: warnings above, in ${#scripts[@]} scripts checked" >&2
    exit 1
fi
echo "shellcheck $(shellcheck --version | sed -n 's/^version: //p'): ${#scripts[@]} scripts clean:"
printf '    %s\n' "${scripts[@]}"

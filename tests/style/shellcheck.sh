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

shell_line='^#!.*[/[:space:]](ba|da|k)?sh([[:space:]]|$)'
scripts=()
while IFS= read -r -d '' f; do
    first=
    IFS= read -r first < "$f" || true
    case $f in
    *.sh | *.bash) scripts+=("$f") ;;
    *) if [[ $first =~ $shell_line ]]; then scripts+=("$f"); fi ;;
    esac
done < <(find tools .ci tests -type f -print0 | sort -z)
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

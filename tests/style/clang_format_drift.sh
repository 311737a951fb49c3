#!/bin/bash
# The clang-format check fails on a line put out of format, under whichever
# clang-format the machine has: clang_format.sh is run on a scratch tree
# holding the root .clang-format and one small C++ file, first as laid out
# (it must pass, or the failures below would prove nothing), then with one
# line of it spoilt in each way of the table (it must fail and name the file).
#
#   tests/style/clang_format_drift.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "${1:?source dir}" && pwd)
check=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/clang_format.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cp "$source_dir/.clang-format" "$scratch/"
mkdir -p "$scratch/runtime"
file=runtime/twice.cpp
write_fixture() {
    cat >"$scratch/$file" <<'CPP'
// Twice the value, or 0 for one that is not positive.
int Twice(int value)
{
    if (value > 0) {
        return value * 2;
    }
    return 0;
}
CPP
}

write_fixture
if ! "$check" "$scratch" >"$scratch/out" 2>&1; then
    cat "$scratch/out"
    echo "FAIL: the fixture as laid out does not pass the check" >&2
    exit 1
fi

# what is spoilt | the sed expression that spoils one line
spoilt=(
    "indented by 2, not 4|s/^    return 0;/  return 0;/"
    "spaces inside the parentheses|s/^int Twice(int value)/int Twice( int value )/"
    "the brace of the if on a line of its own|s/^    if (value > 0) {/    if (value > 0)\n    {/"
    "two statements on one line|/^    return 0;/{N;s/\n/ /}"
    "a line beyond the column limit|s|^// Twice.*|int Wide(int a, int b) { return a + b + a + b + a + b + a + b + a + b + a + b + a + b + a + b + a; }|"
    "a tab for the indentation|s/^        return value/\treturn value/"
)
failed=0
for row in "${spoilt[@]}"; do
    what=${row%%|*}
    write_fixture
    sed -i -e "${row#*|}" "$scratch/$file"
    if "$check" "$scratch" >"$scratch/out" 2>&1; then
        echo "FAIL: $what: the check passed" >&2
        failed=1
    elif ! grep -qx "    $file" "$scratch/out"; then
        cat "$scratch/out"
        echo "FAIL: $what: the check failed without naming $file" >&2
        failed=1
    else
        echo "ok: $what"
    fi
done
exit $failed

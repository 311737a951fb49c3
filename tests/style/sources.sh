#!/bin/bash
# Sourced by the style checks: the files of one language below some folders,
# named with one of its endings or starting with a line that runs it.
#
#   sources_of INTERPRETER_REGEX ENDING... -- FOLDER...
#
# fills the array "sources", sorted; a folder __pycache__ is passed over.
sources_of() {
    local line=$1 f first ending
    local -a endings=()
    shift
    while [ "$1" != -- ]; do
        endings+=("$1")
        shift
    done
    shift
    sources=()
    while IFS= read -r -d '' f; do
        for ending in "${endings[@]}"; do
            if [[ $f == *"$ending" ]]; then
                sources+=("$f")
                continue 2
            fi
        done
        first=
        IFS= read -r first <"$f" || true
        if [[ $first =~ $line ]]; then
            sources+=("$f")
        fi
    done < <(find "$@" -type f -not -path '*/__pycache__/*' -print0 | sort -z)
}

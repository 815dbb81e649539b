#!/bin/sh
# SPDX-License-Identifier: MIT
# An indexer finds every exported function where it is defined: ctags, run
# from the source root (which holds its options in .ctags.d), lists each name
# of the version script as a function definition. Skipped (77) without
# Universal Ctags.
set -eu
cd "$1"
if ! ctags --version 2>/dev/null | grep -q "Universal Ctags"; then
    echo "no Universal Ctags here"
    exit 77
fi
exported=$(grep -o 'zq_[a-z]*' src/libwchar.map | sort -u)
found=$(ctags -x --languages=C++ --kinds-C++=f -R src | awk '$1 ~ /^zq_/ { print $1 }' | sort -u)
missing=$(printf '%s\n' "$exported" | grep -vxF "$found" || true)
if [ -n "$missing" ]; then
    echo "exported but not found by ctags as a definition:"
    echo "$missing"
    exit 1
fi
echo "ctags finds all $(printf '%s\n' "$exported" | wc -l) exported definitions"

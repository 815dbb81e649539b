#!/bin/sh
# SPDX-License-Identifier: MIT
# Renders every manual page as man(1) would and fails on any warning of the
# renderer.  Without groff the check cannot run: exit 77, which CTest reports
# as skipped.
#   render_man_pages.sh <folder holding man1, man3 and man7>
set -u
command -v groff >/dev/null 2>&1 || { echo "groff is not installed"; exit 77; }
cd "$1" || exit 1
status=0
pages=0
for page in man1/*.1 man3/*.3 man7/*.7; do
    [ -f "$page" ] || { echo "no page matches $page"; status=1; continue; }
    pages=$((pages + 1))
    warnings=$(groff -man -ww -z -Tutf8 "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        echo "$page:"
        echo "$warnings"
        status=1
    fi
done
echo "$pages pages rendered"
[ "$pages" -ge 32 ] || { echo "expected at least 32 pages"; status=1; }
exit $status

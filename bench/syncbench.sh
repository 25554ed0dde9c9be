#!/bin/bash
# The syncs and the time of each save the record window makes (a new
# cassette, one with a note, an edit, a delete, a loan card saved and
# deleted) and of 1,000 edits in one transaction, beside the floor of a
# sync (one byte written and synced) timed in the same run, the
# repetitions of all of them interleaved: first on a quiet disk, then with
# a busy one beside it, a writer that keeps writing a file in the same
# folder and syncing it. The writer is bounded (it gives up after 20
# minutes) and stopped when the run ends.
#
#   bench/syncbench.sh build-bench/bench/kazetovna_bench [repetitions]
#
# The catalogues lie in TMPDIR (the system's temporary folder unless set),
# which must be on a disk for the syncs to cost what they do.
set -euo pipefail

bench=${1:?the path of kazetovna_bench}
repetitions=${2:-5}
folder=${TMPDIR:-/tmp}
filter='SyncFloor|CatalogueSave|CatalogueEdit|CatalogueDelete|LoanCardSave|CatalogueManyEdits'

run() {
    "$bench" --benchmark_filter="$filter" --benchmark_repetitions="$repetitions" \
        --benchmark_enable_random_interleaving=true | sed -n '/^Syncs/,$p'
}

busy="$folder/kazetovna-busy-disk.$$"
writer=
stop() {
    if [ -n "$writer" ]; then
        kill -- "-$writer" 2>/dev/null || true
        wait "$writer" 2>/dev/null || true
        writer=
    fi
    rm -f "$busy"
}
trap stop EXIT
trap 'exit 1' INT TERM

echo "== a quiet disk"
run

echo "== a busy disk: 64 MB written and synced, over and over, beside the catalogues"
set -m # the writer in a process group of its own, stopped whole
timeout 1200 bash -c 'while :; do dd if=/dev/zero of="$0" bs=1M count=64 conv=fsync status=none; done' "$busy" &
writer=$!
set +m
sleep 1
run
stop

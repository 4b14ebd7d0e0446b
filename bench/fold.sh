#!/usr/bin/env bash
# Times gleaner-cli --fold-accents beside the plain run in one run: on two corpora of ASCII bytes
# alone (target: within 10% of the plain run), the Zipf corpus of bench/common.sh and the real
# corpus without its lines that hold other bytes, and on an accented corpus, the real corpus with
# its e written as UTF-8 é and its ss as ß.
#   bench/fold.sh [SIZE_MB] [RUNS]   corpus size in megabytes (default 1000), runs of each
#                                    measurement (default 5); medians
# Environment: GLEANER_BENCH_BUILD, the build folder (default build/bench).
set -euo pipefail
cd "$(dirname "$0")/.."

size_mb=${1:-1000}
runs=${2:-5}
size=$((size_mb * 1000000))
source bench/common.sh

accented=$out/accented-${size_mb}MB.txt
if [[ ! -s $accented ]]; then
  echo "making $accented"
  LC_ALL=C sed 's/e/\xc3\xa9/g; s/ss/\xc3\x9f/g' "$real" >"$accented.part" && mv "$accented.part" "$accented"
fi
ascii=$out/real-ascii-${size_mb}MB.txt
if [[ ! -s $ascii ]]; then
  echo "making $ascii"
  perl -ne 'print unless /[\x80-\xff]/' "$real" >"$ascii.part" && mv "$ascii.part" "$ascii"
fi
cores=$(nproc)
echo "--fold-accents, $cores cores, medians of $runs runs"
for corpus in "$zipf" "$ascii" "$accented"; do
  echo "$(basename "$corpus")"
  for j in 1 "$cores"; do
    measure "gleaner-cli -j $j" "$runs" "$cli" --lf -j "$j" "$corpus"
    plain=$wall
    echo
    measure "gleaner-cli -j $j --fold-accents" "$runs" "$cli" --lf -j "$j" --fold-accents "$corpus"
    printf '   %6.2fx the time of the plain run\n' "$(ratio "$wall" "$plain")"
  done
done
rm -f "$out"/result-*.txt

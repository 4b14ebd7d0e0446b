#!/usr/bin/env bash
# Times gleaner-cli --fold-accents beside the plain run in one run: on two corpora of ASCII bytes
# alone (target: within 10% of the plain run), the Zipf corpus of bench/common.sh and the real
# corpus without its lines that hold other bytes, and on an accented corpus, the real corpus with
# its e written as UTF-8 é and its ss as ß; and the peak memory of one run of 256 MB without an
# ASCII byte to cut at, many words joined by €, and the inside of a tag (target: bounded, as on
# the plain path).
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
echo "--fold-accents, $cores cores, medians of $runs runs; load before: $(uptime | sed 's/.*load average/load average/')"
for corpus in "$zipf" "$ascii" "$accented"; do
  echo "$(basename "$corpus")"
  # The figures per second are of this corpus's own size.
  size=$(stat -c %s "$corpus")
  for j in 1 "$cores"; do
    measure "gleaner-cli -j $j" "$runs" "$cli" --lf -j "$j" "$corpus"
    plain=$wall
    echo
    measure "gleaner-cli -j $j --fold-accents" "$runs" "$cli" --lf -j "$j" --fold-accents "$corpus"
    printf '   %6.2fx the time of the plain run\n' "$(ratio "$wall" "$plain")"
  done
done

# One run of 256 MB: "café" again and again, joined by €, and the same inside a tag.
words=$out/accented-run-256MB.txt
tag=$out/accented-tag-256MB.txt
if [[ ! -s $words ]]; then
  echo "making $words and $tag"
  perl -e 'print "caf\xc3\xa9\xe2\x82\xac" x (1 << 25)' >"$words"
  { printf '<'; cat "$words"; printf '>'; } >"$tag"
fi
echo "one run of 256 MB without an ASCII byte to cut at"
for input in "$words" "$tag"; do
  name=$(basename "$input" .txt)
  size=$(stat -c %s "$input")
  measure "gleaner-cli $name" 1 "$cli" --lf "$input"
  echo
  measure "gleaner-cli --fold-accents $name" 1 "$cli" --lf --fold-accents "$input"
  echo
done
echo "load after: $(uptime | sed 's/.*load average/load average/')"
rm -f "$out"/result-*.txt

#!/usr/bin/env bash
# Times gleaner-cli against its peers in one run: `cat`, reading the corpus from the page cache,
# and the pipeline a Unix user would write for the same job; and --only against the system's
# dictionary (/usr/share/dict/words, Debian's wamerican) beside `comm -12` of the plain list and
# the dictionary's words, sorted.
#   bench/run.sh [SIZE_MB] [RUNS] [ZIPF_MB]   size of the real corpus in megabytes (default
#                                             1000), runs of each measurement (default 5; the
#                                             pipeline at most 3), size of the made-up corpus of
#                                             500,000 words (default 200); medians
# Environment: GLEANER_BENCH_BUILD, the build folder (default build/bench). The corpora are
# those of bench/common.sh, kept in bench/out/.
set -euo pipefail
cd "$(dirname "$0")/.."

size_mb=${1:-1000}
runs=${2:-5}
zipf_mb=${3:-200}
size=$((size_mb * 1000000))
source bench/common.sh

cores=$(nproc)
# The dictionary's words as comm reads them: lower-cased, letters alone, sorted once.
dictionary=/usr/share/dict/words
sorted_dictionary=$out/dictionary-sorted.txt
if [[ -r $dictionary ]]; then
  tr A-Z a-z <"$dictionary" | LC_ALL=C grep -x '[a-z]\+' | LC_ALL=C sort -u >"$sorted_dictionary"
else
  echo "no $dictionary (Debian package wamerican): --only is not timed"
fi
echo "real corpus ${size_mb} MB, made-up corpus ${zipf_mb} MB, $cores cores, medians of $runs runs"
echo "load before: $(uptime | sed 's/.*load average/load average/')"
for corpus in "$real" "$zipf"; do
  if [[ $corpus == "$real" ]]; then
    size=$((size_mb * 1000000)) kind=real one_target=2.5 cat_target=1.0
  else
    size=$((zipf_mb * 1000000)) kind=Zipf one_target=1.5 cat_target=0.5
  fi
  echo "$(basename "$corpus")"
  # What cat reads from the page cache, written nowhere.
  sink=/dev/null measure cat "$runs" cat "$corpus"
  cat_wall=$wall
  echo
  measure pipeline "$((runs < 3 ? runs : 3))" bash -c 'pipeline <"$0"' "$corpus"
  pipeline_wall=$wall
  echo
  for j in 1 2 "$cores"; do
    measure "gleaner-cli -j $j" "$runs" "$cli" --lf -j "$j" "$corpus"
    printf '   %6.1fx the pipeline\n' "$(ratio "$pipeline_wall" "$wall")"
    case $j in
      1) one=$wall ;;
      2) two=$wall ;;
      *) all=$wall ;;
    esac
  done
  # cat again, right after, so that a host that slows down in between shows.
  sink=/dev/null measure cat "$runs" cat "$corpus"
  echo
  cat_wall=$(awk -v a="$cat_wall" -v b="$wall" 'BEGIN { print (a < b ? a : b) }')
  measure "gleaner-cli -j $cores (stdin)" "$runs" bash -c 'cat "$1" | "$0" --lf -j "$2"' \
    "$cli" "$corpus" "$cores"
  printf '   %6.1fx the pipeline\n' "$(ratio "$pipeline_wall" "$wall")"
  # The scan alone, without the sort and the output that follow it.
  scan_one=$("$scan_phase" "$corpus" 1 "$runs" | cut -d' ' -f1)
  scan_all=$("$scan_phase" "$corpus" "$cores" "$runs" | cut -d' ' -f1)
  printf '  words: gleaner-cli %s, pipeline %s (the pipeline keeps tag and reference names)\n' \
    "$(wc -l <"$out/result-gleaner-cli -j 1.txt")" "$(wc -l <"$out/result-pipeline.txt")"
  cmp -s "$out/result-gleaner-cli -j 1.txt" "$out/result-gleaner-cli -j $cores.txt" ||
    echo "  MISMATCH between -j 1 and -j $cores" >&2
  echo "  one thread: $(awk -v s="$size" -v t="$one" 'BEGIN { printf "%.2f", s / 1e9 / t }') GB/s" \
    "(target on $kind text: $one_target GB/s)"
  echo "  two threads: $(ratio "$one" "$two")x one thread (target: 1.9x)"
  echo "  $cores threads: $(ratio "$cat_wall" "$all")x the speed of cat, the faster of its two" \
    "(target on $kind text: ${cat_target}x)"
  echo "  scan phase: $cores threads $(ratio "$scan_one" "$scan_all")x one thread" \
    "($scan_one s against $scan_all s; target: 12x)"
  if [[ -r $dictionary ]]; then
    measure "gleaner-cli -j $cores --only" "$runs" "$cli" --lf -j "$cores" --only "$dictionary" \
      "$corpus"
    printf '   %6.2fx the time of the plain run\n' "$(ratio "$wall" "$all")"
    only_wall=$wall
    measure "gleaner-cli -j $cores | comm -12" "$runs" \
      bash -c '"$0" --lf -j "$1" "$2" | LC_ALL=C comm -12 - "$3"' "$cli" "$cores" "$corpus" \
      "$sorted_dictionary"
    printf '   %6.2fx the time of --only\n' "$(ratio "$wall" "$only_wall")"
    cmp -s "$out/result-gleaner-cli -j $cores --only.txt" \
      "$out/result-gleaner-cli -j $cores | comm -12.txt" ||
      echo "  MISMATCH between --only and comm -12" >&2
    echo "  words in the dictionary: $(wc -l <"$out/result-gleaner-cli -j $cores --only.txt")"
  fi
done
echo "load after: $(uptime | sed 's/.*load average/load average/')"
rm -f "$out"/result-*.txt

# --fold-accents beside the plain run, on ASCII and on accented text.
bench/fold.sh "$size_mb" "$runs"

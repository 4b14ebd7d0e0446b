#!/usr/bin/env bash
# Times gleaner-cli against its peers in one run: `cat`, reading the corpus from the page cache,
# and the pipeline a Unix user would write for the same job.
#   bench/run.sh [SIZE_MB] [RUNS]   corpus size in megabytes (default 1000), runs of each
#                                   measurement (default 5; the pipeline at most 3); medians
# Environment: GLEANER_BENCH_BUILD, the build folder (default build/bench).
# Corpora go to bench/out/ and are kept for the next run: a made-up one (Zipf-distributed words
# from a vocabulary of 500,000, in mixed case, punctuation, HTML tags and references) and a real
# one (the documents under /usr/share/doc and /usr/share/common-licenses, repeated to size).
set -euo pipefail
cd "$(dirname "$0")/.."

size_mb=${1:-1000}
runs=${2:-5}
size=$((size_mb * 1000000))
build=${GLEANER_BENCH_BUILD:-build/bench}
out=bench/out
mkdir -p "$out"

if [[ ! -x /usr/bin/time ]]; then
  echo "bench/run.sh needs GNU time (Debian package 'time')" >&2
  exit 1
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGLEANER_CONVERSION_ONLY=ON \
  -DGLEANER_BUILD_TESTS=OFF -DGLEANER_BUILD_BENCH=ON -DGLEANER_BUILD_PROGRAMS=ON >/dev/null
cmake --build "$build" --target gleaner-cli gleaner-make-corpus >/dev/null
cli=$build/cli/gleaner-cli

zipf=$out/zipf-${size_mb}MB.txt
if [[ ! -s $zipf ]]; then
  echo "making $zipf"
  "$build/bench/gleaner-make-corpus" "$size" >"$zipf"
fi

real=$out/real-${size_mb}MB.txt
if [[ ! -s $real ]]; then
  echo "making $real"
  seed=$out/real-seed.txt
  if [[ ! -s $seed ]]; then
    {
      find /usr/share/doc /usr/share/common-licenses -type f ! -name '*.gz' -size -4M -print0 |
        xargs -0 cat 2>/dev/null || true
      find /usr/share/doc -type f -name '*.gz' -print0 | xargs -0 zcat 2>/dev/null || true
    } >"$seed"
  fi
  while (($(stat -c %s "$real" 2>/dev/null || echo 0) < size)); do
    cat "$seed" >>"$real"
  done
  truncate -s "$size" "$real"
fi

# measure NAME TIMES COMMAND...: runs the command TIMES times, its output to a result file (to
# $sink when set); prints the median wall time, MB/s and the peak memory of the last run; sets
# $wall (seconds).
measure() {
  local name=$1 times=$2
  local target=${sink:-$out/result-$name.txt}
  shift 2
  local stats walls=()
  stats=$(mktemp)
  for ((i = 0; i < times; i++)); do
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$stats" "$@" >"$target"
    end=$(date +%s%N)
    walls+=($(((end - start) / 1000)))
  done
  local median peak
  median=$(printf '%s\n' "${walls[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  peak=$(tail -n 1 "$stats")
  rm -f "$stats"
  wall=$(awk -v u="$median" 'BEGIN { printf "%.6f", u / 1e6 }')
  printf '  %-28s %8.3f s %8.0f MB/s %8.1f MB peak' "$name" "$wall" \
    "$(awk -v s="$size" -v t="$wall" 'BEGIN { print (t > 0 ? s / 1e6 / t : 0) }')" \
    "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
}

# ratio A B: A / B with one decimal.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

pipeline() {
  tr -c 'A-Za-z' '\n' <"$1" | tr A-Z a-z | grep -E '^.{3,}$' | LC_ALL=C sort -u
}
export -f pipeline

cores=$(nproc)
echo "corpus size ${size_mb} MB, $cores cores, medians of $runs runs"
echo "load before: $(uptime | sed 's/.*load average/load average/')"
for corpus in "$real" "$zipf"; do
  echo "$(basename "$corpus")"
  # What cat reads from the page cache, written nowhere.
  sink=/dev/null measure cat "$runs" cat "$corpus"
  cat_wall=$wall
  echo
  measure pipeline "$((runs < 3 ? runs : 3))" bash -c 'pipeline "$0"' "$corpus"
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
  measure "gleaner-cli -j $cores (stdin)" "$runs" bash -c 'cat "$1" | "$0" --lf -j "$2"' \
    "$cli" "$corpus" "$cores"
  printf '   %6.1fx the pipeline\n' "$(ratio "$pipeline_wall" "$wall")"
  printf '  words: gleaner-cli %s, pipeline %s (the pipeline keeps tag and reference names)\n' \
    "$(wc -l <"$out/result-gleaner-cli -j 1.txt")" "$(wc -l <"$out/result-pipeline.txt")"
  cmp -s "$out/result-gleaner-cli -j 1.txt" "$out/result-gleaner-cli -j $cores.txt" ||
    echo "  MISMATCH between -j 1 and -j $cores" >&2
  echo "  one thread: $(awk -v s="$size" -v t="$one" 'BEGIN { printf "%.2f", s / 1e9 / t }') GB/s" \
    "(targets: 1.2 GB/s on real text, 0.5 GB/s on the Zipf corpus)"
  echo "  two threads: $(ratio "$one" "$two")x one thread (target: 1.9x)"
  echo "  $cores threads: $(ratio "$cat_wall" "$all")x the speed of cat (target: 0.75x)"
done
echo "load after: $(uptime | sed 's/.*load average/load average/')"
rm -f "$out"/result-*.txt

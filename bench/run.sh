#!/usr/bin/env bash
# Times gleaner-cli against the pipeline a Unix user would write for the same job, in one run.
#   bench/run.sh [SIZE_MB]     corpus size in megabytes (default 1000)
# Environment: GLEANER_BENCH_BUILD, the build folder (default build/bench).
# Corpora go to bench/out/ and are kept for the next run: a made-up one (Zipf-distributed words
# in mixed case, punctuation, HTML tags and references) and a real one (the documents under
# /usr/share/doc and /usr/share/common-licenses, repeated to size).
set -euo pipefail
cd "$(dirname "$0")/.."

size_mb=${1:-1000}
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

# run NAME COMMAND...: prints wall seconds, MB/s and peak memory; sets $wall.
run() {
  local name=$1
  shift
  local stats
  stats=$(mktemp)
  /usr/bin/time -f '%e %M' -o "$stats" "$@" >"$out/result-$name.txt"
  read -r wall peak <"$stats"
  rm -f "$stats"
  local rate
  rate=$(awk -v s="$size" -v t="$wall" 'BEGIN { printf "%.0f", (t > 0 ? s / 1e6 / t : 0) }')
  printf '  %-26s %8.2f s %8s MB/s %8.1f MB peak' "$name" "$wall" "$rate" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
}

pipeline() {
  tr -c 'A-Za-z' '\n' <"$1" | tr A-Z a-z | grep -E '^.{3,}$' | LC_ALL=C sort -u
}
export -f pipeline

cores=$(nproc)
echo "corpus size ${size_mb} MB, $cores cores"
for corpus in "$real" "$zipf"; do
  echo "$(basename "$corpus")"
  run pipeline bash -c 'pipeline "$0"' "$corpus"
  base=$wall
  echo
  for j in 1 2 4 8; do
    run "gleaner-cli -j $j" "$cli" --lf -j "$j" "$corpus"
    awk -v a="$base" -v b="$wall" 'BEGIN { printf "   %6.1fx the pipeline\n", (b > 0 ? a / b : 0) }'
  done
  run "gleaner-cli -j 8 (stdin)" bash -c 'cat "$1" | "$0" --lf -j 8' "$cli" "$corpus"
  awk -v a="$base" -v b="$wall" 'BEGIN { printf "   %6.1fx the pipeline\n", (b > 0 ? a / b : 0) }'
  printf '  words: gleaner-cli %s, pipeline %s (the pipeline keeps tag and reference names)\n' \
    "$(wc -l <"$out/result-gleaner-cli -j 1.txt")" "$(wc -l <"$out/result-pipeline.txt")"
  cmp -s "$out/result-gleaner-cli -j 1.txt" "$out/result-gleaner-cli -j 8.txt" ||
    echo "  MISMATCH between -j 1 and -j 8" >&2
done
rm -f "$out"/result-*.txt

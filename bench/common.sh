# Shared by the benchmark scripts: the build, the corpora and the measurements. Sourced from
# the repository's root, after size_mb, runs and size are set (and zipf_mb, the size of the
# made-up corpus, 200 MB when not set).
# Environment: GLEANER_BENCH_BUILD, the build folder (default build/bench).

build=${GLEANER_BENCH_BUILD:-build/bench}
out=bench/out
mkdir -p "$out"

if [[ ! -x /usr/bin/time ]]; then
  echo "the benchmarks need GNU time (Debian package 'time')" >&2
  exit 1
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGLEANER_CONVERSION_ONLY=ON \
  -DGLEANER_BUILD_TESTS=OFF -DGLEANER_BUILD_BENCH=ON -DGLEANER_BUILD_PROGRAMS=ON >/dev/null
cmake --build "$build" --target gleaner-cli gleaner-make-corpus gleaner-scan-phase >/dev/null
cli=$build/cli/gleaner-cli
scan_phase=$build/bench/gleaner-scan-phase

# Corpora are kept in bench/out/ for the next run: a made-up one (Zipf-distributed words from a
# vocabulary of 500,000, in mixed case, punctuation, HTML tags and references, of zipf_mb) and a
# real one (the documents under /usr/share/doc and /usr/share/common-licenses, repeated to size).
zipf_mb=${zipf_mb:-200}
zipf=$out/zipf-${zipf_mb}MB.txt
if [[ ! -s $zipf ]]; then
  echo "making $zipf"
  "$build/bench/gleaner-make-corpus" "$((zipf_mb * 1000000))" >"$zipf"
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
# $sink when set); prints the median wall time, MB/s of the corpus size and the peak memory of
# the last run; sets $wall (seconds).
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
  printf '  %-36s %8.3f s %8.0f MB/s %8.1f MB peak' "$name" "$wall" \
    "$(awk -v s="$size" -v t="$wall" 'BEGIN { print (t > 0 ? s / 1e6 / t : 0) }')" \
    "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
}

# locale_env NAME: the environment, for env, that runs a command in the locale NAME (C, or a
# UTF-8 locale such as en_US.UTF-8); a locale the system has not got is built into
# bench/out/locales with localedef (Debian package 'locales'). Says so when it cannot be.
locale_env() {
  local name=$1 folder=$PWD/$out/locales
  if [[ $name == C || -z $(LC_ALL=$name locale 2>&1 >/dev/null) ]]; then
    echo "LC_ALL=$name"
    return
  fi
  if [[ ! -d $folder/$name ]]; then
    mkdir -p "$folder"
    localedef -i "${name%%.*}" -f UTF-8 "$folder/$name" >/dev/null 2>&1 || true
  fi
  if [[ -n $(LOCPATH=$folder LC_ALL=$name locale 2>&1 >/dev/null) ]]; then
    echo "the locale $name cannot be made here (localedef, Debian package 'locales')" >&2
  fi
  echo "LOCPATH=$folder LC_ALL=$name"
}

# ratio A B: A / B with two decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

# The pipeline a Unix user would write for the word list, on standard input.
pipeline() {
  tr -c 'A-Za-z' '\n' | tr A-Z a-z | grep -E '^.{3,}$' | LC_ALL=C sort -u
}
export -f pipeline

#!/usr/bin/env bash
# Times gleaner-cli on the jobs of real corpora against their peers, in one run on the real
# corpus of bench/common.sh:
#   - the corpus compressed with gzip and with zstd, read by gleaner-cli, against the
#     decompressor piped into gleaner-cli and into the usual tr | sort -u pipeline;
#   - word counts, against tr | sort | uniq -c;
#   - the merge of the lists of 16 parts of the corpus, against sort -m -u in the C locale and
#     in en_US.UTF-8 (target: at least as fast), and, with counts, against sort -m | uniq -c,
#     which counts the lists that hold each word as --merge --counts does for lists without
#     counts;
#   - a tar archive of 50,000 small members, against tar -xO, which unpacks them to standard
#     output (target: within 3x);
#   - the peak memory of inputs of one run of 256 MB without a place to cut: a word, and the
#     inside of a tag (target: within a fixed allowance plus the longest word listed).
#   bench/corpora.sh [SIZE_MB] [RUNS]   corpus size in megabytes (default 1000), runs of each
#                                       measurement (default 5; the pipelines at most 3); medians
# Needs gzip and zstd (Debian packages gzip and zstd) to make the compressed corpora, which are
# kept in bench/out/ with the others, GNU tar, and the locales package for en_US.UTF-8, which
# is built into bench/out/ where the system has not got it.
set -euo pipefail
cd "$(dirname "$0")/.."

size_mb=${1:-1000}
runs=${2:-5}
size=$((size_mb * 1000000))
source bench/common.sh

for tool in gzip zstd; do
  if ! command -v "$tool" >/dev/null; then
    echo "bench/corpora.sh needs $tool (Debian package '$tool')" >&2
    exit 1
  fi
done
if [[ ! -s $real.gz ]]; then
  echo "making $real.gz"
  gzip -6 -c "$real" >"$real.gz.part" && mv "$real.gz.part" "$real.gz"
fi
if [[ ! -s $real.zst ]]; then
  echo "making $real.zst"
  zstd -q -3 -T0 -c "$real" >"$real.zst.part" && mv "$real.zst.part" "$real.zst"
fi

slow=$((runs < 3 ? runs : 3))
cores=$(nproc)
# same A B: says so when two results differ.
same() { cmp -s "$out/result-$1.txt" "$out/result-$2.txt" || echo "  MISMATCH: '$1' and '$2'" >&2; }

echo "real corpus ${size_mb} MB ($(stat -c %s "$real.gz") bytes as gzip, $(stat -c %s "$real.zst")" \
  "as zstd), $cores cores, medians of $runs runs (pipelines $slow)"
echo "load before: $(uptime | sed 's/.*load average/load average/')"

measure "gleaner-cli (plain)" "$runs" "$cli" --lf "$real"
echo
for kind in gzip zstd; do
  if [[ $kind == gzip ]]; then file=$real.gz cat=zcat; else file=$real.zst cat=zstdcat; fi
  echo "$kind"
  measure "gleaner-cli FILE" "$runs" "$cli" --lf "$file"
  own=$wall
  echo
  measure "$cat | gleaner-cli" "$runs" bash -c '"$1" "$2" | "$0" --lf' "$cli" "$cat" "$file"
  printf '   %6.2fx gleaner-cli FILE\n' "$(ratio "$wall" "$own")"
  measure "$cat | pipeline" "$slow" bash -c '"$0" "$1" | pipeline' "$cat" "$file"
  printf '   %6.2fx gleaner-cli FILE\n' "$(ratio "$wall" "$own")"
  same "gleaner-cli FILE" "gleaner-cli (plain)"
  same "$cat | gleaner-cli" "gleaner-cli (plain)"
done

echo "counts"
measure "gleaner-cli --counts" "$runs" "$cli" --lf --counts "$real"
own=$wall
echo
measure "tr | sort | uniq -c" "$slow" bash -c \
  'tr -c "A-Za-z" "\n" <"$0" | tr A-Z a-z | grep -E "^.{3,}$" | LC_ALL=C sort | uniq -c' "$real"
printf '   %6.2fx gleaner-cli --counts\n' "$(ratio "$wall" "$own")"
measure "gleaner-cli --counts -j 1" "$runs" "$cli" --lf --counts -j 1 "$real"
echo
measure "gleaner-cli -j 1 (plain)" "$runs" "$cli" --lf -j 1 "$real"
echo

# Sixteen parts, cut at line ends, and the list of each; each part is an input of its own.
parts=$out/parts-${size_mb}MB
if [[ ! -s $parts/part15.counts ]]; then
  echo "making the lists of 16 parts in $parts"
  rm -rf "$parts"
  mkdir -p "$parts"
  split -n l/16 -d -a 2 "$real" "$parts/part"
  for part in "$parts"/part??; do
    "$cli" --lf -o "$part.list" "$part"
    "$cli" --lf --counts -o "$part.counts" "$part"
  done
fi
lists=("$parts"/part??.list)
counted=("$parts"/part??.counts)
# MB/s of the lists from here on.
size=$(cat "${lists[@]}" | wc -c)
echo "merge of 16 lists ($(cat "${lists[@]}" | wc -l) lines, $size bytes)"
for locale in C en_US.UTF-8; do
  read -ra env <<<"$(locale_env "$locale")"
  measure "gleaner-cli --merge ($locale)" "$runs" env "${env[@]}" "$cli" --merge --lf "${lists[@]}"
  own=$wall
  echo
  measure "sort -m -u ($locale)" "$runs" env "${env[@]}" sort -m -u "${lists[@]}"
  printf '   %6.2fx gleaner-cli --merge (target: at least 1x)\n' "$(ratio "$wall" "$own")"
  same "gleaner-cli --merge ($locale)" "sort -m -u ($locale)"
done
measure "gleaner-cli --merge --counts" "$runs" "$cli" --merge --counts --lf "${lists[@]}"
own=$wall
echo
measure "sort -m | uniq -c" "$runs" bash -c 'LC_ALL=C sort -m "$@" | uniq -c' _ "${lists[@]}"
printf '   %6.2fx gleaner-cli --merge --counts\n' "$(ratio "$wall" "$own")"
measure "gleaner-cli --merge of counts" "$runs" "$cli" --merge --counts --lf "${counted[@]}"
echo
# The list of the whole, each part an input of its own, is the merge of theirs.
size=$(stat -c %s "$real")
measure "gleaner-cli --counts of the parts" "$runs" "$cli" --counts --lf "$parts"/part??
echo
same "gleaner-cli --merge of counts" "gleaner-cli --counts of the parts"

# 50,000 members of about 1 KB each, cut from the corpus.
members=$out/members-50000.tar
if [[ ! -s $members ]]; then
  echo "making $members"
  rm -rf "$out/members"
  mkdir -p "$out/members"
  head -c 50000000 "$real" | split -b 1000 -a 5 -d - "$out/members/m"
  tar -cf "$members.part" -C "$out/members" . && mv "$members.part" "$members"
  rm -rf "$out/members"
fi
size=$(stat -c %s "$members")
echo "tar archive of 50,000 members ($size bytes)"
sink=/dev/null measure "tar -xO" "$runs" tar -xOf "$members"
peer=$wall
echo
measure "gleaner-cli ARCHIVE" "$runs" "$cli" --lf "$members"
printf '   %6.2fx tar -xO (target: at most 3x)\n' "$(ratio "$wall" "$peer")"
measure "gleaner-cli -j 1 ARCHIVE" "$runs" "$cli" --lf -j 1 "$members"
printf '   %6.2fx tar -xO\n' "$(ratio "$wall" "$peer")"

# One run of 256 MB: a word, which is listed, and the inside of a tag, which is not.
word=$out/word-256MB.txt
tag=$out/tag-256MB.txt
if [[ ! -s $word ]]; then
  echo "making $word and $tag"
  head -c 268435456 /dev/zero | tr '\0' a >"$word"
  { printf '<'; cat "$word"; printf '>'; } >"$tag"
fi
size=$(stat -c %s "$word")
echo "one run of 256 MB (the word listed is $((size / 1048576)) MiB)"
for input in "$word" "$tag"; do
  name=$(basename "$input" .txt)
  measure "gleaner-cli $name" "$slow" "$cli" --lf "$input"
  echo
  measure "cat | gleaner-cli $name" "$slow" bash -c 'cat "$1" | "$0" --lf' "$cli" "$input"
  echo
done
echo "load after: $(uptime | sed 's/.*load average/load average/')"
rm -f "$out"/result-*.txt

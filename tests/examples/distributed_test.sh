#!/usr/bin/env bash
# Runs the distributed example on a local cluster of two workers over a few files and compares
# each list it writes, byte for byte, with one gleaner-cli run over the same files.
#   distributed_test.sh GLEANER_CLI SCRIPT WORK_FOLDER
# Exits 77 (skipped) when no python3 with Dask is installed.
set -euo pipefail
cli=$1
script=$2
work=$3

# Debian's interpreter first: another python3 earlier on PATH may not see Debian's Dask.
python=
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import dask, distributed' 2>/dev/null; then
    python=$candidate
    break
  fi
done
if [[ -z $python ]]; then
  echo "skipped: no python3 that imports dask and distributed"
  exit 77
fi

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# A run cut short may have left a folder that cannot be read.
[[ ! -d $work ]] || chmod -R u+rwX "$work"
rm -rf "$work"
mkdir -p "$work/inputs/more"
cd "$work"

# Text and HTML, with words shared between files and some that only the sum of two files
# brings to a count of 2. 'opentag.html' ends inside a tag, which must not hide the words of
# the file scanned after it.
cat > inputs/story.txt <<'EOF'
The Crossword compiler sat by the window. Crossword grids need words, and words need text.
A puzzle a day keeps the boredom away; the puzzle setter knows it.
EOF
cat > inputs/page.html <<'EOF'
<html><head><title>Grid &amp; clue</title></head>
<body class="secretclass"><p>Every <b>crossword</b> needs a grid&nbsp;and clues.</p>
<a href="http://hiddenhost/hiddenpath"
   title="hiddentitle">Setter</a> of the day: caf&eacute; owner.
</body></html>
EOF
printf 'From: setter@example.org\r\nSubject: Clues for the puzzle\r\n\r\nThe CLUES are ready, the GRID is not.\r\nZebra once.\r\n' > inputs/mail.eml
printf 'Words before an open tag <a href="hiddenattribute\nhiddenline hiddenline\n' > inputs/opentag.html
printf 'window boredom quokka zebra\n' > inputs/more/short.txt
printf 'Quokka and xylophone: rare words in a crossword.\n' > inputs/more/-rare.txt
printf '' > inputs/more/empty.txt
# Archives, whose members go to tasks of their own: in the tar, a member that ends inside a tag
# before one whose words count, a gzip member (read as the bytes it is, as gleaner-cli reads an
# archive's members), a folder and a link; in the zip, a folder and two members.
mkdir -p packed/sub
printf 'Quokka words <a href="hiddenmember\n' > packed/open.html
printf 'After the tag: crossword\n' > packed/after.txt
printf 'gzipped member words\n' | gzip -n > packed/member.gz
printf 'Deep inside the archive\n' > packed/sub/deep.txt
ln -s after.txt packed/link.txt
tar -C packed -cf inputs/bundle.tar open.html after.txt member.gz sub link.txt
"$python" - <<'PY'
import zipfile
with zipfile.ZipFile("inputs/more/bundle.zip", "w", zipfile.ZIP_DEFLATED) as archive:
    archive.writestr("folder/", "")
    archive.writestr("folder/one.txt", "Zipped xylophone <b>bold</b> zipped\n")
    archive.writestr("two.html", '<p title="hiddenzip">Second member of the zip</p>\n')
PY
# zip_archive NAME MEMBER:METHOD:FILE[:TEXT]...: a zip archive whose members hold the bytes of
# FILE as they are, marked as packed with METHOD (0 stored, 8 deflate, 9 deflate64, 93 zstd) and
# with the CRC and size of the text they stand for, TEXT's (FILE's when not given). So it holds
# members that Python cannot write.
zip_archive() {
  "$python" - "$@" <<'PY'
import struct, sys, zipfile, zlib
name, members = sys.argv[1], [(given + ":").split(":")[:4] for given in sys.argv[2:]]
with zipfile.ZipFile(name, "w") as archive:
    for member, _, file, _ in members:
        archive.write(file, member)
with zipfile.ZipFile(name) as archive:
    infos, central = archive.infolist(), archive.start_dir
data = bytearray(open(name, "rb").read())
for info, (_, method, file, text_file) in zip(infos, members):
    text = open(text_file or file, "rb").read()
    for at in (info.header_offset + 8, central + 10):  # in the local header and the central entry
        struct.pack_into("<H", data, at, int(method))
        struct.pack_into("<I", data, at + 6, zlib.crc32(text))
        struct.pack_into("<I", data, at + 14, len(text))
    central += 46 + sum(struct.unpack_from("<3H", data, central + 28))
open(name, "wb").write(data)
PY
}
# A zstd member, which gleaner-cli reads and Python cannot: its words count all the same.
printf 'Plain member of the zip\n' > packed/plain.txt
printf 'Zstandard member words\n' > packed/zstd.txt
zstd -q -c packed/zstd.txt > packed/zstd.txt.zst
zip_archive inputs/more/zstd.zip plain.txt:0:packed/plain.txt \
  zstd.txt:93:packed/zstd.txt.zst:packed/zstd.txt
inputs=(inputs/story.txt inputs/page.html inputs/mail.eml inputs/opentag.html
        inputs/more/short.txt inputs/more/-rare.txt inputs/more/empty.txt
        inputs/bundle.tar inputs/more/bundle.zip inputs/more/zstd.zip)

# The reference itself must hold what the inputs give, or equal lists would prove nothing.
"$cli" --counts --lf -- "${inputs[@]}" > reference.txt
grep -qx $'crossword\t5' reference.txt || fail "gleaner-cli --counts gives no 'crossword<TAB>5'"
grep -qx $'quokka\t3' reference.txt || fail "gleaner-cli --counts gives no 'quokka<TAB>3'"
grep -qx $'xylophone\t2' reference.txt || fail "gleaner-cli --counts gives no 'xylophone<TAB>2'"
grep -qx $'archive\t1' reference.txt || fail "gleaner-cli --counts gives no 'archive<TAB>1'"
grep -qx $'zstandard\t1' reference.txt || fail "gleaner-cli --counts gives no 'zstandard<TAB>1'"
! grep -q hidden reference.txt || fail "gleaner-cli --counts gives words from inside tags"

# same_list ARGS -- GLEANER_CLI_ARGS: the example's list with ARGS (options and inputs) against
# gleaner-cli's with its own.
same_list() {
  local ours=()
  while [[ $1 != -- ]]; do ours+=("$1"); shift; done
  shift
  rm -f expected.txt actual.txt
  "$cli" -o expected.txt "$@"
  if ! "$python" "$script" --cli "$cli" --workers 2 -o actual.txt "${ours[@]}" 2> errors.txt; then
    cat errors.txt >&2
    fail "the example failed with ${ours[*]}"
  fi
  cmp expected.txt actual.txt || fail "the example with ${ours[*]} differs from gleaner-cli $*"
  echo "same list: ${ours[*]}"
}

# distributed ARGS -- GLEANER_CLI_ARGS: the example over the folder against gleaner-cli over
# the files, both with the options given.
distributed() {
  local ours=()
  while [[ $1 != -- ]]; do ours+=("$1"); shift; done
  shift
  same_list "${ours[@]}" inputs -- "$@" -- "${inputs[@]}"
}

# One member a task and a fan-in of 2 make a tree of four levels over 14 scans.
distributed --counts --fan-in 2 --batch 0 -m 2 -- --counts -m 2
distributed -- # the plain list, CR LF
distributed --lf --min-count 2 --fan-in 3 -- --lf --min-count 2
distributed --counts --sort count --min-count 2 -- --counts --sort count --min-count 2
# Scores and filters at the last merge give what one run gives: the scores of the counts of
# every word, and the words of the lists, read as dictionaries, compressed or not.
mkdir -p lists
printf 'Crossword\nQuokka;50\nzebra\t3\naardvark'"'"'s\n\nWORDS\n' > lists/setter.txt
printf 'the\nwords\t2\ngrid\nxylophone;70\n' | gzip -n > lists/common.txt.gz
grep -qx 'xylophone;.*' <("$cli" --scores --lf -- "${inputs[@]}") ||
  fail "gleaner-cli --scores gives no 'xylophone;SCORE'"
distributed --scores --fan-in 2 --batch 0 -- --scores
distributed --scores --lf --sort count --min-score 90 --max 6 -- \
  --scores --lf --sort count --min-score 90 --max 6
distributed --counts --lf --exclude lists/setter.txt --exclude lists/common.txt.gz -- \
  --counts --lf --exclude lists/setter.txt --exclude lists/common.txt.gz
distributed --scores --lf --only lists/setter.txt --only lists/common.txt.gz --fan-in 3 -- \
  --scores --lf --only lists/setter.txt --only lists/common.txt.gz
# Folding is handed on to the scans: the page's caf&eacute; is a word then.
distributed --lf --fold-accents -- --lf --fold-accents
grep -qx 'cafe' <("$cli" --lf --fold-accents -- "${inputs[@]}") ||
  fail "gleaner-cli --fold-accents gives no 'cafe'"
[[ $("$cli" --lf --only lists/setter.txt -- "${inputs[@]}") == $'crossword\nquokka\nwords\nzebra' ]] ||
  fail "gleaner-cli --only does not keep the words of the list"

# A gleaner-cli that fails on a worker fails the run with its message and status, and leaves
# no output behind.
missing=$PWD/inputs/missing.txt
status=0
"$cli" --counts -- "$missing" 2> expected-error.txt || status=$?
((status != 0)) && grep -qF "$missing" expected-error.txt ||
  fail "gleaner-cli does not report the missing file: $(cat expected-error.txt)"
actual_status=0
"$python" "$script" --cli "$cli" --workers 2 --fan-in 2 -o failed.txt \
  inputs/story.txt inputs/page.html "$missing" inputs/mail.eml 2> actual-error.txt || actual_status=$?
((actual_status == status)) || fail "a failing run exits with $actual_status, gleaner-cli with $status"
grep -qxF -f expected-error.txt actual-error.txt || {
  cat actual-error.txt >&2
  fail "a failing run does not report gleaner-cli's message: $(cat expected-error.txt)"
}
[[ ! -e failed.txt ]] || fail "a failing run leaves its output file"
! compgen -G '.gleaner-*' > /dev/null || fail "a failing run leaves a scratch file"
echo "a failure on a worker fails the run"

# So does a list of --only that holds a line that is no word, with gleaner-cli's message and
# status; a list that is missing fails the run before any work.
status=0
"$cli" --only "$PWD/inputs/story.txt" -- inputs/page.html 2> expected-error.txt || status=$?
((status == 2)) || fail "gleaner-cli exits with $status on a text given as a list"
actual_status=0
"$python" "$script" --cli "$cli" --workers 2 --only inputs/story.txt -o failed.txt inputs \
  2> actual-error.txt || actual_status=$?
((actual_status == status)) || fail "a bad list exits with $actual_status, gleaner-cli with $status"
grep -qxF -f expected-error.txt actual-error.txt ||
  fail "a bad list is not reported as gleaner-cli reports it: $(cat actual-error.txt)"
[[ ! -e failed.txt ]] || fail "a run with a bad list leaves its output file"
actual_status=0
"$python" "$script" --cli "$cli" --workers 2 --exclude lists/missing.txt -o failed.txt inputs \
  2> actual-error.txt || actual_status=$?
((actual_status == 2)) || fail "a missing list exits with $actual_status"
grep -qF "cannot open '$PWD/lists/missing.txt': No such file or directory" actual-error.txt ||
  fail "a missing list is not named: $(cat actual-error.txt)"
[[ ! -e failed.txt ]] || fail "a run with a missing list leaves its output file"
echo "a bad list and a missing list fail the run"

# So does a damaged archive, with gleaner-cli's status and the archive's name.
head -c 2000 inputs/bundle.tar > damaged.tar
status=0
"$cli" damaged.tar 2> /dev/null || status=$?
((status == 2)) || fail "gleaner-cli exits with $status on a damaged archive"
actual_status=0
"$python" "$script" --cli "$cli" --workers 2 --batch 0 -o failed.txt damaged.tar inputs/story.txt \
  2> actual-error.txt || actual_status=$?
((actual_status == status)) || fail "a damaged archive exits with $actual_status, gleaner-cli with $status"
grep -qF "$PWD/damaged.tar" actual-error.txt || fail "the damaged archive is not named: $(cat actual-error.txt)"
[[ ! -e failed.txt ]] || fail "a run on a damaged archive leaves its output file"
echo "a damaged archive fails the run"

# A zip member that cannot be read, by Python or by gleaner-cli, fails the run with gleaner-cli's
# status and the archive's and the member's names, and leaves no output behind, though the
# member before it can be read.
printf 'Unreadable member words\n' > packed/words.txt
"$python" -c 'import sys, zlib; packer = zlib.compressobj(wbits=-15)
sys.stdout.buffer.write(packer.compress(sys.stdin.buffer.read()) + packer.flush())' \
  < packed/words.txt > packed/words.deflate
head -c 16 /dev/zero | tr '\0' '\377' > packed/damaged.deflate # an invalid block type
mkdir -p unreadable
(cd packed && zip -q ../unreadable/encrypted.zip plain.txt &&
  zip -q -e -P secret ../unreadable/encrypted.zip words.txt)
# Short deflate data is deflate64 data too.
zip_archive unreadable/deflate64.zip plain.txt:0:packed/plain.txt \
  words.txt:9:packed/words.deflate:packed/words.txt
# Deflate data marked as zstd: neither can read it.
zip_archive unreadable/zstd.zip plain.txt:0:packed/plain.txt \
  words.txt:93:packed/words.deflate:packed/words.txt
# Damage that Python finds only as the worker reads the member.
zip_archive unreadable/damaged.zip plain.txt:0:packed/plain.txt \
  words.txt:8:packed/damaged.deflate:packed/words.txt
for archive in encrypted deflate64 zstd damaged; do
  path=$PWD/unreadable/$archive.zip
  named="cannot read '$path': words.txt: "
  status=0
  "$cli" --counts -- "$path" 2> expected-error.txt || status=$?
  ((status == 2)) && grep -qF "$named" expected-error.txt ||
    fail "gleaner-cli reads $archive.zip: status $status, $(cat expected-error.txt)"
  for batch in 0 64; do
    actual_status=0
    "$python" "$script" --cli "$cli" --workers 2 --batch $batch -o failed.txt \
      inputs/story.txt "$path" 2> actual-error.txt || actual_status=$?
    ((actual_status == status)) ||
      fail "$archive.zip with --batch $batch exits with $actual_status, gleaner-cli with $status"
    grep -qF "$named" actual-error.txt ||
      fail "$archive.zip with --batch $batch does not name its member: $(cat actual-error.txt)"
    [[ ! -e failed.txt ]] || fail "a run on $archive.zip leaves its output file"
  done
  echo "an unreadable member fails the run: $archive.zip"
done

# A file name with glob characters names that file; a name of no file is a pattern.
mkdir -p globbed
printf 'bracketed name\n' > 'globbed/r[1].txt'
printf 'first plain name\n' > globbed/r1.txt
printf 'second plain name\n' > globbed/r2.txt
same_list 'globbed/r[1].txt' -- -- 'globbed/r[1].txt'
same_list 'globbed/r[12].txt' -- -- globbed/r1.txt globbed/r2.txt

# A folder below an input folder that cannot be read fails the run, as a file that cannot be
# opened fails gleaner-cli, and leaves no output behind. Root reads any folder, so as root the
# case runs without the capabilities that let it.
mkdir -p locked/shut
printf 'open folder words\n' > locked/open.txt
printf 'shut folder words\n' > locked/shut/hidden.txt
chmod 000 locked/shut
unprivileged=()
((EUID != 0)) || unprivileged=(setpriv --bounding-set -all --inh-caps -all --ambient-caps -all)
if ! "${unprivileged[@]}" true 2> /dev/null ||
  "${unprivileged[@]}" ls locked/shut > /dev/null 2>&1; then
  chmod 755 locked/shut
  ((EUID == 0)) || fail "a folder of mode 000 can be read"
  echo "skipped as root: an unreadable folder (setpriv cannot drop the capabilities here)"
else
  hidden=$PWD/locked/shut/hidden.txt
  status=0
  "${unprivileged[@]}" "$cli" -- "$hidden" 2> expected-error.txt || status=$?
  reason=$(sed -n "s|.*cannot open '$hidden': ||p" expected-error.txt)
  ((status != 0)) && [[ -n $reason ]] ||
    fail "gleaner-cli does not report the unreadable file: $(cat expected-error.txt)"
  actual_status=0
  "${unprivileged[@]}" "$python" "$script" --cli "$cli" --workers 2 -o failed.txt locked \
    2> actual-error.txt || actual_status=$?
  chmod 755 locked/shut
  ((actual_status == status)) ||
    fail "an unreadable folder exits with $actual_status, gleaner-cli on such a file with $status"
  grep -qF "cannot open '$PWD/locked/shut': $reason" actual-error.txt ||
    fail "the unreadable folder is not reported: $(cat actual-error.txt)"
  [[ ! -e failed.txt ]] || fail "a run on an unreadable folder leaves its output file"
  echo "an unreadable folder fails the run"
fi

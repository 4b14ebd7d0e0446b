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
inputs=(inputs/story.txt inputs/page.html inputs/mail.eml inputs/opentag.html
        inputs/more/short.txt inputs/more/-rare.txt inputs/more/empty.txt
        inputs/bundle.tar inputs/more/bundle.zip)

# The reference itself must hold what the inputs give, or equal lists would prove nothing.
"$cli" --counts --lf -- "${inputs[@]}" > reference.txt
grep -qx $'crossword\t5' reference.txt || fail "gleaner-cli --counts gives no 'crossword<TAB>5'"
grep -qx $'quokka\t3' reference.txt || fail "gleaner-cli --counts gives no 'quokka<TAB>3'"
grep -qx $'xylophone\t2' reference.txt || fail "gleaner-cli --counts gives no 'xylophone<TAB>2'"
grep -qx $'archive\t1' reference.txt || fail "gleaner-cli --counts gives no 'archive<TAB>1'"
! grep -q hidden reference.txt || fail "gleaner-cli --counts gives words from inside tags"

# distributed ARGS -- GLEANER_CLI_ARGS: the example over the folder against gleaner-cli over
# the files, both with the options given.
distributed() {
  local ours=() theirs=()
  while [[ $1 != -- ]]; do ours+=("$1"); shift; done
  shift
  theirs=("$@")
  rm -f expected.txt actual.txt
  "$cli" "${theirs[@]}" -o expected.txt -- "${inputs[@]}"
  if ! "$python" "$script" --cli "$cli" --workers 2 "${ours[@]}" -o actual.txt inputs 2> errors.txt; then
    cat errors.txt >&2
    fail "the example failed with ${ours[*]}"
  fi
  cmp expected.txt actual.txt || fail "the example with ${ours[*]} differs from gleaner-cli ${theirs[*]}"
  echo "same list: ${ours[*]}"
}

# One member a task and a fan-in of 2 make a tree of four levels over 13 scans.
distributed --counts --fan-in 2 --batch 0 -m 2 -- --counts -m 2
distributed -- # the plain list, CR LF
distributed --lf --min-count 2 --fan-in 3 -- --lf --min-count 2
distributed --counts --sort count --min-count 2 -- --counts --sort count --min-count 2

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

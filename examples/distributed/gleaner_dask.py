#!/usr/bin/python3
# Debian's interpreter on purpose: it is the one that sees python3-dask and python3-distributed.
"""Make the word list of many files on a Dask cluster with gleaner-cli.

Each input file is one task: a worker runs ``gleaner-cli --counts`` on it. The members of an
uncompressed tar archive or a zip archive are tasks of their own, a batch of small members at a
time: the worker hands them to gleaner-cli as a tar stream of their own. A tree of
``gleaner-cli --merge`` tasks then reduces the partial lists, a few at a time, to the final
list, which is written here exactly as one gleaner-cli run over all the files would write it.
The last merge applies the options of the output: the scores, which need the counts of every
word, and the filters, which keep or drop each word by itself and its count, so that they drop
there what they would drop at the scans, reading their lists once.
Without --scheduler the job runs on a local cluster started for it.
"""

from __future__ import annotations

import argparse
import contextlib
import glob
import importlib.util
import logging
import os
import shutil
import stat
import subprocess
import sys
import tarfile
import tempfile
import threading
import zipfile
from collections.abc import Iterator, Sequence
from dataclasses import dataclass, field
from typing import TYPE_CHECKING

if TYPE_CHECKING:
    from distributed import Client


class GleanerError(Exception):
    """A failure that ends the run: its message and the exit status."""

    def __init__(self, message: str, status: int) -> None:
        super().__init__(message, status)
        self.message = message
        self.status = status

    def __str__(self) -> str:
        return self.message


class CliFailure(GleanerError):
    """gleaner-cli failed; the message is its own."""


# What runs on the workers. Each function gets everything it needs as arguments, so that it
# can be shipped to a worker that has nothing of this script.


def run_cli(command: list[str]) -> bytes:
    """Runs gleaner-cli and returns what it wrote to standard output."""
    try:
        done = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, check=False)
    except OSError as error:
        raise GleanerError(f"cannot run {command[0]}: {error.strerror}", 2) from None
    if done.returncode != 0:
        raise failed(command[0], done.returncode, done.stderr.decode(errors="replace").strip())
    return done.stdout


def failed(cli: str, returncode: int, message: str) -> CliFailure:
    """gleaner-cli's failure, with its own message and exit status (2 when it was killed)."""
    status = returncode if 0 < returncode < 256 else 2
    return CliFailure(message or f"{cli} failed with status {returncode}", status)


def scan_file(cli: str, options: list[str], path: str) -> bytes:
    """The word list of one file, with counts."""
    return run_cli([cli, "--counts", "--lf", *options, "--", path])


class MemberStream:
    """The bytes of a tar archive's member, read from the archive file by position."""

    def __init__(self, file, offset: int, size: int) -> None:
        self._file = file
        self._offset = offset
        self._left = size

    def read(self, size: int = -1) -> bytes:
        if size < 0 or size > self._left:
            size = self._left
        data = os.pread(self._file.fileno(), size, self._offset)
        self._offset += len(data)
        self._left -= len(data)
        return data


def scan_members(cli: str, options: list[str], path: str, kind: str, members: list) -> bytes:
    """The word list of some members of an archive, with counts.

    gleaner-cli reads them from its standard input as a tar stream of just these members, so
    that each is an input of its own, exactly as when it reads the whole archive. `members`
    holds (name, offset of the data, size) for a tar archive, (name, index) for a zip archive.
    """
    command = [cli, "--counts", "--lf", *options, "-"]
    try:
        errors = tempfile.TemporaryFile()
        child = subprocess.Popen(
            command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=errors
        )
    except OSError as error:
        raise GleanerError(f"cannot run {cli}: {error.strerror}", 2) from None
    failure: list[GleanerError] = []

    def feed() -> None:
        member = ""
        try:
            with open(path, "rb") as file, contextlib.ExitStack() as stack:
                archive = stack.enter_context(zipfile.ZipFile(file)) if kind == "zip" else None
                stored = archive.infolist() if archive is not None else []
                out = stack.enter_context(
                    tarfile.open(fileobj=child.stdin, mode="w|", format=tarfile.PAX_FORMAT)
                )
                for entry in members:
                    member = entry[0]
                    info = tarfile.TarInfo(member)
                    if archive is None:
                        info.size = entry[2]
                        out.addfile(info, MemberStream(file, entry[1], entry[2]))
                        continue
                    info.size = stored[entry[1]].file_size
                    with archive.open(stored[entry[1]]) as source:
                        out.addfile(info, source)
        except BrokenPipeError:
            pass  # gleaner-cli stopped early; its message says why
        except Exception as error:  # any at all: one not kept would pass the stream as complete
            reason = getattr(error, "strerror", None) or str(error) or type(error).__name__
            failure.append(GleanerError(f"cannot read '{path}': {member}: {reason}", 2))
        finally:
            with contextlib.suppress(BrokenPipeError):
                child.stdin.close()

    feeder = threading.Thread(target=feed)
    feeder.start()
    output = child.stdout.read()
    feeder.join()
    child.wait()
    errors.seek(0)
    said = errors.read().decode(errors="replace").strip()
    errors.close()
    if failure:
        raise failure[0]
    if child.returncode != 0:
        # gleaner-cli read the members from its standard input: the message names the archive.
        raise failed(cli, child.returncode, said.replace("standard input", f"'{path}'"))
    return output


def merge_lists(cli: str, options: list[str], *lists: bytes) -> bytes:
    """The union of word lists, counts summed; gleaner-cli reads them from scratch files."""
    with tempfile.TemporaryDirectory(prefix="gleaner-merge-") as folder:
        names = []
        for index, text in enumerate(lists):
            name = os.path.join(folder, f"{index}.txt")
            with open(name, "wb") as file:
                file.write(text)
            names.append(name)
        return run_cli([cli, "--merge", *options, "--", *names])


# What runs here.


def parse_arguments(argv: Sequence[str]) -> argparse.Namespace:
    parser = argparse.ArgumentParser(
        description="Writes the sorted list of the distinct words of the INPUTs, as gleaner-cli "
        "does, with one task per file on a Dask cluster.",
        epilog="The workers run gleaner-cli on the same paths as given here, so they must see "
        "the same files (a shared file system, or a copy at the same place on every host).",
    )
    parser.add_argument(
        "inputs",
        nargs="+",
        metavar="INPUT",
        help="a file, a folder (every file in it and below) or, when no file has that name, a "
        "glob pattern",
    )
    parser.add_argument(
        "-o", "--output", metavar="FILE", help="write the list to FILE instead of standard output"
    )
    parser.add_argument(
        "-m",
        "--min",
        metavar="N",
        help="the shortest word to keep, in letters (gleaner-cli's default: 3)",
    )
    parser.add_argument(
        "--fold-accents",
        action="store_true",
        help="fold accented letters and ligatures to a to z before each scan",
    )
    parser.add_argument(
        "--counts", action="store_true", help="write each word with its count: word<TAB>count"
    )
    parser.add_argument(
        "--min-count", metavar="N", type=natural, help="keep only words that occur at least N times"
    )
    parser.add_argument(
        "--max", metavar="N", type=positive, help="the longest word to keep, in letters"
    )
    parser.add_argument(
        "--scores",
        action="store_true",
        help="write each word with its score, 1 to 100 by how often it occurs: word;score",
    )
    parser.add_argument(
        "--min-score", metavar="N", type=score, help="keep only words that score at least N"
    )
    for option, does in (("--exclude", "drop"), ("--only", "keep only")):
        parser.add_argument(
            option,
            metavar="LIST",
            action="append",
            default=[],
            help=f"{does} the words found in the word list LIST (repeat it for more lists)",
        )
    parser.add_argument("--sort", choices=["count"], help="'count': by falling count, then by word")
    parser.add_argument("--lf", action="store_true", help="end lines with LF instead of CR LF")
    parser.add_argument(
        "-j", "--threads", metavar="N", type=positive, help="threads of each gleaner-cli run"
    )
    parser.add_argument(
        "--cli",
        metavar="PATH",
        default=os.environ.get("GLEANER_CLI", "gleaner-cli"),
        help="gleaner-cli on the workers (default: $GLEANER_CLI, else gleaner-cli on their PATH)",
    )
    parser.add_argument(
        "--scheduler",
        metavar="ADDRESS",
        help="the scheduler of a running cluster, e.g. tcp://host:8786",
    )
    parser.add_argument(
        "--workers",
        metavar="N",
        type=positive,
        default=min(4, os.cpu_count() or 1),
        help="workers of the local cluster, without --scheduler (default: 4, fewer on fewer cores)",
    )
    parser.add_argument(
        "--batch",
        metavar="MB",
        type=natural,
        default=64,
        help="members of a tar or zip archive go to scan tasks in batches of at least MB "
        "megabytes (default: 64; 0: one member a task)",
    )
    parser.add_argument(
        "--fan-in",
        metavar="N",
        type=fan_in,
        default=8,
        help="lists merged by one merge task (default: 8)",
    )
    args = parser.parse_args(argv)
    if args.scores and args.counts:
        parser.error("--scores and --counts write different lines: give one of them")
    return args


def natural(text: str) -> int:
    if not text.isascii() or not text.isdigit():
        raise argparse.ArgumentTypeError(f"'{text}' is not a number")
    return int(text)


def positive(text: str) -> int:
    value = natural(text)
    if value == 0:
        raise argparse.ArgumentTypeError(f"'{text}' is not a positive number")
    return value


def score(text: str) -> int:
    value = natural(text)
    if value > 100:
        raise argparse.ArgumentTypeError(f"'{text}' is not a score from 0 to 100")
    return value


def fan_in(text: str) -> int:
    value = natural(text)
    if value < 2:
        raise argparse.ArgumentTypeError("a merge takes at least 2 lists")
    return value


def expand_inputs(inputs: Sequence[str]) -> list[str]:
    """The files named by the inputs, as absolute paths, in the order given.

    A name that is neither a folder nor a pattern is kept as it is, so that gleaner-cli reports
    a missing or unreadable file in its own words. A name of a file is never a pattern, whatever
    characters it holds.
    """
    paths: list[str] = []
    for given in inputs:
        if given == "-":
            raise GleanerError("standard input cannot be shared with the workers; name files", 1)
        if glob.escape(given) != given and not os.path.lexists(given):  # a pattern
            matches = sorted(glob.glob(given, recursive=True))
            if not matches:
                raise GleanerError(f"no file matches '{given}'", 2)
        else:
            matches = [given]
        for match in matches:
            paths.extend(files_under(match) if os.path.isdir(match) else [os.path.abspath(match)])
    if not paths:
        raise GleanerError("the inputs hold no file", 2)
    return paths


def files_under(folder: str) -> Iterator[str]:
    """The files in the folder and below; a folder that cannot be read fails the run."""
    for root, folders, files in os.walk(folder, onerror=unreadable_folder):
        folders.sort()
        for name in sorted(files):
            path = os.path.abspath(os.path.join(root, name))
            if os.path.isfile(path):
                yield path


def unreadable_folder(error: OSError) -> None:
    raise GleanerError(f"cannot open '{os.path.abspath(error.filename)}': {error.strerror}", 2)


@dataclass
class Task:
    """What one scan task reads: a whole file, or some members of a tar or zip archive."""

    path: str
    kind: str = "file"  # or "tar", "zip"
    members: list = field(default_factory=list)  # as scan_members takes them


def plan_tasks(paths: list[str], batch_bytes: int) -> list[Task]:
    """The scan tasks of the files: one a file, and for an archive whose members can be read
    one by one, one a batch of members of at least `batch_bytes` (one a member for 0)."""
    tasks = []
    for path in paths:
        split = archive_members(path)
        if split is None:
            tasks.append(Task(path))
            continue
        kind, members = split
        batch: list = []
        size = 0
        for member, length in members:
            batch.append(member)
            size += length
            if size >= batch_bytes:
                tasks.append(Task(path, kind, batch))
                batch, size = [], 0
        if batch:
            tasks.append(Task(path, kind, batch))
    return tasks


def is_tar_header(block: bytes) -> bool:
    """Whether a 512-byte block is a tar header, by its checksum, as gleaner-cli tells one."""
    stored = block[148:156].strip(b" \0")
    if len(block) < 512 or not stored or any(c not in b"01234567" for c in stored):
        return False
    total = sum(block[:148]) + 8 * ord(" ") + sum(block[156:512])
    return total != 8 * ord(" ") and int(stored, 8) == total


def archive_members(path: str) -> tuple[str, list] | None:
    """For an uncompressed tar archive or a zip archive, its kind and its members that are
    regular files, each with its size; None for any other file, and for an archive that cannot
    be read member by member here (damaged, sparse members, links with data, zip members that
    Python cannot unpack), which one gleaner-cli reads whole and judges itself."""
    try:
        with open(path, "rb") as file:
            head = file.read(512)
            if head.startswith(b"PK\x03\x04"):
                file.seek(0)
                return "zip", zip_members(file)
            if is_tar_header(head):
                file.seek(0)
                return "tar", tar_members(file)
    except (OSError, EOFError, tarfile.TarError, zipfile.BadZipFile, NotSplit):
        pass
    return None


class NotSplit(Exception):
    """An archive that goes to one task whole."""


# The zip methods that Python unpacks: stored, deflate, bzip2, lzma.
ZIP_METHODS = {zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED, zipfile.ZIP_BZIP2, zipfile.ZIP_LZMA}
ZIP_ENCRYPTED = 0x1  # of the general purpose flags


def zip_members(file) -> list:
    members = []
    with zipfile.ZipFile(file) as archive:
        for index, info in enumerate(archive.infolist()):
            # A mode without a file type, as many tools write, is that of a regular file.
            kind = stat.S_IFMT(info.external_attr >> 16)
            if info.is_dir() or kind not in (0, stat.S_IFREG):
                continue
            # gleaner-cli reads more methods (zstd), and names the member it cannot read.
            if info.flag_bits & ZIP_ENCRYPTED or info.compress_type not in ZIP_METHODS:
                raise NotSplit()
            members.append(((info.filename, index), info.file_size))
    return members


def tar_members(file) -> list:
    members = []
    with tarfile.open(fileobj=file, mode="r:") as archive:
        for info in archive:
            if info.issparse() or (info.islnk() and info.size > 0):
                raise NotSplit()
            if info.isreg() and not info.islnk():
                members.append(((info.name, info.offset_data, info.size), info.size))
    return members


def word_lists(names: Sequence[str]) -> list[str]:
    """The lists of --exclude and --only as absolute paths, each known to open here, so that a
    missing one fails the run before any work; gleaner-cli judges their lines."""
    paths = []
    for name in names:
        if name == "-":
            raise GleanerError("standard input cannot be shared with the workers; name files", 1)
        path = os.path.abspath(name)
        try:
            with open(path, "rb"):
                pass
        except OSError as error:
            raise GleanerError(f"cannot open '{path}': {error.strerror}", 2) from None
        paths.append(path)
    return paths


def check_output(output: str | None) -> None:
    """Fails before any work when the list could not be written."""
    if output is None or output == "-":
        return
    folder = os.path.dirname(os.path.abspath(output))
    if not os.path.isdir(folder):
        raise GleanerError(f"cannot write '{output}': no folder '{folder}'", 2)
    if not os.access(folder, os.W_OK) and not os.access(output, os.W_OK):
        raise GleanerError(f"cannot write '{output}': permission denied", 2)


def write_output(data: bytes, output: str | None) -> None:
    """Writes the list whole: a regular file is replaced at once, never left half written."""
    if output is None or output == "-":
        sys.stdout.buffer.write(data)
        sys.stdout.buffer.flush()
        return
    try:
        existing = os.stat(output)
    except FileNotFoundError:
        existing = None
    if existing is not None and not stat.S_ISREG(existing.st_mode):
        with open(output, "wb") as file:  # a device or a pipe
            file.write(data)
        return
    folder = os.path.dirname(os.path.abspath(output))
    handle, scratch = tempfile.mkstemp(dir=folder, prefix=".gleaner-", suffix=".part")
    try:
        with os.fdopen(handle, "wb") as file:
            file.write(data)
        os.chmod(scratch, stat.S_IMODE(existing.st_mode) if existing else 0o666 & ~current_umask())
        os.replace(scratch, output)
    except BaseException:
        os.unlink(scratch)
        raise


def current_umask() -> int:
    mask = os.umask(0o022)
    os.umask(mask)
    return mask


def find_cli(cli: str, local: bool) -> str:
    """On a local cluster, the absolute path of gleaner-cli; on another, the name as given."""
    if not local:
        return cli
    found = shutil.which(cli)
    if found is None:
        raise GleanerError(f"cannot find {cli}: name it with --cli or put it on PATH", 2)
    return os.path.abspath(found)


@contextlib.contextmanager
def connect(scheduler: str | None, workers: int) -> Iterator[Client]:
    from distributed import Client, LocalCluster

    if scheduler is not None:
        with Client(scheduler, timeout="60s") as client:
            yield client
        return
    # Each worker runs one gleaner-cli at a time, which uses the cores itself. No dashboard
    # and ports chosen by the system, so that several runs can share a machine.
    with LocalCluster(
        n_workers=workers,
        threads_per_worker=1,
        processes=True,
        dashboard_address=None,
        silence_logs=logging.ERROR,
    ) as cluster, Client(cluster) as client:
        yield client


def run_job(client: Client, cli: str, tasks: list[Task], args: argparse.Namespace) -> bytes:
    """Submits the scans and the merge tree and returns the final list."""
    threads = ["--threads", str(args.threads)] if args.threads else []
    scan = [*threads, *(["--min", args.min] if args.min is not None else [])]
    scan += ["--fold-accents"] if args.fold_accents else []
    inner = ["--counts", "--lf", *threads]
    final = [*threads]
    final += ["--counts"] if args.counts else []
    final += ["--lf"] if args.lf else []
    final += ["--min-count", str(args.min_count)] if args.min_count is not None else []
    final += ["--scores"] if args.scores else []
    final += ["--min-score", str(args.min_score)] if args.min_score is not None else []
    final += ["--max", str(args.max)] if args.max is not None else []
    for option, lists in (("--exclude", args.exclude), ("--only", args.only)):
        for path in lists:
            final += [option, path]
    final += ["--sort", args.sort] if args.sort else []

    # Only the newest level of futures is kept, so that the cluster forgets each list once it
    # has been merged into the next.
    level = [
        client.submit(scan_file, cli, scan, task.path, pure=False)
        if task.kind == "file"
        else client.submit(scan_members, cli, scan, task.path, task.kind, task.members, pure=False)
        for task in tasks
    ]
    while len(level) > args.fan_in:
        level = [
            client.submit(merge_lists, cli, inner, *level[start : start + args.fan_in], pure=False)
            for start in range(0, len(level), args.fan_in)
        ]
    # The last merge runs even for a single list: it applies the options of the output.
    return client.submit(merge_lists, cli, final, *level, pure=False).result()


def main(argv: Sequence[str]) -> int:
    args = parse_arguments(argv)
    program = os.path.basename(sys.argv[0])
    if importlib.util.find_spec("distributed") is None:
        print(
            f"{program}: needs Dask: install python3-dask and python3-distributed and run this "
            "script with that Python",
            file=sys.stderr,
        )
        return 2
    try:
        tasks = plan_tasks(expand_inputs(args.inputs), args.batch * 1000000)
        args.exclude = word_lists(args.exclude)
        args.only = word_lists(args.only)
        check_output(args.output)
        cli = find_cli(args.cli, local=args.scheduler is None)
        with connect(args.scheduler, args.workers) as client:
            data = run_job(client, cli, tasks, args)
        write_output(data, args.output)
    except CliFailure as error:
        print(error, file=sys.stderr)
        return error.status
    except GleanerError as error:
        print(f"{program}: {error}", file=sys.stderr)
        return error.status
    except KeyboardInterrupt:
        return 130
    except Exception as error:  # the cluster's own failures: no scheduler, a lost worker
        print(f"{program}: {error or type(error).__name__}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

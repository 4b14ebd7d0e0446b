#!/usr/bin/env python3
"""Reads a header of this repository as Doxygen is to read it (Doxygen's INPUT_FILTER).

The headers are commented with plain // comments, written to these rules, which this filter
turns into Doxygen's documentation comments:

- The comment that opens a header documents the file; when it begins with the name of a class
  that the header defines ("TTexturedPanel: a container ..."), it documents that class.
- A comment directly above a declaration (no blank line between) documents it, and each
  declaration after it up to the next comment or blank line (a getter and its setter, a list
  of events).
- A comment after a declaration or an enumeration value on its line documents it.
- A comment followed by a blank line heads a part of the code and is no documentation, except
  a heading of a class under a rule ("// ----" then "// TName: what it is"), which documents
  that class.
- In a comment, lines indented by two spaces or more after an empty comment line are code.
- Every streamable class declares StaticClass() as Classes.h describes; where the declaration
  has no comment of its own, TObject::StaticClass() documents it.

The lines keep their numbers (so that Doxygen's warnings point into the header), except that
a comment that ends in code, or an opening comment without an empty line for Doxygen's
command, takes a line more.

    doc_comments.py HEADER    writes the filtered header to standard output
"""
import re
import sys

COMMENT = re.compile(r"^(\s*)//(?!/)(.*)$")
ACCESS = re.compile(r"^\s*(public|protected|private)\s*:")
OPENS_SCOPE = re.compile(r"^\s*(template\s*<.*>\s*)?(class|struct|union|enum|namespace)\b[^;]*$")
TRAILING = re.compile(r"^(?P<code>.*?[;,])(?P<space>\s+)//(?!/)\s?(?P<text>.*)$")
CLASS_DEFINITION = re.compile(r"^\s*(?:class|struct)\s+(\w+)\s*(?:final\s*)?[:{]")
NAMES_CLASS = re.compile(r"^\s*(T\w+)\b")
RULE = re.compile(r"^\s*-{8,}\s*$")
HEADING = re.compile(r"^\s*(T\w+)(?: / T\w+)*: ")
STATIC_CLASS = re.compile(r"^(\s*)(static const TClassInfo& StaticClass\(\);)")


def escape(text):
    """Prose, with the characters that Doxygen reads as commands or markup taken literally."""
    for ch in "\\@<>#":
        text = text.replace(ch, "\\" + ch)
    return text


def code_part(line):
    """The line before a // that stands outside string and character literals."""
    quote = None
    for k, ch in enumerate(line):
        if quote:
            if ch == "\\":
                continue
            if ch == quote and line[k - 1] != "\\":
                quote = None
        elif ch in "\"'":
            quote = ch
        elif line.startswith("//", k):
            return line[:k]
    return line


def doc_block(indent, texts):
    """The text after each // of a comment, as Doxygen comment lines, one for one."""
    out = []
    in_code = False
    after_empty = True
    for k, text in enumerate(texts):
        body = text[1:] if text.startswith(" ") else text
        blank = not body.strip()
        code_line = not blank and body.startswith("  ")
        if in_code and not blank and not code_line:
            # The code ended at the empty line before this one.
            out[-1] = f"{indent}/// \\endcode"
            in_code = False
        if not in_code and code_line and after_empty:
            # On the empty line before the code, or on a line of its own at the start.
            if out:
                out[-1] = f"{indent}/// \\code"
            else:
                out.append(f"{indent}/// \\code")
            in_code = True
        if in_code:
            out.append(f"{indent}/// {body[2:]}".rstrip())
        else:
            out.append(f"{indent}/// {escape(body)}".rstrip())
        after_empty = blank
    if in_code:
        out.append(f"{indent}/// \\endcode")
    return out


def javadoc(lines):
    """/// lines as one /** */ block on the same lines, whose first sentence is its brief."""
    indent = lines[0][: len(lines[0]) - len(lines[0].lstrip())]
    texts = [line.strip()[4:] if line.strip().startswith("/// ") else "" for line in lines]
    if len(texts) == 1:
        return [f"{indent}/** {texts[0]} */"]
    block = [f"{indent}/** {texts[0]}".rstrip()]
    block += [f"{indent} * {text}".rstrip() for text in texts[1:-1]]
    block.append(f"{indent} * {texts[-1]} */" if texts[-1] else f"{indent} */")
    return block


def read_block(lines, i):
    """The comment lines from line i at one indentation: (indentation, texts, the end)."""
    indent = COMMENT.match(lines[i]).group(1)
    texts = []
    while i < len(lines):
        m = COMMENT.match(lines[i])
        if not m or m.group(1) != indent:
            break
        texts.append(m.group(2))
        i += 1
    return indent, texts, i


def declarations(lines, i):
    """The declarations from line i up to the next comment, a blank line, an access specifier
    or the end of the enclosing scope: (the index after the last of them, how many there are),
    or None when they open a scope of their own (a class, an enumeration, a namespace)."""
    depth = 0
    count = 0
    last = i
    j = i
    while j < len(lines):
        line = lines[j]
        if not line.strip() or ACCESS.match(line):
            break
        if COMMENT.match(line):
            break
        code = code_part(line).rstrip()
        if depth == 0 and OPENS_SCOPE.match(code) and not code.endswith(";"):
            return None
        depth += code.count("{") - code.count("}")
        if depth < 0:
            break
        if depth == 0 and code.endswith((";", "}")):
            count += 1
            last = j + 1
        j += 1
    return last, count


def documented_trailing(line):
    m = TRAILING.match(line)
    if not m or code_part(line) != m.group("code") + m.group("space"):
        return line
    if m.group("code").strip() in ("};", "}"):
        return line
    return f"{m.group('code')}{m.group('space')}///< {escape(m.group('text'))}"


def opening_comment(lines, i, classes):
    """The header's opening comment from line i as the file's or its class's documentation."""
    indent, texts, end = read_block(lines, i)
    block = doc_block(indent, texts)
    named = NAMES_CLASS.match(texts[0])
    command = (f"/// \\class {named.group(1)}" if named and named.group(1) in classes
               else "/// \\file")
    # The command takes a line of its own: the first empty one, else one more.
    for k, line in enumerate(block):
        if line.strip() == "///":
            block[k] = command
            break
    else:
        block.insert(0, command)
    return javadoc(block), end


def class_heading(indent, texts, classes):
    """A heading "// ----" then "// TName: what it is" of a class the header defines, as that
    class's documentation; None for any other heading."""
    if len(texts) < 2 or not RULE.match(texts[0]):
        return None
    named = HEADING.match(texts[1])
    if not named or named.group(1) not in classes:
        return None
    return javadoc([f"{indent}/// \\class {named.group(1)}"] + doc_block(indent, texts[1:]))


def filter_header(lines):
    classes = {m.group(1) for m in map(CLASS_DEFINITION.match, lines) if m}
    out = []
    i = 0
    while i < len(lines) and (not lines[i].strip() or lines[i].startswith("#pragma")):
        out.append(lines[i])
        i += 1
    if i < len(lines) and COMMENT.match(lines[i]):
        block, i = opening_comment(lines, i, classes)
        out.extend(block)

    group_end = None  # the line at which the open member group closes
    while i < len(lines):
        first = len(out)
        closes = group_end == i
        if closes:
            group_end = None
        if not COMMENT.match(lines[i]):
            line = documented_trailing(lines[i])
            previous = lines[i - 1] if i else ""
            if STATIC_CLASS.match(line) and not COMMENT.match(previous):
                line = STATIC_CLASS.sub(r"\1/** \\copydoc TObject::StaticClass() */ \2", line)
            out.append(line)
            i += 1
        else:
            indent, texts, end = read_block(lines, i)
            following = lines[end] if end < len(lines) else ""
            if (not following.strip() or following.lstrip().startswith(("#", "}"))
                    or ACCESS.match(following)):
                out.extend(class_heading(indent, texts, classes) or lines[i:end])
            else:
                block = javadoc(doc_block(indent, texts))
                found = declarations(lines, end) if group_end is None else None
                if found and found[1] >= 2:
                    block[0] = f"{indent}/**@{{*/ {block[0].lstrip()}"
                    group_end = found[0]
                out.extend(block)
            i = end
        if closes:
            # The group's end opens the line after its last declaration, before anything else
            # on it (a trailing comment of that declaration stays its own).
            line = out[first]
            stripped = line.lstrip()
            out[first] = f"{line[: len(line) - len(stripped)]}/**@}}*/ {stripped}".rstrip()
    if group_end is not None:
        out.append("/**@}*/")
    return out


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = f.read().split("\n")
    sys.stdout.write("\n".join(filter_header(lines)))


if __name__ == "__main__":
    main()

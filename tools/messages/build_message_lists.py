#!/usr/bin/env python3
"""Builds the five packaged message lists from the text sources in this folder.

Sources: every texts-*.json here, each a JSON array of objects
  {"id", "name", "JP", "ENG", "SC", "TC", "K", "priority"}
and tid_names.txt, the text identifier names in value order (one per line).

Output: resources/TextProvider/MessageList-<LANG>.ini for JP, ENG, SC, TC, K:
  data=@@@
  [
  {"message":"...","priority":0},
  ...
  ]
  @@@
UTF-8 without BOM, LF line ends. Entry i of every list is the text of id i.

Exit status: 0 when every id is present and valid; 1 on invalid sources (nothing
is written); 2 when ids are missing (the complete run of ids from 0 up to the
first missing one is written, so that no entry lands on a wrong index).
"""

import glob
import json
import os
import re
import sys

LANGS = ("JP", "ENG", "SC", "TC", "K")
ID_COUNT = 969
RESERVED_PREFIX = "reserved_"
BLOCK_MARK = "@@@"
INT32_MIN, INT32_MAX = -2**31, 2**31 - 1

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT_DIR = os.path.join(ROOT, "resources", "TextProvider")

PLACEHOLDER = re.compile(r"__(?:P[0-9]|NAME|ATOB|ITEM)__")
# Anything shaped like a mark that the text provider would not fill.
MARK_LIKE = re.compile(r"__[A-Z0-9]+__")
DECIMAL = re.compile(r"[0-9]+")


def load_names(path):
    with open(path, encoding="utf-8") as fh:
        names = [line.strip() for line in fh.read().split("\n") if line.strip()]
    if len(names) != ID_COUNT:
        raise SystemExit("%s: %d names, expected %d" % (path, len(names), ID_COUNT))
    if len(set(names)) != len(names):
        raise SystemExit("%s: duplicate names" % path)
    return names


def load_sources(pattern):
    entries, errors = {}, []
    for path in sorted(glob.glob(pattern)):
        label = os.path.basename(path)
        try:
            with open(path, encoding="utf-8") as fh:
                data = json.load(fh)
        except (OSError, ValueError) as exc:
            errors.append("%s: unreadable: %s" % (label, exc))
            continue
        if not isinstance(data, list):
            errors.append("%s: not a JSON array" % label)
            continue
        for pos, entry in enumerate(data):
            where = "%s[%d]" % (label, pos)
            if not isinstance(entry, dict) or not isinstance(entry.get("id"), int):
                errors.append("%s: entry without an integer id" % where)
                continue
            tid = entry["id"]
            if tid in entries:
                errors.append("%s: id %d also in %s" % (where, tid, entries[tid][0]))
                continue
            entries[tid] = (label, entry)
    return entries, errors


def check_entry(tid, entry, names):
    """Returns the list of problems of one source entry."""
    problems = []
    if not 0 <= tid < ID_COUNT:
        return ["id %d out of range 0..%d" % (tid, ID_COUNT - 1)]
    name = names[tid]
    if entry.get("name") != name:
        problems.append("id %d: name %r, expected %r" % (tid, entry.get("name"), name))
    priority = entry.get("priority")
    if not isinstance(priority, int) or isinstance(priority, bool) \
            or not INT32_MIN <= priority <= INT32_MAX:
        problems.append("id %d (%s): priority is not a 32-bit integer" % (tid, name))
    texts = {}
    for lang in LANGS:
        text = entry.get(lang)
        if not isinstance(text, str):
            problems.append("id %d (%s): %s is not a string" % (tid, name, lang))
        else:
            texts[lang] = text
    if len(texts) != len(LANGS):
        return problems

    if name.startswith(RESERVED_PREFIX):
        for lang, text in texts.items():
            if text:
                problems.append("id %d (%s): reserved entry must be empty (%s)" % (tid, name, lang))
        return problems

    for lang, text in texts.items():
        if not text.strip():
            problems.append("id %d (%s): %s text is empty" % (tid, name, lang))
        elif text == name:
            problems.append("id %d (%s): %s text equals the name" % (tid, name, lang))
        stray = set(MARK_LIKE.findall(text)) - set(PLACEHOLDER.findall(text))
        if stray:
            problems.append("id %d (%s): %s has unknown marks %s" % (tid, name, lang, sorted(stray)))
    marks = {lang: sorted(set(PLACEHOLDER.findall(t))) for lang, t in texts.items()}
    if any(m != marks["JP"] for m in marks.values()):
        problems.append("id %d (%s): placeholders differ: %s" % (tid, name, marks))
    if name.endswith("_num"):
        values = set(texts.values())
        if len(values) != 1 or not DECIMAL.fullmatch(next(iter(values))):
            problems.append("id %d (%s): count must be the same decimal number in every language" % (tid, name))
    return problems


def render(items):
    """INI text: the key "data" holding the JSON array as a block, one entry per line."""
    lines = ["data=" + BLOCK_MARK, "["]
    for i, item in enumerate(items):
        line = json.dumps(item, ensure_ascii=False, separators=(",", ":"))
        lines.append(line + ("," if i + 1 < len(items) else ""))
    lines += ["]", BLOCK_MARK]
    return "\n".join(lines) + "\n"


def read_back(text):
    """Reads the "data" block back by the INI block rules and parses the array."""
    lines = text.split("\n")
    if lines[0] != "data=" + BLOCK_MARK:
        raise ValueError("first line is not the block opener")
    value = ""
    for line in lines[1:]:
        stripped = line.rstrip()
        if stripped == BLOCK_MARK:
            return json.loads(value)
        if value or stripped:
            value = value + "\n" + stripped if value else stripped
    raise ValueError("block is not closed")


def write_lists(rows):
    os.makedirs(OUT_DIR, exist_ok=True)
    for lang in LANGS:
        items = [{"message": row[lang], "priority": row["priority"]} for row in rows]
        text = render(items)
        if read_back(text) != items:
            raise SystemExit("MessageList-%s.ini would not read back as written" % lang)
        path = os.path.join(OUT_DIR, "MessageList-%s.ini" % lang)
        with open(path, "w", encoding="utf-8", newline="\n") as fh:
            fh.write(text)
        print("wrote %s (%d entries)" % (os.path.relpath(path, ROOT), len(items)))


def ranges(ids):
    """Compact text of a sorted id list: 485-968, 970."""
    parts, start = [], None
    for i, v in enumerate(ids):
        if start is None:
            start = v
        if i + 1 == len(ids) or ids[i + 1] != v + 1:
            parts.append(str(start) if start == v else "%d-%d" % (start, v))
            start = None
    return ", ".join(parts)


def main():
    names = load_names(os.path.join(HERE, "tid_names.txt"))
    entries, errors = load_sources(os.path.join(HERE, "texts-*.json"))
    for tid in sorted(entries):
        label, entry = entries[tid]
        errors += ["%s: %s" % (label, p) for p in check_entry(tid, entry, names)]
    if errors:
        for line in errors:
            print("error: " + line, file=sys.stderr)
        print("%d problem(s); nothing written" % len(errors), file=sys.stderr)
        return 1

    missing = [i for i in range(ID_COUNT) if i not in entries]
    present = missing[0] if missing else ID_COUNT
    write_lists([entries[i][1] for i in range(present)])
    if missing:
        print("missing ids: %s; lists hold ids 0-%d only" % (ranges(missing), present - 1),
              file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())

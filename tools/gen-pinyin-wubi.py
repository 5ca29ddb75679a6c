#!/usr/bin/env python3
"""Writes the search-code tables of core/MyPyWb.cpp and their test samples.

Pinyin initials: every double-byte GBK character outside GB2312 level 1 (level 1 goes by the
code-range table in MyPyWb.cpp) that has a Mandarin reading in Unihan (field kMandarin of the
Debian package unicode-data); a character with several readings takes the first, which Unihan
lists as the most customary one. A compatibility ideograph without a reading of its own takes
the reading of its canonical equivalent.

Wubi first keys: every GB2312 character (levels 1 and 2), from the 86 Wubi table of the Debian
package ibus-table-wubi (wubi-jidian86.db): the first key of the character's full code
(table goucima; where that holds only the "zz" placeholder, as for the radicals, the longest
code of the character in the phrase table).

Usage: tools/gen-pinyin-wubi.py [tree root]   (default: the folder above this script)
Writes core/MyPyWbTables.inc, tests/core/data/py_sample.txt and tests/core/data/wb_sample.txt.
The outputs are committed, so the build needs neither package.
"""
import bz2
import glob
import io
import os
import sqlite3
import subprocess
import sys
import unicodedata
import zipfile

PY_LETTERS = "abcdefghjklmnopqrstwxyz"  # no pinyin begins with i, u or v
WB_LETTERS = "abcdefghijklmnopqrstuvwxy"  # z has no text: it is the fallback
PACKAGES = ["unicode-data", "ibus-table-wubi"]


def find(patterns):
    for pattern in patterns:
        hits = sorted(glob.glob(pattern))
        if hits:
            return hits[0]
    return None


def unihan_path():
    return find(["/usr/share/unicode/Unihan_Readings.txt*", "/usr/share/unicode/Unihan.zip",
                 "/usr/share/unicode-data/Unihan_Readings.txt*", "/usr/share/unicode-data/Unihan.zip"])


def wubi_path():
    return find(["/usr/share/ibus-table/tables/wubi-jidian86.db"])


def ensure_packages():
    if unihan_path() and wubi_path():
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.check_call(sudo + ["apt-get", "install", "-y", "--no-install-recommends"] + PACKAGES, env=env)


def package_version(name):
    try:
        return subprocess.check_output(["dpkg-query", "-W", "-f=${Version}", name], text=True).strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def read_unihan_lines(path):
    if path.endswith(".zip"):
        with zipfile.ZipFile(path) as z:
            with z.open("Unihan_Readings.txt") as f:
                yield from io.TextIOWrapper(f, encoding="utf-8")
    elif path.endswith(".bz2"):
        with bz2.open(path, "rt", encoding="utf-8") as f:
            yield from f
    else:
        with open(path, encoding="utf-8") as f:
            yield from f


def mandarin_readings(path):
    readings = {}
    for line in read_unihan_lines(path):
        if line.startswith("#") or "\tkMandarin\t" not in line:
            continue
        cp, _, value = line.rstrip("\n").split("\t", 2)
        readings[int(cp[2:], 16)] = value.split()[0]
    return readings


def initial(reading):
    # Tone marks sit on the base letter: NFD puts the letter first.
    return unicodedata.normalize("NFD", reading)[0].lower()


def gbk_chars():
    """(code, character) of every double-byte GBK code, ascending."""
    out = []
    for lead in range(0x81, 0xFF):
        for trail in range(0x40, 0xFF):
            if trail == 0x7F:
                continue
            try:
                ch = bytes([lead, trail]).decode("gbk")
            except UnicodeDecodeError:
                continue
            if len(ch) == 1:
                out.append((lead * 256 + trail, ch))
    return out


def is_gb2312_level1(code):
    return 0xB0 <= code >> 8 <= 0xD7 and (code & 0xFF) >= 0xA1


def is_gb2312_hanzi(code):
    return 0xB0 <= code >> 8 <= 0xF7 and (code & 0xFF) >= 0xA1


def wubi_codes(path):
    db = sqlite3.connect(path)
    full = dict(db.execute("select zi, goucima from goucima"))
    codes = {}
    for zi, code in full.items():
        if code and not code.startswith("z"):
            codes[zi] = code
    for zi, keys in db.execute("select phrase, tabkeys from phrases where length(phrase) = 1"):
        if zi in codes or not keys or keys.startswith("z"):
            continue
        codes.setdefault(zi, keys)
        if len(keys) > len(codes[zi]):
            codes[zi] = keys
    db.close()
    return codes


def c_literal_lines(text, per_line=40, indent="    "):
    if not text:
        return [indent + '""']
    return [indent + '"' + text[i:i + per_line] + '"' for i in range(0, len(text), per_line)]


def spread(items, n):
    if len(items) <= n:
        return list(items)
    return [items[i * len(items) // n] for i in range(n)]


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    ensure_packages()
    readings = mandarin_readings(unihan_path())
    wubi = wubi_codes(wubi_path())
    chars = gbk_chars()

    py_texts = {c: [] for c in PY_LETTERS}
    py_rows = []  # (code, ch, reading, letter, area)
    for code, ch in chars:
        if is_gb2312_level1(code):
            continue
        cp = ord(ch)
        reading = readings.get(cp)
        if reading is None:
            canon = unicodedata.normalize("NFD", ch)
            if len(canon) == 1 and canon != ch:
                reading = readings.get(ord(canon))
        if reading is None:
            continue
        letter = initial(reading)
        if letter not in py_texts:
            raise SystemExit("unexpected initial %r of U+%04X" % (letter, cp))
        py_texts[letter].append(ch)
        py_rows.append((code, ch, reading, letter, "level2" if is_gb2312_hanzi(code) else "extension"))

    wb_texts = {c: [] for c in WB_LETTERS}
    wb_rows = []
    for code, ch in chars:
        if not is_gb2312_hanzi(code):
            continue
        keys = wubi.get(ch)
        if not keys:
            raise SystemExit("no Wubi code for U+%04X" % ord(ch))
        wb_texts[keys[0]].append(ch)
        wb_rows.append((code, ch, keys, keys[0], "level1" if is_gb2312_level1(code) else "level2"))

    uver, wver = package_version("unicode-data"), package_version("ibus-table-wubi")
    lines = [
        "// Generated by tools/gen-pinyin-wubi.py; do not edit by hand.",
        "// Pinyin initials: Unihan kMandarin (first reading) of the Debian package unicode-data %s," % uver,
        "// for the double-byte GBK characters outside GB2312 level 1 (%d characters)." % len(py_rows),
        "// Wubi first keys: wubi-jidian86.db of the Debian package ibus-table-wubi %s," % wver,
        "// for the GB2312 characters (%d characters)." % len(wb_rows),
        "",
        'static const char kPyLetters[] = "%s";' % PY_LETTERS,
        "static const char* const kPyTexts[%d] = {" % len(PY_LETTERS),
    ]
    for c in PY_LETTERS:
        lines.append("    // %s: %d" % (c, len(py_texts[c])))
        lines += c_literal_lines("".join(py_texts[c]), indent="    ")
        lines[-1] += ","
    lines += ["};", "", 'static const char kWbLetters[] = "%s";' % WB_LETTERS,
              "static const char* const kWbTexts[%d] = {" % len(WB_LETTERS)]
    for c in WB_LETTERS:
        lines.append("    // %s: %d" % (c, len(wb_texts[c])))
        lines += c_literal_lines("".join(wb_texts[c]), indent="    ")
        lines[-1] += ","
    lines += ["};", ""]
    with open(os.path.join(root, "core", "MyPyWbTables.inc"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))

    data_dir = os.path.join(root, "tests", "core", "data")
    os.makedirs(data_dir, exist_ok=True)
    level2 = [r for r in py_rows if r[4] == "level2"]
    ext = [r for r in py_rows if r[4] == "extension"]
    with open(os.path.join(data_dir, "py_sample.txt"), "w", encoding="utf-8") as f:
        f.write("# Pinyin initials of GB2312 level-2 and GBK extension characters, from Unihan kMandarin\n")
        f.write("# (unicode-data %s); written by tools/gen-pinyin-wubi.py.\n" % uver)
        f.write("# code point, character, GBK code, first reading, initial, area\n")
        for code, ch, reading, letter, area in spread(level2, 50) + spread(ext, 50):
            f.write("U+%04X\t%s\t%04X\t%s\t%s\t%s\n" % (ord(ch), ch, code, reading, letter, area))
    with open(os.path.join(data_dir, "wb_sample.txt"), "w", encoding="utf-8") as f:
        f.write("# Wubi 86 codes of GB2312 characters, from wubi-jidian86.db (ibus-table-wubi %s);\n" % wver)
        f.write("# written by tools/gen-pinyin-wubi.py.\n")
        f.write("# code point, character, GBK code, full code, first key, area\n")
        level1w = [r for r in wb_rows if r[4] == "level1"]
        level2w = [r for r in wb_rows if r[4] == "level2"]
        for code, ch, keys, key, area in spread(level1w, 50) + spread(level2w, 50):
            f.write("U+%04X\t%s\t%04X\t%s\t%s\t%s\n" % (ord(ch), ch, code, keys, key, area))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes platform/core/Cp932Spellings.inc: the characters that code page 932
spells with more than one byte pair (the NEC selection of IBM extensions and
the IBM extensions, the NEC row 13 symbols that are also in row 2, ...).

The decode direction of the system's iconv CP932 table (Microsoft's) is the
source: every double-byte pair is decoded on its own, and the pairs that give
the same Unicode character are the spellings of that character.

    python3 tools/make_cp932_spellings.py [output]
"""
import subprocess
import sys

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAILS = list(range(0x40, 0x7F)) + list(range(0x80, 0xFD))


def decode_all():
    """Unicode character of every pair that decodes to exactly one.

    Each pair in a run of iconv of its own: a pair iconv refuses is no
    character, and nothing else of the table can stand in for it.
    """
    decoded = {}
    for lead in LEADS:
        for t in TRAILS:
            run = subprocess.run(["iconv", "-f", "CP932", "-t", "UTF-32LE"], input=bytes([lead, t]),
                                 capture_output=True)
            if run.returncode == 0 and len(run.stdout) == 4:
                decoded[(lead << 8) | t] = int.from_bytes(run.stdout, "little")
    return decoded


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "platform/core/Cp932Spellings.inc"
    by_char = {}
    for code, char in decode_all().items():
        by_char.setdefault(char, []).append(code)
    groups = sorted(sorted(codes) for codes in by_char.values() if len(codes) > 1)
    if not groups or max(len(g) for g in groups) > 3:
        sys.exit("unexpected table from iconv CP932")
    index = sorted((code, n) for n, g in enumerate(groups) for code in g)
    lines = [
        "// The characters code page 932 spells with more than one byte pair, from",
        "// the decode direction of iconv's CP932 table. Written by",
        "// tools/make_cp932_spellings.py; do not edit.",
        "// %d characters, %d byte pairs." % (len(groups), len(index)),
        "",
        "// The spellings of each character, ascending, 0 after the last.",
        "constexpr std::uint16_t kSpellings[][3] = {",
    ]
    for g in groups:
        cells = ["0x%04X" % c for c in g] + ["0"] * (3 - len(g))
        lines.append("    {%s},  // U+%04X" % (", ".join(cells), next(u for u, v in by_char.items() if sorted(v) == g)))
    lines += [
        "};",
        "",
        "// Every byte pair of kSpellings with its row there, ascending by pair.",
        "constexpr struct {",
        "    std::uint16_t code;",
        "    std::uint16_t row;",
        "} kSpellingIndex[] = {",
    ]
    for code, n in index:
        lines.append("    {0x%04X, %d}," % (code, n))
    lines.append("};")
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

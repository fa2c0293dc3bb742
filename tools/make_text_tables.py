#!/usr/bin/env python3
"""Writes text/CharsetTables.inc: the Japanese tables of the mail-text module.

  - code page 932: every single byte and every byte pair as the system's
    iconv CP932 converter (Microsoft's table) decodes it. A pair is taken
    only when the converter reads it as one character using both bytes;
    anything else is no pair (the decoder then shows U+FFFD for the lead
    byte alone and reads on at the next byte).
  - EUC-JP in its Microsoft form (iconv EUC-JP-MS): its single 8-bit bytes
    (C1 controls), the half-width katakana (0x8E and one byte, checked to be
    U+FF61.. in order), the JIS X 0208 plane
    (two bytes 0xA1..0xFE) and the JIS X 0212 plane (0x8F and two bytes
    0xA1..0xFE), each as 94 x 94 cells. The JIS X 0212 plane also serves
    ISO-2022-JP's ESC $ ( D.

Every character here lies in the Basic Multilingual Plane: a cell is one
UTF-16 unit, 0 for none.

    python3 tools/make_text_tables.py [output]
"""
import ctypes
import ctypes.util
import sys

libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                       ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
libc.iconv_close.argtypes = [ctypes.c_void_p]
FAILED = ctypes.c_size_t(-1).value


class Converter:
    def __init__(self, charset):
        self.cd = libc.iconv_open(b"UTF-32LE", charset.encode())
        if self.cd in (None, FAILED):
            sys.exit("iconv has no converter from " + charset)

    def decode(self, data):
        """The characters the converter makes of all of data, or None when it
        refuses any of it or leaves part of it unread."""
        libc.iconv(self.cd, None, None, None, None)
        inbuf = ctypes.create_string_buffer(bytes(data), len(data))
        inptr = ctypes.c_char_p(ctypes.addressof(inbuf))
        inleft = ctypes.c_size_t(len(data))
        outbuf = ctypes.create_string_buffer(64)
        outptr = ctypes.c_char_p(ctypes.addressof(outbuf))
        outleft = ctypes.c_size_t(64)
        r = libc.iconv(self.cd, ctypes.byref(inptr), ctypes.byref(inleft), ctypes.byref(outptr), ctypes.byref(outleft))
        if r == FAILED or inleft.value != 0:
            return None
        out = outbuf.raw[:64 - outleft.value]
        return [int.from_bytes(out[i:i + 4], "little") for i in range(0, len(out), 4)]


def one_char(conv, data):
    chars = conv.decode(data)
    if chars is None or len(chars) != 1:
        return 0
    if chars[0] > 0xFFFF:
        sys.exit("a character beyond the Basic Multilingual Plane: %r" % (data,))
    return chars[0]


def rows(name, values, per_line=16):
    lines = ["const std::uint16_t %s[%d] = {" % (name, len(values))]
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join("0x%04X" % v for v in values[i:i + per_line]) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "text/CharsetTables.inc"
    cp932 = Converter("CP932")
    single = [0] * 256
    leads = []
    for b in range(256):
        chars = cp932.decode(bytes([b]))
        if chars is not None and len(chars) == 1:
            single[b] = chars[0]
        elif b >= 0x80:
            # A lead byte: the converter waits for its second byte.
            if any(one_char(cp932, bytes([b, t])) for t in range(0x40, 0x100)):
                leads.append(b)
    for b in range(0x80):
        if single[b] != b:
            sys.exit("code page 932 byte 0x%02X is not ASCII" % b)
    pairs = []
    for lead in leads:
        for t in range(0x40, 0x100):
            pairs.append(one_char(cp932, bytes([lead, t])))
    for t in range(0x40):
        for lead in leads:
            if one_char(cp932, bytes([lead, t])):
                sys.exit("a code page 932 pair with a trail byte below 0x40")

    euc = Converter("EUC-JP-MS")
    x0208 = [one_char(euc, bytes([0xA1 + r, 0xA1 + c])) for r in range(94) for c in range(94)]
    x0212 = [one_char(euc, bytes([0x8F, 0xA1 + r, 0xA1 + c])) for r in range(94) for c in range(94)]
    kana = [one_char(euc, bytes([0x8E, 0xA1 + k])) for k in range(63)]
    euc_single = [one_char(euc, bytes([b])) for b in range(0x80, 0x100)]
    for t in list(range(0x80, 0xA1)) + list(range(0xE0, 0x100)):
        if one_char(euc, bytes([0x8E, t])):
            sys.exit("EUC-JP-MS SS2 0x%02X outside the half-width katakana" % t)
    for k, ch in enumerate(kana):
        if ch != 0xFF61 + k:
            sys.exit("EUC-JP-MS SS2 0x%02X is not half-width katakana" % (0xA1 + k))

    lead_rows = [0xFF] * 256
    for i, lead in enumerate(leads):
        lead_rows[lead] = i
    with open(output, "w", encoding="ascii") as f:
        f.write("// Written by tools/make_text_tables.py from the system's iconv tables\n")
        f.write("// (CP932 and EUC-JP-MS); do not edit. Declared in text/Japanese.h.\n")
        f.write("// Code page 932: single bytes (0: no character).\n")
        f.write(rows("kCp932Single", single) + "\n")
        f.write("// Code page 932: the row of each lead byte in kCp932Pairs (0xFF: no lead byte).\n")
        f.write("const std::uint8_t kCp932LeadRow[256] = {\n")
        for i in range(0, 256, 16):
            f.write("    " + ", ".join("0x%02X" % v for v in lead_rows[i:i + 16]) + ",\n")
        f.write("};\n")
        f.write("const int kCp932Leads = %d;\n" % len(leads))
        f.write("// Code page 932 pairs: per lead byte, trail bytes 0x40..0xFF.\n")
        f.write(rows("kCp932Pairs", pairs) + "\n")
        f.write("// EUC-JP (Microsoft form): single bytes 0x80..0xFF (0: none).\n")
        f.write(rows("kEucSingle", euc_single) + "\n")
        f.write("// EUC-JP (Microsoft form), JIS X 0208 plane: row * 94 + cell.\n")
        f.write(rows("kEucX0208", x0208) + "\n")
        f.write("// JIS X 0212 as EUC-JP's Microsoft form reads it (0x8F ...): row * 94 + cell.\n")
        f.write(rows("kX0212", x0212) + "\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Prints a text as a C string literal in the system's code page.

Usage: tools/cstr.py sjis|big5 TEXT...
Japanese developer messages are Shift-JIS (cp932), player-visible texts Big5 (cp950); source
files stay ASCII/UTF-8, so those texts are written as escaped bytes with the text in a comment.
"""
import sys

CODECS = {"sjis": "cp932", "big5": "cp950"}


def literal(data: bytes) -> str:
    out, prev_hex = [], False
    for b in data:
        c = chr(b)
        if b < 0x20 or b >= 0x7F or c in '"\\?':
            out.append("\\x%02x" % b if c not in '"\\?' or b >= 0x7F else "\\" + c)
            prev_hex = b < 0x20 or b >= 0x7F
        else:
            if prev_hex and c in "0123456789abcdefABCDEF":
                out.append('" "')
            out.append(c)
            prev_hex = False
    return '"' + "".join(out) + '"'


def main() -> int:
    if len(sys.argv) < 3 or sys.argv[1] not in CODECS:
        print(__doc__, file=sys.stderr)
        return 2
    text = " ".join(sys.argv[2:])
    print("%s  // %s" % (literal(text.encode(CODECS[sys.argv[1]])), text))
    return 0


if __name__ == "__main__":
    sys.exit(main())

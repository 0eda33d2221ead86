#!/usr/bin/env python3
"""Packs the loose pictures and scripts of a game folder into archives beside bin/.

Each archive is an index "<name>.idx" (int32 count, then per entry int32 offset, int32 size, one
unused byte and a 15-byte name) and a data file "<name>.lb5" holding the entries one after
another. Pictures (".bmp") are stored compressed in 8 x 8 blocks, each block with the smallest
coding that keeps its pixels exact; scripts (".txt") with every byte complemented.

Usage: archives.py GAME_DIR
"""
import os
import struct
import sys

PICTURE_FOLDERS = ("imgfrm", "event", "girl", "face")
MAX_ENTRIES = 580
MAX_NAME = 14
MAGIC = 0x88888888

# Data bytes of each coding for a block of n pixels.
DATA_BYTES = {0: lambda n: 0, 1: lambda n: n, 2: lambda n: n, 3: lambda n: n,
              4: lambda n: (n + 1) // 2, 5: lambda n: n, 6: lambda n: 2 * n, 7: lambda n: 3 * n}
# The additive codings: bits of the three bytes' offsets from the base, and their shifts.
FIELDS = {1: ((3, 0), (3, 3), (2, 6)), 2: ((2, 0), (3, 2), (3, 5)), 3: ((3, 0), (2, 3), (3, 5)),
          6: ((5, 0), (5, 5), (5, 10))}


def read_bmp(data):
    """(width, height, header, rows): rows[y] the unpadded pixel bytes of stored row y."""
    if data[:2] != b"BM" or len(data) < 54:
        raise ValueError("not a bitmap")
    off, = struct.unpack_from("<I", data, 10)
    w, h, planes, bits, comp = struct.unpack_from("<iiHHI", data, 18)
    if bits != 24 or comp != 0 or w <= 0 or h <= 0 or off != 54:
        raise ValueError("only 24-bit bottom-up bitmaps with 54 header bytes are packed")
    stride = (w * 3 + 3) // 4 * 4
    rows = [data[54 + y * stride:54 + y * stride + w * 3] for y in range(h)]
    if any(len(r) != w * 3 for r in rows):
        raise ValueError("truncated bitmap")
    return w, h, data[:54], rows


def encode_block(px):
    """(type, base, data) for the pixels of one block: the coding with the fewest data bytes."""
    lo = [min(p[c] for p in px) for c in range(3)]
    span = [max(p[c] for p in px) - lo[c] for c in range(3)]
    if span == [0, 0, 0]:
        return 0, bytes(lo), b""
    if all(p[0] == p[1] == p[2] for p in px):
        if span[0] <= 15:
            nib = [p[0] - lo[0] for p in px] + [0]
            return 4, bytes((lo[0],) * 3), bytes(nib[i] | nib[i + 1] << 4
                                                 for i in range(0, len(px), 2))
        return 5, bytes(lo), bytes(p[0] for p in px)
    for t in (1, 2, 3, 6):
        fields = FIELDS[t]
        if all(span[c] < 1 << fields[c][0] for c in range(3)):
            values = [sum((p[c] - lo[c]) << fields[c][1] for c in range(3)) for p in px]
            if t == 6:
                return t, bytes(lo), b"".join(struct.pack("<H", v) for v in values)
            return t, bytes(lo), bytes(values)
    return 7, bytes(lo), b"".join(bytes(p) for p in px)


def compress(bmp, types_seen=None):
    """The compressed entry of a ".bmp" file image."""
    w, h, header, rows = read_bmp(bmp)
    types, bases, data = bytearray(), bytearray(), bytearray()
    for by in range(0, h, 8):
        for bx in range(0, w, 8):
            # Most blocks of the tall pictures are one colour: found without unpacking pixels.
            bw = min(8, w - bx)
            seg = rows[by][3 * bx:3 * (bx + bw)]
            if seg == seg[:3] * bw and all(rows[y][3 * bx:3 * (bx + bw)] == seg
                                           for y in range(by + 1, min(by + 8, h))):
                types.append(0)
                bases += seg[:3]
                if types_seen is not None:
                    types_seen[0] = types_seen.get(0, 0) + 1
                continue
            px = [rows[y][3 * x:3 * x + 3]
                  for y in range(by, min(by + 8, h)) for x in range(bx, min(bx + 8, w))]
            t, base, d = encode_block(px)
            assert len(d) == DATA_BYTES[t](len(px))
            types.append(t)
            bases += base
            data += d
            if types_seen is not None:
                types_seen[t] = types_seen.get(t, 0) + 1
    stride = (w * 3 + 3) // 4 * 4
    return struct.pack("<Iiii", MAGIC, w, h, 54 + stride * h) + header + types + bases + data


def complement(text):
    return bytes(255 - b for b in text)


def pack(entries):
    """(index, data) of the entries [(name, stored bytes)], in that order."""
    if len(entries) > MAX_ENTRIES:
        raise ValueError("more than %d entries" % MAX_ENTRIES)
    index, data = bytearray(struct.pack("<i", len(entries))), bytearray()
    for name, stored in entries:
        raw = name.encode("ascii")
        if len(raw) > MAX_NAME:
            raise ValueError("entry name longer than %d bytes: %s" % (MAX_NAME, name))
        index += struct.pack("<iiB15s", len(data), len(stored), 0, raw)
        data += stored
    return bytes(index), bytes(data)


def write_archive(stem, entries):
    for ext, content in zip((".idx", ".lb5"), pack(entries)):
        tmp = stem + ext + ".tmp"
        with open(tmp, "wb") as f:
            f.write(content)
        os.replace(tmp, stem + ext)


def files(folder, ext):
    if not os.path.isdir(folder):
        return []
    return sorted(n for n in os.listdir(folder) if n.lower().endswith(ext))


def write_all(game_dir, types_seen=None, scripts=None):
    """Writes imgfrm, event, girl, face and exec archives into game_dir, from its loose
    pictures and from scripts, (name, bytes) pairs, or else the scripts in its bin/."""
    for folder in PICTURE_FOLDERS:
        src = os.path.join(game_dir, folder)
        entries = []
        for name in files(src, ".bmp"):
            with open(os.path.join(src, name), "rb") as f:
                entries.append((name, compress(f.read(), types_seen)))
        write_archive(os.path.join(game_dir, folder), entries)
    write_all_scripts(game_dir, scripts)


def write_all_scripts(game_dir, scripts=None):
    """The exec archive, from scripts ((name, bytes) pairs) or the scripts in game_dir's bin/."""
    if scripts is None:
        scripts = []
        for name in files(os.path.join(game_dir, "bin"), ".txt"):
            with open(os.path.join(game_dir, "bin", name), "rb") as f:
                scripts.append((name, f.read()))
    entries = [(name, complement(data)) for name, data in sorted(scripts)]
    write_archive(os.path.join(game_dir, "exec"), entries)


if __name__ == "__main__":
    seen = {}
    write_all(sys.argv[1], seen)
    print("block codings:", dict(sorted(seen.items())))

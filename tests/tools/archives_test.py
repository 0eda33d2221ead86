#!/usr/bin/env python3
"""The demo's archive writer: each block gets the smallest coding that keeps it exact, a decoder
written here from the format gives back every pixel, and the index lists what the data holds."""
import os
import random
import struct
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "demo"))
import archives  # noqa: E402


def block(kind, rng):
    """64 pixels (three bytes each, in stored order) that only coding kind carries best."""
    px = []
    for i in range(64):
        if kind == 0:
            p = (9, 9, 9)
        elif kind == 1:
            p = (250 + i % 6, 20 + i // 8, 30 + i % 4)
        elif kind == 2:
            p = (10 + i % 4, 20 + i // 8, 30 + i % 8)
        elif kind == 3:
            p = (10 + i % 8, 20 + i % 4, 30 + i // 8)
        elif kind == 4:
            p = (100 + i % 16,) * 3
        elif kind == 5:
            p = (i * 4,) * 3
        elif kind == 6:
            p = (i % 32, (i * 3) % 32, (i * 5) % 32)
        else:
            p = tuple(rng.randrange(256) for _ in range(3))
        px.append(p)
    return px


def bmp(w, h, kinds):
    """A 24-bit file image whose 8 x 8 blocks (in stored order) are made for kinds[i]."""
    rng = random.Random(w * 100 + h)
    rows = [bytearray(3 * w) for _ in range(h)]
    across = (w + 7) // 8
    for by in range(0, h, 8):
        for bx in range(0, w, 8):
            px = block(kinds[by // 8 * across + bx // 8], rng)
            for y in range(by, min(by + 8, h)):
                for x in range(bx, min(bx + 8, w)):
                    rows[y][3 * x:3 * x + 3] = bytes(px[(y - by) * 8 + x - bx])
    stride = (3 * w + 3) // 4 * 4
    image = b"".join(bytes(r) + b"\0" * (stride - 3 * w) for r in rows)
    return (struct.pack("<2sIHHI", b"BM", 54 + len(image), 0, 0, 54) +
            struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(image), 0, 0, 0, 0) + image)


def decode(entry):
    """The ".bmp" file image of a compressed entry."""
    magic, w, h, size = struct.unpack_from("<Iiii", entry, 0)
    assert magic == 0x88888888
    nb = ((w + 7) // 8) * ((h + 7) // 8)
    types, bases, pos = entry[70:70 + nb], entry[70 + nb:70 + 4 * nb], 70 + 4 * nb
    stride = (3 * w + 3) // 4 * 4
    out = bytearray(entry[16:70]) + bytearray(size - 54)
    i = 0
    for y0 in range(0, h, 8):
        for x0 in range(0, w, 8):
            bw, bh = min(8, w - x0), min(8, h - y0)
            n, t, b = bw * bh, types[i], bases[3 * i:3 * i + 3]
            px = []
            for k in range(n):
                if t in (1, 2, 3, 6):
                    if t == 6:
                        e = entry[pos + 2 * k] | entry[pos + 2 * k + 1] << 8
                    else:
                        e = entry[pos + k]
                    bits = {1: (3, 3, 2), 2: (2, 3, 3), 3: (3, 2, 3), 6: (5, 5, 5)}[t]
                    p, shift = [], 0
                    for c in range(3):
                        p.append(b[c] + (e >> shift & (1 << bits[c]) - 1))
                        shift += bits[c]
                elif t == 4:
                    p = [b[0] + (entry[pos + k // 2] >> 4 * (k % 2) & 15)] * 3
                elif t == 5:
                    p = [entry[pos + k]] * 3
                elif t == 7:
                    p = entry[pos + 3 * k:pos + 3 * k + 3]
                else:
                    p = b
                px.append(bytes(v % 256 for v in p))
            pos += archives.DATA_BYTES[t if t < 8 else 0](n)
            for r in range(bh):
                at = 54 + (y0 + r) * stride + 3 * x0
                out[at:at + 3 * bw] = b"".join(px[r * bw:(r + 1) * bw])
            i += 1
    assert pos == len(entry), "the entry holds exactly its blocks' data"
    return bytes(out)


class Archives(unittest.TestCase):
    def test_each_block_takes_its_smallest_coding_and_decodes_exactly(self):
        for w, h, kinds in ((64, 8, list(range(8))), (10, 10, [7, 4, 1, 0]),
                            (17, 9, [5, 6, 7, 4, 0, 0])):
            with self.subTest(size=(w, h)):
                image = bmp(w, h, kinds)
                seen = {}
                entry = archives.compress(image, seen)
                self.assertEqual(list(entry[70:70 + len(kinds)]), kinds)
                self.assertEqual(decode(entry), image)
                self.assertEqual(sum(seen.values()), len(kinds))

    def test_index_lists_the_entries_in_order(self):
        entries = [("abcdefghij.bmp", b"12345"), ("x.txt", archives.complement(b"ae"))]
        index, data = archives.pack(entries)
        self.assertEqual(data, b"12345\x9e\x9a")
        self.assertEqual(index, struct.pack("<i", 2) +
                         struct.pack("<iiB15s", 0, 5, 0, b"abcdefghij.bmp") +
                         struct.pack("<iiB15s", 5, 2, 0, b"x.txt"))
        with self.assertRaises(ValueError):
            archives.pack([("abcdefghijk.bmp", b"")])
        with self.assertRaises(ValueError):
            archives.pack([("%d.txt" % i, b"") for i in range(581)])


if __name__ == "__main__":
    unittest.main()

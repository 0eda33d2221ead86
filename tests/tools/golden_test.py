#!/usr/bin/env python3
"""The golden-image tool: PNGs written with any row filter read back, and compare's three
outcomes on a capture-shaped BMP (bottom-up rows padded to four bytes)."""
import contextlib
import io
import os
import struct
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import golden  # noqa: E402

W, H = 7, 5  # rows of 21 bytes: the BMP pads each by 3


def sample():
    rgb = bytearray((x * 37 + y * 91 + c * 53) % 256 for y in range(H) for x in range(W)
                    for c in range(3))
    # Paeth ties in red: pixel (1, 1) from left 4, above 10, above-left 8 (left wins over
    # above-left), pixel (2, 1) from left 12, above 6, above-left 10 (above wins).
    rgb[0], rgb[3], rgb[6], rgb[3 * W], rgb[3 * W + 3] = 8, 10, 6, 4, 12
    return golden.Picture(W, H, bytes(rgb))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def png_bytes(picture, filters, alpha=False):
    """A PNG whose row y uses filters[y % len(filters)], written from the filter definitions."""
    bpp = 4 if alpha else 3
    rows = []
    for y in range(picture.height):
        line = picture.rgb[3 * W * y:3 * W * (y + 1)]
        if alpha:
            line = b"".join(line[i:i + 3] + b"\xff" for i in range(0, len(line), 3))
        rows.append(line)
    raw = bytearray()
    for y, line in enumerate(rows):
        prior = rows[y - 1] if y else bytes(len(line))
        kind = filters[y % len(filters)]
        raw.append(kind)
        for i, v in enumerate(line):
            a = line[i - bpp] if i >= bpp else 0
            c = prior[i - bpp] if i >= bpp else 0
            pred = [0, a, prior[i], (a + prior[i]) >> 1, paeth(a, prior[i], c)][kind]
            raw.append((v - pred) & 0xFF)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", picture.width, picture.height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) +
            chunk(b"IEND", b""))


def bmp_bytes(picture):
    stride = (3 * picture.width + 3) // 4 * 4
    data = bytearray(54 + stride * picture.height)
    struct.pack_into("<2sIII", data, 0, b"BM", len(data), 0, 54)
    struct.pack_into("<IiiHHI", data, 14, 40, picture.width, picture.height, 1, 24, 0)
    for y in range(picture.height):
        at = 54 + stride * (picture.height - 1 - y)
        for x in range(picture.width):
            c = picture.at(x, y)
            data[at + 3 * x:at + 3 * x + 3] = bytes([c & 0xFF, c >> 8 & 0xFF, c >> 16])
        data[at + 3 * picture.width:at + stride] = b"\xee" * (stride - 3 * picture.width)
    return bytes(data)


class GoldenTool(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def write(self, name, data):
        path = os.path.join(self.dir.name, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def compare(self, *paths):
        out = io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(out):
            return golden.compare(*paths), out.getvalue()

    def test_every_row_filter_reads_back(self):
        for filters, alpha in [([0], False), ([1], False), ([2], False), ([3], False),
                               ([4], False), ([4, 3, 2, 1, 0], False), ([1, 3, 4, 2], True)]:
            with self.subTest(filters=filters, alpha=alpha):
                path = self.write("f.png", png_bytes(sample(), filters, alpha))
                self.assertEqual(golden.read_png(path).rgb, sample().rgb)

    def test_written_png_reads_back(self):
        path = os.path.join(self.dir.name, "w.png")
        golden.write_png(path, sample())
        self.assertEqual(golden.read_png(path).rgb, sample().rgb)

    def test_pixel_block_reads_back(self):
        path = self.write("p.bmp", bmp_bytes(sample())[:54] + golden.bmp_pixels(sample()))
        self.assertEqual(golden.read_bmp(path).rgb, sample().rgb)

    def test_compare_outcomes(self):
        captured = self.write("c.bmp", bmp_bytes(sample()))
        same = self.write("same.png", png_bytes(sample(), [4, 1]))
        self.assertEqual(self.compare(captured, same), (0, ""))

        changed = bytearray(sample().rgb)
        changed[3 * (2 * W + 5) + 1] ^= 0x40  # pixel (5, 2)
        other = self.write("other.png", png_bytes(golden.Picture(W, H, bytes(changed)), [2]))
        diff = os.path.join(self.dir.name, "diff.png")
        result, text = self.compare(captured, other, diff)
        self.assertEqual(result, 1)
        want = golden.Picture(W, H, bytes(changed))
        self.assertIn("in 1 pixels; the first at (5, 2) is %06x, golden %06x" %
                      (sample().at(5, 2), want.at(5, 2)), text)
        shown = golden.read_png(diff)
        self.assertEqual(shown.at(5, 2), 0xFF00FF)
        c = want.at(0, 0)
        self.assertEqual(shown.at(0, 0), (c >> 16) // 3 << 16 | (c >> 8 & 0xFF) // 3 << 8 |
                         (c & 0xFF) // 3)

        smaller = self.write("small.png", png_bytes(golden.Picture(W, H - 1, sample().rgb), [0]))
        self.assertEqual(self.compare(captured, smaller)[0], 1)

        for name, data in [("missing.png", None), ("text.png", b"not a picture"),
                           ("cut.png", png_bytes(sample(), [0])[:60])]:
            with self.subTest(name=name):
                path = self.write(name, data) if data else os.path.join(self.dir.name, name)
                self.assertEqual(self.compare(captured, path)[0], 2)
                self.assertEqual(self.compare(path, same)[0], 2)


if __name__ == "__main__":
    unittest.main()

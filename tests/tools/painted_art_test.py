#!/usr/bin/env python3
"""The painted-art copy: every picture keeps its header, size, depth and palette and the pixels
of its key colours (the green and the top-left pixel's colour), on rows padded past their
pixels; every other pixel becomes noise that takes no key colour; the archives stay out."""
import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import painted_art  # noqa: E402


def bmp(width, height, bits, pixels, palette=b"", masks=b""):
    """A bottom-up file image; pixels: stored bytes of each pixel, top row first."""
    size = bits // 8
    stride = (width * bits + 31) // 32 * 4
    rows = [b"".join(pixels[y * width:(y + 1) * width]).ljust(stride, b"\xEE")
            for y in reversed(range(height))]
    offset = 54 + len(masks) + len(palette)
    head = b"BM" + struct.pack("<IHHI", offset + stride * height, 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 3 if masks else 0,
                       stride * height, 0, 0, len(palette) // 4, 0)
    assert len(pixels) == width * height and all(len(p) == size for p in pixels)
    return head + info + masks + palette + b"".join(rows)


def pixels_of(data, width, height, bits):
    offset, = struct.unpack_from("<I", data, 10)
    size, stride = bits // 8, (width * bits + 31) // 32 * 4
    rows = [data[offset + y * stride:offset + (y + 1) * stride] for y in range(height)]
    return [row[x * size:(x + 1) * size] for row in reversed(rows) for x in range(width)], rows


GREEN24, CORNER24 = b"\x00\xFF\x00", b"\x10\x20\x30"


class PaintedArt(unittest.TestCase):
    def check(self, data, width, height, bits, keys):
        """The painted picture against the original: what must stay and what must change."""
        painted = painted_art.paint(data, painted_art.random.Random(3))
        offset, = struct.unpack_from("<I", data, 10)
        self.assertEqual(len(painted), len(data))
        self.assertEqual(painted[:offset], data[:offset])  # header, masks, palette
        before, rows_before = pixels_of(data, width, height, bits)
        after, rows_after = pixels_of(painted, width, height, bits)
        row = width * bits // 8
        self.assertEqual([r[row:] for r in rows_after], [r[row:] for r in rows_before])
        for was, now in zip(before, after):
            if was in keys:
                self.assertEqual(now, was)
            else:
                self.assertNotIn(now, keys)
        changed = sum(was != now for was, now in zip(before, after) if was not in keys)
        self.assertGreater(changed, 0.75 * sum(was not in keys for was in before))
        return after

    def test_pixels_of_each_depth(self):
        w, h = 7, 5  # rows padded past their pixels at 8, 16 and 24 bits
        for bits, green, corner, flat, masks in [
                (24, GREEN24, CORNER24, b"\x50\x50\x50", b""),
                (32, GREEN24 + b"\x00", CORNER24 + b"\x00", b"\x50\x50\x50\x00", b""),
                (16, struct.pack("<H", 0x03E0), b"\x21\x04", b"\x00\x7C", b""),
                (16, struct.pack("<H", 0x07E0), b"\x21\x04", b"\x00\xF8",
                 struct.pack("<III", 0xF800, 0x07E0, 0x001F))]:
            with self.subTest(bits=bits, masks=bool(masks)):
                px = [corner] + [green if i % 3 == 0 else corner if i % 5 == 0 else flat
                                 for i in range(1, w * h)]
                self.check(bmp(w, h, bits, px, masks=masks), w, h, bits, {green, corner})

    def test_a_palette_picture_keeps_its_palette_and_key_indices(self):
        # Index 1 and 4 are both green, index 2 is the corner's; noise takes only the other
        # indices of the 16-colour palette.
        colours = [(9 * i, 9, 9) for i in range(16)]
        colours[1] = colours[4] = (0, 255, 0)
        palette = b"".join(bytes(c) + b"\x00" for c in colours)
        w, h = 5, 9
        px = [b"\x02"] + [bytes((i % 6,)) for i in range(1, w * h)]
        after = self.check(bmp(w, h, 8, px, palette=palette), w, h, 8,
                           {b"\x01", b"\x02", b"\x04"})
        self.assertLessEqual({p[0] for p in after}, set(range(16)))

    def test_the_copy(self):
        with tempfile.TemporaryDirectory() as tmp:
            game = os.path.join(tmp, "game")
            for folder in ("bin", "face", "se"):
                os.makedirs(os.path.join(game, folder))
            flat = bmp(4, 4, 24, [CORNER24] * 8 + [b"\x50\x50\x50"] * 8)
            with open(os.path.join(game, "face", "f1.bmp"), "wb") as f:
                f.write(flat)
            for name in ("bin/samp1.txt", "se/s.wav", "face.idx", "face.lb5"):
                with open(os.path.join(game, name), "wb") as f:
                    f.write(b"x")
            self.assertEqual(painted_art.copy(game, os.path.join(tmp, "out")), 1)
            out = os.path.join(tmp, "out")
            self.assertFalse(os.path.exists(os.path.join(out, "face.lb5")))
            self.assertFalse(os.path.exists(os.path.join(out, "face.idx")))
            self.assertFalse(os.path.islink(os.path.join(out, "bin", "samp1.txt")))
            self.assertTrue(os.path.islink(os.path.join(out, "se", "s.wav")))
            with open(os.path.join(out, "face", "f1.bmp"), "rb") as f:
                painted = f.read()
            with open(os.path.join(game, "face", "f1.bmp"), "rb") as f:
                self.assertEqual(f.read(), flat)  # the source is never written
            self.assertEqual(painted[:54], flat[:54])
            self.assertEqual(painted[-24:], flat[-24:])  # the top rows, stored last, are keyed
            self.assertNotEqual(painted, flat)


if __name__ == "__main__":
    unittest.main()

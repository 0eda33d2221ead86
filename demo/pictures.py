#!/usr/bin/env python3
"""Draws the demo game's pictures and writes them as 24-bit bottom-up Windows bitmaps.

Each picture is a function returning (width, height, pixels): pixels[y][x] as 0xRRGGBB with y
downwards; or a uipictures.Canvas, which reads the same way and is built from whole rows.
PICTURES maps a folder under the game folder and a picture name to its function; the end-to-end
tests import this module to know what each picture looks like.
"""
import os
import struct
import sys

import uipictures


def nowload1():
    """The loading plate shown while the modules load: a black frame around a blue band that
    darkens downwards, and a row of eight yellow squares of growing brightness. Odd width, so
    every row ends in filler bytes. The corners stay black, which is also where a colour key
    would be read."""
    w, h = 201, 51
    px = [[0x000000] * w for _ in range(h)]
    for y in range(2, h - 2):
        shade = 0xE0 - 3 * y
        for x in range(2, w - 2):
            px[y][x] = (0x10 << 16) | ((0x30 + x // 4) << 8) | shade
    for i in range(8):
        left = 14 + 23 * i
        level = 0x60 + 0x13 * i
        for y in range(18, 33):
            for x in range(left, left + 15):
                px[y][x] = (level << 16) | (level << 8) | 0x08
    return w, h, px


PICTURES = {
    ("imgfrm", "nowload1"): nowload1,
}
PICTURES.update(uipictures.PICTURES)


def bmp_bytes(w, h, px):
    if isinstance(px, uipictures.Canvas):
        image = px.bmp_image()
    else:
        stride = (w * 3 + 3) // 4 * 4
        rows = []
        for y in range(h - 1, -1, -1):
            row = bytearray()
            for c in px[y]:
                row += bytes((c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF))
            row += b"\0" * (stride - w * 3)
            rows.append(bytes(row))
        image = b"".join(rows)
    file_header = struct.pack("<2sIHHI", b"BM", 54 + len(image), 0, 0, 54)
    info_header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    return file_header + info_header + image


def write_all(game_dir):
    for (folder, name), draw in sorted(PICTURES.items()):
        path = os.path.join(game_dir, folder, name + ".bmp")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        tmp = path + ".tmp"
        with open(tmp, "wb") as f:
            picture = draw()
            if isinstance(picture, uipictures.Canvas):
                picture = (picture.w, picture.h, picture)
            f.write(bmp_bytes(*picture))
        os.replace(tmp, path)


if __name__ == "__main__":
    write_all(sys.argv[1])

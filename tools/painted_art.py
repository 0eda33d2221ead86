#!/usr/bin/env python3
"""Copies a game folder with painted art in place of the demo's flat colours: every picture keeps
its size, depth, header and palette, but each pixel becomes noise unless it holds one of the
picture's key colours (the screens' green 0x00FF00, and the colour of its top-left pixel, the
one a sprite is keyed with). Pictures that pack into runs of one colour then no longer do, as
with a game drawn by hand.

The noise is drawn from a seeded generator, so two copies are the same; no noise pixel takes a
key colour. An 8-bit picture keeps its palette and gets noise indices, none of them an index
whose colour is a key. The archives are left out of the copy (they would still hold the flat
pictures); the settings file reads the loose files. Sounds and the rest are linked, not copied.

Usage: tools/painted_art.py GAME_DIR OUT_DIR [SEED]   (OUT_DIR must not exist)
"""
import os
import random
import shutil
import struct
import sys

GREEN = (0x00, 0xFF, 0x00)
ARCHIVE_ENDINGS = (".idx", ".lb5")


def pixel_bytes(rgb, bits, masks):
    """The stored bytes of a colour in a picture of this depth (16 bits: its channel masks)."""
    r, g, b = rgb
    if bits == 24:
        return bytes((b, g, r))
    if bits == 32:
        return bytes((b, g, r, 0))
    value = 0
    for channel, mask in zip((r, g, b), masks):
        shift = (mask & -mask).bit_length() - 1
        width = (mask >> shift).bit_length()
        value |= (channel >> (8 - width)) << shift
    return struct.pack("<H", value)


def same_mask(planes, key):
    """A big integer with 0xFF in each pixel's byte where the pixel equals key (one byte a pixel),
    from the pixels' byte planes."""
    mask = None
    for plane, k in zip(planes, key):
        table = bytes(0xFF if v == k else 0 for v in range(256))
        m = int.from_bytes(plane.translate(table), "little")
        mask = m if mask is None else mask & m
    return mask


def noise_pixels(pixels, size, keys, rng):
    """Noise for every pixel of pixels (size bytes each) except those equal to a key."""
    count = len(pixels) // size
    planes = [pixels[i::size] for i in range(size)]
    keep = 0
    for key in keys:
        keep |= same_mask(planes, key)
    noise = bytearray(rng.randbytes(len(pixels)))
    # Noise that happens to take a key colour is drawn again at those pixels.
    while True:
        noise_planes = [bytes(noise[i::size]) for i in range(size)]
        clash = 0
        for key in keys:
            clash |= same_mask(noise_planes, key)
        clash &= ~keep
        if not clash:
            break
        at = clash.to_bytes(count, "little")
        for p in range(count):
            if at[p]:
                noise[p * size:(p + 1) * size] = rng.randbytes(size)
    full = (1 << (8 * count)) - 1
    out = bytearray(len(pixels))
    for i in range(size):
        kept = int.from_bytes(planes[i], "little") & keep
        drawn = int.from_bytes(bytes(noise[i::size]), "little") & (full ^ keep)
        out[i::size] = (kept | drawn).to_bytes(count, "little")
    return bytes(out)


def paint(data, rng):
    """The picture's bytes with noise for its pixels; None when it is not one this tool knows
    (then it is copied as it is)."""
    if len(data) < 54 or data[:2] != b"BM":
        return None
    offset, = struct.unpack_from("<I", data, 10)
    header, = struct.unpack_from("<I", data, 14)
    if header < 40:
        return None
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if width <= 0 or height == 0 or bits not in (8, 16, 24, 32) or compression not in (0, 3):
        return None
    rows = abs(height)
    stride = (width * bits + 31) // 32 * 4
    if offset + stride * rows > len(data):
        return None
    size = bits // 8
    masks = (0x7C00, 0x03E0, 0x001F)
    if bits == 16 and compression == 3:
        masks = struct.unpack_from("<III", data, 54) if len(data) >= 66 else (0, 0, 0)
        if not all(masks):
            return None
    pixels = b"".join(data[offset + y * stride:offset + y * stride + width * size]
                      for y in range(rows))
    top = (rows - 1) * width * size if height > 0 else 0  # bottom-up rows store the top last
    corner = pixels[top:top + size]
    if bits == 8:
        colours, = struct.unpack_from("<I", data, 46)
        palette = data[14 + header:min(offset, 14 + header + 4 * (colours or 256))]
        rgb = [palette[4 * i:4 * i + 3] for i in range(len(palette) // 4)]
        key_rgb = {bytes((GREEN[2], GREEN[1], GREEN[0]))}
        if corner[0] < len(rgb):
            key_rgb.add(rgb[corner[0]])
        keys = {i for i in range(256) if i == corner[0] or (i < len(rgb) and rgb[i] in key_rgb)}
        # Noise indices stay inside the palette and off the key colours.
        free = [i for i in range(len(rgb)) if i not in keys]
        if not free:
            return data
        drawn = bytes(rng.choice(free) for _ in range(256))
        noise = rng.randbytes(len(pixels)).translate(drawn)
        keep = int.from_bytes(pixels.translate(bytes(0xFF if v in keys else 0
                                                     for v in range(256))), "little")
        full = (1 << (8 * len(pixels))) - 1
        painted = ((int.from_bytes(pixels, "little") & keep) |
                   (int.from_bytes(noise, "little") & (full ^ keep))).to_bytes(len(pixels),
                                                                              "little")
    else:
        keys = {tuple(pixel_bytes(GREEN, bits, masks)), tuple(corner)}
        painted = noise_pixels(pixels, size, sorted(keys), rng)
    out = bytearray(data)
    row = width * size
    for y in range(rows):
        out[offset + y * stride:offset + y * stride + row] = painted[y * row:(y + 1) * row]
    return bytes(out)


def copy(game_dir, out_dir, seed=1):
    """Copies game_dir to out_dir with every picture painted; returns how many were painted."""
    rng = random.Random(seed)
    painted = 0
    os.makedirs(out_dir)
    for root, dirs, files in os.walk(game_dir):
        dirs.sort()
        rel = os.path.relpath(root, game_dir)
        target = os.path.normpath(os.path.join(out_dir, rel))
        os.makedirs(target, exist_ok=True)
        for name in sorted(files):
            src, dst = os.path.join(root, name), os.path.join(target, name)
            if rel == "." and name.lower().endswith(ARCHIVE_ENDINGS):
                continue
            if name.lower().endswith(".bmp"):
                with open(src, "rb") as f:
                    data = f.read()
                new = paint(data, rng)
                painted += new is not None
                with open(dst, "wb") as f:
                    f.write(data if new is None else new)
            elif rel.split(os.sep)[0] == "bin":
                shutil.copy2(src, dst)  # the program writes saves and settings here
            else:
                os.symlink(os.path.abspath(src), dst)
    return painted


def main(argv):
    if len(argv) not in (3, 4):
        sys.exit(__doc__)
    n = copy(argv[1], argv[2], int(argv[3]) if len(argv) > 3 else 1)
    print("%d pictures painted into %s" % (n, argv[2]))


if __name__ == "__main__":
    main(sys.argv)

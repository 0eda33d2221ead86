#!/usr/bin/env python3
"""Writes the demo game's sounds: RIFF WAVE PCM, mono, 22050 Hz, 16-bit, each a steady tone of
its own frequency, so that a test can tell from the mixed output which sound was playing.

SOUNDS maps a folder under the game folder and a file name to (frequency in Hz, seconds); the
end-to-end tests import this module to know each tone. m01 is written with an 18-byte format
chunk and a "LIST" chunk before its data, as some editors write them.
"""
import array
import math
import os
import struct
import sys

RATE = 22050
AMPLITUDE = 6000

SOUNDS = {
    ("se", "se01.wav"): (1000, 0.2),
    ("se", "se02.wav"): (1400, 0.6),
    # Longer than the music channel's ring of 12 blocks (2.2 s), and a whole number of cycles
    # so that it loops without a click.
    ("music", "m01.wav"): (300, 6.0),
    ("music", "m02.wav"): (500, 4.0),
    ("music", "_m02.wav"): (800, 4.0),
    ("voice", "v001001.mpi"): (1200, 3.0),
}
EXTENDED = {("music", "m01.wav")}


def samples(freq, seconds):
    n = int(round(RATE * seconds))
    data = array.array("h", (int(AMPLITUDE * math.sin(2 * math.pi * freq * i / RATE))
                             for i in range(n)))
    if sys.byteorder == "big":
        data.byteswap()
    return data.tobytes()


def wave(data, extended=False):
    """The file around 16-bit mono samples; extended adds the format chunk's size field and an
    INFO list before the data."""
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    if extended:
        fmt += struct.pack("<H", 0)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    if extended:
        info = b"INFO" + b"INAM" + struct.pack("<I", 4) + b"demo"
        body += b"LIST" + struct.pack("<I", len(info)) + info
    body += b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def write_all(game):
    for (folder, name), (freq, seconds) in sorted(SOUNDS.items()):
        path = os.path.join(game, folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        data = wave(samples(freq, seconds), (folder, name) in EXTENDED)
        tmp = path + ".tmp"
        with open(tmp, "wb") as f:
            f.write(data)
        os.replace(tmp, path)


if __name__ == "__main__":
    write_all(sys.argv[1])

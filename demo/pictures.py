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

import btpictures
import evpictures
import keyinpictures
import shoppictures
import uipictures


def nowload1():
    """The loading plate shown while the modules load: a black frame around a blue band that
    darkens downwards, a row of eight yellow squares of growing brightness, and under them a
    bar of fine grey steps beside fine warm ones (blocks that the archive form stores in its
    grey and its low-green codings). Odd width, so every row ends in filler bytes. The corners
    stay black, which is also where a colour key would be read."""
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
    # Rows 35-42 are the second row of 8 x 8 blocks of the bottom-up file.
    for y in range(35, 43):
        for x in range(16, 184):
            step = (x + y) % 8
            if x < 100:
                grey = 0x58 + step + 2 * (y % 4)
                px[y][x] = grey * 0x010101
            else:
                px[y][x] = ((0xB0 + step) << 16) | ((0x60 + y % 4) << 8) | (0x30 + (x + 2 * y) % 8)
    return w, h, px


# Block digits, three cells wide and five high, row by row.
DIGITS = {
    "0": ("###", "#.#", "#.#", "#.#", "###"),
    "1": (".#.", "##.", ".#.", ".#.", "###"),
    "2": ("###", "..#", "###", "#..", "###"),
    "3": ("###", "..#", ".##", "..#", "###"),
    "4": ("#.#", "#.#", "###", "..#", "..#"),
    "5": ("###", "#..", "###", "..#", "###"),
    "6": ("###", "#..", "###", "#.#", "###"),
    "7": ("###", "..#", ".#.", ".#.", ".#."),
    "8": ("###", "#.#", "###", "#.#", "###"),
    "9": ("###", "#.#", "###", "..#", "###"),
}

GREEN_KEY = 0x00FF00


def fill(px, left, top, right, bottom, colour):
    right, bottom = min(right, len(px[0])), min(bottom, len(px))
    for y in range(max(top, 0), bottom):
        px[y][max(left, 0):right] = [colour] * (right - max(left, 0))


def block_text(px, text, left, top, cell, colour):
    """Draws digits of 3 x 5 cells of cell pixels, one cell apart."""
    for i, ch in enumerate(text):
        x0 = left + i * 4 * cell
        for row, bits in enumerate(DIGITS[ch]):
            for col, bit in enumerate(bits):
                if bit == "#":
                    fill(px, x0 + col * cell, top + row * cell, x0 + (col + 1) * cell,
                         top + (row + 1) * cell, colour)


def text_size(text, cell):
    return (4 * len(text) - 1) * cell, 5 * cell


def mainbg():
    """The room's base: a wall down to row 393 and a floor of boards in two colours, under a
    faint 50-pixel grid, so that anything left behind by a moving picture shows."""
    w, h = 800, 600
    px = [[0xB8C4D0] * w for _ in range(394)]
    for y in range(394, h):
        px.append([0x8C6440 if (y - 394) // 26 % 2 == 0 else 0x7A5636] * w)
    for y in range(h):
        row = px[y]
        if y % 50 == 0:
            px[y] = [c ^ 0x181818 for c in row]
        else:
            for x in range(0, w, 50):
                row[x] ^= 0x181818
    return w, h, px


def furniture(w, h, colour, number, shape, cell=None):
    """A piece of furniture: a filled shape in its colour, darker at its rim, with its number in
    block digits; around the shape the green key. Returns the picture and its mask, which is
    black on the shape and white around it."""
    def inside(x, y):
        if shape == "ellipse":
            dx, dy = (x + 0.5 - w / 2) / (w / 2), (y + 0.5 - h / 2) / (h / 2)
            return dx * dx + dy * dy <= 1.0
        corner = min(w, h) // 6  # an octagon: the corners cut off
        return min(x, w - 1 - x) + min(y, h - 1 - y) >= corner

    px = [[GREEN_KEY] * w for _ in range(h)]
    mask = [[0xFFFFFF] * w for _ in range(h)]
    rim = (colour >> 1) & 0x7F7F7F
    for y in range(h):
        for x in range(w):
            if inside(x, y):
                edge = not (inside(x - 3, y) and inside(x + 3, y) and inside(x, y - 3)
                            and inside(x, y + 3))
                px[y][x] = rim if edge else colour
                mask[y][x] = 0x000000
    if cell is None:
        cell = max(2, min(w * 6 // 10 // (4 * len(number) - 1), h * 5 // 10 // 5))
    tw, th = text_size(number, cell)
    block_text(px, number, (w - tw) // 2, (h - th) // 2, cell, 0xFFFFFF ^ colour)
    return (w, h, px), (w, h, mask)


def wall(number, colour):
    """Wallpaper over the whole wall, stripes of its colour; the mask keeps the curtain's place
    free so that the curtain drawn before it still shows."""
    w, h = 800, 394
    stripe = (colour >> 1) & 0x7F7F7F
    px = [[colour if x // 40 % 2 == 0 else (colour + stripe) >> 1 & 0xFFFFFF
           for x in range(w)] for _ in range(h)]
    block_text(px, number, 400, 40, 16, 0xFFFFFF ^ colour)
    mask = [[0x000000] * w for _ in range(h)]
    fill(mask, 143, 180, 363, 380, 0xFFFFFF)
    return (w, h, px), (w, h, mask)


def menu_bar(highlight):
    """The menu bar: the mode box at x 0-180 with a small window sign, the quit box at x 740-800
    with a cross; the highlight picture has the same layout in bright colours."""
    w, h = 800, 20
    band, box, sign = ((0xF0E070, 0xFFA040, 0x000000) if highlight else
                       (0x303848, 0x506080, 0xE0E0E0))
    px = [[band] * w for _ in range(h)]
    fill(px, 0, 0, 180, h, box)
    fill(px, 740, 0, 800, h, box)
    for y in range(h):
        px[y][179] = px[y][740] = sign
    fill(px, 70, 4, 110, 16, sign)
    fill(px, 73, 8, 107, 13, box)
    for i in range(12):
        for x in (764 + i, 775 - i):
            fill(px, x, 4 + i, x + 2, 5 + i, sign)
    return w, h, px


def named_screen(name, ground, accent):
    """A whole-screen background of the interface folder: its colour with a frame and a grid of
    the accent colour, and its name in large block letters."""
    cv = uipictures.Canvas(800, 600, ground)
    for x in range(0, 800, 100):
        cv.rect(x, 0, 2, 600, accent)
    for y in range(0, 600, 100):
        cv.rect(0, y, 800, 2, accent)
    cv.outline(0, 0, 800, 600, accent, 8)
    cv.label(100, 200, 600, 200, name.upper(), uipictures.WHITE)
    return cv


def save_slot(i):
    """Where slot row i (0 to 17) lies when the screen rests: its dates start there."""
    return 152 + 314 * (i // 9), 41 + 60 * (i % 9)


def save_frame(title, ground, accent):
    """The save/load screen's frame, the whole screen: a bordered window, its title at the left
    and a black field under the slot list (rows from (143, 32) to (777, 572)), so that rows
    redrawn on black look as they did when first drawn; each row's slot number at its right
    end, where no date is drawn."""
    cv = uipictures.Canvas(800, 600, ground)
    cv.outline(0, 0, 800, 600, accent, 6)
    cv.outline(12, 12, 776, 576, uipictures.mix(accent, ground, 1, 2), 2)
    cv.label(18, 40, 116, 60, title, uipictures.WHITE, largest=32)
    cv.label(18, 110, 116, 40, "選擇欄位", accent, largest=16)
    cv.rect(138, 28, 646, 550, uipictures.BLACK)
    cv.outline(136, 26, 650, 554, accent, 2)
    for i in range(18):
        x, y = save_slot(i)
        cv.label(x + 274, y + 8, 32, 28, "%d" % (i + 1), uipictures.mix(accent, 0, 1, 2),
                 largest=20)
    return cv


# Saturated colours: every channel 0 or 255.
BANDS = [0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF]


def event_bands(name, vertical, shift):
    """An event picture: six bands of saturated colour across (or down) the screen, starting at
    a colour of its own, with its name in black."""
    cv = uipictures.Canvas(800, 600)
    for i in range(6):
        c = BANDS[(i + shift) % 6]
        if vertical:
            cv.rect(i * 800 // 6, 0, 800 // 6 + 1, 600, c)
        else:
            cv.rect(0, i * 100, 800, 100, c)
    cv.label(200, 240, 400, 120, name.upper(), uipictures.BLACK)
    return cv


# --- the album: its screen with the eleven slots, cursor, buttons and page numbers, and the
# previews and full pictures of the event folder.
ALBUM_GROUND, ALBUM_ACCENT = 0x206030, 0x90E0A0


def album_slot(k):
    return 108 + 153 * (k % 4), 155 + 129 * (k // 4)


def album_screen():
    """The album's background: a grid, its name at the top, and a numbered frame where each of
    the eleven thumbnails lies (the numbers show through empty slots)."""
    cv = uipictures.Canvas(800, 600, ALBUM_GROUND)
    for x in range(0, 800, 100):
        cv.rect(x, 0, 2, 600, 0x285838)
    for y in range(0, 600, 100):
        cv.rect(0, y, 800, 2, 0x285838)
    cv.outline(0, 0, 800, 600, ALBUM_ACCENT, 8)
    cv.label(200, 40, 400, 80, "回憶相簿", uipictures.WHITE)
    for k in range(11):
        x, y = album_slot(k)
        cv.rect(x - 4, y - 4, 132, 101, ALBUM_ACCENT)
        cv.rect(x, y, 124, 93, 0x102818)
        cv.label(x + 12, y + 26, 100, 40, "未看過", 0x4C8C5C, largest=16)
    return cv


def album_cursor(c):
    """140 x 109, a ring 6 pixels wide around a thumbnail, with its mask."""
    cv = uipictures.Canvas(140, 109, c)
    cv.rect(6, 6, 128, 97, uipictures.BLACK)
    mask = uipictures.Canvas(140, 109, uipictures.BLACK)
    mask.rect(6, 6, 128, 97, uipictures.WHITE)
    return cv, mask


ALBUM_LOOKS = [(0x3060A0, 0xFFFFFF), (0xF0C040, 0x000000), (0xA02020, 0xFFFFFF)]


def triangle(cv, x, y, w, h, right, colour):
    """A solid arrow head in the box, pointing right or left."""
    tip, base = (x + w - 1, x) if right else (x, x + w - 1)
    cv.polygon([(base, y), (tip, y + h // 2), (base, y + h - 1)], colour)


def album_button(text, look, arrow=None):
    """80 x 44: normal blue, lit yellow, pressed red, each with its label and, for the page
    buttons, an arrow the way the page turns (right: the next one)."""
    ground, ink = ALBUM_LOOKS[look - 1]
    cv = uipictures.Canvas(80, 44, ground)
    cv.outline(0, 0, 80, 44, ink, 2)
    if arrow is None:
        cv.label(4, 4, 72, 36, text, ink, largest=20)
    elif arrow == "right":
        cv.label(4, 4, 48, 36, text, ink, largest=20)
        triangle(cv, 56, 12, 16, 20, True, ink)
    else:
        triangle(cv, 8, 12, 16, 20, False, ink)
        cv.label(28, 4, 48, 36, text, ink, largest=20)
    return cv


def album_preview(n):
    """248 x 186 of one colour with its number large, so that it still reads at half size."""
    c = uipictures.colour(300 + n)
    cv = uipictures.Canvas(248, 186, c)
    cv.label(24, 24, 200, 138, "%02d" % n, uipictures.ink(c))
    return cv


def album_pictures():
    p = {}
    p[("imgfrm", "albcrs1")], p[("imgfrm", "albcrs1m")] = _pair(album_cursor, 0xF0F040)
    p[("imgfrm", "albcrs2")], p[("imgfrm", "albcrs2m")] = _pair(album_cursor, 0xFF6020)
    for look in (1, 2, 3):
        # Up turns to the next page, down to the one before.
        for base, text, arrow in (("alb1up", "下頁", "right"), ("alb1dn", "上頁", "left"),
                                  ("alb1rt", "返回", None)):
            p[("imgfrm", "%s%d" % (base, look))] = (
                lambda t=text, k=look, a=arrow: album_button(t, k, a))
        p[("imgfrm", "alb1pg%d" % look)] = (
            lambda n=look: uipictures.word_plate(80, 40, "第%d頁" % n, 260))
    for n in range(1, 34):
        p[("event", "tn%02d" % n)] = lambda n=n: album_preview(n)
    # The full pictures that the tests show; d12 is among the event pictures above.
    for n, shift in ((1, 1), (2, 3), (14, 5)):
        p[("event", "d%02d" % n)] = lambda n=n, s=shift: event_bands("d%02d" % n, True, s)
    return p


# The staff roll's built-in list, in its order.
STAFF_ROLL = ["stafcast", "stafpict", "stafscrt", "stafsund", "stafprnt", "stafpdct", "stafprog",
              "staftnks", "stafknsy", "stafjoka", "stafprdc", "stafdrct", "stafqk"]
STAFF_SIZE = (600, 280)
STAFF_BOTTOM = 0xFFFFFF


def staff_picture(index):
    """One picture of the staff roll: opaque, a dark ground of its own hue, its index (from 1)
    large in that hue, and a white bottom row, which a trail left under the column would
    repeat."""
    w, h = STAFF_SIZE
    hue = uipictures.colour(index + 3)
    cv = uipictures.Canvas(w, h, (hue >> 2) & 0x3F3F3F)
    cv.outline(0, 0, w, h - 1, hue, 6)
    cv.label(150, 30, 300, 200, str(index + 1), hue)
    cv.rect(0, h - 1, w, 1, STAFF_BOTTOM)
    return cv


def visual_picture(name, w, h, ground, accent):
    """A visual picture: a ground with a grid and a frame of its accent and its number large."""
    cv = uipictures.Canvas(w, h, ground)
    for x in range(0, w, 40):
        cv.rect(x, 0, 1, h, accent)
    for y in range(0, h, 40):
        cv.rect(0, y, w, 1, accent)
    cv.outline(0, 0, w, h, accent, 4)
    cv.label(w // 4, h // 4, w // 2, h // 2, number_of(name), uipictures.WHITE)
    return cv


# The girl's pictures by dress (rows 1-26) and jotai (columns 1-7): the exact table, 0 where a
# dress has no picture of its own in that jotai.
GIRL_TABLE = [
    [1, 2, 3, 4, 5, 6, 7], [8, 9, 10, 11, 12, 13, 14], [15, 16, 17, 18, 19, 20, 21],
    [22, 23, 24, 25, 26, 27, 0], [28, 29, 30, 31, 32, 33, 0], [34, 35, 36, 37, 38, 39, 0],
    [40, 41, 42, 43, 44, 45, 0], [46, 47, 48, 49, 50, 51, 0], [52, 53, 0, 54, 0, 0, 0],
    [55, 56, 0, 57, 0, 0, 0], [58, 59, 0, 60, 0, 0, 0], [0, 61, 0, 62, 0, 0, 0],
    [0, 63, 0, 0, 0, 0, 0], [0, 64, 0, 0, 0, 0, 0], [0, 65, 0, 0, 0, 0, 0],
    [66, 67, 68, 69, 70, 71, 0], [0, 72, 0, 73, 0, 0, 0], [0, 74, 0, 75, 0, 0, 0],
    [0, 76, 0, 77, 0, 0, 0], [0, 78, 0, 79, 0, 0, 0], [0, 80, 0, 81, 0, 0, 0],
    [0, 82, 0, 83, 0, 0, 0], [0, 84, 0, 85, 86, 0, 0], [0, 0, 0, 0, 0, 87, 0],
    [0, 0, 0, 0, 0, 88, 0], [0, 0, 0, 0, 0, 89, 0],
]
GIRL_SIZE = (240, 720)
SKIN, HAIR = 0xF0D0B0, 0x603820


def girl_of(number):
    """(dress, jotai) of a picture number, from the exact table."""
    for d, row in enumerate(GIRL_TABLE, 1):
        if number in row:
            return d, row.index(number) + 1
    raise KeyError(number)


def girl_spans():
    """The figure row by row: [(y, left, width, part)], part "hair", "skin" or "dress". Edges
    step by 8 pixels on 8 x 8 blocks, so the archive form stores every block as one colour."""
    spans = []
    for y in range(24, 700):
        block = y // 8 * 8 + 4
        if block < 136:
            half = int(max(0, 56 * 56 - (block - 80) ** 2) ** 0.5)
            part = "hair" if y < 56 else "skin"
        elif block < 160:
            half, part = 16, "skin"
        else:
            half, part = 44 + (block - 160) * 68 // 540, "dress"
        half = (half + 4) // 8 * 8
        if half:
            spans.append((y, 120 - half, 2 * half, part))
    return spans


def girl_picture(number):
    """A standing figure on the green key, in the colour of her dress, darker in every other band
    of 16 rows so that a scroll shows; her picture number large on the dress, and under it her
    dress and jotai."""
    dress, jotai = girl_of(number)
    c = uipictures.colour(3 * dress)
    shades = {"hair": (HAIR, HAIR), "skin": (SKIN, SKIN),
              "dress": (c, uipictures.mix(c, uipictures.BLACK, 1, 3))}
    cv = uipictures.Canvas(*GIRL_SIZE, GREEN_KEY)
    for y, left, width, part in girl_spans():
        cv.rect(left, y, width, 1, shades[part][y // 16 % 2])
    ink = uipictures.ink(c)
    for text, y in (("%03d" % number, 184), ("D%d" % dress, 240), ("J%d" % jotai, 288)):
        cv.text(120 - (4 * len(text) - 1) * 8 // 2 // 8 * 8, y, text, 8, ink)
    return cv


def girl_mask():
    """Black on the figure, white around it; one shape for every picture."""
    cv = uipictures.Canvas(*GIRL_SIZE, uipictures.WHITE)
    for y, left, width, _ in girl_spans():
        cv.rect(left, y, width, 1, uipictures.BLACK)
    return cv


# name: (width, height, colour, shape) of the furniture, each with its mask.
FURNITURE = {
    "rm1kp1": (560, 150, 0xC03030, "ellipse"),
    "rm1kp2": (560, 150, 0x3060C0, "ellipse"),
    "rm1kp3": (560, 150, 0x30A050, "ellipse"),
    "rm1kt01": (220, 200, 0xE08040, "octagon"),
    "rm1kt02": (220, 200, 0x8040E0, "octagon"),
    "rm1kt03": (220, 200, 0x40C0C0, "octagon"),
    "rm1kg1": (70, 100, 0xD04080, "octagon"),
    "rm1kg2": (70, 100, 0x4080D0, "octagon"),
    "rm1kg3": (70, 100, 0x80D040, "octagon"),
    "rm1kg4": (70, 100, 0xD0A020, "octagon"),
    "rm1kg5": (70, 100, 0x20A0A0, "octagon"),
    "rm1hna1": (60, 80, 0x60B020, "ellipse"),
    "rm1hna2": (50, 70, 0xE05050, "ellipse"),
    "rm1bd00": (280, 180, 0xF0C8A0, "octagon"),
    "rm1bd01": (280, 180, 0xA0C8F0, "octagon"),
    "rm1bd02": (280, 180, 0xC8F0A0, "octagon"),
    "rm1bd03": (280, 180, 0xF0A0C8, "octagon"),
    "rm1kma1": (70, 80, 0x906030, "ellipse"),
    "rm1e1": (120, 90, 0x2040A0, "octagon"),
}
WALLS = {"rm1kb01": 0xD8C890, "rm1kb02": 0x90C8D8, "rm1kb03": 0xD890C8}


def number_of(name):
    digits = ""
    while name[-1].isdigit() and not name[:-1].endswith("rm"):
        digits, name = name[-1] + digits, name[:-1]
    return digits


# --- the item board: 480 x 490 boards of each type with their mask, the bag boards'
# decorations, the dress title, the buttons, the slot cursor and backgrounds, the price label.
BOARD_W, BOARD_H = 480, 490
BOARD_TYPES = {"it1gp": (1, 0x284060), "it1guest": (2, 0x3C2858), "it1fenn": (3, 0x285838),
               "it1matsu": (4, 0x584028), "it1tolve": (5, 0x582838), "it1sv": (6, 0x304850),
               "it1goods": (7, 0x404040), "it1komi": (9, 0x285050)}
BOARD_NAMES = {"it1gp": "綜合商店", "it1guest": "海港旅館", "it1fenn": "芬恩服飾",
               "it1matsu": "祭典攤位", "it1tolve": "托爾維雜貨", "it1sv": "守望站商店",
               "it1goods": "隨身包包", "it1komi": "漫畫書店"}


def item_board(name):
    """Its name across the top, the words of the detail pane at its left, a frame around the
    detail pane and the slot grid, and a lighter band where the gold is drawn."""
    _, ground = BOARD_TYPES[name]
    light = uipictures.mix(ground, 0xFFFFFF, 1, 2)
    cv = uipictures.Canvas(BOARD_W, BOARD_H, ground)
    cv.outline(0, 0, BOARD_W, BOARD_H, light, 4)
    cv.label(100, 4, 280, 28, BOARD_NAMES[name], uipictures.WHITE, largest=24)
    cv.label(8, 80, 80, 80, "物品", light, largest=32)
    cv.label(72, 460, 58, 24, "金錢", light, largest=16)
    cv.outline(92, 76, 297, 103, light, 2)
    cv.outline(22, 185, 438, 260, light, 2)
    cv.rect(132, 456, 218, 33, uipictures.mix(ground, 0x000000, 1, 2))
    return cv


def item_board_mask():
    """Black (the board shows) but for the corners."""
    cv = uipictures.Canvas(BOARD_W, BOARD_H, uipictures.BLACK)
    for x, y in ((0, 0), (BOARD_W - 6, 0), (0, BOARD_H - 6), (BOARD_W - 6, BOARD_H - 6)):
        cv.rect(x, y, 6, 6, uipictures.WHITE)
    return cv


def item_goods(n, w, h):
    """A decoration on the green key: a rounded block of its own colour with its number."""
    c = uipictures.colour(400 + n)
    cv = uipictures.Canvas(w, h, GREEN_KEY)
    cv.rect(3, 3, w - 6, h - 6, c)
    cv.outline(3, 3, w - 6, h - 6, uipictures.mix(c, 0, 1, 2), 2)
    cv.label(3, 3, w - 6, h - 6, "★" * (1 + (w > h)), uipictures.ink(c), largest=24)
    return cv


ITEM_BUTTON_LOOKS = {"a": 0x5070A0, "b": 0xF0D030, "c": 0xD03020}


def item_button(text, look, w, h):
    """Normal blue, highlighted yellow, pressed red, with its label (the page buttons: an arrow
    the way the page turns)."""
    face = ITEM_BUTTON_LOOKS[look]
    cv = uipictures.Canvas(w, h, face)
    cv.outline(0, 0, w, h, uipictures.mix(face, 0, 1, 2), 2)
    if text in ("left", "right"):
        triangle(cv, w // 2 - 8, 5, 16, h - 10, text == "right", uipictures.ink(face))
    else:
        cv.label(2, 2, w - 4, h - 4, text, uipictures.ink(face), largest=20)
    return cv


def item_slot(filled):
    """136 x 40: a filled slot is a blue panel, an empty one dark grey with a dim rim."""
    if filled:
        cv = uipictures.Canvas(136, 40, 0x203870)
        cv.outline(0, 0, 136, 40, 0x80A0E0, 2)
    else:
        cv = uipictures.Canvas(136, 40, 0x202020)
        cv.outline(0, 0, 136, 40, 0x505050)
    return cv


def item_cursor():
    """136 x 40, drawn additively: a bright outline on black."""
    cv = uipictures.Canvas(136, 40)
    cv.outline(0, 0, 136, 40, 0xFFF080, 3)
    return cv


def item_price_label():
    """100 x 84 at the right of the detail pane: a gold rim around the price and the effects."""
    cv = uipictures.Canvas(100, 84)
    cv.outline(0, 0, 100, 84, 0xE0B040, 2)
    return cv


def item_pictures():
    pics = {("imgfrm", name): (lambda name=name: item_board(name)) for name in BOARD_TYPES}
    pics[("imgfrm", "it1svm")] = item_board_mask
    for n, (w, h) in enumerate(((40, 120), (140, 40), (40, 100)), 1):
        pics[("imgfrm", "it1good%d" % n)] = lambda n=n, w=w, h=h: item_goods(n, w, h)
    pics[("imgfrm", "it1dres1")] = lambda: item_button("換穿衣服", "a", 160, 28)
    for look in "abc":
        pics[("imgfrm", "it1ss1" + look)] = lambda look=look: item_button("關閉", look, 60, 24)
    for look in "ab":
        pics[("imgfrm", "it1pg1" + look)] = lambda look=look: item_button("left", look, 44, 28)
        pics[("imgfrm", "it1pg2" + look)] = lambda look=look: item_button("right", look, 44, 28)
    pics[("imgfrm", "it1svc")] = item_cursor
    pics[("imgfrm", "ig001")] = lambda: item_slot(True)
    pics[("imgfrm", "ig002")] = lambda: item_slot(False)
    pics[("imgfrm", "isl")] = item_price_label
    return pics


def _pair(make, *args):
    cache = {}

    def get(i):
        if not cache:
            cache["pair"] = make(*args)
        return cache["pair"][i]
    return (lambda: get(0)), (lambda: get(1))


PICTURES = {
    ("imgfrm", "nowload1"): nowload1,
    ("imgfrm", "mainbg"): mainbg,
    ("imgfrm", "frmbar1"): lambda: menu_bar(False),
    ("imgfrm", "frmbar2"): lambda: menu_bar(True),
    ("imgfrm", "bg01"): lambda: named_screen("bg01", 0x204080, 0x80B0F0),
    ("imgfrm", "tit01"): lambda: named_screen("tit01", 0x802040, 0xF080B0),
    ("imgfrm", "albm01"): album_screen,
    ("imgfrm", "frmload1"): lambda: save_frame("讀取", 0x284878, 0x90C0F0),
    ("imgfrm", "frmsave1"): lambda: save_frame("存檔", 0x784028, 0xF0B080),
    ("event", "ev001"): lambda: event_bands("ev001", False, 0),
    ("event", "ev002"): lambda: event_bands("ev002", True, 2),
    ("event", "d12"): lambda: event_bands("d12", False, 4),
}
PICTURES[("event", "vis01")] = lambda: visual_picture("vis01", 640, 480, 0x602010, 0xF0A040)
PICTURES[("event", "vis02")] = lambda: visual_picture("vis02", 400, 300, 0x103060, 0x50B0F0)
for _i, _name in enumerate(STAFF_ROLL):
    PICTURES[("event", _name)] = lambda i=_i: staff_picture(i)
PICTURES.update(uipictures.PICTURES)
PICTURES.update(btpictures.PICTURES)
PICTURES.update(album_pictures())
PICTURES.update(item_pictures())
PICTURES.update(evpictures.PICTURES)
PICTURES.update(keyinpictures.PICTURES)
PICTURES.update(shoppictures.PICTURES)
for _n in range(1, 90):
    PICTURES[("girl", "g%03d" % _n)] = lambda n=_n: girl_picture(n)
    PICTURES[("girl", "g%03dm" % _n)] = girl_mask
for _name, (_w, _h, _colour, _shape) in FURNITURE.items():
    PICTURES[("imgfrm", _name)], PICTURES[("imgfrm", _name + "m")] = _pair(
        furniture, _w, _h, _colour, number_of(_name), _shape)
for _name, _colour in WALLS.items():
    PICTURES[("imgfrm", _name)], PICTURES[("imgfrm", _name + "m")] = _pair(
        wall, number_of(_name), _colour)


def bmp_bytes(w, h, px):
    if isinstance(px, uipictures.Canvas):
        image = px.bmp_image()
    else:
        stride = (w * 3 + 3) // 4 * 4
        rows = []
        for y in range(h - 1, -1, -1):
            # Each pixel as four little-endian bytes blue, green, red, 0; the fourth is dropped.
            quads = struct.pack("<%dI" % w, *px[y])
            row = bytearray(stride)
            row[0:3 * w:3], row[1:3 * w:3], row[2:3 * w:3] = quads[0::4], quads[1::4], quads[2::4]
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

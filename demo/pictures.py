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
import scenes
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


GREEN_KEY = 0x00FF00


def menu_bar(highlight):
    """The menu bar: the mode box at x 0-180 (switching between window and full screen) and the
    quit box at x 740-800, each with its word; the highlight picture has the same layout in
    bright colours."""
    w, h = 800, 20
    band, box, sign = ((0xF0E070, 0xFFA040, 0x000000) if highlight else
                       (0x303848, 0x506080, 0xE0E0E0))
    cv = uipictures.Canvas(w, h, band)
    cv.rect(0, 0, 180, h, box)
    cv.rect(740, 0, 60, h, box)
    cv.rect(179, 0, 1, h, sign)
    cv.rect(740, 0, 1, h, sign)
    cv.label(0, 0, 180, h, "視窗／全螢幕", sign, largest=14)
    cv.label(740, 0, 60, h, "結束", sign, largest=14)
    return cv


def save_slot(i):
    """Where slot row i (0 to 17) lies when the screen rests: its dates start there."""
    return 152 + 314 * (i // 9), 41 + 60 * (i % 9)


def save_frame(title, ground, accent):
    """The save/load screen's frame, the whole screen: a bordered window, its title at the left
    and a black field under the slot list (rows from (143, 32) to (777, 572)), so that rows
    redrawn on black look as they did when first drawn. A row is drawn again over the whole of
    its rectangle, and the rows fill the field: each slot's number stands outside it, left of
    the first column and right of the second."""
    cv = uipictures.Canvas(800, 600, ground)
    cv.outline(0, 0, 800, 600, accent, 2)
    cv.label(18, 40, 96, 60, title, uipictures.WHITE, largest=32)
    cv.label(18, 110, 96, 40, "選擇欄位", accent, largest=16)
    cv.rect(141, 30, 638, 544, uipictures.BLACK)
    cv.outline(139, 28, 642, 548, accent, 2)
    for i in range(18):
        x, y = save_slot(i)
        left, width = (116, 22) if i < 9 else (781, 19)
        cv.label(left, y + 6, width, 28, "%d" % (i + 1), accent, largest=16)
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
    """248 x 186: the scene of album picture n, small (the album shows it at half size)."""
    return story_scene(n, 248, 186)


def story_scene(n, w, h):
    """Album picture n of the story at w x h: the harbour (1), the fog beast's alarm (2), the
    lantern festival (14); the others the week's scenes in turn."""
    if n == 1:
        cv = uipictures.Canvas(w, h)
        scenes.harbour(cv, 0, 0, w, h)
        return cv
    if n == 2:
        return scenes.fog_alarm(w, h)
    if n == 14:
        return scenes.festival(w, h)
    kind = n % 5
    if kind == 0:
        return scenes.training(w, h)
    if kind == 1:
        return scenes.lesson(w, h, n % 2 == 0)
    if kind == 2:
        return scenes.beach(w, h)
    if kind == 3:
        return scenes.talk(w, h)
    return scenes.festival(w, h, "燈節的準備")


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
    for n in (1, 2, 14):
        p[("event", "d%02d" % n)] = lambda n=n: story_scene(n, 800, 600)
    return p


# The staff roll's built-in list, in its order.
STAFF_ROLL = ["stafcast", "stafpict", "stafscrt", "stafsund", "stafprnt", "stafpdct", "stafprog",
              "staftnks", "stafknsy", "stafjoka", "stafprdc", "stafdrct", "stafqk"]
STAFF_SIZE = (600, 280)
STAFF_BOTTOM = 0xFFFFFF


# What each picture of the roll credits, and to whom.
STAFF_WORDS = [("演出", "雪鈴　守望機"), ("美術", "vell02 示範組"), ("劇本", "vell02 示範組"),
               ("音樂", "vell02 示範組"), ("印刷", "奎爾米爾印刷所"), ("製作", "vell02 示範組"),
               ("程式", "vell02 引擎"), ("特別感謝", "奎爾米爾的大家"), ("監修", "守望站"),
               ("協力", "燈節委員會"), ("製作人", "vell02 示範組"), ("導演", "vell02 示範組"),
               ("奎爾米爾的春天", "完")]


def staff_picture(index):
    """One picture of the staff roll: opaque, a dark ground of its own hue, the role in that hue
    and the names in white, and a white bottom row, which a trail left under the column would
    repeat."""
    w, h = STAFF_SIZE
    hue = uipictures.colour(index + 3)
    cv = uipictures.Canvas(w, h, (hue >> 2) & 0x3F3F3F)
    cv.outline(0, 0, w, h - 1, hue, 6)
    role, names = STAFF_WORDS[index]
    cv.label(40, 40, w - 80, 100, role, hue, largest=48)
    cv.label(40, 160, w - 80, 60, names, uipictures.WHITE, largest=28)
    cv.rect(0, h - 1, w, 1, STAFF_BOTTOM)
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


def girl_of(number):
    """(dress, jotai) of a picture number, from the exact table."""
    for d, row in enumerate(GIRL_TABLE, 1):
        if number in row:
            return d, row.index(number) + 1
    raise KeyError(number)


# The room's furniture by picture name: each drawing with its mask.
FURNITURE = {
    "rm1kp1": lambda: scenes.rug(0xC04848), "rm1kp2": lambda: scenes.rug(0x4868C0),
    "rm1kp3": lambda: scenes.rug(0x48A060),
    "rm1kt01": lambda: scenes.curtain(0xE08848), "rm1kt02": lambda: scenes.curtain(0x9058C8),
    "rm1kt03": lambda: scenes.curtain(0x48B0B0),
    "rm1kb01": lambda: scenes.wallpaper(0xE8D8A8, 1),
    "rm1kb02": lambda: scenes.wallpaper(0xB8D8E8, 2),
    "rm1kb03": lambda: scenes.wallpaper(0xF0C8D8, 3),
    "rm1kg1": scenes.bookshelf, "rm1kg2": scenes.desk_lamp, "rm1kg3": scenes.drawers,
    "rm1kg4": scenes.cabinet, "rm1kg5": scenes.floor_lamp,
    "rm1hna1": scenes.hanging_plant, "rm1hna2": scenes.potted_flower,
    "rm1bd00": lambda: scenes.bed(0xF0B0A0), "rm1bd01": lambda: scenes.bed(0x90B8E8),
    "rm1bd02": lambda: scenes.bed(0xB0D890), "rm1bd03": lambda: scenes.bed(0xE8A8D0),
    "rm1kma1": scenes.bear,
    "rm1e1": scenes.painting,
}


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
    detail pane and the slot grid, and a lighter band where the gold is drawn. The bag board
    (it1goods) shows what lies behind it through a strip at its top (BAG_OPENING, the bag's
    open mouth), so its rim runs round that strip and its name stands below it."""
    _, ground = BOARD_TYPES[name]
    light = uipictures.mix(ground, 0xFFFFFF, 1, 2)
    cv = uipictures.Canvas(BOARD_W, BOARD_H, ground)
    cv.outline(0, 0, BOARD_W, BOARD_H, light, 4)
    if name == "it1goods":
        x, y, w, h = BAG_OPENING
        cv.rect(x, y, w, h, ground)
        cv.rect(x - 4, y, 4, h + 4, light)
        cv.rect(x + w, y, 4, h + 4, light)
        cv.rect(x - 4, y + h, w + 8, 4, light)
        cv.label(100, y + h + 6, 280, 34, BOARD_NAMES[name], uipictures.WHITE, largest=24)
        # Clear of the strap on its left rim (bag_strap).
        cv.label(12, 80, 78, 80, "物品", light, largest=32)
    else:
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


# The bag boards let what lies behind show through this strip at their top (x, y, w, h).
BAG_OPENING = (96, 0, 290, 33)
LEATHER, BRASS = 0x8A5A30, 0xE0B040


def bag_strap():
    """it1good1, drawn 6 pixels left of the bag board's left edge at y 51: a leather strap with a
    brass buckle, no more than 14 wide, so that it stays on the board's rim."""
    cv = uipictures.Canvas(14, 48, GREEN_KEY)
    cv.rect(2, 0, 10, 48, LEATHER)
    cv.rect(2, 0, 2, 48, uipictures.mix(LEATHER, 0, 1, 3))
    cv.outline(0, 16, 14, 14, BRASS, 2)
    cv.rect(6, 18, 2, 10, BRASS)
    return cv


def bag_corner():
    """it1good2, drawn 7 pixels left of the bag board's left edge at y 448: a stitched leather
    corner patch on the rim, left of the page button."""
    cv = uipictures.Canvas(15, 42, GREEN_KEY)
    cv.rect(1, 0, 14, 42, LEATHER)
    cv.outline(1, 0, 14, 42, uipictures.mix(LEATHER, 0, 1, 3), 1)
    for y in range(4, 40, 6):
        cv.rect(7, y, 4, 2, BRASS)
    return cv


def bag_charm():
    """it1good3, drawn at the bag board's right edge at y 404, outside the board: a charm
    hanging on a cord."""
    cv = uipictures.Canvas(24, 60, GREEN_KEY)
    cv.rect(0, 6, 12, 3, BRASS)
    cv.rect(11, 6, 2, 24, BRASS)
    cv.disc(12, 42, 10, 0xD04060)
    cv.disc(9, 38, 3, 0xF0A0B0)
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
    for n, draw in enumerate((bag_strap, bag_corner, bag_charm), 1):
        pics[("imgfrm", "it1good%d" % n)] = draw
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
    ("imgfrm", "mainbg"): scenes.mainbg,
    ("imgfrm", "frmbar1"): lambda: menu_bar(False),
    ("imgfrm", "frmbar2"): lambda: menu_bar(True),
    ("imgfrm", "bg01"): scenes.name_screen,
    ("imgfrm", "tit01"): scenes.title_screen,
    ("imgfrm", "albm01"): album_screen,
    ("imgfrm", "frmload1"): lambda: save_frame("讀取", 0x284878, 0x90C0F0),
    ("imgfrm", "frmsave1"): lambda: save_frame("存檔", 0x784028, 0xF0B080),
    ("event", "ev001"): lambda: story_scene(1, 800, 600),
    ("event", "ev002"): lambda: scenes.beach(800, 600),
    ("event", "d12"): lambda: scenes.training(800, 600),
}
PICTURES[("event", "vis01")] = lambda: story_scene(1, 640, 480)
PICTURES[("event", "vis02")] = lambda: scenes.last_picture(400, 300)
for _i, _name in enumerate(STAFF_ROLL):
    PICTURES[("event", _name)] = lambda i=_i: staff_picture(i)
PICTURES.update(uipictures.PICTURES)
PICTURES.update(btpictures.PICTURES)
PICTURES.update(album_pictures())
PICTURES.update(item_pictures())
PICTURES.update(evpictures.PICTURES)
PICTURES.update(keyinpictures.PICTURES)
PICTURES.update(shoppictures.PICTURES)
# The story's own pictures: her portraits, the title, the week's event pictures.
for _n in range(1, 8):
    PICTURES[("face", "face%d" % _n)] = lambda n=_n: scenes.portrait(n)
PICTURES[("imgfrm", "tit02")] = scenes.title_picture
PICTURES[("imgfrm", "tit02b")] = scenes.title_flash
PICTURES[("event", "ev101")] = lambda: scenes.training(270, 200)
PICTURES[("event", "ev102")] = lambda: scenes.talk(270, 200)
PICTURES[("event", "ev201")] = lambda: scenes.beach(400, 300)
PICTURES[("event", "ev301")] = lambda: scenes.lesson(408, 325, False)
PICTURES[("event", "ev302")] = lambda: scenes.lesson(408, 325, True)
for _n in range(1, 90):
    PICTURES[("girl", "g%03d" % _n)], PICTURES[("girl", "g%03dm" % _n)] = _pair(
        lambda n: scenes.keyed_pair(scenes.girl_figure(*girl_of(n))), _n)
for _name, _make in FURNITURE.items():
    PICTURES[("imgfrm", _name)], PICTURES[("imgfrm", _name + "m")] = _pair(_make)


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

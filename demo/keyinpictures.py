"""The pictures of text entry and the title menu ("imgfrm"): the frame around the entry field,
the kana pad's seven parts with their lit copies and the four three-state title buttons (the
title picture and its flash are the story's, in scenes.py).

Each pad cell (31 x 30) shows the kana its key types, each button what it does, each title
button where it leads.
Parts 0 to 4 have the colour key where no cell lies, at least at the top-left and bottom-left
corners (the key is read from the top-left pixel); the buttons' parts 5 and 6 are opaque.
"""

from uipictures import BLACK, WHITE, Canvas, colour, ink, mix

KEY = 0x00FF00
CELL_W, CELL_H = 31, 30
# What keys 0 to 119 type, in key order; the three buttons after them.
KANA = ("アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン"
        "ァィゥェォッャュョ゛゜ー～♀"
        "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
        "ぁぃぅぇぉっゃゅょ゛゜ー～♀")
PAD_BUTTONS = {120: "取消", 121: "刪除", 122: "確定"}
TITLE_BUTTONS = {1: "新遊戲", 2: "繼續", 3: "相簿", 4: "結束"}


def entry_frame():
    """304 x 100 on the key: a dark plate with a gold rim, and the entry field's place at
    (32, 40), 240 x 30, framed in white."""
    cv = Canvas(304, 100, KEY)
    cv.rect(4, 4, 296, 92, 0x283C64)
    cv.outline(4, 4, 296, 92, 0xE0C060, 3)
    cv.words(12, 12, "姓名", 16, 0xE0C060)
    cv.outline(30, 38, 244, 34, WHITE, 2)
    return cv


def big_part_cells(first):
    """The 46 keys of a kana part: 10 rows of 5; rows 7 and 9 only columns 0, 2 and 4."""
    cells, key = [], first
    for row in range(10):
        for col in ((0, 2, 4) if row in (7, 9) else range(5)):
            cells.append((col, row, key))
            key += 1
    return cells


def small_part_cells(first):
    """The 14 keys of a small-kana part: rows of 5, 4 (columns 0 to 3) and 5."""
    cells, key = [], first
    for row, n in enumerate((5, 4, 5)):
        for col in range(n):
            cells.append((col, row, key))
            key += 1
    return cells


def pad_part(w, h, cells, lit):
    """Cells on the key; the lit copy is brighter, with a white rim."""
    cv = Canvas(w, h, KEY)
    for col, row, key in cells:
        x, y = col * CELL_W, row * CELL_H
        # Cells inset by one pixel, so the key shows between them and at every corner.
        # Katakana keys blue-grey, hiragana keys cream; lit keys bright yellow.
        c = 0xFFE060 if lit else (0xD8E0F0 if key < 60 else 0xF4ECD8)
        cv.rect(x + 1, y + 1, CELL_W - 2, CELL_H - 2, c)
        if lit:
            cv.outline(x + 1, y + 1, CELL_W - 2, CELL_H - 2, WHITE, 2)
        cv.label(x + 2, y + 2, CELL_W - 4, CELL_H - 4, KANA[key], ink(c), largest=16)
    return cv


def pad_button(n, lit, keyed):
    """90 x 28: button n (120 cancel, 121 erase, 122 enter) with its word; keyed, its corners are
    the key."""
    c = colour(n)
    c = mix(c, WHITE, 1, 2) if lit else mix(c, BLACK, 1, 2)
    cv = Canvas(90, 28, c)
    cv.outline(0, 0, 90, 28, WHITE if lit else BLACK, 2)
    cv.label(4, 4, 82, 20, PAD_BUTTONS[n], ink(c), largest=16)
    if keyed:
        for x, y in ((0, 0), (87, 0), (0, 25), (87, 25)):
            cv.rect(x, y, 3, 3, KEY)
    return cv


def title_button(n, state):
    """120 x 48, opaque: button n (1 to 4) in state a (normal), b (lit) or c (pressed)."""
    c = colour(300 + n)
    ground = {"a": mix(c, BLACK, 1, 2), "b": mix(c, WHITE, 1, 3), "c": mix(c, BLACK, 4, 5)}[state]
    cv = Canvas(120, 48, ground)
    cv.outline(0, 0, 120, 48, {"a": BLACK, "b": WHITE, "c": 0xFFD040}[state], 3)
    cv.label(6, 6, 108, 36, TITLE_BUTTONS[n], ink(ground), largest=24)
    return cv


def build():
    p = {"frmkey1": entry_frame}
    parts = {1: (155, 300, big_part_cells(0)), 2: (155, 90, small_part_cells(46)),
             3: (155, 300, big_part_cells(60)), 4: (155, 90, small_part_cells(106))}
    for n, (w, h, cells) in parts.items():
        for lit in (False, True):
            p["namex%02d%s" % (n, "t" if lit else "")] = (
                lambda w=w, h=h, cells=cells, lit=lit: pad_part(w, h, cells, lit))
    for n in (5, 6, 7):
        for lit in (False, True):
            p["namex%02d%s" % (n, "t" if lit else "")] = (
                lambda n=n, lit=lit: pad_button(115 + n, lit, n == 5))
    for n in range(1, 5):
        for state in "abc":
            p["tibt%02d%s" % (n, state)] = lambda n=n, state=state: title_button(n, state)
    return p


PICTURES = {("imgfrm", name): draw for name, draw in build().items()}

#!/usr/bin/env python3
"""Golden images of captured frames: exact comparison, and regeneration for review.

  golden.py compare CAPTURED.bmp GOLDEN.png [DIFF.png]
      0 when every pixel is equal; 1 when they differ (how many, the first one, both colours;
      DIFF, when given, shows the differing pixels in magenta over a dimmed golden picture);
      2 when either picture cannot be read.
  golden.py regen BUILD_DIR
      runs BUILD_DIR/vell02-scene headless and writes the frames named in SCENE_GOLDENS to
      tests/golden/ for review; likewise the last frames of BUILD_DIR/vell02 on the demo game
      with the boot scripts of ROOM_GOLDENS, FACE_GOLDENS and SCHEDULE_GOLDENS, the transition
      frames of TRANSITION_GOLDENS, the girl's of GIRL_GOLDENS, the windows' of WINDOW_GOLDENS,
      the album's of ALBUM_GOLDENS, the command menu's and the parameter report's of
      COMMAND_GOLDENS, the shop panel's of SHOP_GOLDENS, the active item board's of BOARD_GOLDENS
      and the text and event windows' of STORY_GOLDENS, the demo story's screens of
      PLAY_GOLDENS (from the play-through of tests/e2e/story_e2e.py), the last frames of
      KEYIN_GOLDENS, the frames of TEXT_GOLDENS from the scene's text run on the demo game, and
      the battle view's frames of BATTLE_GOLDENS from its battle run on the demo game's pictures,
      and the item board's picture of ITEM_GOLDENS from its item run. Then writes the contact
      sheet.
  golden.py sheet [OUT.png]
      one picture of every golden at a quarter of its size with its name under it, for a reviewer
      to see them at a glance (default build/golden_sheet.png; regen writes BUILD_DIR's); needs
      Pillow.

Captures are the platform's 24-bit bottom-up BMPs; goldens are 8-bit RGB (or opaque RGBA) PNGs
with any of the five row filters, so a reviewer's re-saved file still reads.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

import bounded_run

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GOLDEN_DIR = os.path.join(ROOT, "tests", "golden")
# The demo game's runs: in a window, full screen, and full screen in 16 bits.
DESKTOP = "1024x768x32"
DESKTOPS = (DESKTOP, "800x600x32", "800x600x16")
# Start-up on the demo game presents two clears, 28 loading pictures and the last clear.
LOADING_FRAMES = 31
# The loader's box for a missing file, and the start-up's for a module that failed.
NOT_FOUND = "ファイルが見つからない"
MODULE_FAILED = "ゲームモジュールの初期化に失敗しました。 (%d)"

# The sprite scene: how many frames it presents, and which captured frame each golden holds.
SCENE_FRAMES = 36
SCENE_GOLDENS = {1: "sprite_scene_01.png", 18: "sprite_scene_18.png", 36: "sprite_scene_36.png"}

# The battle view scene ("battle GAME"): its frames, and which captured frame each golden holds.
BATTLE_FRAMES = 48
BATTLE_GOLDENS = {48: "battle_view_48.png"}

# The item board's picture scene ("item GAME"): one frame, golden.
ITEM_FRAMES = 1
ITEM_GOLDENS = {1: "item_board.png"}

# The text scene on the demo game: how many frames it presents, and which frame each golden
# holds (the plain window mid-typing after a scroll, the battle window with its cursor, the
# crystal window at its target, then the error box drawn over that, then the disc prompt).
TEXT_FRAMES = 78
TEXT_GOLDENS = {9: "text_plain_typing.png", 41: "text_battle_cursor.png",
                76: "text_crystal_target.png", 77: "error_box.png",
                78: "disc_prompt.png"}

# The room as the demo game shows it: the boot script of each run, whose last frame is golden.
FURNISHED = {"Carpet": 2, "Curtain": 3, "Kabe": 1, "HachiueHana": 1, "Bed": 3, "Kuma": 1,
             "TurushiShokubutu": 1, "Kaiga": 1}
ROOM_GOLDENS = {
    "room_default.png": ["wait 1", "end"],
    "room_furnished.png": ["room.%s = %d" % kv for kv in FURNISHED.items()] +
                          ["bgfunction 0", "wait 1", "end"],
    # The calendar at rest on December 24 (a Sunday), opened a second time once it stood.
    "calendar_dec24.png": ["month = 12", "day = 24", "calendar.open", "wait 2", "calendar.open",
                           "wait 3", "end"],
    # The staff roll half-way up with the gap between its first two pictures, and the visual
    # picture centred.
    "staffroll_gap.png": ["staffroll.append stafcast", "staffroll.appendHi 200",
                          "staffroll.append stafpict", "staffroll.append stafscrt",
                          "staffroll.open", "wait 40", "end"],
    "visual_vis01.png": ["visual.open vis01", "wait 2", "end"],
}

# The slot list at rest in save mode, with saves in slots 2 and 11 (game dates 4/1 and 12/25,
# written on 2001-12-05 and 2002-03-14).
SAVE_FILES = {"zzzcor02.txt": (b"4\r\n1\r\n", (2001, 12, 5)),
              "zzzcor11.txt": (b"12\r\n25\r\n", (2002, 3, 14))}
SAVE_GOLDENS = {"saveload_savemode.png": ["saveload.savemode", "saveload.open", "wait 3", "end"]}


# Transitions from the default room: boot script, scripted input, and which frame is golden,
# counted from the first frame that leaves the room (0: the run's last frame).
TRANSITION_GOLDENS = {
    "fade_level50.png": (["wait 3", "bgfunction 9", "wait 2", "end"], [], 5),
    "dissolve_frame10.png": (["wait 3", "bg.overlap ev001", "wait 4", "end"], [], 10),
    "wipe_frame70.png": (["wait 3", "bgfunction 14", "wait 15", "end"], [], 70),
    "bar_quit_lit.png": (["wait 3", "end"], ["1 move 790 5"], 0),
}


# Face windows and screen effects with the random generator seeded: the boot script of each run,
# whose last frame is golden.
FACE_SEED = "11"
FACE_GOLDENS = {
    "face_styles.png": ["face.open 1 face1 5", "face.open 2 face2 12", "wait 1", "end"],
    "effects_snow_matsuri.png": ["snow.open", "matsuri.open", "wait 3", "end"],
}


# The girl picture over the default room: boot script, scripted input, and which frame is
# golden: frame n after the end of the run of equal frames numbered k (counting runs of 5 frames
# or more, from the end when negative; n 0: the run's last frame). The wheel turns come long after
# start-up and far apart, so that each finds her shown and the ease before it finished; the middle
# click ends the run of the third step.
GIRL_DRESS = ["girl.set.dress 4", "girl.set.jotai 7"]
GIRL_WHEEL = ["300 wheel 120", "400 wheel 120", "500 wheel 120", "650 mclick 400 300"]
GIRL_GOLDENS = {
    "girl_g024.png": (GIRL_DRESS + ["girl.open", "wait 2", "end"], [], -1, 0),
    "girl_wheel3.png": (GIRL_DRESS + ["girl.open", "wait 80", "end"], GIRL_WHEEL, -2, 0),
    "girl_fade50.png": (GIRL_DRESS + ["wait 3", "girl.open", "wait 3", "bgfunction 9", "wait 3",
                                      "end"], [], -2, 5),
    "girl_faded_out.png": (GIRL_DRESS + ["girl.open", "wait 3", "bgfunction 9", "wait 3", "end"],
                           [], -1, 0),
}

# The schedule screen with the random generator seeded (its buttons bob at random): the boot
# script of each run, whose last frame is golden. Two days planned on the school-day panel, the
# first button highlighted; the day-off panel of jotai 3 (14 buttons) after a swap.
SCHEDULE_SEED = "7"
SCHEDULE_GOLDENS = {
    "schedule_school_two_days.png": ["schedule.topday 4 10", "schedule.open", "wait 2",
                                     "schedule.user.set 4", "schedule.user.set 1", "wait 2",
                                     "end"],
    "schedule_day_off.png": ["girl.set.jotai 3", "schedule.topday 4 14", "schedule.open",
                             "wait 2", "schedule.user.set 4", "schedule.user.set 5",
                             "schedule.mode.change", "wait 3", "end"],
}

# The battle screen on the demo game, the random generator seeded: the boot script of each run,
# whose last frame is golden. The values are counted out by then; the close is 10 frames in.
BATTLE_SEED = "5"
BATTLE_SHOW = ["battle.setview 2", "battle.morvo 5", "battle.open", "wait 2",
               "battle.view.OpenMorvoMaker 200 150 90", "battle.view.OpenOruMaker 0 480 240",
               "battle.view.OpenOruMaker 1 560 300", "battle.view.OpenOruMaker 2 640 200",
               "battle.meter.open 0", "battle.meter.open 1", "battle.meter.open 2",
               "battle.meter.open 3",
               "battle.setsonsho 0 100", "battle.setkougeki 0 120", "battle.setbougyo 0 40",
               "battle.setsonsho 1 80", "battle.setkougeki 1 95", "battle.setbougyo 1 75",
               "battle.setsonsho 2 55", "battle.setkougeki 2 150", "battle.setbougyo 2 30",
               "battle.setmorvohp 60", "wait 12"]
BATTLE_GAME_GOLDENS = {
    "battle_shown.png": BATTLE_SHOW + ["end"],
    "battle_slide_out.png": BATTLE_SHOW + ["battle.close", "wait 1", "end"],
}


# The command menu at rest, the mouse on its fourth button (picked as the girl's are): a choice
# asked for while hidden stays asked for, so the hover lights the button once the menu is open;
# a click long after ends the wait, and its blink makes no run of equal frames.
COMMAND_GOLDENS = {
    "command_rest_4.png": (["command.select", "command.open", "wait 3", "end"],
                           ["1 move 728 262"] +
                           ["%d click 728 262" % t for t in range(300, 12000, 400)], -1, 0),
    # The parameter report after its second line: two rows at their new values, the third still
    # at its old one. Clicks every other tick end its wait for the player at once, so the three
    # lines' runs come right before the room's last run.
    "report_second_line.png": (["param[1] = 10", "param[2] = 7", "param[3] = 40",
                                "status02.show 5 -3 4", "wait 3", "end"],
                               ["%d click 400 300" % t for t in range(1, 12000, 2)], -3, 0),
}
# The shop panel at rest over the room, the mouse on its fifth button; a click long after ends
# the choice, and its two-frame blink makes no run of equal frames.
SHOP_GOLDENS = {
    "shop_rest_5.png": (["shopbotton.open", "shopbotton.select", "end"],
                        ["1 move 150 300"] +
                        ["%d click 150 300" % t for t in range(400, 12000, 400)], -1, 0),
}
# The item board active on 17 goods of the first shop, the mouse on its fifth slot: the slot lit
# and its details in the pane. The slot cursor flickers at random: the seed fixes it, and the
# golden is the last frame, which the close box ends while the board still waits.
BOARD_SEED = "3"
BOARD_GOODS = (["item.clear"] +
              ["item.append %d %d %d 1 %d 2 %d 0 0 0 0" % (k, 1 + k % 19, 100 * k, k, -k)
               for k in range(1, 18)] + ["item.loadboard 1"])
# The golden is a numbered frame: the board flickers every frame, and the close box may or may
# not let one more frame through.
BOARD_GOLDENS = {
    "item_hover_5.png": (BOARD_GOODS + ["item.open", "wait 2", "item.select", "end"],
                         ["1 move 366 280", "600 quit"], 620),
}
# The choice and status windows over the default room: boot script and scripted input; the
# golden frame is the last one before the run's final frames (window_frame). A first wait takes a
# decide that came during start-up; the next decide ends the user wait and two downs follow it
# before the decide after them confirms, so that frame shows the bar where the choice was made,
# however long start-up took.
CHOICE_KEYS = ["%d %s" % (t + d, e) for t in range(1, 12000, 200)
               for d, e in ((0, "key 13"), (60, "key 40"), (120, "key 40"))]
WINDOW_GOLDENS = {
    "select_second.png": (["select.locate 200 150", "wait 1", "userwait",
                           'select "Apple" "Banana" "Cherry"', "wait 3", "end"],
                          CHOICE_KEYS),
    "select_40_bytes.png": (["select.locate 20 200", "wait 1", "userwait",
                             'select "0123456789ABCDEFGHIJ0123456789abcdefghij"', "wait 3",
                             "end"], CHOICE_KEYS),
    # The status window at rest, then closed: its last frame before the room.
    "status_set_3_1_11.png": (["status.set 3 1 11", "status.sval 1 120", "status.sval 2 250",
                               "status.sval 3 60", "status.open", "wait 2", "status.close",
                               "wait 2", "end"], []),
}

# Text entry and the title menu over their backgrounds: boot script, scripted input, settings and
# which frame is golden: the title's and the kana pad's are the run's last, which the close box
# ends while the menu or the pad still waits; the entry's the last frame that shows the EDIT
# (keyin_frame). On the pad, カ then ゛ echo ガ, and the pointer left on ゛ keeps that key lit.
TITLE_HOVER = ["%d move 300 330" % t for t in range(1, 3000, 20)] + ["3000 quit"]
KEYIN_GOLDENS = {
    "title_second_lit.png": (["bgfunction 3", "wait 3", "title.open", "title.select", "end"],
                             TITLE_HOVER, {}, "last"),
    "keyin_typed.png": (["keyin.open", "wait 1", "keyin.input", "keyin.close", "wait 2", "end"],
                        ["%d text 王小明" % t for t in range(1, 4000, 300)], {}, "keyin"),
    "keyin_pad_ga.png": (["text.open", "keyin.name.open", "keyin.name.select", "end"],
                         ["100 click 30 110", "150 click 216 140", "300 quit"],
                         {"KANJIPANEL": "1"}, "last"),
}


# The album over the default room, waiting for a choice, with pictures 3, 6 and 11 of page 1
# and 12 and 14 of page 2 unlocked. Every 600 ticks the same pointer and decide input, which no
# repeat delay can drop: a decide (which ends the user wait before the album, or chooses nothing
# on page 1's locked first slot), the pointer onto picture 6, a click on the up button, the
# pointer onto picture 12's thumbnail, and at the next round's decide the choice of picture 12.
# Whether the decide or the click ended the user wait, the next rounds find the album at rest.
# Frames as for the girl, counted from the room after the album has closed: page 2 with the
# cursor on picture 12 before the choice, and page 1 with the cursor on picture 6 before the
# click.
ALBUM_SCRIPT = ["album.previewfile 1 " + " ".join("tn%02d" % n for n in range(1, 15))] + [
    "album.set %d 1" % n for n in (3, 6, 11, 12, 14)] + [
    "wait 1", "userwait", "album.open", "album.select", "album.close", "wait 3", "end"]
ALBUM_INPUT = ["%d %s" % (t + d, e) for t in range(1, 12000, 600)
               for d, e in ((0, "key 13"), (100, "move 323 330"), (200, "click 600 430"),
                            (400, "move 160 200"))]
ALBUM_GOLDENS = {
    "album_page1.png": (ALBUM_SCRIPT, ALBUM_INPUT, -4, 0),
    "album_page2.png": (ALBUM_SCRIPT, ALBUM_INPUT, -2, 0),
}

# The message window waiting after its text and the event windows: boot script, scripted input,
# and which frame is golden, as for the girl (k 0: the run's last frame). The text holds a clear,
# a newline and the heart: its 33 segments are typed one a frame after the loading picture's run
# of equal frames, and frame 38 after that run shows the cursor for the first time. Clicks come
# steadily; those that come while the text is typed are not taken.
STORY_TEXT = ["text.open", 'print "CLEARED@c"', 'print "\u4e0a\u6607 first line@nheart \u2640 end"',
              "text.wait", "end"]
STORY_CLICKS = ["%d click 400 300" % t for t in range(400, 12000, 100)]
STORY_GOLDENS = {
    "text_wait_cursor.png": (STORY_TEXT, STORY_CLICKS, 1, 38),
    "event_scroll_fadein.png": (["event.load ev540", "event.scroll 0 20", "event.fadein",
                                 "event.open", "wait 3", "end"], [], 0, 0),
    "event3_overlap_half.png": (["event3.open ev301", "wait 1", "event3.loadOverLap ev302",
                                 "wait 1", "end"], [], 0, 0),
}
# The demo story's play-through (tests/e2e/story_e2e.py): one frame of each screen, numbered in
# the run's captures. On a loaded machine the frames of a screen come a few numbers earlier or
# later, and a screen that moves may pass through other pictures, so the test looks for each
# picture among all the frames; these are frames that every run showed. The status window has
# none: the week's random draws, and so its values, shift with the frames on a loaded machine.
# The choice and the reply to it show the talk's faces and where its choice stands.
# The title (fully faded in), the message and the schedule are the README's pictures: each is
# taken where its screen rests.
PLAY_GOLDENS = {
    "play_title.png": 89, "play_keyin.png": 284, "play_kanapad.png": 369,
    "play_room.png": 597, "play_schedule.png": 679, "play_message.png": 893,
    "play_shop.png": 1190, "play_board.png": 1230, "play_bag.png": 1285,
    "play_choice.png": 1633, "play_reply.png": 1657,
    "play_battle.png": 2240, "play_staffroll.png": 2619,
    "play_visual.png": 2786, "play_album.png": 2953, "play_saveload.png": 3105,
}
# After "text.hidden.sw 1" the window's area is repainted for three frames: then the room shows
# again where the window was.
HIDDEN_SCRIPT = ["text.open", 'print "HIDDEN SOON"', "text.flash", "wait 1", "text.hidden.sw 1",
                 "wait 1", "end"]

class Unreadable(Exception):
    pass


class Picture:
    """width x height pixels as RGB bytes, rows top-down."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return self.rgb[i] << 16 | self.rgb[i + 1] << 8 | self.rgb[i + 2]


def read_file(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as e:
        raise Unreadable("%s: %s" % (path, e.strerror))


def read_bmp(path):
    data = read_file(path)
    if len(data) < 54 or data[:2] != b"BM":
        raise Unreadable("%s: not a BMP file" % path)
    off = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if bits != 24 or compression != 0 or width <= 0 or height == 0:
        raise Unreadable("%s: not an uncompressed 24-bit BMP" % path)
    bottom_up = height > 0
    height = abs(height)
    stride = (width * 3 + 3) // 4 * 4
    if off + stride * height > len(data):
        raise Unreadable("%s: truncated" % path)
    rgb = bytearray(3 * width * height)
    for y in range(height):
        start = off + stride * (height - 1 - y if bottom_up else y)
        bgr = data[start:start + 3 * width]
        row = 3 * width * y
        rgb[row:row + 3 * width:3] = bgr[2::3]
        rgb[row + 1:row + 3 * width:3] = bgr[1::3]
        rgb[row + 2:row + 3 * width:3] = bgr[0::3]
    return Picture(width, height, bytes(rgb))


def bmp_pixels(picture):
    """The pixel block that read_bmp reads PICTURE from: bottom-up BGR rows padded to four
    bytes, as the platform's captures hold them."""
    row = 3 * picture.width
    pad = bytes((4 - row % 4) % 4)
    out = bytearray()
    for y in range(picture.height - 1, -1, -1):
        rgb = picture.rgb[y * row:(y + 1) * row]
        bgr = bytearray(row)
        bgr[0::3], bgr[1::3], bgr[2::3] = rgb[2::3], rgb[1::3], rgb[0::3]
        out += bgr + pad
    return bytes(out)


def unfilter(kind, line, prior, bpp):
    if kind == 0:
        return line
    out = bytearray(line)
    n = len(out)
    if kind == 1:
        for i in range(bpp, n):
            out[i] = (out[i] + out[i - bpp]) & 0xFF
    elif kind == 2:
        for i in range(n):
            out[i] = (out[i] + prior[i]) & 0xFF
    elif kind == 3:
        for i in range(n):
            left = out[i - bpp] if i >= bpp else 0
            out[i] = (out[i] + ((left + prior[i]) >> 1)) & 0xFF
    elif kind == 4:
        for i in range(n):
            a = out[i - bpp] if i >= bpp else 0
            b = prior[i]
            c = prior[i - bpp] if i >= bpp else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
            out[i] = (out[i] + pred) & 0xFF
    else:
        raise ValueError("row filter %d" % kind)
    return out


def read_png(path):
    data = read_file(path)
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Unreadable("%s: not a PNG file" % path)
    pos, header, idat = 8, None, []
    while pos + 8 <= len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise Unreadable("%s: truncated" % path)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise Unreadable("%s: no header" % path)
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise Unreadable("%s: not an 8-bit RGB or RGBA PNG without interlace" % path)
    bpp = 3 if colour == 2 else 4
    try:
        raw = zlib.decompress(b"".join(idat))
    except zlib.error as e:
        raise Unreadable("%s: %s" % (path, e))
    line_len = width * bpp
    if len(raw) < (line_len + 1) * height:
        raise Unreadable("%s: truncated pixel data" % path)
    rgb = bytearray()
    prior = bytes(line_len)
    for y in range(height):
        start = y * (line_len + 1)
        try:
            line = unfilter(raw[start], raw[start + 1:start + 1 + line_len], prior, bpp)
        except ValueError as e:
            raise Unreadable("%s: %s" % (path, e))
        prior = line
        if bpp == 4:
            if line[3::4] != b"\xff" * width:
                raise Unreadable("%s: transparent pixels" % path)
            keep = bytearray(3 * width)
            for c in range(3):
                keep[c::3] = line[c::4]
            line = keep
        rgb += line
    return Picture(width, height, bytes(rgb))


def write_png(path, picture):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    # Each row as its difference from the row above (filter 2): a fifth of the plain size here.
    row = 3 * picture.width
    rows = [picture.rgb[y * row:(y + 1) * row] for y in range(picture.height)]
    raw = bytearray()
    for y, line in enumerate(rows):
        prior = rows[y - 1] if y else bytes(row)
        raw += b"\2" + bytes((a - b) & 0xFF for a, b in zip(line, prior))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", picture.width, picture.height, 8, 2, 0, 0,
                                           0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def diff_picture(got, want):
    """Differing pixels in magenta over the golden picture at a third of its brightness."""
    out = bytearray(c // 3 for c in want.rgb)
    for i in range(0, len(out), 3):
        if got.rgb[i:i + 3] != want.rgb[i:i + 3]:
            out[i:i + 3] = b"\xff\x00\xff"
    return Picture(want.width, want.height, bytes(out))


def compare(captured, golden, diff=None):
    """0 equal, 1 different (reported on stdout), 2 unreadable (reported on stderr)."""
    try:
        got, want = read_bmp(captured), read_png(golden)
    except Unreadable as e:
        print("golden: %s" % e, file=sys.stderr)
        return 2
    if (got.width, got.height) != (want.width, want.height):
        print("%s is %dx%d, %s is %dx%d" % (captured, got.width, got.height, golden, want.width,
                                            want.height))
        return 1
    if got.rgb == want.rgb:
        return 0
    count, first = 0, None
    for i in range(0, len(got.rgb), 3):
        if got.rgb[i:i + 3] != want.rgb[i:i + 3]:
            count += 1
            if first is None:
                first = i // 3
    x, y = first % got.width, first // got.width
    print("%s differs from %s in %d pixels; the first at (%d, %d) is %06x, golden %06x" %
          (captured, golden, count, x, y, got.at(x, y), want.at(x, y)))
    if diff:
        write_png(diff, diff_picture(got, want))
        print("diff picture: %s" % diff)
    return 1


def run_scene(program, capture_dir, desktop, mode=None, frames=SCENE_FRAMES, extra=()):
    """Runs the scene headless into capture_dir; None, or what went wrong."""
    env = dict(os.environ, VELL02_HEADLESS="1", VELL02_DESKTOP=desktop)
    status, errors = bounded_run.run([program] + ([mode] if mode else []) + list(extra), None,
                                     env, capture=capture_dir, what=program)
    if status is None:
        return errors
    if status != 0:
        return "%s ended with status %d\n%s" % (program, status, errors)
    shown = len([n for n in os.listdir(capture_dir) if n.endswith(".bmp")])
    if shown != frames:
        return "%d frames captured, not %d" % (shown, frames)
    return None


def link_or_copy(src, dst):
    """copytree's copy function for copies of the game: the girl's tall pictures, which make up
    most of the folder, are hard links, so whoever changes one must replace the file, never
    write into it."""
    if os.path.basename(os.path.dirname(src)) == "girl":
        try:
            os.link(src, dst)
            return dst
        except OSError:
            pass
    return shutil.copy2(src, dst)


def run_game(program, game_dir, script, capture_dir, desktop=DESKTOP, remove=(),
             inputs=(), seed=None, files=None, settings=None, edit=None):
    """Runs the program headless on a copy of the game whose boot script is the given lines,
    without the pictures named in remove, with the scripted input lines and the random seed when
    given, the files {name: (bytes, local date (y, m, d))} in bin/, the settings {key: value},
    and edit(game folder) changing the copy last, every frame captured; (status, standard
    error), the status None for a run that was stopped, its standard error saying why."""
    with tempfile.TemporaryDirectory() as tmp:
        game = os.path.join(tmp, "game")
        shutil.copytree(game_dir, game, copy_function=link_or_copy)
        for name in remove:
            os.remove(os.path.join(game, "imgfrm", name + ".bmp"))
        for name, (data, date) in (files or {}).items():
            path = os.path.join(game, "bin", name)
            with open(path, "wb") as f:
                f.write(data)
            noon = time.mktime((date[0], date[1], date[2], 12, 0, 0, 0, 0, -1))
            os.utime(path, (noon, noon))
        if settings:
            set_settings(os.path.join(game, "bin", "corvane.ini"), settings)
        if edit:
            edit(game)
        with open(os.path.join(game, "bin", "samp1.txt"), "wb") as f:
            f.write("".join(line + "\r\n" for line in script).encode("cp950"))
        env = dict(os.environ, VELL02_HEADLESS="1", VELL02_TICK_MS="5", VELL02_DESKTOP=desktop)
        if seed is not None:
            env["VELL02_SEED"] = seed
        return bounded_run.run([program], os.path.join(game, "bin"), env,
                               list(inputs) if inputs else None, capture_dir)


def set_settings(ini, settings):
    """Rewrites the named keys of the settings file (the copy's own file, never a link)."""
    with open(ini, "rb") as f:
        lines = f.read().split(b"\r\n")
    for i, line in enumerate(lines):
        key = line.split(b"=", 1)[0].decode("ascii", "replace")
        if key in settings:
            lines[i] = ("%s=%s" % (key, settings[key])).encode("ascii")
    os.remove(ini)
    with open(ini, "wb") as f:
        f.write(b"\r\n".join(lines))


def last_frame(capture_dir):
    """The run's last frame; None when it presented none."""
    n = len(os.listdir(capture_dir))
    return frame_path(capture_dir, n) if n else None


def frame_path(capture_dir, n):
    return os.path.join(capture_dir, "%06d.bmp" % n)


def frames_rgb(capture_dir):
    """Every captured frame as RGB bytes, in order."""
    return [read_bmp(os.path.join(capture_dir, n)).rgb for n in sorted(os.listdir(capture_dir))]


def transition_frame(capture_dir, n):
    """Frame n of the first change after the default room has shown (n 0: the last frame); None
    when the room never shows or the run ends too early."""
    if n == 0:
        return last_frame(capture_dir)
    room = read_png(os.path.join(GOLDEN_DIR, "room_default.png")).rgb
    names = sorted(os.listdir(capture_dir))
    seen = False
    for i, name in enumerate(names):
        same = read_bmp(os.path.join(capture_dir, name)).rgb == room
        if same:
            seen = True
        elif seen:
            return frame_path(capture_dir, i + n) if i + n <= len(names) else None
    return None


def after_run(capture_dir, k, n):
    """Frame n after the end of the k-th run of at least 5 equal frames, counted from the end for
    a negative k (n 0: the run's last frame); None when there is no such frame. Runs counted
    from the end read only the frames after the run."""
    names = sorted(os.listdir(capture_dir))
    cache = {}

    def frame(i):
        # Equal files are equal frames: the captures share one header.
        if i not in cache:
            cache[i] = read_file(os.path.join(capture_dir, names[i]))
        return cache[i]

    order = range(len(names)) if k > 0 else range(len(names) - 1, -1, -1)
    wanted, seen, first, length = abs(k), 0, None, 0
    for i in list(order) + [None]:
        if i is not None and first is not None and frame(i) == frame(first):
            length += 1
            continue
        if first is not None and length >= 5:
            seen += 1
            if seen == wanted:
                end = first + 1 if k < 0 else first + length
                return frame_path(capture_dir, end + n) if end + n <= len(names) else None
        first, length = i, 1
    return None


def keyin_frame(capture_dir):
    """The last frame whose pixel (602, 355), in the EDIT's white field right of any short text
    and on the entry frame's dark plate otherwise, is white; None when there is none."""
    names = sorted(os.listdir(capture_dir))
    for i in range(len(names) - 1, -1, -1):
        if read_bmp(os.path.join(capture_dir, names[i])).at(602, 355) == 0xFFFFFF:
            return frame_path(capture_dir, i + 1)
    return None


KEYIN_PICKS = {"last": last_frame, "keyin": keyin_frame}


def window_frame(capture_dir):
    """The last frame that differs from the run's last frame; None when every frame is equal."""
    names = sorted(os.listdir(capture_dir))
    last = read_file(os.path.join(capture_dir, names[-1])) if names else None
    for i in range(len(names) - 2, -1, -1):
        if read_file(os.path.join(capture_dir, names[i])) != last:
            return frame_path(capture_dir, i + 1)
    return None


# Picks: a capture folder to the file of the frame wanted from it, or None.
def after(k, n):
    """Frame n after the k-th run of equal frames, as after_run; k 0: the last frame."""
    return lambda capture_dir: (last_frame(capture_dir) if k == 0 else
                                after_run(capture_dir, k, n))


def numbered(n):
    return lambda capture_dir: frame_path(capture_dir, n)


def transition(n):
    return lambda capture_dir: transition_frame(capture_dir, n)


def last_of(**run_args):
    """Rows that are the boot script alone, the golden the last frame."""
    return lambda script: (script, last_frame, run_args)


def picked_by(pick, **run_args):
    """Rows (script, inputs, pick's arguments...)."""
    return lambda row: (row[0], pick(*row[2:]), dict(run_args, inputs=row[1]))


# The tables of goldens from runs of the demo game, and how a row of each runs: (script, pick,
# run_game's keyword arguments).
GAME_TABLES = [
    (SAVE_GOLDENS, last_of(files=SAVE_FILES)),
    (ROOM_GOLDENS, last_of()),
    (FACE_GOLDENS, last_of(seed=FACE_SEED)),
    (SCHEDULE_GOLDENS, last_of(seed=SCHEDULE_SEED)),
    (BATTLE_GAME_GOLDENS, last_of(seed=BATTLE_SEED)),
    (TRANSITION_GOLDENS, picked_by(transition)),
    (GIRL_GOLDENS, picked_by(after)),
    (ALBUM_GOLDENS, picked_by(after)),
    (COMMAND_GOLDENS, picked_by(after)),
    (SHOP_GOLDENS, picked_by(after)),
    (STORY_GOLDENS, picked_by(after)),
    (BOARD_GOLDENS, picked_by(numbered, seed=BOARD_SEED)),
    (WINDOW_GOLDENS, picked_by(lambda: window_frame)),
    (KEYIN_GOLDENS, lambda row: (row[0], KEYIN_PICKS[row[3]],
                                 {"inputs": row[1], "settings": row[2]})),
]


def game_runs(goldens):
    """The runs of one table of GAME_TABLES by name: [(name, script, pick, run_game's keyword
    arguments)]."""
    unpack = next(u for table, u in GAME_TABLES if table is goldens)
    return [(name,) + unpack(row) for name, row in sorted(goldens.items())]


def run_frames(program, game_dir, script, desktop=DESKTOP, **run_args):
    """run_game's run; (problem or None, its frames as RGB bytes, standard error)."""
    with tempfile.TemporaryDirectory() as capture:
        status, errors = run_game(program, game_dir, script, capture, desktop, **run_args)
        if status is None:
            return errors, [], errors
        frames = frames_rgb(capture)
    return None if status == 0 else "status %s\n%s" % (status, errors), frames, errors


def shows(program, game_dir, out_dir, script, wanted, desktop=DESKTOP, capture=None,
          **run_args):
    """None when each picked frame of one run is its golden picture, else what went wrong;
    wanted: [(pick, golden name)]. Diff pictures of failed goldens go to out_dir; the frames to
    capture when given, else to a folder of their own."""
    if capture is None:
        with tempfile.TemporaryDirectory() as tmp:
            return shows(program, game_dir, out_dir, script, wanted, desktop, tmp, **run_args)
    status, errors = run_game(program, game_dir, script, capture, desktop, **run_args)
    if status != 0:
        return "status %s\n%s" % (status, errors)
    for pick, want in wanted:
        frame = pick(capture)
        if frame is None:
            return "the run has no frame for %s" % want
        diff = os.path.join(out_dir, "%s_%s_diff.png" % (want[:-4], desktop))
        if compare(frame, os.path.join(GOLDEN_DIR, want), diff) != 0:
            return "not %s" % want
    return None


def shows_on(program, game_dir, out_dir, script, wanted, desktops, **run_args):
    """shows on each desktop in turn: None, or the first failure after its desktop."""
    for desktop in desktops:
        problem = shows(program, game_dir, out_dir, script, wanted, desktop, **run_args)
        if problem:
            return "%s: %s" % (desktop, problem)
    return None


def shows_goldens(program, game_dir, out_dir, goldens, desktops=(DESKTOP,), names=None,
                  then=()):
    """None when the run of each golden of the table (of those named, when given) shows it on
    each desktop, and after it the pairs (pick, golden name) of then; else the first failure."""
    for name, script, pick, run_args in game_runs(goldens):
        if names is None or name in names:
            problem = shows_on(program, game_dir, out_dir, script, [(pick, name)] + list(then),
                               desktops, **run_args)
            if problem:
                return "%s on %s" % (name, problem)
    return None


def no_trail(program, game_dir, script, what, desktops=DESKTOPS, settled=0, **run_args):
    """None when on each desktop the room stands for five frames after the loading frames, WHAT
    changes the screen, and the last frame is that room again, unchanged over the last SETTLED
    frames; else what went wrong first."""
    for desktop in desktops:
        problem, frames, _ = run_frames(program, game_dir, script, desktop, **run_args)
        if not problem:
            problem = trail(frames, what, settled)
        if problem:
            return "%s: %s" % (desktop, problem)
    return None


def trail(frames, what, settled):
    first = LOADING_FRAMES
    room = frames[first] if len(frames) > first + 5 else None
    if room is None or frames[first + 5] != room:
        return "the room does not stand before the %s" % what
    changed = [i for i in range(first + 1, len(frames)) if frames[i] != frames[i - 1]]
    if not changed:
        return "the %s never showed" % what
    if frames[-1] != room:
        return "the last frame is not the room shown before the %s" % what
    if settled and changed[-1] >= len(frames) - settled:
        return "the screen still changed in the last frames"
    return None


def boxes_missing(errors, name, module):
    """None when standard error holds the loader's box naming picture name and the start-up's
    box for module, once each; else what went wrong."""
    if (errors.count(NOT_FOUND) != 1 or name + ".bmp" not in errors
            or errors.count(MODULE_FAILED % module) != 1):
        return "expected its box and the module's:\n%s" % errors
    return None


def failed_start(program, game_dir, names, module, **run_args):
    """None when the game without any one of the pictures names ends its start-up with status 1
    and the boxes of boxes_missing; else what went wrong first."""
    for name in names:
        with tempfile.TemporaryDirectory() as capture:
            status, errors = run_game(program, game_dir, ["end"], capture, remove=[name],
                                      **run_args)
        problem = ("status %s\n%s" % (status, errors) if status != 1 else
                   boxes_missing(errors, name, module))
        if problem:
            return "%s: %s" % (name, problem)
    return None


def check_main(checks):
    """The command line of an end-to-end script, PROGRAM ARGUMENTS...: runs each
    check(PROGRAM's absolute path, ARGUMENTS...), printing the problem it returns, and exits with
    status 0 when none returned one, else 1."""
    program, *args = sys.argv[1:]
    ok = True
    for check in checks:
        problem = check(os.path.abspath(program), *args)
        if problem:
            print("%s: %s" % (check.__name__, problem))
            ok = False
    sys.exit(0 if ok else 1)


def write_golden(name, frame, note=""):
    out = os.path.join(GOLDEN_DIR, name)
    write_png(out, read_bmp(frame))
    print("wrote %s%s" % (out, note))


def regen(build_dir):
    os.makedirs(GOLDEN_DIR, exist_ok=True)
    program = os.path.abspath(os.path.join(build_dir, "vell02"))
    game = os.path.join(build_dir, "game")
    for goldens, _ in GAME_TABLES:
        for name, script, pick, run_args in game_runs(goldens):
            with tempfile.TemporaryDirectory() as capture:
                status, errors = run_game(program, game, script, capture, **run_args)
                frame = pick(capture) if status == 0 else None
                if frame is None:
                    print("%s: status %s, no frame\n%s" % (name, status, errors), file=sys.stderr)
                    return 1
                write_golden(name, frame)
    sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
    import story_e2e
    scene = os.path.join(build_dir, "vell02-scene")
    # Runs that capture numbered goldens: run(capture folder) gives what went wrong, or None.
    numbered_runs = [
        (lambda c: None if story_e2e.play(program, game, capture=c) else "the play-through failed",
         {n: name for name, n in PLAY_GOLDENS.items()}),
        (lambda c: run_scene(scene, c, DESKTOP), SCENE_GOLDENS),
        (lambda c: run_text_scene(scene, game, c, DESKTOP), TEXT_GOLDENS),
        (lambda c: run_battle_scene(scene, game, c, DESKTOP), BATTLE_GOLDENS),
        (lambda c: run_item_scene(scene, game, c, DESKTOP), ITEM_GOLDENS),
    ]
    for run, goldens in numbered_runs:
        with tempfile.TemporaryDirectory() as capture:
            problem = run(capture)
            if problem:
                print(problem, file=sys.stderr)
                return 1
            for n, name in sorted(goldens.items()):
                write_golden(name, frame_path(capture, n), " (frame %d)" % n)
    contact_sheet(os.path.join(build_dir, "golden_sheet.png"))
    return 0


SHEET_COLUMNS = 6
SHEET_SCALE = 4


def contact_sheet(out, folder=GOLDEN_DIR):
    """Every PNG of folder, in name order, scaled down by SHEET_SCALE on a grid of
    SHEET_COLUMNS with its name under it, written as the PNG out."""
    from PIL import Image, ImageDraw  # only the sheet needs Pillow
    names = sorted(n for n in os.listdir(folder) if n.endswith(".png"))
    cell_w, cell_h = 800 // SHEET_SCALE + 8, 600 // SHEET_SCALE + 22
    rows = (len(names) + SHEET_COLUMNS - 1) // SHEET_COLUMNS
    sheet = Image.new("RGB", (SHEET_COLUMNS * cell_w, max(rows, 1) * cell_h), (48, 48, 48))
    draw = ImageDraw.Draw(sheet)
    for i, name in enumerate(names):
        picture = read_png(os.path.join(folder, name))
        image = Image.frombytes("RGB", (picture.width, picture.height), picture.rgb)
        image = image.resize((max(1, picture.width // SHEET_SCALE),
                              max(1, picture.height // SHEET_SCALE)), Image.BOX)
        x, y = i % SHEET_COLUMNS * cell_w + 4, i // SHEET_COLUMNS * cell_h + 4
        sheet.paste(image, (x, y))
        draw.text((x, y + 600 // SHEET_SCALE + 3), name, fill=(255, 255, 255))
    sheet.save(out)
    print("wrote %s" % out)


def run_text_scene(program, game_dir, capture_dir, desktop, mode="window"):
    return run_scene(program, capture_dir, desktop, mode, TEXT_FRAMES, ["text", game_dir])


def run_item_scene(program, game_dir, capture_dir, desktop, mode="window"):
    return run_scene(program, capture_dir, desktop, mode, ITEM_FRAMES,
                     ["item", os.path.abspath(game_dir)])


def run_battle_scene(program, game_dir, capture_dir, desktop, mode="window"):
    return run_scene(program, capture_dir, desktop, mode, BATTLE_FRAMES,
                     ["battle", os.path.abspath(game_dir)])


def main(argv):
    if len(argv) in (4, 5) and argv[1] == "compare":
        return compare(*argv[2:])
    if len(argv) == 3 and argv[1] == "regen":
        return regen(argv[2])
    if len(argv) in (2, 3) and argv[1] == "sheet":
        contact_sheet(argv[2] if len(argv) == 3 else os.path.join(ROOT, "build",
                                                                  "golden_sheet.png"))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

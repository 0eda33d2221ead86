#!/usr/bin/env python3
"""The README's controls table against the program. Every row of the table must name the checks
that show it (CHECKS), and each of those must exist: a script suite, an end-to-end check, or a
unit test fed with scripted input. The kana pad's row is checked here: its keys, voiced marks and
buttons worked with scripted clicks, the word read back from the trace byte for byte.

Usage: controls_e2e.py README PROGRAM GAME_DIR
"""
import os
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from shell_e2e import copy_game, run  # noqa: E402

# README row -> where its claims are checked (paths under tests/; "file:Name" a unit test).
CHECKS = {
    "mouse pointer, left click": [
        "scripts/title_mouse.txt", "scripts/select_mouse.txt", "scripts/command_click.txt",
        "scripts/schedule_clicks.txt", "scripts/item_mouse.txt", "scripts/album_mouse.txt",
        "scripts/input_click.txt", "e2e/story_e2e.py"],
    "right click, Esc": [
        "scripts/input_rclick.txt", "scripts/input_cancel.txt", "scripts/schedule_cancel.txt",
        "scripts/shop_cancel.txt", "scripts/album_cancel.txt", "scripts/status02_cancel.txt",
        "e2e/story_e2e.py"],
    "Enter, Space": [
        "scripts/input_decide.txt", "scripts/keys_altenter_space.txt", "scripts/title_keys.txt",
        "scripts/select_keys.txt", "e2e/story_e2e.py", "e2e/keyin_e2e.py"],
    "arrow keys": [
        "scripts/title_keys.txt", "scripts/select_keys.txt", "scripts/command_keys.txt",
        "scripts/schedule_keys.txt", "scripts/shop_keys.txt", "scripts/item_keys.txt",
        "scripts/album_keys.txt", "scripts/album_pagekey.txt"],
    "mouse wheel, middle click": ["e2e/girl_e2e.py"],
    "Alt+Enter": [
        "unit/shell_test.cpp:AltEnterTogglesDuringTextEntryButTheMenuBarSwitchIsRefused",
        "scripts/keys_altenter_space.txt"],
    "menu bar": [
        "scripts/bar_mode.txt", "scripts/bar_quit.txt", "e2e/transition_e2e.py",
        "unit/shell_test.cpp:TheMenuBarSwitchWorksWhenTextInputIsClosed"],
    "kana pad": ["e2e/controls_e2e.py"],
    "the title's buttons": ["e2e/story_e2e.py"],
    "F3": ["unit/shell_test.cpp:DebugKeysWorkOnlyWithDebug01ButF3Always"],
    "F9": ["scripts/input_random.txt"],
}


def table_rows(readme):
    """The first cells of the table under the README's "Controls" heading."""
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    section = text.split("\n## Controls\n", 1)[1].split("\n## ", 1)[0]
    rows = [line for line in section.splitlines() if line.startswith("|")]
    return [row.split("|")[1].strip() for row in rows[2:]]


def check_table(readme):
    problems = []
    rows = table_rows(readme)
    for row in rows:
        if row not in CHECKS:
            problems.append("the controls table's row %r names no check" % row)
    for row in set(CHECKS) - set(rows):
        problems.append("a check for %r, which the controls table no longer has" % row)
    for row, checks in CHECKS.items():
        for check in checks:
            path, _, name = check.partition(":")
            full = os.path.join(TESTS, path)
            if not os.path.exists(full):
                problems.append("%s: no %s" % (row, path))
            elif name:
                with open(full, encoding="utf-8") as f:
                    if not re.search(r"\bTEST(_F|_P)?\(\w+, %s\)" % name, f.read()):
                        problems.append("%s: no test %s in %s" % (row, name, path))
    return problems


# Pad keys of the name layout: characters in cells of 31 x 30 from each part's origin, the
# buttons 90 x 28.
def cell(origin, col, row):
    return origin[0] + 31 * col + 15, origin[1] + 30 * row + 15


KATAKANA, MARKS, HIRAGANA = (15, 65), (201, 65), (387, 65)
PAD = {
    "カ": cell(KATAKANA, 0, 1), "ア": cell(KATAKANA, 0, 0), "は": cell(HIRAGANA, 0, 5),
    "゛": cell(MARKS, 0, 2), "゜": cell(MARKS, 1, 2),
    "enter": (744, 441), "erase": (744, 484), "cancel": (744, 561),
}
PAD_SCRIPT = [
    ".n = 0",
    "text.open",
    "keyin.name.open",
    "wait 1",
    "keyin.name.select",
    'dump "word" keyin.word cancel',
    "wait 3",
    "keyin.name.select",
    'dump "word" keyin.word cancel',
    "keyin.name.close",
    "text.close",
    "end",
]
# Typed as the player would: カ゛ is ガ, は゜ is ぱ, ア゛ has no voiced form and keeps the mark,
# which the erase button takes back; then the enter button. A second word: カ and the cancel
# button.
PAD_CLICKS = [(100, k) for k in ("カ", "゛", "は", "゜", "ア", "゛", "erase", "enter")] + \
             [(300, k) for k in ("カ", "cancel")]
PAD_WORDS = [b"word keyin.word \x83K\x82\xcf\x83A cancel 0", b"word keyin.word  cancel 1"]


def check_pad(program, game_dir):
    inputs, tick = [], 0
    for start, key in PAD_CLICKS:
        tick = max(tick + 8, start)
        inputs.append("%d click %d %d" % ((tick,) + PAD[key]))
    with tempfile.TemporaryDirectory() as tmp:
        bin_dir = copy_game(game_dir, tmp, {"KANJIPANEL": "1"})
        with open(os.path.join(bin_dir, "samp1.txt"), "wb") as f:
            f.write("".join(line + "\r\n" for line in PAD_SCRIPT).encode("cp950"))
        trace_path = os.path.join(tmp, "trace.txt")
        code, err = run(program, bin_dir, {"VELL02_TRACE": trace_path}, inputs)
        trace = []
        if os.path.exists(trace_path):
            with open(trace_path, "rb") as f:
                trace = f.read().splitlines()
    if code is None:
        return ["the kana pad run: " + err]
    if code != 0 or trace != PAD_WORDS:
        return ["the kana pad: status %s, trace %r, expected %r\n%s" % (code, trace, PAD_WORDS,
                                                                         err)]
    return []


def main(readme, program, game_dir):
    problems = check_table(readme) + check_pad(program, game_dir)
    for p in problems:
        print(p)
    return not problems


if __name__ == "__main__":
    sys.exit(0 if main(*sys.argv[1:4]) else 1)

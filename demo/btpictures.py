"""The battle's pictures ("imgfrm"): thirty maps, the enemy marker's tags, rings and radar fans,
the unit markers' bodies and tags, the arrow sheet of eighteen headings, and the status panels
of the three units and of enemies 3 to 17.

Headings follow the view's convention: 0 degrees down the screen, 90 right, 180 up. Markers are
added onto the map, so their grounds are black. Shapes are convex polygons filled row by row.
"""
import math

from uipictures import BLACK, WHITE, Canvas, colour, mix

MAP_W, MAP_H = 762, 420

# Where each radar frame's picture starts, measured from the marker's centre.
RADAR_OFFSETS = [(0, -9), (-1, 0), (-3, 0), (-55, -1), (-101, -1), (-135, -1), (-155, 0),
                 (-157, -29), (-157, -79), (-158, -120), (-151, -147), (-126, -158),
                 (-86, -157), (-36, -159), (-1, -157), (0, -141), (0, -108), (-1, -62)]
RADAR_R = 160


def polygon(cv, pts, c):
    """A convex polygon of (x, y) points, filled by the pixel rows whose middles it crosses."""
    ys = [p[1] for p in pts]
    for y in range(max(0, math.ceil(min(ys) - 0.5)), min(cv.h, math.floor(max(ys) - 0.5) + 1)):
        yc = y + 0.5
        xs = []
        for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
            if (y0 <= yc < y1) or (y1 <= yc < y0):
                xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
        if len(xs) >= 2:
            left, right = math.ceil(min(xs) - 0.5), math.floor(max(xs) - 0.5)
            cv.rect(left, y, right - left + 1, 1, c)


def towards(x, y, degrees, r):
    a = math.radians(degrees)
    return x + r * math.sin(a), y + r * math.cos(a)


def battle_map(n):
    c = colour(300 + 7 * n)
    cv = Canvas(MAP_W, MAP_H, mix(c, BLACK, 1, 2))
    line = mix(c, WHITE, 1, 3)
    for x in range(0, MAP_W, 50):
        cv.rect(x, 0, 1, MAP_H, line)
    for y in range(0, MAP_H, 50):
        cv.rect(0, y, MAP_W, 1, line)
    cv.outline(0, 0, MAP_W, MAP_H, c, 3)
    cv.label(MAP_W // 2 - 120, MAP_H // 2 - 40, 240, 80, "海域%d" % n, line, largest=48)
    cv.label(8, 8, 60, 24, "海圖", WHITE, largest=16)
    return cv


def tag(text, c, digits_room=False):
    """A 120 x 24 tag on black; with digits_room the number's two cells at (3, 3) stay free."""
    cv = Canvas(120, 24)
    cv.outline(0, 0, 120, 24, c, 2)
    left = 26 if digits_room else 4
    cv.label(left, 3, 116 - left, 18, text, c)
    return cv


def ring(r, c):
    cv = Canvas(150, 150)
    cv.disc(75, 75, r, c)
    cv.disc(75, 75, r - 4, BLACK)
    cv.label(75 - 8, 75 + r - 14, 16, 10, str((r - 10) // 20), c)
    return cv


def radar(f):
    """Frame f: the fan of heading cell (f + 6) mod 18, its apex at the marker's centre."""
    ox, oy = RADAR_OFFSETS[f]
    ax, ay = -ox, -oy
    heading = 185 - 20 * ((f + 6) % 18)
    arc = [towards(ax, ay, heading + d, RADAR_R) for d in range(-30, 31, 5)]
    w = max(1, min(400, math.ceil(max([ax] + [p[0] for p in arc]))))
    h = max(1, min(400, math.ceil(max([ay] + [p[1] for p in arc]))))
    cv = Canvas(w, h)
    for r, shade in ((RADAR_R, 0x103818), (110, 0x185828), (60, 0x208838)):
        polygon(cv, [(ax, ay)] + [towards(ax, ay, heading + d, r) for d in range(-30, 31, 5)],
                shade)
    lx, ly = towards(ax, ay, heading, 125)
    cv.label(int(lx) - 12, int(ly) - 8, 24, 16, "%02d" % (f + 1), 0x60F080)
    return cv


def arrow(cv, x, y, heading, c):
    """An arrow across a 35 x 34 cell at (x, y) pointing at heading."""
    cx, cy = x + 17.5, y + 17
    tip = towards(cx, cy, heading, 15)
    back = towards(cx, cy, heading, -13)
    neck = towards(cx, cy, heading, 3)
    side = lambda p, d: towards(p[0], p[1], heading + 90, d)
    polygon(cv, [side(back, -3), side(back, 3), side(neck, 3), side(neck, -3)], c)
    polygon(cv, [tip, side(neck, 9), side(neck, -9)], c)


def arrow_sheet():
    cv = Canvas(630, 34)
    for i in range(18):
        c = colour(80 + i)
        cv.outline(35 * i, 0, 35, 34, mix(c, BLACK, 2, 3))
        arrow(cv, 35 * i, 0, 185 - 20 * i, c)
        cv.text(35 * i + 2, 2, str(i), 1, mix(c, WHITE, 1, 2))
    return cv


def body(n):
    c = colour(330 + 4 * n)
    cv = Canvas(20, 20)
    cv.disc(10, 10, 9, c)
    cv.label(4, 4, 12, 12, str(n + 1), BLACK)
    return cv


def unit_tag(n):
    c = colour(330 + 4 * n)
    cv = Canvas(76, 20)
    cv.outline(0, 0, 76, 20, c, 2)
    cv.label(4, 2, 68, 16, "守衛%d號" % (n + 1), c, largest=14)
    return cv


# The status panels, 352 x 76: where the program draws each gauge and number into them.
PANEL_W, PANEL_H = 352, 76
UNIT_GAUGE = (165, 15, 120, 12)
UNIT_NUMBERS = [(294, 16), (166, 40), (288, 40)]
ENEMY_GAUGE = (30, 16, 118, 17)


def unit_panel(n):
    """Unit n's panel: its number, the three fields' labels and plain places for the gauge and
    the three-digit numbers (13 x 18 a digit)."""
    c = colour(330 + 4 * n)
    cv = Canvas(PANEL_W, PANEL_H, mix(c, BLACK, 3, 4))
    cv.outline(0, 0, PANEL_W, PANEL_H, c, 3)
    cv.label(6, 6, 48, 34, "%d號" % (n + 1), c, largest=24)
    cv.label(60, 13, 100, 18, "耐久", mix(c, WHITE, 1, 2), largest=16)
    cv.label(60, 39, 100, 20, "攻擊", mix(c, WHITE, 1, 2), largest=16)
    cv.label(206, 39, 80, 20, "防禦", mix(c, WHITE, 1, 2), largest=16)
    x, y, w, h = UNIT_GAUGE
    cv.rect(x - 1, y - 1, w + 2, h + 2, BLACK)
    for x, y in UNIT_NUMBERS:
        cv.rect(x - 1, y - 1, 3 * 13 + 2, 20, BLACK)
    return cv


def enemy_panel(n):
    """Enemy n's panel in its own hue, its number large, a plain place for the gauge."""
    c = colour(200 + 5 * n)
    cv = Canvas(PANEL_W, PANEL_H, mix(c, BLACK, 2, 3))
    cv.outline(0, 0, PANEL_W, PANEL_H, c, 3)
    cv.label(160, 6, 186, 64, "魔霧", mix(c, WHITE, 1, 2), largest=40)
    cv.label(30, 42, 118, 22, "魔霧耐久", c, largest=16)
    x, y, w, h = ENEMY_GAUGE
    cv.rect(x - 1, y - 1, w + 2, h + 2, BLACK)
    return cv


def build():
    p = {
        "btmrv3rd": lambda: tag("3RD", 0xF0A040),
        "btmrv4th": lambda: tag("TH", 0x40C0F0, digits_room=True),
        "btmrv13": lambda: tag("13TH", 0xF04060),
        "btmrvmk": arrow_sheet,
    }
    for n in range(1, 31):
        p["btmap%02d" % n] = lambda n=n: battle_map(n)
    for n in (1, 2, 3):
        p["btring%d" % n] = lambda n=n: ring(10 + 20 * n, colour(320 + n))
    for f in range(18):
        p["btrad%02d" % (f + 1)] = lambda f=f: radar(f)
    for n in range(3):
        p["btoru%02dr" % n] = lambda n=n: body(n)
        p["btoru%02dt" % n] = lambda n=n: unit_tag(n)
    for n in range(3):
        p["btst%02d" % n] = lambda n=n: unit_panel(n)
    for n in range(3, 18):
        p["btstmv%02d" % n] = lambda n=n: enemy_panel(n)
    return p


PICTURES = {("imgfrm", name): draw for name, draw in build().items()}

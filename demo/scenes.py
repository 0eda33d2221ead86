"""The demo story's drawn pictures: the room and its furniture, the girl in her dresses and
states, her portraits, the title, and the story's scenes (the harbour, the training with the
guardian machine, the lessons, the beach, the fog beast's alarm, the lantern festival).

Flat shapes with Pillow, no antialiasing: every run draws the same pixels. Pictures drawn on the
green key get their mask from it (black wherever the picture is not the key), so no shape may
use pure green.
"""
from PIL import Image, ImageChops

from uipictures import BLACK, WHITE, Canvas, mix

KEY = 0x00FF00
SKY, SKY_LOW, SEA, SEA_DARK, SAND = 0x78B8F0, 0xC8E4F8, 0x2870B0, 0x1C4C80, 0xE8D8A8
SKIN, SKIN_SHADE, HAIR, HAIR_LIGHT = 0xF8DCC0, 0xE8B898, 0x5A3420, 0x7A4A2C
EYE, MOUTH, CHEEK = 0x402818, 0xC04848, 0xF8B0A8


def key_mask(cv):
    """Black wherever cv is not the key, white on the key."""
    diff = ImageChops.difference(cv.image, Image.new("RGB", (cv.w, cv.h), (0, 255, 0)))
    r, g, b = diff.split()
    shown = ImageChops.lighter(ImageChops.lighter(r, g), b).point(lambda v: 0 if v else 255)
    mask = Canvas(cv.w, cv.h)
    mask.image = Image.merge("RGB", (shown, shown, shown))
    return mask


def keyed_pair(cv):
    return (cv.w, cv.h, cv), (cv.w, cv.h, key_mask(cv))


# --- the room ------------------------------------------------------------------------------

WALL, WALL_LINE, FLOOR_A, FLOOR_B = 0xF0E4CC, 0xE2D2B4, 0xB07C4C, 0xA06E40
WINDOW = (143, 180, 220, 200)  # where the curtain picture lies; the room's window


def window_view(cv, x, y, w, h):
    """A window: white frame, sky with a cloud, the sea's line, the glazing bars."""
    cv.rect(x, y, w, h, 0xF8F8F0)
    cv.gradient_rows(x + 8, y + 8, w - 16, h - 16, SKY, SKY_LOW)
    sea_top = y + h * 2 // 3
    cv.rect(x + 8, sea_top, w - 16, y + h - 8 - sea_top, SEA)
    cv.rect(x + 8, sea_top, w - 16, 3, 0xA8D0F0)
    cv.ellipse(x + 30, y + 30, 60, 22, WHITE)
    cv.ellipse(x + 60, y + 22, 50, 26, WHITE)
    cv.rect(x + w // 2 - 3, y + 8, 6, h - 16, 0xF8F8F0)
    cv.rect(x + 8, y + h // 2 - 3, w - 16, 6, 0xF8F8F0)
    cv.outline(x, y, w, h, 0xB0A890, 2)


def mainbg():
    """The room's base: a cream wall with a skirting board, the window, and a floor of boards."""
    cv = Canvas(800, 600, WALL)
    for x in range(0, 800, 40):
        cv.rect(x, 0, 2, 380, WALL_LINE)
    cv.rect(0, 380, 800, 14, 0x8A6040)
    for y in range(394, 600, 26):
        cv.rect(0, y, 800, 26, FLOOR_A if (y - 394) // 26 % 2 == 0 else FLOOR_B)
        off = 0 if (y - 394) // 26 % 2 == 0 else 90
        for x in range(off, 800, 180):
            cv.rect(x, y, 2, 26, 0x7A5230)
        cv.rect(0, y, 800, 1, 0x7A5230)
    window_view(cv, *WINDOW)
    return cv.w, cv.h, cv


def curtain(colour):
    """The window with curtains of its colour gathered at both sides, and a rail over it."""
    x0, y0, w, h = WINDOW
    cv = Canvas(w, h, KEY)
    window_view(cv, 0, 0, w, h)
    dark = mix(colour, BLACK, 1, 3)
    for left in (True, False):
        xs = (0, 64) if left else (w - 64, w)
        pts = ([(0, 6), (64, 6), (34, 120), (44, h), (0, h)] if left else
               [(w, 6), (w - 64, 6), (w - 34, 120), (w - 44, h), (w, h)])
        cv.polygon(pts, colour, dark)
        for k in range(1, 4):
            fx = xs[0] + 16 * k
            cv.line([(fx, 8), (fx - (8 if left else -8), h - 4)], dark, 2)
        tie_x = 30 if left else w - 42
        cv.rect(tie_x, 116, 12, 10, mix(colour, WHITE, 1, 2))
    cv.rect(0, 0, w, 8, 0x8A6040)
    return keyed_pair(cv)


def wallpaper(colour, pattern):
    """Wallpaper over the wall, with a pattern of its own; the mask leaves the window free."""
    w, h = 800, 394
    cv = Canvas(w, h, colour)
    ink = mix(colour, BLACK, 1, 5)
    for y in range(20, 380, 60):
        for x in range(20 + (30 if y // 60 % 2 else 0), 800, 60):
            if pattern == 1:
                cv.ellipse(x - 5, y - 5, 10, 10, ink)
            elif pattern == 2:
                cv.polygon([(x, y - 8), (x + 8, y), (x, y + 8), (x - 8, y)], ink)
            else:
                for dx, dy in ((-5, 0), (5, 0), (0, -5), (0, 5)):
                    cv.ellipse(x + dx - 4, y + dy - 4, 8, 8, ink)
    cv.rect(0, 380, 800, 14, 0x8A6040)
    mask = Canvas(w, h, BLACK)
    x0, y0, ww, hh = WINDOW
    mask.rect(x0, y0, ww, hh, WHITE)
    return (w, h, cv), (w, h, mask)


def rug(colour):
    """A round rug of its colour with a border and a pattern ring."""
    cv = Canvas(560, 150, KEY)
    cv.ellipse(0, 0, 560, 150, mix(colour, BLACK, 1, 3))
    cv.ellipse(10, 6, 540, 138, colour)
    cv.ellipse(60, 22, 440, 106, mix(colour, WHITE, 1, 3))
    cv.ellipse(80, 28, 400, 94, colour)
    cv.ellipse(200, 55, 160, 40, mix(colour, WHITE, 1, 2))
    return keyed_pair(cv)


def bed(colour):
    """The bed seen from the front-side: headboard, mattress, blanket of its colour, pillow."""
    cv = Canvas(280, 180, KEY)
    wood, dark = 0xA87448, 0x7A5230
    cv.rounded(0, 10, 36, 170, 8, wood, dark, 2)
    cv.rect(30, 150, 250, 30, wood)
    cv.rect(30, 150, 250, 3, dark)
    cv.rect(264, 100, 16, 80, wood)
    cv.rounded(30, 78, 246, 76, 10, 0xF8F8F8, 0xC8C8C8, 2)
    cv.rounded(40, 60, 80, 36, 14, WHITE, 0xC0C0C0, 2)
    cv.rounded(100, 84, 180, 72, 10, colour, mix(colour, BLACK, 1, 3), 2)
    for k in range(3):
        cv.line([(120 + 50 * k, 96), (150 + 50 * k, 150)], mix(colour, WHITE, 1, 3), 3)
    return keyed_pair(cv)


def bookshelf():
    cv = Canvas(70, 100, KEY)
    cv.rect(0, 0, 70, 100, 0x8A5A34)
    cv.outline(0, 0, 70, 100, 0x5A3820, 3)
    for shelf in range(3):
        y = 6 + 31 * shelf
        cv.rect(4, y + 26, 62, 4, 0x5A3820)
        for k, c in enumerate((0xC04040, 0x4060C0, 0xE0C040, 0x40A060, 0x9050B0, 0xE08040)):
            cv.rect(6 + 10 * k, y + 4 + (k % 2) * 3, 8, 22 - (k % 2) * 3, c)
    return keyed_pair(cv)


def desk_lamp():
    """A small desk with a lamp and a book on it."""
    cv = Canvas(70, 100, KEY)
    cv.rect(0, 50, 70, 8, 0xA87448)
    cv.rect(4, 58, 6, 42, 0x7A5230)
    cv.rect(60, 58, 6, 42, 0x7A5230)
    cv.rect(12, 58, 30, 20, 0x946438)
    cv.rect(24, 66, 6, 3, 0xE0C060)
    cv.line([(52, 50), (46, 20)], 0x404040, 3)
    cv.polygon([(34, 22), (60, 22), (54, 6), (40, 6)], 0xF0D060, 0xA08020)
    cv.rect(8, 42, 28, 8, 0x4060C0)
    return keyed_pair(cv)


def drawers():
    cv = Canvas(70, 100, KEY)
    cv.rect(2, 20, 66, 80, 0xE8D0B0)
    cv.outline(2, 20, 66, 80, 0x9A7A58, 2)
    for k in range(3):
        cv.outline(8, 28 + 24 * k, 54, 20, 0x9A7A58)
        cv.rect(30, 36 + 24 * k, 10, 4, 0x9A7A58)
    cv.ellipse(20, 2, 30, 20, 0xF0A0B0, 0xA05060)
    return keyed_pair(cv)


def cabinet():
    cv = Canvas(70, 100, KEY)
    cv.rect(0, 0, 70, 100, 0xC8A070)
    cv.outline(0, 0, 70, 100, 0x7A5230, 2)
    cv.rect(34, 4, 2, 92, 0x7A5230)
    cv.rect(26, 44, 4, 12, 0xE0C060)
    cv.rect(40, 44, 4, 12, 0xE0C060)
    return keyed_pair(cv)


def floor_lamp():
    cv = Canvas(70, 100, KEY)
    cv.polygon([(14, 30), (56, 30), (46, 2), (24, 2)], 0xF8E8B0, 0xB09860)
    cv.rect(33, 30, 4, 62, 0x505050)
    cv.ellipse(18, 90, 34, 10, 0x505050)
    return keyed_pair(cv)


def hanging_plant():
    cv = Canvas(60, 80, KEY)
    cv.line([(30, 0), (30, 30)], 0x806040, 2)
    cv.polygon([(14, 30), (46, 30), (40, 52), (20, 52)], 0xC06840, 0x804020)
    for k, (x, y) in enumerate(((8, 44), (44, 46), (14, 60), (40, 62), (26, 70))):
        cv.ellipse(x, y, 12, 9, 0x40A040 if k % 2 else 0x308030)
    return keyed_pair(cv)


def potted_flower():
    cv = Canvas(50, 70, KEY)
    cv.polygon([(10, 44), (40, 44), (36, 70), (14, 70)], 0xC06840, 0x804020)
    cv.line([(25, 44), (25, 18)], 0x308030, 3)
    cv.ellipse(14, 26, 12, 8, 0x40A040)
    cv.ellipse(26, 30, 12, 8, 0x40A040)
    for dx, dy in ((-8, 0), (8, 0), (0, -8), (0, 8)):
        cv.ellipse(19 + dx, 8 + dy, 12, 12, 0xF06080)
    cv.ellipse(20, 9, 10, 10, 0xF8D040)
    return keyed_pair(cv)


def bear():
    cv = Canvas(70, 80, KEY)
    fur, light = 0xB07840, 0xE0B080
    cv.ellipse(14, 36, 42, 42, fur)
    cv.ellipse(24, 48, 22, 22, light)
    cv.ellipse(6, 2, 18, 18, fur)
    cv.ellipse(46, 2, 18, 18, fur)
    cv.ellipse(12, 6, 46, 38, fur)
    cv.ellipse(26, 22, 18, 14, light)
    cv.ellipse(24, 16, 5, 5, EYE)
    cv.ellipse(41, 16, 5, 5, EYE)
    cv.ellipse(32, 24, 6, 4, EYE)
    cv.rect(28, 34, 16, 4, 0xE04060)
    return keyed_pair(cv)


def painting():
    """A framed picture of the harbour."""
    cv = Canvas(120, 90, 0xC8A050)
    cv.outline(0, 0, 120, 90, 0x806020, 3)
    harbour(cv, 8, 8, 104, 74, caption=None)
    return keyed_pair(cv)


# --- scenes ----------------------------------------------------------------------------------

def harbour(cv, x, y, w, h, caption="奎爾米爾港"):
    """The harbour town: sky, sea, a lighthouse, houses on the quay, a boat."""
    cv.gradient_rows(x, y, w, h * 11 // 20, SKY, SKY_LOW)
    sea_y = y + h * 11 // 20
    cv.rect(x, sea_y, w, y + h - sea_y, SEA)
    for k in range(4):
        cv.rect(x + (k * 37) % max(1, w - 20), sea_y + 6 + k * h // 12, w // 6, 2, 0x80B8E8)
    quay = y + h * 3 // 4
    cv.rect(x, quay, w * 2 // 3, y + h - quay, 0xB0A090)
    for k in range(5):
        hx = x + 4 + k * w // 8
        hw, hh = w // 10, h // 6 + (k % 2) * h // 14
        cv.rect(hx, quay - hh, hw, hh, (0xF0E0C0, 0xE8C8B0, 0xF8F0E0)[k % 3])
        cv.polygon([(hx - 2, quay - hh), (hx + hw + 2, quay - hh), (hx + hw // 2, quay - hh - hh // 2)],
                   (0xC04830, 0x3060A0, 0xD07030)[k % 3])
    lx = x + w * 5 // 6
    cv.polygon([(lx - w // 30, sea_y), (lx + w // 30, sea_y), (lx + w // 50, sea_y - h * 2 // 5),
                (lx - w // 50, sea_y - h * 2 // 5)], WHITE, 0x808080)
    cv.rect(lx - w // 40, sea_y - h * 2 // 5 - h // 16, w // 20, h // 16, 0xF0D040)
    cv.rect(lx - w // 30, sea_y - h // 5, w // 15, h // 30, 0xC04040)
    bx, by = x + w // 2, sea_y + h // 8
    cv.polygon([(bx, by), (bx + w // 8, by), (bx + w // 10, by + h // 20), (bx + w // 40, by + h // 20)],
               0xF8F8F8, 0x404040)
    cv.line([(bx + w // 16, by), (bx + w // 16, by - h // 8)], 0x404040, 1)
    cv.polygon([(bx + w // 16 + 1, by - h // 8), (bx + w // 16 + 1, by - 2), (bx + w // 8, by - 2)],
               0xF0E8D0)
    if caption:
        caption_band(cv, x, y, w, h, caption)


def caption_band(cv, x, y, w, h, text):
    """A small caption at the lower left on a dark band."""
    size = 16 if w >= 300 else 12
    tw, th = cv.words_size(text, size)
    cv.rect(x + 6, y + h - th - 14, tw + 12, th + 8, 0x202830)
    cv.words(x + 12, y + h - th - 10, text, size, WHITE)


def guardian(cv, cx, base, s, colour=0x6070A0):
    """The guardian machine: a tall round-shouldered figure with a visor, s its height."""
    dark, glow = mix(colour, BLACK, 1, 2), 0x70E8FF
    u = s // 10
    cv.rect(cx - 2 * u, base - 3 * u, u + u // 2, 3 * u, dark)
    cv.rect(cx + u // 2, base - 3 * u, u + u // 2, 3 * u, dark)
    cv.rounded(cx - 3 * u, base - 7 * u, 6 * u, 4 * u + u // 2, u, colour, dark, 2)
    cv.rounded(cx - 4 * u, base - 7 * u, 2 * u, 4 * u, u, dark)
    cv.rounded(cx + 2 * u, base - 7 * u, 2 * u, 4 * u, u, dark)
    cv.ellipse(cx - 2 * u, base - 10 * u, 4 * u, 3 * u + u // 2, colour, dark, 2)
    cv.rect(cx - u - u // 2, base - 9 * u, 3 * u, u // 2 + 1, glow)
    cv.ellipse(cx - u // 2, base - 6 * u, u, u, glow)


def lantern(cv, x, y, r, colour):
    cv.line([(x, y - r - 6), (x, y - r)], 0x403020, 1)
    cv.ellipse(x - r, y - r, 2 * r, 2 * r + r // 2, colour, mix(colour, BLACK, 1, 2))
    cv.rect(x - r // 2, y - r - 2, r, 3, 0x403020)
    cv.ellipse(x - r // 2, y - r // 3, r, r, mix(colour, WHITE, 1, 2))


def festival(w, h, caption="燈節之夜"):
    cv = Canvas(w, h, 0x141838)
    cv.gradient_rows(0, 0, w, h * 2 // 3, 0x101430, 0x38305A)
    for k in range(30):
        cv.rect((k * 97) % w, (k * 53) % (h // 2), 2, 2, 0xF0F0C0)
    cv.rect(0, h * 2 // 3, w, h // 3, 0x202848)
    for k in range(6):
        sx = k * w // 6 + w // 24
        cv.polygon([(sx, h * 2 // 3), (sx + w // 8, h * 2 // 3), (sx + w // 16, h * 2 // 3 - h // 10)],
                   0x604030)
        cv.rect(sx + 4, h * 2 // 3 - 2, w // 8 - 8, h // 10, 0x805838)
    for k in range(12):
        lx = w // 24 + k * w // 12
        ly = h // 3 + (k % 3) * h // 20
        lantern(cv, lx, ly, max(8, w // 50), (0xF06040, 0xF0A030, 0xF8D050)[k % 3])
    cv.line([(0, h // 3 - h // 16), (w, h // 3 - h // 16 + h // 12)], 0x403020, 1)
    for k in range(40):
        cv.ellipse((k * 71) % w, h * 2 // 3 + (k * 37) % (h // 4), 4, 4, 0xF8D860)
    if caption:
        caption_band(cv, 0, 0, w, h, caption)
    return cv


def fog_alarm(w, h, caption="警報：魔霧出現"):
    """The fog beast rising over the sea at dusk, the watch station's light turning red."""
    cv = Canvas(w, h)
    cv.gradient_rows(0, 0, w, h // 2, 0x402848, 0xC06848)
    cv.rect(0, h // 2, w, h // 2, 0x203050)
    for k in range(6):
        cv.rect(0, h // 2 + 8 + k * h // 14, w, 2, 0x30486C)
    fog = 0x7A6A90
    for k, (fx, fy, fr) in enumerate(((0.5, 0.42, 0.22), (0.38, 0.46, 0.14), (0.62, 0.46, 0.15),
                                      (0.5, 0.3, 0.12))):
        cv.ellipse(int(w * (fx - fr)), int(h * (fy - fr)), int(2 * w * fr), int(2 * h * fr),
                   fog if k % 2 == 0 else mix(fog, BLACK, 1, 4))
    cv.ellipse(int(w * 0.44), int(h * 0.34), w // 30, h // 30, 0xF04040)
    cv.ellipse(int(w * 0.53), int(h * 0.34), w // 30, h // 30, 0xF04040)
    cv.rect(0, h * 3 // 4, w // 4, h // 4, 0x383848)
    cv.rect(w // 12, h * 3 // 4 - h // 4, w // 16, h // 4, 0x505060)
    cv.ellipse(w // 12 - w // 60, h * 3 // 4 - h // 4 - h // 20, w // 16 + w // 30, h // 14, 0xFF3030)
    if caption:
        caption_band(cv, 0, 0, w, h, caption)
    return cv


def training(w, h, caption="同步訓練"):
    """The guardian machine on the watch station's deck, the girl beside it with a halo of sync."""
    cv = Canvas(w, h)
    cv.gradient_rows(0, 0, w, h * 2 // 3, SKY, SKY_LOW)
    cv.rect(0, h * 2 // 3, w, h // 3, 0x8890A0)
    for x in range(0, w, 30):
        cv.rect(x, h * 2 // 3, 1, h // 3, 0x707888)
    guardian(cv, w * 2 // 3, h * 2 // 3 + h // 10, h * 3 // 4)
    small_girl(cv, w // 4, h * 2 // 3 + h // 10, h // 2, 0xF0F0F8, 0x3050A0)
    cv.arc(w // 4 - h // 6, h // 4, h // 3, h // 3, 200, 340, 0x70E8FF, 2)
    if caption:
        caption_band(cv, 0, 0, w, h, caption)
    return cv


def small_girl(cv, cx, base, s, dress, trim):
    """The girl small, standing: s her height."""
    u = s / 10
    cv.rect(int(cx - u * 0.8), int(base - u * 1.5), int(u * 0.6), int(u * 1.5), SKIN)
    cv.rect(int(cx + u * 0.2), int(base - u * 1.5), int(u * 0.6), int(u * 1.5), SKIN)
    cv.polygon([(cx - u * 2, base - u * 1.5), (cx + u * 2, base - u * 1.5), (cx + u, base - u * 6),
                (cx - u, base - u * 6)], dress, trim)
    cv.ellipse(int(cx - u * 1.9), int(base - u * 9.4), int(u * 3.8), int(u * 4.2), HAIR)
    cv.ellipse(int(cx - u * 1.4), int(base - u * 9), int(u * 2.8), int(u * 3), SKIN)
    cv.rect(int(cx - u * 1.4), int(base - u * 9.2), int(u * 2.8), int(u * 0.9), HAIR)
    eye = max(1, int(u * 0.35))
    for side in (-1, 1):
        cv.rect(int(cx + side * u * 0.6 - eye / 2), int(base - u * 7.4), eye, eye * 2, EYE)


def lesson(w, h, second, caption="守望站的課"):
    """The classroom of the watch station: a blackboard (the second picture: the sea chart on
    it), a desk, the window."""
    cv = Canvas(w, h, 0xE8DCC0)
    cv.rect(0, h * 3 // 4, w, h // 4, 0xA07850)
    cv.rect(w // 10, h // 10, w * 5 // 10, h * 4 // 10, 0x2A5040)
    cv.outline(w // 10, h // 10, w * 5 // 10, h * 4 // 10, 0x8A6040, 4)
    if second:
        bx, by = w // 10 + 20, h // 10 + 20
        cv.ellipse(bx, by, w * 3 // 10, h * 2 // 10, 0x3A6A58, 0xF0F0F0)
        cv.line([(bx + 30, by + 30), (bx + w // 5, by + h // 8)], 0xF0F0F0, 2)
        cv.words(bx + 8, by + h * 2 // 10 + 10, "海流圖", 16, 0xF0F0F0)
    else:
        cv.words(w // 10 + 20, h // 10 + 20, "同步原理", 24, 0xF0F0F0)
        cv.line([(w // 10 + 20, h // 10 + 60), (w // 2, h // 10 + 60)], 0xF0F0F0, 2)
        cv.words(w // 10 + 20, h // 10 + 80, "心 ＋ 機 ＝ 守", 16, 0xF0F0F0)
    window_view(cv, w * 7 // 10, h // 10, w // 4, h * 3 // 10)
    cv.rect(w // 5, h * 2 // 3, w * 3 // 5, h // 16, 0xC09060)
    cv.rect(w // 5 + 10, h * 2 // 3 + h // 16, 8, h // 6, 0x806040)
    cv.rect(w * 4 // 5 - 18, h * 2 // 3 + h // 16, 8, h // 6, 0x806040)
    small_girl(cv, w // 2, h * 2 // 3 + 4, h // 3, 0x304880, 0xF0F0F0)
    if caption:
        caption_band(cv, 0, 0, w, h, caption + ("（二）" if second else ""))
    return cv


def beach(w, h, caption="在海邊休息"):
    cv = Canvas(w, h)
    cv.gradient_rows(0, 0, w, h // 2, SKY, SKY_LOW)
    cv.rect(0, h // 2, w, h // 4, SEA)
    cv.rect(0, h // 2, w, 3, 0xA8D0F0)
    cv.polygon([(0, h * 3 // 4), (w, h * 2 // 3), (w, h), (0, h)], SAND)
    for k in range(5):
        cv.arc(k * w // 5, h * 3 // 4 - h // 20, w // 5, h // 10, 200, 340, WHITE, 2)
    cv.ellipse(w * 3 // 4, h // 10, w // 10, w // 10, 0xFFF0A0)
    cv.line([(w // 5, h), (w // 5 + w // 20, h * 2 // 3)], 0x806040, 3)
    cv.polygon([(w // 5 - w // 8, h * 2 // 3 + h // 30), (w // 5 + w // 5, h * 2 // 3 - h // 30),
                (w // 5 + w // 20, h * 2 // 3 - h // 8)], 0xF06060, 0xA04040)
    small_girl(cv, w * 3 // 5, h - h // 12, h * 4 // 10, 0xF8F0A0, 0xE08040)
    if caption:
        caption_band(cv, 0, 0, w, h, caption)
    return cv


def talk(w, h, caption="燈節的約定"):
    """The girl on the quay at evening, asking about the festival; a lantern in her hands."""
    cv = Canvas(w, h)
    cv.gradient_rows(0, 0, w, h * 3 // 5, 0xF0A060, 0xF8D8A0)
    cv.rect(0, h * 3 // 5, w, h * 2 // 5, 0x5070A0)
    cv.rect(0, h * 4 // 5, w, h // 5, 0xB0A090)
    cv.ellipse(w // 8, h // 5, w // 6, w // 6, 0xFFE8B0)
    small_girl(cv, w * 3 // 5, h - 8, h * 3 // 5, 0xF8F0E8, 0x3060A0)
    lantern(cv, w * 3 // 5 + w // 8, h // 2 + h // 8, 10, 0xF06040)
    if caption:
        caption_band(cv, 0, 0, w, h, caption)
    return cv


def last_picture(w, h):
    """The last picture: the girl and the guardian machine under the lanterns, and the end."""
    cv = festival(w, h, caption=None)
    guardian(cv, w * 3 // 4, h - h // 10, h * 2 // 3)
    small_girl(cv, w * 2 // 5, h - h // 10, h * 2 // 5, 0xF8F0E8, 0x3060A0)
    cv.label(0, h // 20, w, h // 6, "完", 0xF8E8B0, largest=48)
    return cv


# --- the title ------------------------------------------------------------------------------

TITLE = "奎爾米爾的春天"


def title_screen():
    """The title's background: the harbour at spring, cherry petals, a plain band where the
    menu's buttons stand, in a pink frame."""
    cv = Canvas(800, 600)
    harbour(cv, 0, 0, 800, 600, caption=None)
    for k in range(60):
        x, y = (k * 131) % 800, (k * 89) % 560
        cv.ellipse(x, y, 7, 5, 0xF8C0D0)
    cv.rect(0, 300, 800, 66, 0x402030)
    cv.rect(0, 300, 800, 2, 0xF0C0D0)
    cv.rect(0, 364, 800, 2, 0xF0C0D0)
    cv.outline(0, 0, 800, 600, 0xF080B0, 6)
    return cv


def title_picture():
    """432 x 175: the story's title on a spring band, the engine's name under it."""
    cv = Canvas(432, 175, 0xF8E8F0)
    cv.gradient_rows(0, 0, 432, 175, 0xFCEFF4, 0xF0C8D8)
    cv.outline(0, 0, 432, 175, 0xB04868, 4)
    cv.outline(8, 8, 416, 159, 0xE090A8, 1)
    for k in range(12):
        cv.ellipse(16 + (k * 37) % 400, 14 + (k * 23) % 140, 8, 6, 0xF0A0B8)
    cv.label(16, 28, 400, 80, TITLE, 0x803048, largest=48)
    cv.label(16, 112, 400, 40, "守望機與少女的兩週", 0xA05070, largest=20)
    return cv


def title_flash():
    """432 x 175 on black: a light rim and the title in light, added while the menu closes."""
    cv = Canvas(432, 175, BLACK)
    cv.outline(8, 8, 416, 159, 0xC0C0FF, 6)
    cv.label(16, 28, 400, 80, TITLE, 0x8080A0, largest=48)
    return cv


def name_screen():
    """The background of the name entry: the watch station's office, a desk and a log book."""
    cv = Canvas(800, 600, 0xD8CCB0)
    for x in range(0, 800, 50):
        cv.rect(x, 0, 2, 420, 0xC8BCA0)
    cv.rect(0, 420, 800, 180, 0x8A6A48)
    window_view(cv, 520, 60, 220, 180)
    cv.rect(60, 360, 420, 24, 0xA07048)
    cv.rect(80, 384, 16, 160, 0x7A5230)
    cv.rect(444, 384, 16, 160, 0x7A5230)
    cv.rect(140, 330, 180, 30, 0xF8F4E8)
    cv.outline(140, 330, 180, 30, 0x806040, 2)
    cv.words(150, 336, "守望站 登記簿", 16, 0x604020)
    guardian(cv, 660, 560, 260)
    return cv


# --- the girl -------------------------------------------------------------------------------

def long_hair(cv, cx, top, s):
    """The hair that falls behind her shoulders, drawn before the body."""
    u = s / 10.0
    cv.rounded(int(cx - 6.4 * u), int(top + 6 * u), int(12.8 * u), int(11 * u), int(2 * u), HAIR)


def head(cv, cx, top, s, mood, blush=False):
    """Her head, s its width, top the top of her hair: long dark hair, a fringe, eyes, brows and
    mouth by mood (1 smiling, 2 happy, 3 sad, 4 surprised, 5 cross, 6 tired, 7 shy)."""
    u = s / 10.0

    def p(x, y):
        return int(cx + x * u), int(top + y * u)

    def ell(x, y, w, h, c, rim=None):
        x0, y0 = p(x, y)
        cv.ellipse(x0, y0, max(2, int(w * u)), max(2, int(h * u)), c, rim)

    ell(-6.4, 0, 12.8, 14, HAIR)
    ell(-5, 2, 10, 12, SKIN)
    cv.polygon([p(-5.4, 6), p(-4.6, 1.4), p(0, 0.4), p(4.6, 1.4), p(5.4, 6), p(3.4, 3.6),
                p(1.6, 5), p(0, 3.6), p(-2, 5), p(-3.6, 3.6)], HAIR)
    cv.rect(*p(-3.8, 1.2), max(2, int(1.6 * u)), max(2, int(0.8 * u)), HAIR_LIGHT)
    eye_y = 7.2
    for side in (-1, 1):
        ex = side * 2.1
        brow_tilt = {3: 0.5, 5: -0.6}.get(mood, 0) * side
        cv.line([p(ex - 1.1, eye_y - 1.6 - brow_tilt), p(ex + 1.1, eye_y - 1.6 + brow_tilt)], HAIR,
                max(1, int(u * 0.35)))
        if mood == 2:
            cv.arc(*p(ex - 1, eye_y - 0.6), int(2 * u), int(1.6 * u), 200, 340, EYE,
                   max(1, int(u * 0.4)))
        elif mood == 6:
            cv.line([p(ex - 1, eye_y + 0.2), p(ex + 1, eye_y + 0.2)], EYE, max(1, int(u * 0.4)))
        elif mood == 7 and side == 1:
            cv.arc(*p(ex - 1, eye_y - 0.6), int(2 * u), int(1.6 * u), 200, 340, EYE,
                   max(1, int(u * 0.4)))
        else:
            big = 1.3 if mood == 4 else 1.0
            ell(ex - 0.8 * big, eye_y - 1.1 * big, 1.6 * big, 2.2 * big, EYE)
            ell(ex - 0.3, eye_y - 0.9, 0.6, 0.6, WHITE)
    if blush or mood in (2, 7):
        for side in (-1, 1):
            ell(side * 3.2 - 0.9, 9, 1.8, 0.9, CHEEK)
    mw = max(1, int(u * 0.35))
    if mood in (1, 7):
        cv.arc(*p(-1.2, 9.4), int(2.4 * u), int(1.4 * u), 20, 160, MOUTH, mw)
    elif mood == 2:
        x0, y0 = p(-1.2, 10)
        cv.draw.chord((x0, y0, x0 + int(2.4 * u), y0 + int(1.8 * u)), 0, 180,
                      fill=(0xC0, 0x48, 0x48))
    elif mood == 3:
        cv.arc(*p(-1, 10.6), int(2 * u), int(1.2 * u), 200, 340, MOUTH, mw)
    elif mood == 4:
        ell(-0.6, 10, 1.2, 1.4, MOUTH)
    elif mood == 5:
        cv.line([p(-1, 11), p(1, 10.6)], MOUTH, mw)
    else:
        cv.line([p(-0.8, 10.8), p(0.8, 10.8)], MOUTH, mw)


# Dress colours (main, trim) by dress number 1 to 26; cut by (dress - 1) % 4: a smock, a
# blouse and skirt, a sailor uniform, a long festival robe with a sash.
DRESS_COLOURS = [
    (0x4878C0, 0xF0F0F8), (0xF0A0B8, 0xFFFFFF), (0x304880, 0xF0F0F0), (0xF8F0E8, 0xC04848),
    (0x68B070, 0xF8F0D0), (0xE0C060, 0x805020), (0x203050, 0xE0C060), (0xC05070, 0xF8E0E8),
    (0x80C8E0, 0x305070), (0xF0F0F0, 0x5080C0), (0x9070C0, 0xF0E0F8), (0xE08050, 0xF8E8D0),
    (0x408080, 0xF0F0E0), (0xB08060, 0xF8F0E0), (0xF8D8E0, 0x806070), (0x506070, 0xE0E8F0),
    (0xD04040, 0xF8F0D0), (0x70A0D0, 0xFFFFFF), (0xF0E090, 0x60A040), (0x6050A0, 0xF8D060),
    (0x40A0A0, 0xF8F8F8), (0xE8B0D0, 0x7040A0), (0x305040, 0xF0D0A0), (0xA0D0A0, 0x406040),
    (0xF0C8A0, 0xA05030), (0x282838, 0xE0E0F0),
]
GIRL_CX = 120


def girl_figure(dress, jotai):
    """The girl standing, dress and jotai as the table gives them, on the green key."""
    cv = Canvas(240, 720, KEY)
    main, trim = DRESS_COLOURS[(dress - 1) % len(DRESS_COLOURS)]
    shade = mix(main, BLACK, 1, 4)
    cut = (dress - 1) % 4
    cx = GIRL_CX
    hem = {0: 470, 1: 440, 2: 450, 3: 660}[cut]
    # Legs and shoes under the hem.
    if hem < 640:
        cv.rect(cx - 30, hem - 10, 22, 690 - hem, SKIN)
        cv.rect(cx + 8, hem - 10, 22, 690 - hem, SKIN)
        cv.rect(cx - 30, 560, 22, 130, WHITE if cut == 2 else SKIN)
        cv.rect(cx + 8, 560, 22, 130, WHITE if cut == 2 else SKIN)
    cv.rounded(cx - 36, 684, 30, 20, 6, 0x603020)
    cv.rounded(cx + 6, 684, 30, 20, 6, 0x603020)
    long_hair(cv, cx, 12, 140)
    # Arms behind the body for the poses that keep them at the sides.
    arm_w = 20
    poses = {
        1: ((-58, 190, -74, 400), (58, 190, 74, 400)),
        2: ((-58, 190, -96, 120), (58, 190, 96, 120)),
        3: ((-58, 190, -14, 330), (58, 190, 14, 330)),
        4: ((-58, 190, -34, 150), (58, 190, 34, 150)),
        5: ((-58, 190, -86, 300), (58, 190, 86, 300)),
        6: ((-58, 190, -66, 420), (58, 190, 66, 420)),
        7: ((-58, 190, -40, 330), (58, 190, 40, 330)),
    }[jotai]
    for x1, y1, x2, y2 in poses:
        cv.line([(cx + x1, y1), (cx + x2, y2)], main if cut == 3 else trim, arm_w + 6)
        cv.line([(cx + (x1 + x2) // 2, (y1 + y2) // 2), (cx + x2, y2)], SKIN, arm_w - 4)
        cv.ellipse(cx + x2 - 11, y2 - 11, 22, 22, SKIN)
    # The neck and the dress.
    cv.rect(cx - 12, 150, 24, 40, SKIN)
    if cut == 0:
        cv.polygon([(cx - 52, 180), (cx + 52, 180), (cx + 92, hem), (cx - 92, hem)], main, shade)
        cv.rect(cx - 40, 180, 80, 20, trim)
        cv.rect(cx - 90, hem - 16, 180, 10, trim)
    elif cut == 1:
        cv.polygon([(cx - 52, 180), (cx + 52, 180), (cx + 46, 300), (cx - 46, 300)], trim, shade)
        cv.polygon([(cx - 50, 290), (cx + 50, 290), (cx + 96, hem), (cx - 96, hem)], main, shade)
        for k in range(1, 6):
            cv.line([(cx - 50 + 17 * k, 292), (cx - 96 + 32 * k, hem - 2)], shade, 2)
        cv.polygon([(cx - 10, 190), (cx + 10, 190), (cx, 214)], main)
    elif cut == 2:
        cv.polygon([(cx - 52, 180), (cx + 52, 180), (cx + 48, 310), (cx - 48, 310)], trim, shade)
        cv.polygon([(cx - 56, 180), (cx + 56, 180), (cx + 40, 236), (cx, 262), (cx - 40, 236)],
                   main, shade)
        cv.rect(cx - 50, 196, 100, 4, trim)
        cv.polygon([(cx - 14, 250), (cx + 14, 250), (cx + 20, 282), (cx, 270), (cx - 20, 282)],
                   0xD04040)
        cv.polygon([(cx - 50, 306), (cx + 50, 306), (cx + 90, hem), (cx - 90, hem)], main, shade)
        for k in range(1, 8):
            cv.line([(cx - 50 + 12 * k, 308), (cx - 90 + 22 * k, hem - 2)], shade, 2)
    else:
        cv.polygon([(cx - 54, 180), (cx + 54, 180), (cx + 70, hem), (cx - 70, hem)], main, shade)
        cv.polygon([(cx - 30, 180), (cx, 250), (cx + 30, 180)], trim)
        cv.line([(cx - 30, 180), (cx + 6, 250)], shade, 3)
        cv.rect(cx - 58, 290, 116, 34, trim)
        cv.rect(cx + 30, 296, 30, 60, trim)
        for k in range(4):
            cv.ellipse(cx - 50 + 30 * k, 420 + 60 * (k % 2), 22, 22, mix(main, WHITE, 1, 2))
    # Arms in front for the poses that bring the hands before the body.
    if jotai in (3, 7):
        for x1, y1, x2, y2 in poses:
            cv.line([(cx + x1, y1), (cx + (x1 + x2) // 2, (y1 + y2) // 2)],
                    main if cut == 3 else trim, arm_w + 4)
            cv.line([(cx + (x1 + x2) // 2, (y1 + y2) // 2), (cx + x2, y2)], SKIN, arm_w - 4)
        cv.ellipse(cx - 22, 310, 44, 34, SKIN, SKIN_SHADE)
    head(cv, cx, 12, 140, jotai, blush=jotai == 7)
    if jotai == 6:
        cv.ellipse(cx + 50, 70, 10, 16, 0x90C8F0)
    return cv


def portrait(mood):
    """Her face for the face windows, 120 x 130: head and shoulders in the first dress."""
    cv = Canvas(120, 130, 0xF8E8D8)
    cv.gradient_rows(0, 0, 120, 130, 0xFCF0E0, 0xE8D0C0)
    main, trim = DRESS_COLOURS[0]
    long_hair(cv, 60, 8, 80)
    cv.polygon([(10, 130), (20, 114), (60, 106), (100, 114), (110, 130)], main)
    cv.polygon([(44, 108), (76, 108), (60, 124)], trim)
    cv.rect(53, 94, 14, 14, SKIN)
    head(cv, 60, 8, 80, mood, blush=mood == 7)
    return cv

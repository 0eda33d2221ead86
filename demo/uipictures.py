"""The shared interface pictures ("imgfrm"): gauges, labels, digit strips, schedule sheets,
effect stars, save-list parts, face frames, calendar, album and item pictures; and the
portraits of the face folder.

Every cell of a sheet and every numbered picture shows its index in block digits on a colour of
its own, so a wrong cell or picture is plain to see in a frame. Pictures are built from whole-row
spans (Canvas), never pixel by pixel, so the set takes well under a second or two to draw.
Masks are black where their picture shows; additive pictures have a black ground.
"""

# 3 x 5 block digits, rows top to bottom.
FONT = {
    "0": ("111", "101", "101", "101", "111"),
    "1": ("010", "110", "010", "010", "111"),
    "2": ("111", "001", "111", "100", "111"),
    "3": ("111", "001", "111", "001", "111"),
    "4": ("101", "101", "111", "001", "001"),
    "5": ("111", "100", "111", "001", "111"),
    "6": ("111", "100", "111", "101", "111"),
    "7": ("111", "001", "001", "001", "001"),
    "8": ("111", "101", "111", "101", "111"),
    "9": ("111", "101", "111", "001", "111"),
    "+": ("000", "010", "111", "010", "000"),
    "-": ("000", "000", "111", "000", "000"),
    "A": ("010", "101", "111", "101", "101"),
    "B": ("110", "101", "110", "101", "110"),
    "C": ("011", "100", "100", "100", "011"),
    "D": ("110", "101", "101", "101", "110"),
    "E": ("111", "100", "110", "100", "111"),
    "F": ("111", "100", "110", "100", "100"),
    "G": ("011", "100", "101", "101", "011"),
    "H": ("101", "101", "111", "101", "101"),
    "I": ("111", "010", "010", "010", "111"),
    "J": ("011", "001", "001", "101", "010"),
    "K": ("101", "101", "110", "101", "101"),
    "L": ("100", "100", "100", "100", "111"),
    "M": ("101", "111", "111", "101", "101"),
    "N": ("111", "101", "101", "101", "101"),
    "O": ("111", "101", "101", "101", "111"),
    "P": ("110", "101", "110", "100", "100"),
    "R": ("110", "101", "110", "101", "101"),
    "S": ("011", "100", "010", "001", "110"),
    "T": ("111", "010", "010", "010", "010"),
    "U": ("101", "101", "101", "101", "111"),
    "V": ("101", "101", "101", "101", "010"),
}

BLACK, WHITE = 0x000000, 0xFFFFFF


class Canvas:
    """w x h pixels as rows of BGR bytes, y downwards; canvas[y][x] reads 0xRRGGBB."""

    def __init__(self, w, h, colour=BLACK):
        self.w, self.h = w, h
        self.rows = [bytearray(self._px(colour) * w) for _ in range(h)]

    @staticmethod
    def _px(c):
        return bytes((c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF))

    def __getitem__(self, y):
        r = self.rows[y]
        return [r[3 * x + 2] << 16 | r[3 * x + 1] << 8 | r[3 * x] for x in range(self.w)]

    def rect(self, x, y, w, h, colour):
        x0, x1 = max(x, 0), min(x + w, self.w)
        if x1 <= x0:
            return
        span = self._px(colour) * (x1 - x0)
        for yy in range(max(y, 0), min(y + h, self.h)):
            self.rows[yy][3 * x0:3 * x1] = span

    def outline(self, x, y, w, h, colour, t=1):
        self.rect(x, y, w, t, colour)
        self.rect(x, y + h - t, w, t, colour)
        self.rect(x, y, t, h, colour)
        self.rect(x + w - t, y, t, h, colour)

    def disc(self, cx, cy, r, colour):
        for dy in range(-r, r + 1):
            half = int((r * r - dy * dy) ** 0.5)
            self.rect(cx - half, cy + dy, 2 * half + 1, 1, colour)

    def gradient_rows(self, x, y, w, h, top, bottom):
        """Rows shading from colour top to colour bottom."""
        for i in range(h):
            self.rect(x, y + i, w, 1, mix(top, bottom, i, max(h - 1, 1)))

    def text(self, x, y, s, scale, colour):
        for i, ch in enumerate(s):
            for row, bits in enumerate(FONT[ch]):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.rect(x + (4 * i + col) * scale, y + row * scale, scale, scale, colour)

    def label(self, x, y, w, h, s, colour):
        """s centred in the box, as large as fits (at least one pixel a block)."""
        scale = max(1, min((w - 2) // (4 * len(s) - 1), (h - 2) // 5))
        tw, th = (4 * len(s) - 1) * scale, 5 * scale
        self.text(x + (w - tw) // 2, y + (h - th) // 2, s, scale, colour)

    def bmp_image(self):
        pad = b"\0" * ((4 - self.w * 3 % 4) % 4)
        return b"".join(bytes(r) + pad for r in reversed(self.rows))


def mix(a, b, i, n):
    return sum(((((a >> s) & 0xFF) * (n - i) + ((b >> s) & 0xFF) * i) // n) << s
               for s in (0, 8, 16))


def colour(i):
    """A distinct, fairly bright colour for index i."""
    h = (i * 0.618033988749895) % 1.0
    k = int(h * 6)
    f = h * 6 - k
    v, p, q, t = 230, 60, int(230 - 170 * f), int(60 + 170 * f)
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][k % 6]
    return r << 16 | g << 8 | b


def ink(c):
    """Black or white, whichever reads on c."""
    lum = 3 * (c >> 16 & 0xFF) + 6 * (c >> 8 & 0xFF) + (c & 0xFF)
    return BLACK if lum > 1100 else WHITE


def numbered(w, h, n, hue=None, additive=False):
    """A whole picture showing n on its own colour (additive: coloured digits on black)."""
    c = colour(n if hue is None else hue)
    if additive:
        cv = Canvas(w, h)
        cv.outline(0, 0, w, h, c, max(1, min(w, h) // 12))
        cv.label(0, 0, w, h, str(n), c)
    else:
        cv = Canvas(w, h, c)
        cv.outline(0, 0, w, h, mix(c, BLACK, 1, 2))
        cv.label(0, 0, w, h, str(n), ink(c))
    return cv


def sheet(w, h, cw, ch, cols, rows, used, step=None, hue=0, additive=False):
    """A sheet of cells laid on a grid of step (default the cell size), cell i showing i."""
    sx, sy = step or (cw, ch)
    cv = Canvas(w, h)
    for i in range(used):
        x, y = i % cols * sx, i // cols * sy
        c = colour(i + hue)
        if additive:
            cv.outline(x, y, cw, ch, c)
            cv.label(x, y, cw, ch, str(i), c)
        else:
            cv.rect(x, y, cw, ch, c)
            cv.label(x, y, cw, ch, str(i), ink(c))
    return cv


def digit_strip(w, h, cells=10, hue=40):
    """Ten equal cells, cell d showing digit d."""
    cw = w // cells
    cv = Canvas(w, h)
    for d in range(cells):
        cv.rect(d * cw, 0, cw, h, mix(colour(hue + d), BLACK, 2, 3))
        cv.label(d * cw, 0, cw, h, str(d), WHITE)
    return cv


def lit_digits(w, h, hue):
    """Ten cells, cell d showing digit d in a colour of its own on black (for additive use)."""
    cw = w // 10
    cv = Canvas(w, h)
    for d in range(10):
        cv.label(d * cw, 0, cw, h, str(d), colour(hue + d))
    return cv


def slot_frame(n):
    """A save slot's frame (additive): an outline and its number small at the lower right, so
    that the dates drawn over it stay readable."""
    c = colour(220 + n)
    cv = Canvas(320, 60)
    cv.outline(0, 0, 320, 60, c, 2)
    cv.label(300, 44, 16, 14, str(n), c)
    return cv


def save_glyphs(hue):
    """The save list's glyph cells (31 x 34, four to a row): M after the month, D after the day,
    + before the file date and - between its parts, on black."""
    cv = Canvas(124, 68)
    for i, ch in enumerate("MD+-"):
        cv.label(31 * i + 4, 4, 23, 26, ch, colour(hue + i))
    return cv


def mask_shape(w, h, inset, top=None):
    """Black (shown) inside an inset box with cut corners, white around it; top (default the
    inset) is the box's own top inset."""
    top = inset if top is None else top
    cv = Canvas(w, h, WHITE)
    for y in range(top, h - inset):
        cut = max(0, inset + 4 - min(y - top + inset, h - 1 - y))
        cv.rect(inset + cut, y, w - 2 * (inset + cut), 1, BLACK)
    return cv


# --- gauges

def stgauge1():
    cv = Canvas(320, 24, 0x283848)
    cv.outline(0, 0, 320, 24, 0x607890)
    cv.rect(83, 1, 180, 20, 0x101828)
    for x in range(83, 263, 18):
        cv.rect(x, 1, 1, 20, 0x304060)
    cv.rect(278, 6, 37, 18, BLACK)
    return cv


def btgauge1():
    cv = Canvas(120, 12, 0x182030)
    for x in range(0, 120, 12):
        cv.rect(x, 0, 1, 12, 0x304868)
    return cv


def bar(w, h, left, right):
    """A filled bar shading across from colour left to colour right, lighter on top."""
    row = bytearray()
    for x in range(w):
        row += Canvas._px(mix(left, right, x, w - 1))
    cv = Canvas(w, h)
    cv.rows = [bytearray(row) for _ in range(h)]
    cv.rect(0, 0, w, max(1, h // 5), mix(right, WHITE, 1, 2))
    return cv


def marker(w, h):
    cv = Canvas(w, h, 0xF0F0FF)
    for y in range(0, h, 4):
        cv.rect(0, y, w, 2, 0x40E0FF)
    return cv


def marker_mask(w, h):
    cv = Canvas(w, h, WHITE)
    cv.rect(1, 0, w - 2, h, BLACK)
    cv.rect(0, 3, w, h - 6, BLACK)
    return cv


# --- digit strips

def stsuji1():
    """Glyph d in columns 13d to 13d + 11, on black."""
    cv = Canvas(130, 18)
    for d in range(10):
        cv.rect(13 * d, 0, 12, 18, 0x102040)
        cv.text(13 * d + 2, 1, str(d), 3, 0xF0F0F0)
    return cv


def glyph_strip(w, h, lead_w, mark_x, mark_w, first, digit_w, hue):
    """The item board's glyph strips: a leading glyph at 0, a thousands mark, then digits."""
    cv = Canvas(w, h)
    cv.rect(1, 1, lead_w - 2, h - 2, colour(hue))
    cv.rect(mark_x + 1, h - h // 3, max(1, mark_w - 2), h // 3, colour(hue + 1))
    for d in range(10):
        cv.label(first + digit_w * d, 0, digit_w, h, str(d), colour(hue + 2 + d))
    return cv


def itsus():
    cv = Canvas(98, 13)
    cv.label(0, 0, 9, 13, "+", 0x60FF60)
    cv.label(9, 0, 9, 13, "-", 0xFF6060)
    for d in range(10):
        cv.label(18 + 8 * d, 0, 8, 13, str(d), colour(60 + d))
    return cv


# --- effects

def star_small(c):
    cv = Canvas(16, 16)
    cv.disc(8, 8, 6, c)
    cv.disc(8, 8, 3, WHITE)
    return cv


def star_small_mask():
    cv = Canvas(16, 16, WHITE)
    cv.disc(8, 8, 6, BLACK)
    return cv


def glow(size, c, n):
    """Additive: rings of c darkening outwards on black, with n in the middle."""
    cv = Canvas(size, size)
    r = size // 2 - 1
    steps = 6
    for i in range(steps):
        cv.disc(size // 2, size // 2, r * (steps - i) // steps, mix(BLACK, c, i + 1, steps))
    cv.label(size // 3, size // 3, size - 2 * (size // 3), size - 2 * (size // 3), str(n), BLACK)
    return cv


# --- face frames, album, heart, wipe tile

def face_frame(n):
    c = colour(90 + n)
    cv = Canvas(130, 150, c)
    cv.rect(10, 10, 110, 130, BLACK)
    cv.label(0, 0, 30, 10, str(n), ink(c))
    return cv


def face_frame_mask():
    cv = Canvas(130, 150, BLACK)
    cv.rect(10, 10, 110, 130, WHITE)
    return cv


def face_mask(w=120, h=130, r=14):
    """The portrait's mask: black over the face, white in its rounded corners."""
    cv = Canvas(w, h, WHITE)
    for y in range(h):
        dy = max(0, r - y, y - (h - 1 - r))
        cut = r - int((r * r - dy * dy) ** 0.5) if dy else 0
        cv.rect(cut, y, w - 2 * cut, 1, BLACK)
    return cv


def portrait(n):
    """Face n: one colour of its own with n written large."""
    return numbered(120, 130, n, hue=250 + 3 * n)


def plain_portrait(c):
    """A portrait of one colour with a thin darker rim, for cross-fades and tints."""
    cv = Canvas(120, 130, c)
    cv.outline(0, 0, 120, 130, mix(c, BLACK, 1, 2), 3)
    return cv


def heart_spans():
    """(y, x, width) runs of a 31 x 27 heart."""
    runs = []
    for y in range(27):
        xs = []
        for x in range(31):
            fx, fy = (x - 15) / 13.0, (13 - y) / 13.0 + 0.25
            if (fx * fx + fy * fy - 1) ** 3 - fx * fx * fy ** 3 <= 0:
                xs.append(x)
        if xs:
            runs.append((y, xs[0], xs[-1] - xs[0] + 1))
    return runs


def heart(ground, shape):
    cv = Canvas(31, 27, ground)
    for y, x, w in heart_spans():
        cv.rect(x, y, w, 1, shape)
    return cv


def btem01():
    """The wipe's tile, drawn lightening: pale, every channel at 0xC0 or above, so the screen
    under it turns pale too."""
    cv = Canvas(121, 104, 0xE0E8F0)
    for y in range(0, 104, 13):
        cv.rect(0, y, 121, 1, 0xC0D0FF)
    for x in range(0, 121, 15):
        cv.rect(x, 0, 1, 104, 0xC0D0FF)
    cv.label(30, 27, 61, 50, "55", 0xFFE0C0)
    return cv


def day_sheet(n):
    """The strip's day numbers: cell i shows day i + 1 right of the place at the cell's top-left
    where the month glyph is drawn over it; sheet 2 (Sundays and holidays) is red on pink."""
    ground, ink_c, edge = ((0xD0D8E8, 0x102060, 0x6070A0) if n == 1 else
                           (0xF8C8C8, 0xA00000, 0xC04040))
    cv = Canvas(312, 174)
    for i in range(31):
        x, y = i % 6 * 52, i // 6 * 29
        cv.rect(x, y, 52, 29, ground)
        cv.outline(x, y, 52, 29, edge)
        cv.label(x + 19, y + 1, 32, 27, str(i + 1), ink_c)
    return cv


def month_sheet(n):
    """The strip's month glyphs, 18 x 23 on the day sheet's grid: glyph i shows month i + 1."""
    ground = 0x203070 if n == 1 else 0x902020
    cv = Canvas(312, 58)
    for i in range(12):
        x, y = i % 6 * 52, i // 6 * 29
        cv.rect(x, y, 18, 23, ground)
        cv.label(x, y, 18, 23, str(i + 1), WHITE)
    return cv


def icon_sheet(n):
    """The command icons, cell i showing i: sheet 1 in the command's colour, sheet 2 (a
    highlighted button) lighter in a white ring, sheet 3 (the blink's highlight) pale yellow with
    the colour as a ring."""
    cv = Canvas(141, 282)
    for i in range(18):
        x, y = i % 3 * 47, i // 3 * 47
        c = colour(i + 20)
        if n == 1:
            cv.rect(x, y, 47, 47, c)
            cv.label(x + 8, y + 8, 31, 31, str(i), ink(c))
        elif n == 2:
            cv.rect(x, y, 47, 47, mix(c, WHITE, 1, 2))
            cv.outline(x + 4, y + 4, 39, 39, WHITE, 4)
            cv.label(x + 8, y + 8, 31, 31, str(i), mix(c, BLACK, 2, 3))
        else:
            cv.rect(x, y, 47, 47, 0xFFF8B0)
            cv.outline(x + 4, y + 4, 39, 39, c, 4)
            cv.label(x + 8, y + 8, 31, 31, str(i), mix(c, BLACK, 1, 2))
    return cv


def command_labels(n):
    """The command labels, cell i showing the command number i + 1: sheet 1 on a dark shade of
    the command's colour, sheet 2 (a highlighted button) on white in a frame of that colour,
    sheet 3 (the blink's phase) on the pale yellow of the icons' blink."""
    cv = Canvas(261, 210)
    for i in range(18):
        x, y = i % 3 * 87, i // 3 * 35
        c = colour(i + 20)
        if n == 1:
            cv.rect(x, y, 87, 35, mix(c, BLACK, 2, 3))
            cv.label(x + 4, y + 4, 79, 27, str(i + 1), WHITE)
        elif n == 2:
            cv.rect(x, y, 87, 35, WHITE)
            cv.outline(x, y, 87, 35, c, 3)
            cv.label(x + 4, y + 4, 79, 27, str(i + 1), mix(c, BLACK, 1, 2))
        else:
            cv.rect(x, y, 87, 35, 0xFFF8B0)
            cv.label(x + 4, y + 4, 79, 27, str(i + 1), mix(c, BLACK, 1, 2))
    return cv


def mark_sheet():
    """The strip's day marks, additive: a frame around the day cell in the mark's colour (0
    national holiday red, 1 vacation green, 2 love event pink) and its number under the month
    glyph; black elsewhere, so the day's digits stay as they are."""
    cv = Canvas(52, 87)
    for i, c in enumerate((0xFF3030, 0x30E060, 0xFF50D0)):
        y = 29 * i
        cv.outline(0, y, 52, 29, c, 2)
        cv.rect(2, y + 22, 16, 5, mix(c, BLACK, 1, 2))
        cv.text(8, y + 22, str(i), 1, c)
    return cv


CALENDAR_CORNER = 12


def calendar_card():
    """The calendar, 140 x 200: a red binding band over a cream card, framed boxes where the
    month digits (24, 32; 40 x 30), the day digits (71, 82; 56 x 44) and the weekday cell
    (26, 145; 31 x 37) are drawn, and M, D and T marks beside them."""
    cv = Canvas(140, 200, 0xF4ECD8)
    cv.rect(0, 0, 140, 22, 0xC03030)
    for x in (35, 105):
        cv.disc(x, 11, 5, 0xF4ECD8)
    cv.outline(22, 30, 44, 34, 0x3050A0, 2)
    cv.label(70, 32, 30, 30, "M", 0x3050A0)
    cv.outline(69, 80, 60, 48, 0x308040, 2)
    cv.label(22, 84, 40, 40, "D", 0x308040)
    cv.outline(24, 143, 35, 41, 0x805020, 2)
    cv.label(64, 146, 30, 30, "T", 0x805020)
    cv.outline(0, 0, 140, 200, 0x604030, 2)
    return cv


def calendar_mask():
    """Black over the card, white outside its rounded corners."""
    cv = Canvas(140, 200, WHITE)
    r = CALENDAR_CORNER
    for y in range(200):
        dy = max(0, r - y, y - (199 - r))
        cut = r - int((r * r - dy * dy) ** 0.5) if dy else 0
        cv.rect(cut, y, 140 - 2 * cut, 1, BLACK)
    return cv


def panel(w, h, n, hue):
    c = mix(colour(hue), BLACK, 1, 3)
    cv = Canvas(w, h, c)
    cv.outline(0, 0, w, h, colour(hue), 3)
    cv.label(w // 3, h // 4, w // 3, h // 2, str(n), WHITE)
    return cv


KEY = 0x00FF00


def rounded_window(w, h, ground, border, inner, tag, r=6):
    """A window on the green key: rounded corners (the key only there, so that nothing of the key
    lies where the window's inner area is cut from the dirty table), a border, a thin inner line
    and a small tag at the lower left."""
    cv = Canvas(w, h, ground)
    for y in range(r):
        # Rows of each corner's square that lie outside the arc stay key.
        cut = r - int((r * r - (r - y - 0.5) ** 2) ** 0.5 + 0.5)
        for yy in (y, h - 1 - y):
            cv.rect(0, yy, cut, 1, KEY)
            cv.rect(w - cut, yy, cut, 1, KEY)
    cv.rect(r, 0, w - 2 * r, 3, border)
    cv.rect(r, h - 3, w - 2 * r, 3, border)
    cv.rect(0, r, 3, h - 2 * r, border)
    cv.rect(w - 3, r, 3, h - 2 * r, border)
    cv.outline(6, 6, w - 12, h - 12, inner)
    cv.label(10, h - 22, 30, 12, tag, inner)
    return cv


def down_arrow(ground, colour, rim):
    """A 16 x 16 down arrow: a stem and a head, edged in rim."""
    cv = Canvas(16, 16, ground)
    cv.rect(5, 1, 6, 7, rim)
    cv.rect(6, 2, 4, 6, colour)
    for i in range(7):
        cv.rect(1 + i, 8 + i, 14 - 2 * i, 1, rim)
        if 14 - 2 * i > 2:
            cv.rect(2 + i, 8 + i, 12 - 2 * i, 1, colour)
    return cv


def build():
    """name -> function returning the Canvas."""
    p = {
        "stgauge1": stgauge1,
        "btgauge1": btgauge1,
        "stbar1": lambda: bar(180, 20, 0xA02020, 0xF0C020),
        "stbar2": lambda: marker(180, 20),
        "stbar2m": lambda: marker_mask(6, 20),
        "btbar1": lambda: bar(120, 12, 0x2060A0, 0x40E0F0),
        "btbar2": lambda: marker(120, 12),
        "btbar2m": lambda: marker_mask(4, 12),
        "btbas1": lambda: bar(118, 15, 0x208020, 0xA0F040),
        "btbas2": lambda: marker(118, 15),
        "btbas2m": lambda: marker_mask(4, 15),
        "stsuji1": stsuji1,
        "clnd1sj1": lambda: digit_strip(280, 44, hue=10),
        "clnd1sj2": lambda: digit_strip(200, 30, hue=20),
        "btmrvnm": lambda: digit_strip(100, 14, hue=30),
        "scbase01": lambda: panel(460, 170, 1, 3),
        # The schedule's strip and button bases are cut from the dirty table down from their
        # top row while they move, so the masks show every pixel of those rows there.
        "scbasm01": lambda: mask_shape(460, 170, 2, top=0),
        "scbase02": lambda: panel(170, 64, 2, 5),
        "scbasm02": lambda: mask_shape(170, 64, 2, top=0),
        "scicoa0m": lambda: sheet_mask(141, 282, 47, 47, 3, 6),
        "scikoy1": mark_sheet,
        "scicont1": lambda: glow(50, 0xF0A040, 17),
        "star1": lambda: star_small(0x80C0FF),
        "star1m": star_small_mask,
        "star2": lambda: star_small(0xFFC0E0),
        "star2m": star_small_mask,
        "star3": lambda: glow(64, 0xFF8020, 21),
        "star3b": lambda: glow(64, 0xFFD040, 22),
        "star4": lambda: glow(256, 0x6040C0, 23),
        "star5": lambda: glow(200, 0x40A0C0, 24),
        "frmfacem": face_frame_mask,
        "frmfcbm": face_mask,
        "clnd1wek": lambda: sheet(217, 37, 31, 37, 7, 1, 7, hue=100),
        "clnd01": calendar_card,
        "clnd01m": calendar_mask,
        "alb1msk": lambda: mask_shape(124, 93, 4),
        "it00": lambda: sheet(551, 29, 29, 29, 19, 1, 19, hue=110),
        "ig000": lambda: sheet(552, 288, 92, 18, 6, 16, 91, hue=130),
        "itsul": lambda: glyph_strip(176, 22, 20, 20, 7, 26, 15, 150),
        "itsum": lambda: glyph_strip(129, 18, 15, 15, 4, 19, 11, 170),
        "itsus": itsus,
        "itsmj1": lambda: sheet(61, 117, 61, 13, 1, 9, 9, hue=190),
        "itshoji": lambda: numbered(60, 22, 54, hue=200),
        "btem01": btem01,
        "heart1": lambda: heart(BLACK, 0xFF4080),
        "heart1m": lambda: heart(WHITE, BLACK),
        # The message window: plain and crystal (cream), battle (dark blue, blended), and the
        # click cursors of each style in two colours.
        "frmmes1": lambda: rounded_window(480, 190, 0xF4E8C8, 0x6A4020, 0xB08850, "1"),
        "frmmes2": lambda: rounded_window(480, 130, 0x182850, 0x5070C0, 0x304880, "2"),
        "frmmes1w": lambda: down_arrow(0xF4E8C8, 0xA06020, 0x6A4020),
        "frmmes1v": lambda: down_arrow(0xF4E8C8, 0xF08030, 0x6A4020),
        "frmmes3w": lambda: down_arrow(KEY, 0xFFFFFF, 0x404040),
        "frmmes3v": lambda: down_arrow(KEY, 0x60E0FF, 0x404040),
        "frmmes2w": lambda: down_arrow(BLACK, 0xFFD040, 0x806020),
        "frmmes2v": lambda: down_arrow(BLACK, 0xFF8040, 0x804020),
    }
    labels = ["stniku1", "stchino1", "stseisn1", "stph1", "stgoi1", "stsyak1", "stdotok1",
              "stkanju1", "sthiro1", "stsync1", "stkv1"]
    for i, name in enumerate(labels):
        p[name] = lambda n=i + 1: numbered(80, 22, n, hue=n * 3)
    for k, letter in enumerate("abcd"):
        p["star6" + letter] = lambda k=k: glow(96, colour(210 + k), k)
    for n in (1, 2, 3):
        p["scicoa%02d" % n] = lambda n=n: icon_sheet(n)
        p["scicob%02d" % n] = lambda n=n: command_labels(n)
        p["frmldcs%d" % n] = lambda n=n: slot_frame(n)
        p["frmldrt%d" % n] = lambda n=n: numbered(90, 30, n, hue=225 + n)
    for n in (1, 2):
        p["scday%02d" % n] = lambda n=n: day_sheet(n)
        p["scmon%02d" % n] = lambda n=n: month_sheet(n)
    for n in (1, 2, 3, 7, 8, 9):
        w, h = (340, 42) if n < 4 else (260, 28)
        p["frmldsj%d" % n] = lambda n=n, w=w, h=h: lit_digits(w, h, hue=230 + 4 * n)
    for n in (4, 5, 6):
        p["frmldsj%d" % n] = lambda n=n: save_glyphs(hue=10 * n)
    for n in (0, 1, 2):
        p["frmface%d" % n] = lambda n=n: face_frame(n)
        p["frmfcb0%d" % n] = lambda n=n: numbered(128, 138, n, hue=240 + n, additive=True)
    for n in range(1, 92):
        p["ic%03d" % n] = lambda n=n: numbered(80, 80, n)
        p["is%03d" % n] = lambda n=n: numbered(100, 20, n, hue=n + 7)
    p.update(choice_and_status_pictures())
    p.update(command_pictures())
    return p


COMMAND_BUTTONS = ("st", "ta", "sy", "to", "go", "dr", "sc")


def command_pictures():
    """The command menu: its 170 x 540 panel (a slate ground, a darker edge, mask black on it)
    and the seven buttons, each showing its number in three clearly different frames."""
    pics = {"cmd01": command_panel, "cmd01m": lambda: Canvas(170, 540, BLACK)}
    for n, tag in enumerate(COMMAND_BUTTONS, 1):
        for frame in (1, 2, 3):
            pics["cmd1%s%d" % (tag, frame)] = lambda n=n, f=frame: command_button(n, f)
    return pics


def command_panel():
    cv = Canvas(170, 540, 0x304858)
    cv.outline(0, 0, 170, 540, 0x182430, 4)
    cv.label(10, 8, 60, 20, "MENU", 0xA0C0D0)
    return cv


def command_button(n, frame):
    """80 x 60 (the seventh 150 x 60) on the key: grey normal, yellow highlighted, red pressed."""
    w = 150 if n == 7 else 80
    face = {1: 0x909090, 2: 0xF0D030, 3: 0xD03020}[frame]
    cv = Canvas(w, 60, KEY)
    cv.rect(4, 4, w - 8, 52, face)
    cv.outline(4, 4, w - 8, 52, mix(face, BLACK, 1, 2), 3)
    cv.label(4, 4, w - 8, 52, str(n), ink(face))
    return cv


def choice_and_status_pictures():
    """The choice window and its bar, the status window's frame and side bar."""
    return {
        "frmslct": choice_window,
        "frmslcc1": choice_bar,
        "frmslcm1": lambda: mask_shape(57, 32, 2),
        "frmstats": status_frame,
        "frmstatm": status_frame_mask,
        "frmstabr": status_side_bar,
        "frmstabm": lambda: Canvas(13, 44, BLACK),
    }


def choice_window():
    """280 x 48 on the key, cut at 143 x 16 around a 16 x 16 centre: the top 4 rows are key, the
    rest opaque; every line runs the whole width or height of its pieces, so tiles join."""
    cv = Canvas(280, 48, KEY)
    cv.rect(0, 4, 280, 44, 0x1C2A5A)
    cv.outline(0, 4, 280, 44, 0xE0C060, 3)
    cv.outline(5, 9, 270, 34, 0x6080C0)
    cv.label(8, 10, 40, 7, "MENU", 0xE0C060)
    return cv


def choice_bar():
    """57 x 32, cut symmetrically around a 19 x 16 centre: a bright blue bar under yellow text."""
    cv = Canvas(57, 32, BLACK)
    cv.gradient_rows(2, 2, 53, 28, 0x5080FF, 0x2040B0)
    cv.outline(2, 2, 53, 28, 0xA0E0FF, 2)
    return cv


def status_frame():
    """348 x 52 cut at 8 x 10 around a 324 x 32 centre (not drawn); the right part, 16 pixels
    wide, holds the side bar."""
    cv = Canvas(348, 52, 0x5A3418)
    cv.outline(0, 0, 348, 52, 0xF0C080, 2)
    cv.outline(4, 5, 340, 42, 0xB07840)
    cv.rect(8, 10, 324, 32, BLACK)
    return cv


def status_frame_mask():
    """Black on the frame's ring; its outer corner pixels white."""
    cv = Canvas(348, 52, BLACK)
    for x, y in ((0, 0), (346, 0), (0, 50), (346, 50)):
        cv.rect(x, y, 2, 2, WHITE)
    return cv


def status_side_bar():
    """13 x 44: the top (rows 0-7), middle (8-33) and bottom (34-43) strips, each its own colour
    and number."""
    cv = Canvas(13, 44, BLACK)
    for n, (y, h, c) in enumerate(((0, 8, 0xE04040), (8, 26, 0x40A0E0), (34, 10, 0xE0D040)), 1):
        cv.rect(1, y, 11, h, c)
        cv.text(5, y + (h - 5) // 2, str(n), 1, ink(c))
    return cv


def sheet_mask(w, h, cw, ch, cols, rows):
    """A mask sheet: a black disc (shown) in every cell, white around."""
    cv = Canvas(w, h, WHITE)
    for i in range(cols * rows):
        x, y = i % cols * cw, i // cols * ch
        cv.disc(x + cw // 2, y + ch // 2, min(cw, ch) // 2 - 2, BLACK)
    return cv


PICTURES = {("imgfrm", name): draw for name, draw in build().items()}
# The portraits of the face folder: seven numbered ones for the girl's states, two plain ones.
for _n in range(1, 8):
    PICTURES[("face", "face%d" % _n)] = lambda n=_n: portrait(n)
PICTURES[("face", "facea")] = lambda: plain_portrait(0xE8E8E8)
PICTURES[("face", "faceb")] = lambda: plain_portrait(0x2050D0)

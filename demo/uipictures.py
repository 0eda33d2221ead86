"""The shared interface pictures ("imgfrm"): gauges, labels, digit strips, schedule sheets,
effect stars, save-list parts, face frames, calendar, album and item pictures; and the
portraits of the face folder.

Every button, label and cell a player reads carries its words (the program's own Traditional
Chinese face); the cells of test sheets and the numbered pictures show their index, so a wrong
cell or picture is plain to see in a frame. Masks are black where their picture shows; additive
pictures have a black ground.
"""
from PIL import Image, ImageChops, ImageDraw, ImageFont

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


# The pictures' words: the Traditional Chinese face that the program itself draws text with, one
# fixed file and face, drawn without antialiasing so that every run writes the same pixels.
FONT_FILE = "/usr/share/fonts/truetype/arphic/uming.ttc"
FONT_FACE = 2  # AR PL UMing TW
FONT_SIZES = (48, 40, 32, 28, 24, 20, 16, 14, 12)
_fonts = {}


def font(size):
    if size not in _fonts:
        _fonts[size] = ImageFont.truetype(FONT_FILE, size, index=FONT_FACE)
    return _fonts[size]


def rgb(c):
    return (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF


def fitting_size(s, w, h, largest=48):
    """The largest size of FONT_SIZES, at most largest, at which s fits in w x h."""
    for size in FONT_SIZES:
        if size > largest:
            continue
        left, top, right, bottom = font(size).getbbox(s)
        if right - left <= w and bottom - top <= h:
            return size
    return FONT_SIZES[-1]


class Canvas:
    """A w x h picture drawn with Pillow, y downwards; canvas[y][x] reads 0xRRGGBB."""

    def __init__(self, w, h, colour=BLACK):
        self.w, self.h = w, h
        self.image = Image.new("RGB", (w, h), rgb(colour))
        self.draw = ImageDraw.Draw(self.image)
        self.draw.fontmode = "1"

    def __len__(self):
        return self.h

    def __getitem__(self, y):
        # Read back only once the picture is finished: the rows are taken once.
        if not 0 <= y < self.h:
            raise IndexError(y)
        if getattr(self, "_rows", None) is None:
            data, row = self.image.tobytes(), 3 * self.w
            self._rows = [data[i:i + row] for i in range(0, len(data), row)]
        r = self._rows[y]
        return [r[3 * x] << 16 | r[3 * x + 1] << 8 | r[3 * x + 2] for x in range(self.w)]

    def rect(self, x, y, w, h, colour):
        x0, x1 = max(x, 0), min(x + w, self.w)
        y0, y1 = max(y, 0), min(y + h, self.h)
        if x1 > x0 and y1 > y0:
            self.draw.rectangle((x0, y0, x1 - 1, y1 - 1), fill=rgb(colour))

    def outline(self, x, y, w, h, colour, t=1):
        self.rect(x, y, w, t, colour)
        self.rect(x, y + h - t, w, t, colour)
        self.rect(x, y, t, h, colour)
        self.rect(x + w - t, y, t, h, colour)

    def disc(self, cx, cy, r, colour):
        for dy in range(-r, r + 1):
            half = int((r * r - dy * dy) ** 0.5)
            self.rect(cx - half, cy + dy, 2 * half + 1, 1, colour)

    def ellipse(self, x, y, w, h, colour, rim=None, t=1):
        self.draw.ellipse((x, y, x + w - 1, y + h - 1), fill=rgb(colour),
                          outline=None if rim is None else rgb(rim), width=t)

    def polygon(self, points, colour, rim=None):
        self.draw.polygon(points, fill=rgb(colour), outline=None if rim is None else rgb(rim))

    def line(self, points, colour, t=1):
        self.draw.line(points, fill=rgb(colour), width=t)

    def arc(self, x, y, w, h, start, end, colour, t=1):
        self.draw.arc((x, y, x + w - 1, y + h - 1), start, end, fill=rgb(colour), width=t)

    def rounded(self, x, y, w, h, r, colour, rim=None, t=1):
        self.draw.rounded_rectangle((x, y, x + w - 1, y + h - 1), r, fill=rgb(colour),
                                    outline=None if rim is None else rgb(rim), width=t)

    def gradient_rows(self, x, y, w, h, top, bottom):
        """Rows shading from colour top to colour bottom."""
        for i in range(h):
            self.rect(x, y + i, w, 1, mix(top, bottom, i, max(h - 1, 1)))

    def text(self, x, y, s, scale, colour):
        """Small block digits and letters, scale pixels a block: for marks of a few pixels."""
        for i, ch in enumerate(s):
            for row, bits in enumerate(FONT[ch]):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.rect(x + (4 * i + col) * scale, y + row * scale, scale, scale, colour)

    def words(self, x, y, s, size, colour, bold=None):
        """s in the face at size with its ink box's top-left at (x, y); bold (by default from 20
        pixels up, where the face's thin strokes would break up) draws it twice a pixel apart."""
        f = font(size)
        left, top, _, _ = f.getbbox(s)
        bold = size >= 20 if bold is None else bold
        for dx in ((0, 1) if bold else (0,)):
            self.draw.text((x - left + dx, y - top), s, font=f, fill=rgb(colour))

    def words_size(self, s, size, bold=None):
        left, top, right, bottom = font(size).getbbox(s)
        bold = size >= 20 if bold is None else bold
        return right - left + (1 if bold else 0), bottom - top

    def label(self, x, y, w, h, s, colour, largest=48, bold=None):
        """s centred in the box, as large as fits (up to largest)."""
        size = fitting_size(s, w - 2, h - 2, largest)
        tw, th = self.words_size(s, size, bold)
        self.words(x + (w - tw) // 2, y + (h - th) // 2, s, size, colour, bold)

    def paste(self, other, x, y):
        self.image.paste(other.image, (x, y))

    def bmp_image(self):
        pad = b"\0" * ((4 - self.w * 3 % 4) % 4)
        data = self.image.tobytes("raw", "BGR")
        row = 3 * self.w
        return b"".join(data[y * row:(y + 1) * row] + pad for y in range(self.h - 1, -1, -1))


# The girl's eleven parameters, in their order (the item board's effect rows name 1 to 9).
PARAMETERS = ("體力", "智力", "精神", "魅力", "語文", "社交", "品德", "感性", "疲勞", "同步率",
              "防禦")
# The schedule's eighteen commands (numbers 1 to 18): the story treats number n as a lesson
# when n % 3 is 0, as training with the guardian machine when it is 1, as rest when it is 2.
SCHEDULE_COMMANDS = ("同步訓練", "海邊休息", "語文課", "體能訓練", "午睡", "讀書", "機體保養",
                     "逛市場", "守望站課", "巡邏", "釣魚", "圖書館", "游泳", "看海", "數學課",
                     "操縱訓練", "做點心", "歷史課")
SCHEDULE_KINDS = {0: ("學", 0x3060C0), 1: ("練", 0xC05020), 2: ("休", 0x30A060)}
# Item names, numbers 1 to 91: the story's four goods first, then the town's small things.
ITEM_NAMES = ["海港字典", "運動鞋", "燈節浴衣", "薄荷茶"] + [
    town + thing for town in ("海港", "燈節", "守望", "春天", "小鎮", "海風", "月光")
    for thing in ("手帕", "髮夾", "茶杯", "圍巾", "書籤", "手鍊", "糖果", "筆記本", "雨傘", "帽子",
                  "貝殼", "花束", "香包")][:87]
# Item icons 1 to 19 (2 and 18 mark dresses).
ITEM_ICONS = "書衣鞋杯茶花飾帽糖傘包筆貝鍊巾燈玩衣禮"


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


def lit_digits(w, h, step, hue):
    """Ten cells, cell d showing digit d in a colour of its own on black (for additive use).
    The save list draws its digits step pixels apart from cells wider than that, so each glyph
    keeps to the cell's first step - 1 columns and the digits never run into each other."""
    cw = w // 10
    cv = Canvas(w, h)
    for d in range(10):
        cv.label(d * cw, 0, step - 1, h, str(d), colour(hue + d))
    return cv


# Where the list draws the glyph cells of a slot row (cells 0, 1, 2, 3 and 3 again), from the
# top-left corner of the row's frame.
SLOT_GLYPHS = ((0, 61, 21), (1, 127, 21), (2, 145, 21), (3, 213, 17), (3, 247, 17))


def slot_frame(n):
    """A save slot's frame (additive): an outline, brighter round the current row. The third is
    an empty slot of the load list, which the list draws whole: it shows what an empty slot of
    the save list shows, the other rows' frame and glyphs without dates, so that an empty slot
    looks the same in both lists. A row is drawn again on black over its whole 320 x 60, but the
    two columns lie 314 apart: the outline keeps to the middle 308 pixels, so that a row drawn
    again never cuts into its neighbour in the other column."""
    c = colour(220 + min(n, 2))
    cv = Canvas(320, 60)
    cv.outline(6, 0, 308, 60, c, 4 if n == 1 else 2)
    if n == 3:
        glyphs = save_glyphs(hue=50).image
        for i, x, y in SLOT_GLYPHS:
            cell = glyphs.crop((31 * i, 0, 31 * i + 31, 34))
            area = (x, y, x + 31, y + 34)
            cv.image.paste(ImageChops.add(cv.image.crop(area), cell), area)
    return cv


def save_glyphs(hue):
    """The save list's glyph cells (31 x 34, four to a row), on black: 月 after the month, 日
    after the day and 存 (saved) before the file date, each in the 18 pixels before the next
    digits; a slash between the parts of the file date, in the 10 pixels between them."""
    cv = Canvas(124, 68)
    for i, ch in enumerate("月日存"):
        cv.words(31 * i + 1, 12, ch, 16, mix(colour(hue + i), WHITE, 1, 2))
    cv.line([(93 + 7, 8), (93 + 2, 30)], mix(colour(hue + 3), WHITE, 1, 2), 2)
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
    """A status row fills one tile of the status window's frame, 324 x 32, as the frame draws no
    centre; its plate, bar and digits keep to the top 24 rows and a darker band runs below them,
    so that a row half hidden under the message window (the change report) still reads."""
    cv = Canvas(324, 32, 0x283848)
    cv.outline(0, 0, 324, 25, 0x607890)
    cv.rect(0, 25, 324, 7, 0x182430)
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
    cv = Canvas(w, h)
    for x in range(w):
        cv.rect(x, 0, 1, h, mix(left, right, x, w - 1))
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


def glow(size, c, sign=None):
    """Additive: rings of c darkening outwards on black, with sign in the middle. The effects'
    stars carry none: they fly over the story's scenes, and their colours tell them apart."""
    cv = Canvas(size, size)
    r = size // 2 - 1
    steps = 6
    for i in range(steps):
        cv.disc(size // 2, size // 2, r * (steps - i) // steps, mix(BLACK, c, i + 1, steps))
    if sign:
        cv.label(size // 3, size // 3, size - 2 * (size // 3), size - 2 * (size // 3), sign, BLACK)
    return cv


# --- face frames, album, heart, wipe tile

def face_frame(n):
    """The face window's frame, a colour of its own for each n round a black field."""
    c = colour(90 + n)
    cv = Canvas(130, 150, c)
    cv.rect(10, 10, 110, 130, BLACK)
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
        cv.label(x + 19, y + 1, 32, 27, "%d日" % (i + 1), ink_c, largest=14)
    return cv


def month_sheet(n):
    """The strip's month glyphs, 18 x 23 on the day sheet's grid: glyph i shows month i + 1 and a
    slash before the day."""
    ground = 0x203070 if n == 1 else 0x902020
    cv = Canvas(312, 58)
    for i in range(12):
        x, y = i % 6 * 52, i // 6 * 29
        cv.rect(x, y, 18, 23, ground)
        cv.label(x, y, 18, 23, "%d/" % (i + 1), WHITE, largest=12)
    return cv


def icon_sheet(n):
    """The command icons, cell i showing i: sheet 1 in the command's colour, sheet 2 (a
    highlighted button) lighter in a white ring, sheet 3 (the blink's highlight) pale yellow with
    the colour as a ring."""
    cv = Canvas(141, 282)
    for i in range(18):
        x, y = i % 3 * 47, i // 3 * 47
        sign, c = SCHEDULE_KINDS[(i + 1) % 3]
        if n == 1:
            cv.rect(x, y, 47, 47, c)
            cv.label(x + 6, y + 6, 35, 35, sign, WHITE, largest=28)
        elif n == 2:
            cv.rect(x, y, 47, 47, mix(c, WHITE, 1, 2))
            cv.outline(x + 4, y + 4, 39, 39, WHITE, 4)
            cv.label(x + 6, y + 6, 35, 35, sign, mix(c, BLACK, 2, 3), largest=28)
        else:
            cv.rect(x, y, 47, 47, 0xFFF8B0)
            cv.outline(x + 4, y + 4, 39, 39, c, 4)
            cv.label(x + 6, y + 6, 35, 35, sign, mix(c, BLACK, 1, 2), largest=28)
    return cv


def command_labels(n):
    """The command labels, cell i naming command i + 1: sheet 1 on a dark shade of the kind's
    colour, sheet 2 (a highlighted button) on white in a frame of that colour, sheet 3 (the
    blink's phase) on the pale yellow of the icons' blink."""
    cv = Canvas(261, 210)
    for i in range(18):
        x, y = i % 3 * 87, i // 3 * 35
        _, c = SCHEDULE_KINDS[(i + 1) % 3]
        name = SCHEDULE_COMMANDS[i]
        if n == 1:
            cv.rect(x, y, 87, 35, mix(c, BLACK, 1, 2))
            cv.label(x + 2, y + 2, 83, 31, name, WHITE, largest=20)
        elif n == 2:
            cv.rect(x, y, 87, 35, WHITE)
            cv.outline(x, y, 87, 35, c, 3)
            cv.label(x + 3, y + 3, 81, 29, name, mix(c, BLACK, 1, 2), largest=20)
        else:
            cv.rect(x, y, 87, 35, 0xFFF8B0)
            cv.label(x + 2, y + 2, 83, 31, name, mix(c, BLACK, 1, 2), largest=20)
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
    (26, 145; 31 x 37) are drawn, the words for month and date beside them and a flower beside
    the weekday."""
    cv = Canvas(140, 200, 0xF4ECD8)
    cv.rect(0, 0, 140, 22, 0xC03030)
    for x in (35, 105):
        cv.disc(x, 11, 5, 0xF4ECD8)
    cv.outline(22, 30, 44, 34, 0x3050A0, 2)
    cv.label(70, 32, 30, 30, "月", 0x3050A0, largest=24)
    cv.outline(69, 80, 60, 48, 0x308040, 2)
    cv.label(22, 84, 40, 40, "日期", 0x308040, largest=16)
    cv.outline(24, 143, 35, 41, 0x805020, 2)
    cv.disc(79, 161, 8, 0xF0A0B8)
    cv.disc(79, 161, 3, 0xF8E060)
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


def panel(w, h, title, hue):
    """A plain panel with a bright rim, its title (if any) small at the top left."""
    c = mix(colour(hue), BLACK, 1, 3)
    cv = Canvas(w, h, c)
    cv.outline(0, 0, w, h, colour(hue), 3)
    if title:
        cv.words(10, 6, title, 16, WHITE)
    return cv


KEY = 0x00FF00


def rounded_window(w, h, ground, border, inner, r=6):
    """A window on the green key: rounded corners (the key only there, so that nothing of the key
    lies where the window's inner area is cut from the dirty table), a border and a thin inner
    line."""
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
        "scbase01": lambda: panel(460, 170, "本週行程", 3),
        # The schedule's strip and button bases are cut from the dirty table down from their
        # top row while they move, so the masks show every pixel of those rows there.
        "scbasm01": lambda: mask_shape(460, 170, 2, top=0),
        "scbase02": lambda: panel(170, 64, None, 5),
        "scbasm02": lambda: mask_shape(170, 64, 2, top=0),
        "scicoa0m": lambda: sheet_mask(141, 282, 47, 47, 3, 6),
        "scikoy1": mark_sheet,
        "scicont1": lambda: glow(50, 0xF0A040, "？"),
        "star1": lambda: star_small(0x80C0FF),
        "star1m": star_small_mask,
        "star2": lambda: star_small(0xFFC0E0),
        "star2m": star_small_mask,
        "star3": lambda: glow(64, 0xFF8020),
        "star3b": lambda: glow(64, 0xFFD040),
        "star4": lambda: glow(256, 0x6040C0),
        "star5": lambda: glow(200, 0x40A0C0),
        "frmfacem": face_frame_mask,
        "frmfcbm": face_mask,
        "clnd1wek": weekday_cells,
        "clnd01": calendar_card,
        "clnd01m": calendar_mask,
        "alb1msk": lambda: mask_shape(124, 93, 4),
        "it00": item_icons,
        "ig000": name_plates,
        "itsul": lambda: glyph_strip(176, 22, 20, 20, 7, 26, 15, 150),
        "itsum": lambda: glyph_strip(129, 18, 15, 15, 4, 19, 11, 170),
        "itsus": itsus,
        "itsmj1": parameter_cells,
        "itshoji": lambda: word_plate(60, 22, "持有", 200),
        "btem01": btem01,
        "heart1": lambda: heart(BLACK, 0xFF4080),
        "heart1m": lambda: heart(WHITE, BLACK),
        # The message window: plain and crystal (cream), battle (dark blue, blended), and the
        # click cursors of each style in two colours.
        "frmmes1": lambda: rounded_window(480, 190, 0xF4E8C8, 0x6A4020, 0xB08850),
        "frmmes2": lambda: rounded_window(480, 130, 0x182850, 0x5070C0, 0x304880),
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
        p[name] = lambda n=i + 1: word_plate(80, 22, PARAMETERS[n - 1], n * 3)
    for k, letter in enumerate("abcd"):
        p["star6" + letter] = lambda k=k: glow(96, colour(210 + k))
    for n in (1, 2, 3):
        p["scicoa%02d" % n] = lambda n=n: icon_sheet(n)
        p["scicob%02d" % n] = lambda n=n: command_labels(n)
        p["frmldcs%d" % n] = lambda n=n: slot_frame(n)
        p["frmldrt%d" % n] = lambda n=n: word_plate(90, 30, "取消", 225 + n)
    for n in (1, 2):
        p["scday%02d" % n] = lambda n=n: day_sheet(n)
        p["scmon%02d" % n] = lambda n=n: month_sheet(n)
    for n in (1, 2, 3, 7, 8, 9):
        # The game date's digits: cells 34 x 42, 22 apart; the file date's: 26 x 28, 12 apart.
        w, h, step = (340, 42, 22) if n < 4 else (260, 28, 12)
        p["frmldsj%d" % n] = lambda n=n, w=w, h=h, step=step: lit_digits(w, h, step,
                                                                          hue=230 + 4 * n)
    for n in (4, 5, 6):
        p["frmldsj%d" % n] = lambda n=n: save_glyphs(hue=10 * n)
    for n in (0, 1, 2):
        p["frmface%d" % n] = lambda n=n: face_frame(n)
        p["frmfcb0%d" % n] = lambda n=n: numbered(128, 138, n, hue=240 + n, additive=True)
    for n in range(1, 92):
        p["ic%03d" % n] = lambda n=n: item_picture(n)
        p["is%03d" % n] = lambda n=n: word_plate(100, 20, ITEM_NAMES[n - 1], n + 7)
    p.update(choice_and_status_pictures())
    p.update(command_pictures())
    return p


def weekday_cells():
    """The calendar's weekday cells, 31 x 37, Sunday first."""
    cv = Canvas(217, 37)
    for i, day in enumerate("日一二三四五六"):
        c = 0xC03030 if i == 0 else 0x304070
        cv.rect(31 * i, 0, 31, 37, 0xF4ECD8)
        cv.outline(31 * i, 0, 31, 37, c)
        cv.label(31 * i + 1, 2, 29, 16, "週", c, largest=14)
        cv.label(31 * i + 1, 18, 29, 18, day, c, largest=16)
    return cv


def word_plate(w, h, text, hue):
    """A plate of its own colour with a darker rim and its word."""
    c = colour(hue)
    cv = Canvas(w, h, c)
    cv.outline(0, 0, w, h, mix(c, BLACK, 1, 2))
    cv.label(1, 1, w - 2, h - 2, text, ink(c), largest=24)
    return cv


def item_icons():
    """The nineteen 29 x 29 item icons, each a sign on its colour."""
    cv = Canvas(551, 29)
    for i, sign in enumerate(ITEM_ICONS):
        c = colour(i + 110)
        cv.rect(29 * i + 1, 1, 27, 27, c)
        cv.label(29 * i + 1, 1, 27, 27, sign, ink(c), largest=20)
    return cv


def name_plates():
    """The item board's name plates, 92 x 18, six to a row: each item's name on its colour."""
    cv = Canvas(552, 288)
    for i, name in enumerate(ITEM_NAMES):
        x, y = i % 6 * 92, i // 6 * 18
        c = mix(colour(i + 130), BLACK, 1, 3)
        cv.rect(x, y, 92, 18, c)
        cv.label(x, y, 92, 18, name, WHITE, largest=16)
    return cv


def parameter_cells():
    """The effect rows' labels, 61 x 13: parameters 1 to 9 by name."""
    cv = Canvas(61, 117)
    for i in range(9):
        c = colour(i + 190)
        cv.rect(0, 13 * i, 61, 13, mix(c, BLACK, 1, 2))
        cv.label(0, 13 * i, 61, 13, PARAMETERS[i], WHITE, largest=12)
    return cv


def item_picture(n):
    """80 x 80: the item's icon sign large on a plate of its colour, its name under it."""
    c = colour(n)
    cv = Canvas(80, 80, mix(c, WHITE, 1, 2))
    cv.rounded(6, 4, 68, 52, 8, c, mix(c, BLACK, 1, 2), 2)
    sign = ITEM_ICONS[(n - 1) % len(ITEM_ICONS)] if n > 4 else ITEM_ICONS[(0, 2, 1, 4)[n - 1]]
    cv.label(6, 4, 68, 52, sign, ink(c), largest=40)
    cv.label(0, 58, 80, 20, ITEM_NAMES[n - 1], BLACK, largest=14)
    return cv


COMMAND_BUTTONS = ("st", "ta", "sy", "to", "go", "dr", "sc")
# What the story's weekly hub does with each command.
COMMAND_WORDS = ("狀態", "談話", "購物", "存檔", "回標題", "換衣服", "安排一週")


def command_pictures():
    """The command menu: its 170 x 540 panel (a slate ground, a darker edge, mask black on it)
    and the seven buttons, each showing its command in three clearly different frames."""
    pics = {"cmd01": command_panel, "cmd01m": lambda: Canvas(170, 540, BLACK)}
    for n, tag in enumerate(COMMAND_BUTTONS, 1):
        for frame in (1, 2, 3):
            pics["cmd1%s%d" % (tag, frame)] = lambda n=n, f=frame: command_button(n, f)
    return pics


def command_panel():
    cv = Canvas(170, 540, 0x304858)
    cv.outline(0, 0, 170, 540, 0x182430, 4)
    cv.words(12, 8, "選單", 16, 0xA0C0D0)
    return cv


def command_button(n, frame):
    """80 x 60 (the seventh 150 x 60) on the key: grey normal, yellow highlighted, red pressed."""
    w = 150 if n == 7 else 80
    face = {1: 0x909090, 2: 0xF0D030, 3: 0xD03020}[frame]
    cv = Canvas(w, 60, KEY)
    cv.rect(4, 4, w - 8, 52, face)
    cv.outline(4, 4, w - 8, 52, mix(face, BLACK, 1, 2), 3)
    cv.label(6, 6, w - 12, 48, COMMAND_WORDS[n - 1], ink(face), largest=24)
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
# The plain portraits of the face folder (the girl's own are drawn with the story's scenes).
PICTURES[("face", "facea")] = lambda: plain_portrait(0xE8E8E8)
PICTURES[("face", "faceb")] = lambda: plain_portrait(0x2050D0)

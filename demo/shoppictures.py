"""The shop panel's pictures ("imgfrm"): nine shop buttons and the return button, each in its
normal, highlighted and confirm frame.

Every button shows where it leads, in words. Its rounded ends lie in the 24
columns on the left and the 25 on the right and are cut out with the green key (the return
button, which is drawn through its mask, likewise); everything between them is opaque, since the
program leaves that area unrestored while the button draws. Normal frames take the shop's own
colour, highlighted ones are yellow, confirm frames red: the three are plain to tell apart.
"""
from uipictures import BLACK, WHITE, Canvas, colour, ink, mix

GREEN_KEY = 0x00FF00
LEFT_END, RIGHT_END = 24, 25

# Index, the names of frames 0 / 1 / 2 (None: the program shares frame 1), the label.
BUTTONS = [
    (("it2sv", "it2sv2", "it2sv3"), "守望站商店"),
    (("it2tolve", "it2tolv2", "it2tolv3"), "托爾維雜貨"),
    (("it2fenn", "it2fenn2", "it2fenn3"), "芬恩服飾"),
    (("it2guest", "it2gues2", "it2gues3"), "海港旅館"),
    (("it2matsu", "it2mats2", "it2mats3"), "祭典攤位"),
    (("it2gp", "it2gp2", "it2gp3"), "綜合商店"),
    (("it2park", "it2park2", None), "海濱公園"),
    (("it2playg", "it2play2", None), "遊樂場"),
    (("it2komi", "it2komi2", "it2komi3"), "漫畫書店"),
    (("it2ret", "it2ret2", None), "返回"),
]
RETURN = 9
HIGHLIGHT, CONFIRM = 0xF0D030, 0xD03020


def faces(i, frame):
    """(face, rim) of button i's frame."""
    face = {0: mix(colour(i + 3), BLACK, 1, 3), 1: HIGHLIGHT, 2: CONFIRM}[frame]
    rim = {0: mix(face, WHITE, 1, 2), 1: BLACK, 2: WHITE}[frame]
    return face, rim


def rounded_bar(cv, inset, c):
    """The bar with half-elliptic ends, inset pixels inside the picture's edge."""
    w, h = cv.w, cv.h
    half = h / 2 - inset
    for y in range(inset, h - inset):
        v = (y + 0.5 - h / 2) / half
        span = max(0.0, 1 - v * v) ** 0.5
        left = LEFT_END - int((LEFT_END - inset) * span)
        right = w - RIGHT_END + int((RIGHT_END - inset) * span)
        cv.rect(left, y, right - left, 1, c)


def shop_button(i, frame):
    """300 x 60 (buttons 6 to 8: 300 x 46) on the green key."""
    h = 60 if i < 6 else 46
    cv = Canvas(300, h, GREEN_KEY)
    face, rim = faces(i, frame)
    rounded_bar(cv, 0, rim)
    rounded_bar(cv, 4, face)
    cv.label(LEFT_END, 4, 300 - LEFT_END - RIGHT_END, h - 8, BUTTONS[i][1], ink(face),
             largest=32)
    return cv


def return_shape(cv, inset, c, r=14):
    """A square with rounded corners, inset pixels inside the picture's edge."""
    n = cv.w
    for y in range(inset, n - inset):
        dy = max(inset + r - y - 0.5, y + 0.5 - (n - inset - r), 0)
        cut = r - int(max(0.0, r * r - dy * dy) ** 0.5) if dy else 0
        cv.rect(inset + cut, y, n - 2 * inset - 2 * cut, 1, c)


def return_button(frame):
    """60 x 60: the word for going back in a rounded square."""
    cv = Canvas(60, 60, GREEN_KEY)
    face, rim = faces(RETURN, frame)
    return_shape(cv, 0, rim)
    return_shape(cv, 4, face)
    cv.label(6, 6, 48, 48, BUTTONS[RETURN][1], ink(face), largest=24)
    return cv


def return_mask():
    cv = Canvas(60, 60, WHITE)
    return_shape(cv, 0, BLACK)
    return cv


def build():
    pics = {("imgfrm", "it2retm"): return_mask}
    for i, (names, _) in enumerate(BUTTONS):
        for frame, name in enumerate(names):
            if name is None:
                continue
            if i == RETURN:
                pics[("imgfrm", name)] = lambda f=frame: return_button(f)
            else:
                pics[("imgfrm", name)] = lambda i=i, f=frame: shop_button(i, f)
    return pics


PICTURES = build()

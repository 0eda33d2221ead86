"""The event windows' pictures: the frames of the three framed windows ("imgfrm") with their
masks, and the test pictures ("event") that scroll and light up in them (the story's own
event pictures are drawn in scenes.py).

Frames: each border in its own colour with the window's prefix in its top-left corner, the
picture area inside it black; the mask is black over border and area and white outside the
rounded corners, where the frame itself holds the green key.
"""
from uipictures import BLACK, WHITE, Canvas, colour, ink, mix

GREEN_KEY = 0x00FF00
CORNER = 8

# name: (width, height, prefix, border colour); the picture area starts at (7, 10).
FRAMES = {
    "frmeve1": (284, 220, "EVENT", 0xC04040),
    "frmeve2": (414, 320, "EVENT2", 0x4060C0),
    "frmevf1": (284, 220, "EVENT1E", 0x40A060),
}
AREA_AT = (7, 10)


def outside_corner(x, y, w, h, r=CORNER):
    """Whether (x, y) lies outside the rounded corners of a w x h box."""
    cx = r if x < r else w - 1 - r if x > w - 1 - r else None
    cy = r if y < r else h - 1 - r if y > h - 1 - r else None
    if cx is None or cy is None:
        return False
    return (x - cx) ** 2 + (y - cy) ** 2 > r * r


def event_frame(w, h, prefix, c):
    cv = Canvas(w, h, c)
    cv.outline(0, 0, w, h, mix(c, BLACK, 1, 2), 2)
    cv.rect(AREA_AT[0], AREA_AT[1], w - 14, h - 20, BLACK)
    cv.text(10, 3, prefix, 1, ink(c))
    for y in range(h):
        for x in list(range(CORNER)) + list(range(w - CORNER, w)):
            if outside_corner(x, y, w, h):
                cv.rect(x, y, 1, 1, GREEN_KEY)
    return cv


def event_frame_mask(w, h):
    cv = Canvas(w, h, BLACK)
    for y in range(h):
        for x in list(range(CORNER)) + list(range(w - CORNER, w)):
            if outside_corner(x, y, w, h):
                cv.rect(x, y, 1, 1, WHITE)
    return cv


def ruler(w, h, name, hue):
    """A scroll picture: bands alternating every 30 pixels along its long side, each with its
    offset written in it, so that any view of it tells where it lies."""
    across = w >= h
    cv = Canvas(w, h)
    for i in range((w if across else h) // 30 + 1):
        c = colour(hue + i)
        if across:
            cv.rect(30 * i, 0, 30, h, c)
            cv.rect(30 * i, 0, 1, h, BLACK)
            cv.text(30 * i + 3, h // 2 - 5, str(30 * i), 2, ink(c))
        else:
            cv.rect(0, 30 * i, w, 30, c)
            cv.rect(0, 30 * i, w, 1, BLACK)
            cv.text(w // 2 - 20, 30 * i + 10, str(30 * i), 2, ink(c))
    cv.label(0, 0, min(w, 200), 40, name.upper(), WHITE)
    return cv


def on_black(w, h, name, hue):
    """Light on black: added over another picture, only the light shows."""
    c = colour(hue)
    cv = Canvas(w, h, BLACK)
    for i in range(6):
        cv.disc(40 + i * 65, 60 + (i % 2) * 180, 28, c)
    cv.label(w // 8, h // 3, w * 3 // 4, h // 3, name.upper(), c)
    return cv


PICTURES = {
    ("event", "ev540"): lambda: ruler(540, 200, "ev540", 20),
    ("event", "ev400"): lambda: ruler(270, 400, "ev400", 30),
    ("event", "ev303"): lambda: on_black(408, 325, "ev303", 16),
}
for _name, (_w, _h, _prefix, _c) in FRAMES.items():
    PICTURES[("imgfrm", _name)] = lambda w=_w, h=_h, p=_prefix, c=_c: event_frame(w, h, p, c)
    PICTURES[("imgfrm", _name + "m")] = lambda w=_w, h=_h: event_frame_mask(w, h)

"""Pictures of the remote-control tools, drawn with make_pictures' shapes:
the stick pad's backdrop (a two-stick transmitter whose gimbals sit around
the pad's two button clusters) and the infrared pad's 32-key remote with its
mask. The remote's keys are drawn under the pad's key rectangles, so the
transparent buttons lie over them; the label area at the bottom stays dark
because the pad writes white text there."""
from make_pictures import Pic, circle, line, polygon, rect, ring, rounded, union

# --- the stick pad: 300 x 300 -------------------------------------------------
# Centres of the two clusters (the 22 x 22 buttons sit about 45 px around them).
LEFT_STICK = (63, 121)
RIGHT_STICK = (237, 121)
DISPLAY = (78, 236, 144, 32)  # the code display's frame, drawn by the pad


def propo():
    pic = Pic(300, 300, (214, 218, 224))
    body = rounded(1, 44, 299, 224, 26)
    pic.fill(body, lambda x, y: tuple(int(c - 18 * (y - 44) / 180.0) for c in (78, 86, 100)))
    edge = lambda x, y: body(x, y) and not rounded(3, 46, 297, 222, 24)(x, y)
    pic.fill(edge, (40, 44, 54))
    # Grips below the body and the antenna above it.
    pic.fill(rounded(12, 200, 110, 292, 30), (62, 68, 80))
    pic.fill(rounded(190, 200, 288, 292, 30), (62, 68, 80))
    pic.fill(rounded(84, 224, 216, 282, 14), (52, 58, 70))
    pic.fill(line(150, 44, 172, 4, 6), (46, 48, 56))
    pic.fill(circle(172, 5, 4), (30, 30, 36))
    for cx, cy in (LEFT_STICK, RIGHT_STICK):
        pic.fill(circle(cx, cy, 40), (42, 46, 56))
        pic.fill(ring(cx, cy, 40, 2), (130, 136, 148))
        pic.fill(ring(cx, cy, 24, 1.5), (96, 102, 114))
        pic.fill(line(cx - 30, cy, cx + 30, cy, 1.5), (70, 76, 88))
        pic.fill(line(cx, cy - 30, cx, cy + 30, 1.5), (70, 76, 88))
        pic.fill(circle(cx, cy, 11), (20, 22, 26))
        pic.fill(circle(cx, cy, 8), (190, 60, 50))
        pic.fill(circle(cx - 2, cy - 2, 3), (235, 140, 120))
    # Trim switches and a power lamp on the face.
    for x in (128, 164):
        pic.fill(rounded(x, 70, x + 8, 104, 3), (40, 44, 54))
        pic.fill(rect(x + 2, 82, x + 6, 92), (170, 176, 186))
    pic.fill(circle(150, 150, 5), (60, 200, 90))
    pic.fill(ring(150, 150, 6, 1.5), (30, 34, 40))
    # A dark bezel around where the pad draws its white code display.
    x, y, w, h = DISPLAY
    pic.fill(rounded(x - 4, y - 4, x + w + 4, y + h + 4, 12), (28, 30, 36))
    pic.save("propo300.bmp")


# --- the infrared pad: 133 x 398 ------------------------------------------------
# Key number: left, top, width, height, as the pad places its buttons.
KEYS = {
    1: (21, 65, 26, 18), 2: (54, 65, 26, 18), 3: (86, 65, 26, 18),
    4: (21, 89, 26, 18), 5: (54, 89, 26, 18), 6: (86, 89, 26, 18),
    7: (21, 116, 26, 18), 8: (54, 116, 26, 18), 9: (86, 116, 26, 18),
    10: (54, 139, 26, 18), 11: (50, 163, 34, 18), 12: (50, 200, 34, 18),
    13: (87, 173, 18, 36), 14: (29, 173, 18, 36), 15: (29, 231, 21, 18),
    16: (86, 32, 24, 24), 17: (29, 274, 21, 18), 18: (29, 296, 21, 18),
    19: (57, 39, 18, 18), 20: (86, 231, 21, 18), 21: (57, 231, 21, 18),
    22: (21, 139, 26, 18), 23: (86, 296, 21, 18), 24: (86, 139, 26, 18),
    25: (24, 40, 18, 18), 26: (50, 184, 34, 14), 27: (86, 274, 21, 18),
    28: (29, 252, 21, 18), 29: (57, 252, 21, 18), 30: (86, 252, 21, 18),
    31: (57, 274, 21, 18), 32: (57, 296, 21, 18),
}
LABEL = (17, 329, 100, 48)
REMOTE_W, REMOTE_H = 133, 398

# Digits 3 x 5 for the keypad's keys.
DIGITS = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
}


def digit(pic, ch, cx, cy, colour):
    x0, y0 = cx - 3, cy - 5
    for r, bits in enumerate(DIGITS[ch]):
        for c, bit in enumerate(bits):
            if bit == "1":
                pic.fill(rect(x0 + 2 * c, y0 + 2 * r, x0 + 2 * c + 2, y0 + 2 * r + 2), colour)


def key_colour(k):
    if k == 25:
        return (200, 60, 50)  # power
    if k in (16, 19):
        return (90, 150, 200)
    if k in (11, 12, 13, 14, 26):
        return (70, 130, 190)
    if k <= 10 or k in (22, 24):
        return (215, 218, 224)
    return (160, 166, 178)


def remote_body():
    return rounded(6, 2, REMOTE_W - 6, REMOTE_H - 2, 22)


def remocon():
    pic = Pic(REMOTE_W, REMOTE_H, (255, 255, 255))
    body = remote_body()
    pic.fill(body, lambda x, y: tuple(int(c + 14 * (1 - abs(x - 66) / 60.0)) for c in (38, 40, 48)))
    pic.fill(lambda x, y: body(x, y) and not rounded(8, 4, REMOTE_W - 8, REMOTE_H - 4, 20)(x, y), (20, 20, 26))
    # The infrared window at the top.
    pic.fill(rounded(46, 8, 87, 22, 6), (90, 20, 30))
    pic.fill(rounded(50, 10, 70, 14, 2), (150, 60, 70))
    # A darker field behind the keypad and the cross.
    pic.fill(rounded(16, 60, 117, 162, 8), (30, 32, 38))
    pic.fill(circle(67, 191, 42), (30, 32, 38))
    pic.fill(rounded(22, 226, 112, 320, 8), (30, 32, 38))
    for k, (x, y, w, h) in KEYS.items():
        colour = key_colour(k)
        shade = tuple(int(c * 0.55) for c in colour)
        round_key = k in (16, 19, 25)
        rad = min(w, h) / 2.0 if round_key else 4
        pic.fill(rounded(x, y + 1, x + w, y + h + 1, rad), shade)  # its shadow
        pic.fill(rounded(x, y, x + w, y + h - 1, rad), colour)
    cx = lambda k: KEYS[k][0] + KEYS[k][2] // 2
    cy = lambda k: KEYS[k][1] + KEYS[k][3] // 2
    for k, ch in ((1, "1"), (2, "2"), (3, "3"), (4, "4"), (5, "5"), (6, "6"),
                  (7, "7"), (8, "8"), (9, "9"), (10, "0")):
        digit(pic, ch, cx(k), cy(k), (40, 42, 50))
    white = (240, 242, 246)
    pic.fill(polygon([(cx(11), cy(11) - 5), (cx(11) - 6, cy(11) + 4), (cx(11) + 6, cy(11) + 4)]), white)
    pic.fill(polygon([(cx(12), cy(12) + 5), (cx(12) - 6, cy(12) - 4), (cx(12) + 6, cy(12) - 4)]), white)
    pic.fill(polygon([(cx(14) - 5, cy(14)), (cx(14) + 4, cy(14) - 6), (cx(14) + 4, cy(14) + 6)]), white)
    pic.fill(polygon([(cx(13) + 5, cy(13)), (cx(13) - 4, cy(13) - 6), (cx(13) - 4, cy(13) + 6)]), white)
    pic.fill(circle(cx(26), cy(26), 4), white)
    pic.fill(ring(cx(25), cy(25), 5, 1.6), white)
    pic.fill(rect(cx(25) - 1, cy(25) - 7, cx(25) + 1, cy(25) - 1), white)
    pic.fill(rect(cx(22) - 5, cy(22) - 1, cx(22) + 5, cy(22) + 1), (40, 42, 50))
    pic.fill(union(rect(cx(24) - 5, cy(24) - 1, cx(24) + 5, cy(24) + 1),
                   rect(cx(24) - 1, cy(24) - 5, cx(24) + 1, cy(24) + 5)), (40, 42, 50))
    # The label area: a dark panel for the pad's white text.
    x, y, w, h = LABEL
    pic.fill(rounded(x - 3, y - 3, x + w + 3, y + h + 3, 6), (12, 14, 20))
    pic.fill(lambda px, py: rounded(x - 3, y - 3, x + w + 3, y + h + 3, 6)(px, py)
             and not rounded(x - 2, y - 2, x + w + 2, y + h + 2, 5)(px, py), (70, 74, 86))
    pic.save("IRRemocon400p.bmp")
    mask = Pic(REMOTE_W, REMOTE_H, (255, 255, 255))
    mask.fill(body, (0, 0, 0))
    mask.save("IRRemocon400m.bmp")


def write_all():
    propo()
    remocon()
    return ["propo300.bmp", "IRRemocon400p.bmp", "IRRemocon400m.bmp"]

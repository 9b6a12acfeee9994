#!/usr/bin/env python3
"""Draws the program's own pictures into resources/: the splash backdrop, the
logo and its mask, the two status markers and every picture button.

A button picture is twice as wide as its button: the left half is the image,
the right half its mask (black opaque, white transparent). Run it from the
repository root or from anywhere: python3 resources/tools/make_pictures.py
Only the standard library is used, so the output is the same everywhere."""
import math
import os
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


class Pic:
    def __init__(self, w, h, color=(255, 255, 255)):
        self.w, self.h = w, h
        self.px = [[color for _ in range(w)] for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def fill(self, inside, color):
        for y in range(self.h):
            for x in range(self.w):
                if inside(x + 0.5, y + 0.5):
                    self.px[y][x] = color(x, y) if callable(color) else color

    def save(self, name):
        row = (self.w * 3 + 3) & ~3
        data = bytearray()
        for y in range(self.h - 1, -1, -1):
            line = bytearray()
            for (r, g, b) in self.px[y]:
                line += bytes((b, g, r))
            line += b"\0" * (row - len(line))
            data += line
        header = b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(header + info + data)


# --- shapes: functions (x, y) -> bool -------------------------------------
def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, t):
    return lambda x, y: (r - t) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rounded(x0, y0, x1, y1, rad):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + rad), x1 - rad)
        cy = min(max(y, y0 + rad), y1 - rad)
        return (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad
    return inside


def polygon(points):
    def inside(x, y):
        n, hit = len(points), False
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                hit = not hit
        return hit
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def line(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / float(dx * dx + dy * dy)))
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= (width / 2.0) ** 2
    return inside


# --- glyphs on a unit square (0..1), scaled to the button ------------------
def glyph(kind, w, h):
    s = min(w, h)
    ox, oy = (w - s) / 2.0, (h - s) / 2.0
    P = lambda u, v: (ox + u * s, oy + v * s)
    def poly(*uv):
        return polygon([P(u, v) for u, v in uv])
    def R(u0, v0, u1, v1):
        (a, b), (c, d) = P(u0, v0), P(u1, v1)
        return rect(a, b, c, d)
    def C(u, v, r):
        x, y = P(u, v)
        return circle(x, y, r * s)
    def L(u0, v0, u1, v1, t=0.1):
        (a, b), (c, d) = P(u0, v0), P(u1, v1)
        return line(a, b, c, d, t * s)
    def Ring(u, v, r, t=0.1):
        x, y = P(u, v)
        return ring(x, y, r * s, t * s)
    g = {
        "play": poly((0.33, 0.22), (0.33, 0.78), (0.78, 0.5)),
        "pause": union(R(0.3, 0.25, 0.43, 0.75), R(0.57, 0.25, 0.7, 0.75)),
        "playpause": union(poly((0.2, 0.25), (0.2, 0.75), (0.52, 0.5)), R(0.58, 0.25, 0.66, 0.75), R(0.72, 0.25, 0.8, 0.75)),
        "stop": R(0.28, 0.28, 0.72, 0.72),
        "x": union(L(0.28, 0.28, 0.72, 0.72, 0.14), L(0.72, 0.28, 0.28, 0.72, 0.14)),
        "up": union(poly((0.5, 0.2), (0.22, 0.52), (0.78, 0.52)), R(0.4, 0.5, 0.6, 0.8)),
        "down": union(poly((0.5, 0.8), (0.22, 0.48), (0.78, 0.48)), R(0.4, 0.2, 0.6, 0.5)),
        "left": union(poly((0.2, 0.5), (0.52, 0.22), (0.52, 0.78)), R(0.5, 0.4, 0.8, 0.6)),
        "right": union(poly((0.8, 0.5), (0.48, 0.22), (0.48, 0.78)), R(0.2, 0.4, 0.5, 0.6)),
        "undo": union(Ring(0.52, 0.55, 0.25, 0.11), poly((0.12, 0.42), (0.42, 0.42), (0.27, 0.65))),
        "redo": union(Ring(0.48, 0.55, 0.25, 0.11), poly((0.88, 0.42), (0.58, 0.42), (0.73, 0.65))),
        "doc": union(R(0.28, 0.18, 0.72, 0.82)),
        "folder": union(R(0.18, 0.35, 0.82, 0.78), R(0.18, 0.27, 0.45, 0.36)),
        "disk": union(R(0.22, 0.22, 0.78, 0.78)),
        "cut": union(Ring(0.33, 0.7, 0.11, 0.06), Ring(0.67, 0.7, 0.11, 0.06), L(0.38, 0.6, 0.66, 0.2, 0.07), L(0.62, 0.6, 0.34, 0.2, 0.07)),
        "copy": union(R(0.22, 0.2, 0.58, 0.62), R(0.42, 0.38, 0.78, 0.8)),
        "paste": union(R(0.25, 0.25, 0.75, 0.82), R(0.38, 0.17, 0.62, 0.3)),
        "info": union(C(0.5, 0.28, 0.08), R(0.43, 0.42, 0.57, 0.8)),
        "zero": Ring(0.5, 0.5, 0.28, 0.1),
        "plug": union(R(0.3, 0.4, 0.7, 0.7), R(0.36, 0.2, 0.44, 0.42), R(0.56, 0.2, 0.64, 0.42), R(0.46, 0.68, 0.54, 0.85)),
        "pad": union(R(0.18, 0.38, 0.82, 0.68), C(0.3, 0.53, 0.12), C(0.7, 0.53, 0.12)),
        "stick": union(R(0.2, 0.25, 0.8, 0.75), C(0.38, 0.5, 0.1), C(0.62, 0.5, 0.1)),
        "remote": union(R(0.3, 0.12, 0.7, 0.88)),
        "servo": union(R(0.22, 0.35, 0.78, 0.7), C(0.38, 0.52, 0.1), R(0.45, 0.2, 0.55, 0.36)),
        "gear": union(Ring(0.5, 0.5, 0.27, 0.12), R(0.45, 0.12, 0.55, 0.88), R(0.12, 0.45, 0.88, 0.55)),
        "note": union(C(0.38, 0.7, 0.12), R(0.46, 0.2, 0.54, 0.7), R(0.5, 0.2, 0.75, 0.3)),
        "book": union(R(0.2, 0.22, 0.48, 0.78), R(0.52, 0.22, 0.8, 0.78)),
        "module": union(R(0.2, 0.2, 0.45, 0.45), R(0.55, 0.2, 0.8, 0.45), R(0.2, 0.55, 0.45, 0.8), R(0.55, 0.55, 0.8, 0.8)),
        "edit": union(L(0.25, 0.75, 0.72, 0.28, 0.14), poly((0.2, 0.8), (0.22, 0.66), (0.34, 0.78))),
        "list": union(R(0.22, 0.25, 0.78, 0.33), R(0.22, 0.46, 0.78, 0.54), R(0.22, 0.67, 0.78, 0.75)),
        "video": union(R(0.18, 0.3, 0.62, 0.7), poly((0.62, 0.5), (0.84, 0.3), (0.84, 0.7))),
        "camera": union(R(0.18, 0.32, 0.82, 0.75), R(0.38, 0.24, 0.62, 0.33), C(0.5, 0.53, 0.13)),
        "search": union(Ring(0.43, 0.43, 0.22, 0.09), L(0.58, 0.58, 0.8, 0.8, 0.12)),
        "comment": union(R(0.38, 0.18, 0.56, 0.45), poly((0.38, 0.45), (0.56, 0.45), (0.4, 0.65))),
        "uncomment": union(R(0.38, 0.18, 0.56, 0.45), poly((0.38, 0.45), (0.56, 0.45), (0.4, 0.65)), L(0.2, 0.8, 0.8, 0.2, 0.09)),
        "ground": union(R(0.15, 0.7, 0.85, 0.8), poly((0.5, 0.65), (0.3, 0.4), (0.7, 0.4)), R(0.44, 0.18, 0.56, 0.42)),
        "step": union(Ring(0.5, 0.6, 0.25, 0.1), R(0.2, 0.4, 0.8, 0.6)),
        "build": union(R(0.22, 0.5, 0.78, 0.8), poly((0.5, 0.18), (0.25, 0.5), (0.75, 0.5))),
        "send": union(poly((0.18, 0.3), (0.82, 0.5), (0.18, 0.7), (0.3, 0.5))),
    }
    return g[kind]


BUTTONS = [
    # name, width, height, colour, glyph
    ("RunAppBtn", 32, 32, (40, 150, 60), "play"),
    ("Serialbtn", 32, 32, (90, 90, 110), "plug"),
    ("ClearBtn", 32, 32, (190, 60, 50), "x"),
    ("KillBtn24", 24, 24, (190, 60, 50), "stop"),
    ("infoBtn", 32, 32, (40, 100, 190), "info"),
    ("RedoBtn", 32, 32, (200, 130, 30), "redo"),
    ("NewDocBtn", 32, 32, (60, 120, 200), "doc"),
    ("OpenFileBtn", 32, 32, (210, 160, 40), "folder"),
    ("Delete-small", 16, 16, (190, 60, 50), "x"),
    ("Deletesmall", 16, 16, (190, 60, 50), "x"),
    ("UploadProgramBtn", 32, 32, (60, 140, 170), "down"),
    ("zeroBtn2", 32, 32, (120, 80, 170), "zero"),
    ("IRRemoconBtn", 13, 32, (70, 70, 90), "remote"),
    ("PSPad1", 32, 32, (60, 60, 140), "pad"),
    ("propo32", 32, 32, (60, 110, 110), "stick"),
    ("ServoBtn", 22, 32, (150, 90, 40), "servo"),
    ("SaveFilebtn", 32, 32, (50, 90, 160), "disk"),
    ("CutBtn", 32, 32, (110, 110, 120), "cut"),
    ("CopyBtn", 32, 32, (110, 110, 120), "copy"),
    ("PasteBtn", 32, 32, (110, 110, 120), "paste"),
    ("UndoGreenBtn", 32, 32, (40, 150, 60), "undo"),
    ("TransObjBtn", 32, 32, (200, 90, 40), "send"),
    ("BuildAppBtn", 32, 32, (90, 120, 60), "build"),
    ("BuildOptionsBtnG", 32, 32, (100, 100, 100), "gear"),
    ("RunAppSimBtn", 32, 32, (40, 150, 60), "play"),
    ("RunAppSimPauseBtn", 32, 32, (40, 150, 60), "playpause"),
    ("PauseBtn", 32, 32, (200, 140, 30), "pause"),
    ("NotePlayerBtn", 32, 32, (160, 70, 150), "note"),
    ("ModuleSmallBtn", 32, 32, (80, 120, 160), "module"),
    ("LanguageReferenceBtn", 32, 32, (120, 90, 60), "book"),
    ("DebuggerEditCode", 32, 32, (60, 130, 130), "edit"),
    ("DebuggerEditCode-small", 16, 16, (60, 130, 130), "edit"),
    ("DebuggerBtn", 32, 32, (60, 130, 130), "step"),
    ("prefs-DebuggerBtn", 32, 32, (100, 100, 100), "gear"),
    ("DeleteBtn", 32, 32, (190, 60, 50), "x"),
    ("ListBindings", 32, 32, (80, 100, 140), "list"),
    ("videoBtn", 32, 32, (90, 90, 140), "video"),
    ("ScreenShot", 32, 32, (90, 90, 100), "camera"),
    ("Copy-small", 16, 16, (110, 110, 120), "copy"),
    ("Comment-small", 16, 16, (90, 130, 60), "comment"),
    ("Uncomment-small", 16, 16, (90, 130, 60), "uncomment"),
    ("GoBack-smallb", 16, 16, (60, 110, 180), "left"),
    ("GoForward-smalls", 16, 16, (60, 110, 180), "right"),
    ("Kill-small", 16, 16, (190, 60, 50), "stop"),
    ("Search-small", 16, 16, (90, 90, 110), "search"),
    ("StepOver-small", 16, 16, (60, 130, 130), "step"),
    ("BuildSettings-small", 16, 16, (100, 100, 100), "gear"),
    ("GroundingBtn16", 16, 16, (120, 100, 60), "ground"),
]


def lighter(c, f):
    return tuple(min(255, int(v + (255 - v) * f)) for v in c)


def button(name, w, h, colour, kind):
    pic = Pic(2 * w, h, (255, 255, 255))
    rad = max(2, min(w, h) // 5)
    body = rounded(0.5, 0.5, w - 0.5, h - 0.5, rad)
    top = lighter(colour, 0.45)
    pic.fill(body, lambda x, y: tuple(int(top[i] + (colour[i] - top[i]) * y / max(1, h - 1)) for i in range(3)))
    pic.fill(glyph(kind, w, h), (255, 255, 255))
    edge = lambda x, y: body(x, y) and not rounded(1.5, 1.5, w - 1.5, h - 1.5, max(1, rad - 1))(x, y)
    pic.fill(edge, tuple(int(v * 0.6) for v in colour))
    # The mask half: the button's shape opaque.
    pic.fill(lambda x, y: x >= w and body(x - w, y), (0, 0, 0))
    pic.save(name + ".bmp")


# A 5 x 7 pixel font for the logo's letters.
FONT = {
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "a": ["00000", "00000", "01110", "00001", "01111", "10001", "01111"],
    "s": ["00000", "00000", "01111", "10000", "01110", "00001", "11110"],
    "i": ["00100", "00000", "01100", "00100", "00100", "00100", "01110"],
    "c": ["00000", "00000", "01110", "10000", "10000", "10001", "01110"],
}


def text_cells(text, scale, x0, y0):
    cells = set()
    x = x0
    for ch in text:
        for r, bits in enumerate(FONT[ch]):
            for c, bit in enumerate(bits):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            cells.add((x + c * scale + dx, y0 + r * scale + dy))
        x += 6 * scale
    return cells


def logo():
    w, h = 300, 80
    image, mask = Pic(w, h, (255, 255, 255)), Pic(w, h, (255, 255, 255))
    cells = text_cells("KV7Basic", 5, 40, 14)
    shadow = {(x + 3, y + 3) for (x, y) in cells}
    for (x, y) in shadow:
        image.set(x, y, (170, 180, 200))
        mask.set(x, y, (0, 0, 0))
    for (x, y) in cells:
        t = (y - 14) / 35.0
        image.set(x, y, (int(20 + 40 * t), int(70 + 60 * t), int(170 + 50 * t)))
        mask.set(x, y, (0, 0, 0))
    # An underline bar.
    bar = rect(40, 60, 288, 64)
    image.fill(bar, (230, 120, 40))
    mask.fill(bar, (0, 0, 0))
    image.save("KV7BasicLogoPic.bmp")
    mask.save("KV7BasicLogoMsk.bmp")


def backdrop():
    w, h = 740, 332
    pic = Pic(w, h)
    def sky(x, y):
        base = (225 + 30 * y / h, 235 + 20 * y / h, 255)
        fade = min(1.0, max(0.0, (x - 560) / 140.0))  # towards white where the window ends
        return tuple(int(v + (255 - v) * fade) for v in base)
    pic.fill(lambda x, y: True, sky)
    # A small humanoid robot, seen in the part of the picture the splash shows.
    cx = 440
    metal, dark, eye = (150, 160, 180), (90, 100, 120), (240, 140, 40)
    parts = [
        (rounded(cx - 28, 70, cx + 28, 118, 10), metal),            # head
        (rect(cx - 8, 118, cx + 8, 128), dark),                      # neck
        (rounded(cx - 45, 128, cx + 45, 215, 12), metal),           # body
        (rounded(cx - 72, 132, cx - 50, 210, 8), dark),             # arms
        (rounded(cx + 50, 132, cx + 72, 210, 8), dark),
        (rounded(cx - 38, 218, cx - 8, 300, 8), dark),              # legs
        (rounded(cx + 8, 218, cx + 38, 300, 8), dark),
        (rounded(cx - 44, 298, cx - 2, 312, 4), metal),             # feet
        (rounded(cx + 2, 298, cx + 44, 312, 4), metal),
        (circle(cx - 12, 92, 7), eye),
        (circle(cx + 12, 92, 7), eye),
        (rect(cx - 20, 150, cx + 20, 160), (230, 120, 40)),
        (circle(cx, 185, 10), (60, 140, 200)),
    ]
    for shape, colour in parts:
        pic.fill(shape, colour)
    pic.save("kv7.bmp")


def status(name, colour, kind):
    # 32 x 16: image in columns 0..15 and mask in 16..31, used from row 2 on.
    pic = Pic(32, 16, (255, 255, 255))
    if kind == "stop":
        shape = circle(8, 9, 6.5)
    else:
        shape = polygon([(8, 2.5), (15, 15.5), (1, 15.5)])
    pic.fill(shape, colour)
    pic.fill(lambda x, y: shape(x, y) and abs(x - 8) < 1.2 and 5 <= y <= 11, (255, 255, 255))
    pic.fill(lambda x, y: x >= 16 and shape(x - 16, y), (0, 0, 0))
    pic.save(name)


if __name__ == "__main__":
    for b in BUTTONS:
        button(*b)
    logo()
    backdrop()
    status("ScopePrivate.bmp", (200, 40, 40), "stop")
    status("ScopeProtected.bmp", (230, 180, 30), "caution")
    sys.dont_write_bytecode = True  # no cache folder beside the script
    import servo_pictures
    servo_pictures.write_all()
    import music_pictures
    music_pictures.write_all()
    import remote_pictures
    remote_pictures.write_all()
    import prefs_pictures
    prefs_pictures.write_all()
    print("wrote %d button pictures, logo, backdrop and status markers to %s" % (len(BUTTONS), os.path.normpath(OUT)))

"""Pictures of the music editor, drawn with make_pictures' shapes from the
keyboard's own measures: the piano keyboard (52 white keys of 13 px, the 36
black keys centred on their boundaries in the top 72 rows, separators light
inside that band so a press on one is a white key), the window's backdrop
and its side strips."""
from make_pictures import Pic, rect

KEY_W = 13
WIDTH = 52 * KEY_W + 1   # 677
HEIGHT = WIDTH // 6 + 1  # 113
BAND = int(HEIGHT * 0.64)  # 72
BLACK_W = 9


def black_key_boundaries():
    # Boundary x between white keys j and j + 1 is (j + 1) * KEY_W.
    xs = [1 * KEY_W]  # A0 | B0
    for g in range(7):
        first = 2 + 7 * g
        for w in (1, 2, 4, 5, 6):  # after C, D, F, G, A
            xs.append((first + w) * KEY_W)
    return xs


def keyboard():
    pic = Pic(WIDTH, HEIGHT, (250, 250, 246))
    for j in range(53):
        x = j * KEY_W
        for y in range(HEIGHT):
            # Light inside the black-key band, darker below it.
            pic.set(x, y, (225, 225, 220) if y <= BAND else (120, 120, 120))
    for y in range(HEIGHT):
        pic.set(WIDTH - 1, y, (120, 120, 120))
    for x in range(WIDTH):
        pic.set(x, HEIGHT - 1, (120, 120, 120))
    half = BLACK_W // 2
    for bx in black_key_boundaries():
        pic.fill(rect(bx - half, 0, bx + half + 1, BAND + 1), (25, 25, 30))
        pic.fill(rect(bx - half + 2, 2, bx - half + 3, BAND - 6), (90, 90, 100))  # a highlight, still dark
    pic.save("PianoKeyPic.bmp")


def backdrop():
    pic = Pic(700, 337, (101, 102, 102))
    pic.fill(rect(0, 211, 700, 223), (224, 224, 224))
    pic.save("KeyboardBackC2.bmp")
    side = Pic(12, 337, (70, 60, 55))
    side.fill(rect(0, 0, 2, 337), (110, 95, 85))
    side.save("KeyboadSide.bmp")


def write_all():
    keyboard()
    backdrop()
    return ["PianoKeyPic.bmp", "KeyboardBackC2.bmp", "KeyboadSide.bmp"]

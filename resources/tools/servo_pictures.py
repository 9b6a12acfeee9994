"""Pictures of the servo set-up tools, drawn with make_pictures' shapes: the
zero-value control, the servo-direction window's servo and legend, and the
zero-point window's robot pictures."""
from make_pictures import Pic, rect, circle, polygon, rounded, union, line, ring


def updown_arrow():
    # 57 x 17: lowering mark in x 0..14, raising mark in x 42..56, plain middle.
    w, h = 57, 17
    pic = Pic(w, h, (245, 245, 245))
    frame = (110, 110, 120)
    zone = (200, 215, 235)
    pic.fill(rect(1, 1, 15, 16), zone)
    pic.fill(rect(42, 1, 56, 16), zone)
    pic.fill(polygon([(3.5, 5.5), (12.5, 5.5), (8, 12.5)]), (40, 80, 160))     # down
    pic.fill(polygon([(44.5, 11.5), (53.5, 11.5), (49, 4.5)]), (200, 60, 40))  # up
    for x in range(w):
        pic.set(x, 0, frame)
        pic.set(x, h - 1, frame)
    for y in range(h):
        for x in (0, 15, 41, w - 1):
            pic.set(x, y, frame)
    pic.save("UpdownArrow.bmp")


def write_all():
    updown_arrow()
    return ["UpdownArrow.bmp"]

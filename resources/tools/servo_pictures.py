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


def check_box(pic, x0, y0, checked):
    pic.fill(rect(x0, y0, x0 + 13, y0 + 13), (80, 80, 90))
    pic.fill(rect(x0 + 1, y0 + 1, x0 + 12, y0 + 12), (255, 255, 255))
    if checked:
        pic.fill(union(line(x0 + 3, y0 + 6.5, x0 + 5.5, y0 + 9.5, 2.2),
                       line(x0 + 5.5, y0 + 9.5, x0 + 10, y0 + 3.5, 2.2)), (30, 30, 40))


def servo_legend():
    # servoFRCB: a checked box beside ": Forward" over an unchecked one beside
    # ": Reverse" (checked is the flag ")", true).
    pic = Pic(16, 36, (236, 236, 236))
    check_box(pic, 1, 2, True)
    check_box(pic, 1, 20, False)
    pic.save("servoFRCB.bmp")


def servo_picture():
    # ServoProg: a servo seen from the front, horn on top, cable at the side.
    w, h = 250, 200
    pic = Pic(w, h, (236, 236, 236))
    case, dark, horn, cable = (50, 55, 70), (30, 32, 40), (235, 235, 240), (200, 60, 40)
    pic.fill(rounded(60, 55, 190, 175, 10), case)
    pic.fill(rect(40, 80, 210, 92), case)                # mounting tabs
    pic.fill(union(circle(50, 86, 4), circle(200, 86, 4)), (236, 236, 236))
    pic.fill(rounded(70, 100, 180, 165, 6), dark)        # label area
    pic.fill(circle(100, 70, 22), (70, 75, 90))          # output shaft housing
    pic.fill(rounded(55, 58, 145, 72, 7), horn)          # horn
    pic.fill(circle(100, 65, 6), (150, 150, 160))
    pic.fill(union(circle(65, 65, 2.5), circle(135, 65, 2.5)), dark)
    pic.fill(union(rect(190, 140, 235, 145), rect(190, 148, 235, 153), rect(190, 156, 235, 161)), cable)
    pic.fill(polygon([(95, 120), (155, 120), (155, 112), (172, 128), (155, 144), (155, 136), (95, 136)]),
             (90, 160, 230))                             # direction arrow
    pic.fill(polygon([(88, 120), (88, 136), (80, 128)]), (90, 160, 230))
    pic.save("ServoProg.bmp")


# Value-control places (window coordinates; the picture starts at y 60):
# type 0, types 1 and 3, type 2. The same columns as the settings' defaults.
PLACES = [
    "255,366 270,328 255,282 270,230 255,196 333,196 242,92 270,155 319,105 372,155 155,418 235,418 "
    "138,92 112,155 66,105 11,155 155,447 235,447 130,366 115,328 130,282 115,230 130,196 56,196",
    "285,396 285,358 285,312 285,260 285,236 285,196 252,92 275,155 329,105 379,155 90,447 170,447 "
    "148,92 130,155 76,105 21,155 250,447 330,447 120,396 120,358 120,312 120,260 120,236 120,196",
    "356,424 356,392 357,347 356,265 356,223 8,271 327,109 357,174 414,110 491,179 260,65 8,292 "
    "194,107 161,173 103,108 29,170 8,313 8,334 161,425 161,386 161,347 160,264 161,224 8,354",
]


def robot_picture(name, w, h, column, cx, colour):
    # A humanoid seen from the front, with a servo spot under each value
    # control so the control marks the joint it sets.
    pic = Pic(w, h, (250, 250, 252))
    body, dark = colour, tuple(int(v * 0.7) for v in colour)
    parts = [
        rounded(cx - 32, 18, cx + 32, 70, 14),           # head
        rect(cx - 10, 70, cx + 10, 82),                  # neck
        rounded(cx - 70, 82, cx + 70, 200, 16),          # chest
        rounded(cx - 55, 200, cx + 55, 235, 10),         # hips
        rounded(cx - 150, 84, cx - 72, 108, 10),         # shoulders and arms
        rounded(cx + 72, 84, cx + 150, 108, 10),
        rounded(cx - 172, 100, cx - 140, 190, 10),
        rounded(cx + 140, 100, cx + 172, 190, 10),
        rounded(cx - 55, 235, cx - 10, 370, 12),         # legs
        rounded(cx + 10, 235, cx + 55, 370, 12),
        rounded(cx - 66, 370, cx - 4, 395, 6),           # feet
        rounded(cx + 4, 370, cx + 66, 395, 6),
    ]
    for p in parts:
        pic.fill(p, body)
    pic.fill(union(circle(cx - 13, 42, 6), circle(cx + 13, 42, 6)), (60, 150, 220))
    pic.fill(rect(cx - 30, 130, cx + 30, 140), dark)
    for place in PLACES[column].split():
        left, top = (int(v) for v in place.split(","))
        sx, sy = left + 28, top - 60 + 8
        pic.fill(rounded(left - 3, top - 63, left + 60, top - 40, 6), (255, 214, 150))
        pic.fill(ring(sx, sy, 11, 2), (220, 120, 30))
    pic.save(name)


def write_all():
    updown_arrow()
    servo_legend()
    servo_picture()
    robot_picture("zBody3.bmp", 470, 420, 0, 222, (170, 180, 200))
    robot_picture("zBody4.bmp", 470, 420, 1, 232, (175, 195, 175))
    robot_picture("drennix-s291.bmp", 560, 420, 2, 290, (200, 180, 170))
    return ["UpdownArrow.bmp", "servoFRCB.bmp", "ServoProg.bmp", "zBody3.bmp", "zBody4.bmp", "drennix-s291.bmp"]

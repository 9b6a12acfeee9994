"""Pictures of the preferences window's simulation page, drawn with
make_pictures' shapes: the accelerometer, the speech-recognition unit and
the touch sensor."""
from make_pictures import Pic, rect, circle, polygon, rounded, union, line, ring


def accelerometer():
    # 48 x 23: a small board with the sensor chip and two axis arrows.
    pic = Pic(48, 23, (255, 255, 255))
    pic.fill(rounded(1, 4, 33, 22, 3), (30, 110, 60))           # board
    pic.fill(rect(11, 8, 23, 18), (40, 40, 45))                 # chip
    for x in (9, 25):
        for y in (9, 12, 15):
            pic.fill(rect(x, y, x + 2, y + 1.5), (200, 200, 200))  # pins
    pic.fill(circle(4.5, 7.5, 1.6), (230, 200, 90))             # mounting holes
    pic.fill(circle(4.5, 18.5, 1.6), (230, 200, 90))
    arrow = (200, 50, 40)
    pic.fill(line(36, 13, 46, 13, 1.6), arrow)                  # roll
    pic.fill(polygon([(47.5, 13), (43, 9.5), (43, 16.5)]), arrow)
    pic.fill(line(40, 20, 40, 3, 1.6), (40, 80, 180))           # pitch
    pic.fill(polygon([(40, 0.5), (36.5, 5), (43.5, 5)]), (40, 80, 180))
    pic.save("accelpic.bmp")


def speech_unit():
    # 80 x 42: a unit with a microphone grille, a lamp and sound waves.
    pic = Pic(80, 42, (255, 255, 255))
    pic.fill(rounded(2, 6, 52, 40, 5), (70, 90, 120))
    pic.fill(rounded(5, 9, 49, 37, 4), (95, 120, 160))
    for cx in range(12, 44, 6):
        for cy in (16, 22, 28):
            pic.fill(circle(cx, cy, 1.4), (30, 40, 60))
    pic.fill(circle(46, 12, 2), (90, 220, 90))
    wave = (60, 60, 70)
    for r in (8, 14, 20):
        pic.fill(lambda x, y, r=r: ring(52, 23, r, 1.4)(x, y) and x > 56 and abs(y - 23) < r * 0.75, wave)
    pic.save("SpeechRecogPic.bmp")


def touch_sensor():
    # 32 x 36: a round push pad on a board with its cable.
    pic = Pic(32, 36, (255, 255, 255))
    pic.fill(rounded(3, 3, 29, 27, 4), (40, 110, 60))
    pic.fill(circle(16, 15, 9), (70, 70, 75))
    pic.fill(circle(16, 15, 6.5), (220, 60, 50))
    pic.fill(circle(14, 13, 2), (245, 150, 140))
    for x, c in ((12, (30, 30, 30)), (16, (200, 40, 40)), (20, (240, 240, 240))):
        pic.fill(rect(x - 1, 27, x + 1, 35), c)
    pic.save("TouchSensor.bmp")


def write_all():
    accelerometer()
    speech_unit()
    touch_sensor()

#!/usr/bin/env python3
"""Writes the humanoid part models and the floors of the 3D view as 3DMF text.

Run from anywhere: python3 resources/models/generate.py [output folder]
(the output folder defaults to the script's own). The output is
deterministic, so running it again gives the same bytes.

Model frame: right-handed, +y up, the robot's front toward +z and its left
side toward +x; the soles rest on y = -8. Every part is authored where it
sits in the standing robot, so a joint's group turns its parts about the
joint's pivot (the pivot table of the model) without any further offset.
Parts that the model places with an offset vector are authored with that
offset taken off. The Right parts are the Left parts with x negated.

Each part's first mesh is the one that takes the bracket, head or LED
colour; servos and covers keep their own colours in later meshes.
"""
import math
import os
import sys

OUT = os.path.dirname(os.path.abspath(__file__))

BRACKET = (0.72, 0.74, 0.77)   # aluminium grey
SERVO = (0.17, 0.17, 0.19)     # dark grey
WHITE = (0.95, 0.95, 0.95)
BLUE = (0.10, 0.33, 0.85)
LED = (0.0, 84 / 255, 1.0)     # goggle 0054FF
GREEN = (0.15, 0.55, 0.20)

# Offsets the model adds to the position of some parts.
CVA = (0.0, 0.52, 0.2)     # body cover
CVC = (0.0, 0.6, 0.05)     # foot covers, foot brackets, left ankle bracket
CVD = (0.0, 0.6, 0.05)     # right ankle bracket
CVE = (0.0, 0.63, 0.1)     # head cover, goggle

# Pivots of the left side (the model's joint table).
HIP_ROLL = (1.60259, 2.69133)     # x, y; turns about z
HIP_PITCH = (0.52, 0.27)          # y, z; turns about x
KNEE = (-2.35, 1.05)
ANKLE_PITCH = (-4.6, 0.1)
ANKLE_ROLL = (1.6, -6.8)
SHOULDER_PITCH = (6.27, 0.27)
SHOULDER_ROLL = (4.0772, 6.3078)
ELBOW = (4.5, 3.9)
LEG_X = 1.6   # centre line of the left leg


class Mesh:
    def __init__(self, color):
        self.color = color
        self.points = []
        self.tris = []

    def quad(self, a, b, c, d):
        n = len(self.points)
        self.points += [a, b, c, d]
        self.tris += [(n, n + 1, n + 2), (n, n + 2, n + 3)]

    def grid(self, rows):
        """rows: list of lists of points forming a quad grid."""
        base = len(self.points)
        w = len(rows[0])
        for r in rows:
            self.points += r
        for i in range(len(rows) - 1):
            for j in range(w - 1):
                a = base + i * w + j
                self.tris += [(a, a + 1, a + w + 1), (a, a + w + 1, a + w)]


def rot_x(p, deg, c):
    a = math.radians(deg)
    y, z = p[1] - c[1], p[2] - c[2]
    return (p[0], c[1] + y * math.cos(a) - z * math.sin(a), c[2] + y * math.sin(a) + z * math.cos(a))


def box(m, lo, hi, tilt=0.0):
    """Axis-aligned box from lo to hi, optionally turned about x through its centre."""
    c = tuple((a + b) / 2 for a, b in zip(lo, hi))
    x0, y0, z0 = lo
    x1, y1, z1 = hi
    v = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
         (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
    if tilt:
        v = [rot_x(p, tilt, c) for p in v]
    for f in ((0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (3, 7, 6, 2), (0, 4, 7, 3), (1, 2, 6, 5)):
        m.quad(*(v[i] for i in f))


def rounded_box(m, lo, hi, r, steps=3):
    """Box with edges rounded to radius r (a cube mapped onto a rounded box)."""
    c = [(a + b) / 2 for a, b in zip(lo, hi)]
    h = [(b - a) / 2 for a, b in zip(lo, hi)]
    r = min(r, *[x * 0.999 for x in h])

    def samples(hh):
        s = [-hh + r - r * math.cos(math.radians(90 * k / steps)) for k in range(steps)]
        return s + [-hh + r, hh - r] + [hh - r + r * math.sin(math.radians(90 * k / steps)) for k in range(1, steps + 1)]

    def place(p):
        inner = [max(-(h[i] - r), min(h[i] - r, p[i])) for i in range(3)]
        d = [p[i] - inner[i] for i in range(3)]
        ln = math.sqrt(sum(x * x for x in d))
        q = [inner[i] + (d[i] / ln * r if ln > 0 else 0) for i in range(3)]
        return tuple(q[i] + c[i] for i in range(3))

    sx, sy, sz = samples(h[0]), samples(h[1]), samples(h[2])
    # each face: (fixed axis, sign, u axis values, v axis values), wound outward
    faces = [
        (2, 1, 0, sx, 1, sy), (2, -1, 1, sy, 0, sx),
        (0, 1, 1, sy, 2, sz), (0, -1, 2, sz, 1, sy),
        (1, 1, 2, sz, 0, sx), (1, -1, 0, sx, 2, sz),
    ]
    for axis, sign, ua, us, va, vs in faces:
        rows = []
        for v in vs:
            row = []
            for u in us:
                p = [0.0, 0.0, 0.0]
                p[axis] = sign * h[axis]
                p[ua] = u
                p[va] = v
                row.append(place(p))
            rows.append(row)
        m.grid(rows)


def link(m, top, bottom, x0, x1, depth, ext):
    """A box from pivot `top` to pivot `bottom` (each (y, z)), over x0..x1."""
    (ya, za), (yb, zb) = top, bottom
    length = math.hypot(ya - yb, za - zb)
    tilt = math.degrees(math.atan2(za - zb, ya - yb))  # lean of the link from vertical
    cy, cz = (ya + yb) / 2, (za + zb) / 2
    lo = (x0, cy - length / 2 - ext, cz - depth / 2)
    hi = (x1, cy + length / 2 + ext, cz + depth / 2)
    box(m, lo, hi, tilt=-tilt)


def shifted(meshes, off):
    for m in meshes:
        m.points = [(p[0] - off[0], p[1] - off[1], p[2] - off[2]) for p in m.points]
    return meshes


# --- the parts (left side and centre) -------------------------------------

def body_bracket():
    frame, servos = Mesh(BRACKET), Mesh(SERVO)
    box(frame, (-2.2, 2.85, -1.0), (2.2, 6.95, -0.8))        # back plate
    box(frame, (-2.2, 2.85, -1.0), (-2.0, 6.95, 0.95))       # sides
    box(frame, (2.0, 2.85, -1.0), (2.2, 6.95, 0.95))
    box(frame, (-2.2, 6.75, -1.0), (2.2, 6.95, 0.95))        # shoulder plate
    box(frame, (-2.2, 2.85, -1.0), (2.2, 3.05, 0.95))        # hip plate
    for x0, x1 in ((0.9, 2.0), (-2.0, -0.9)):
        box(servos, (x0, 3.05, -0.6), (x1, 3.85, 0.7))        # hip roll
    for x0, x1 in ((1.0, 2.0), (-2.0, -1.0)):
        box(servos, (x0, 5.75, -0.55), (x1, 6.75, 0.75))      # shoulder pitch
    box(servos, (-0.45, 6.95, -0.45), (0.45, 7.3, 0.45))     # neck
    box(servos, (-1.5, 4.0, -0.75), (1.5, 5.5, 0.6))         # controller board
    return [frame, servos]


def body_cover():
    cover, panel = Mesh(WHITE), Mesh(BLUE)
    rounded_box(cover, (-1.95, 3.2, 0.95), (1.95, 6.65, 1.35), 0.18)
    box(panel, (-1.25, 4.1, 1.35), (1.25, 5.7, 1.45))
    rounded_box(panel, (-1.95, 3.2, -1.35), (1.95, 6.6, -1.0), 0.15)  # back pack
    return shifted([cover, panel], CVA)


def head_cover():
    head, trim = Mesh(WHITE), Mesh(BLUE)
    rounded_box(head, (-1.25, 7.3, -1.0), (1.25, 9.4, 1.15), 0.45, steps=4)
    box(trim, (-1.27, 7.3, -0.3), (1.27, 7.55, 0.3))
    return shifted([head, trim], CVE)


def goggle():
    g = Mesh(LED)
    rounded_box(g, (-1.0, 8.0, 1.05), (1.0, 8.75, 1.4), 0.12)
    return shifted([g], CVE)


def shoulder_bracket():
    b, servo = Mesh(BRACKET), Mesh(SERVO)
    y, z = SHOULDER_PITCH
    box(b, (2.2, y - 0.45, z - 0.5), (2.4, y + 0.45, z + 0.5))       # on the pitch horn
    box(b, (2.2, y + 0.45, z - 0.5), (3.75, y + 0.6, z + 0.5))       # over the roll servo
    box(b, (2.2, y - 0.6, z - 0.5), (3.75, y - 0.45, z + 0.5))
    box(servo, (2.45, y - 0.45, z - 0.45), (3.7, y + 0.45, z + 0.45))  # shoulder roll servo
    return [b, servo]


def upper_arm_servo():
    s = Mesh(SERVO)
    box(s, (3.85, 4.35, -0.2), (4.75, 5.85, 0.75))
    return [s]


def upper_arm_bracket():
    b = Mesh(BRACKET)
    x, y = SHOULDER_ROLL
    box(b, (3.75, y - 0.55, 0.75), (4.85, y + 0.35, 0.9))        # front plate on the roll horn
    box(b, (3.75, y - 0.55, -0.35), (4.85, y + 0.35, -0.2))
    box(b, (3.75, y + 0.2, -0.35), (4.85, y + 0.35, 0.9))
    box(b, (3.8, 3.7, -0.3), (4.8, 4.35, 0.85))                  # elbow yoke
    return [b]


def fore_arm_servo():
    s = Mesh(SERVO)
    box(s, (4.05, 1.9, -0.2), (4.95, 3.45, 0.75))
    return [s]


def fore_arm_bracket():
    b, hand = Mesh(BRACKET), Mesh(SERVO)
    x, y = ELBOW
    box(b, (3.95, 3.45, 0.78), (5.05, y + 0.35, 0.92))
    box(b, (3.95, 3.45, -0.37), (5.05, y + 0.35, -0.23))
    box(b, (4.0, 0.9, -0.25), (5.0, 1.9, 0.8))                   # hand block
    box(hand, (4.15, 0.4, 0.0), (4.35, 0.9, 0.55))               # fingers
    box(hand, (4.65, 0.4, 0.0), (4.85, 0.9, 0.55))
    return [b, hand]


def _hip_plates(m, y0, y1):
    box(m, (LEG_X - 0.75, y0, -0.55), (LEG_X - 0.6, y1, 0.95))
    box(m, (LEG_X + 0.6, y0, -0.55), (LEG_X + 0.75, y1, 0.95))


def hip_bracket():
    b, servo = Mesh(BRACKET), Mesh(SERVO)
    box(b, (LEG_X - 0.75, 2.45, -0.55), (LEG_X + 0.75, 2.75, 0.95))
    _hip_plates(b, 0.0, 2.45)
    box(servo, (LEG_X - 0.55, -0.05, -0.45), (LEG_X + 0.55, 1.45, 0.95))   # hip pitch servo
    return [b, servo]


def hip_bracket_a():
    b, servo = Mesh(BRACKET), Mesh(SERVO)
    box(b, (LEG_X - 0.75, 1.55, -0.55), (LEG_X + 0.75, 1.7, 0.95))
    _hip_plates(b, 0.0, 1.55)
    box(servo, (LEG_X - 0.55, -0.05, -0.45), (LEG_X + 0.55, 1.45, 0.95))
    return [b, servo]


def hip_bracket_b():
    b, servo = Mesh(BRACKET), Mesh(SERVO)
    box(b, (LEG_X - 0.75, 2.45, -0.55), (LEG_X + 0.75, 2.75, 0.95))
    box(servo, (LEG_X - 0.5, 1.75, -0.45), (LEG_X + 0.5, 2.45, 0.55))      # hip yaw servo
    return [b, servo]


def leg_servo(top, bottom, ext):
    s = Mesh(SERVO)
    link(s, top, bottom, LEG_X - 0.5, LEG_X + 0.5, 0.95, ext)
    return [s]


def leg_plates(top, bottom):
    b = Mesh(BRACKET)
    link(b, top, bottom, LEG_X - 0.75, LEG_X - 0.6, 0.9, 0.4)
    link(b, top, bottom, LEG_X + 0.6, LEG_X + 0.75, 0.9, 0.4)
    return [b]


def femura_servo():
    return leg_servo(HIP_PITCH, KNEE, -0.55)


def femura_bracket():
    return leg_plates(HIP_PITCH, KNEE)


def cruris_servo():
    return leg_servo(KNEE, ANKLE_PITCH, -0.45)


def cruris_bracket():
    return leg_plates(KNEE, ANKLE_PITCH)


def ankle_bracket(offset):
    b, servo = Mesh(BRACKET), Mesh(SERVO)
    y, z = ANKLE_PITCH
    box(b, (LEG_X - 0.75, y - 0.55, z - 0.45), (LEG_X - 0.6, y + 0.4, z + 0.45))
    box(b, (LEG_X + 0.6, y - 0.55, z - 0.45), (LEG_X + 0.75, y + 0.4, z + 0.45))
    box(b, (LEG_X - 0.75, y - 0.7, z - 0.45), (LEG_X + 0.75, y - 0.55, z + 0.45))
    box(servo, (LEG_X - 0.55, -6.5, -0.55), (LEG_X + 0.55, y - 0.7, 0.75))    # ankle roll servo
    return shifted([b, servo], offset)


def foot_bracket():
    b = Mesh(BRACKET)
    x, y = ANKLE_ROLL
    box(b, (x - 0.5, -7.6, -0.75), (x + 0.5, y + 0.3, -0.6))
    box(b, (x - 0.5, -7.6, 0.8), (x + 0.5, y + 0.3, 0.95))
    box(b, (x - 0.5, -7.65, -0.75), (x + 0.5, -7.55, 0.95))
    return shifted([b], CVC)


def foot_cover():
    sole, trim = Mesh(WHITE), Mesh(BLUE)
    rounded_box(sole, (0.45, -8.0, -1.3), (2.75, -7.65, 2.0), 0.12)
    box(trim, (0.55, -7.65, 1.2), (2.65, -7.55, 1.9))
    return shifted([sole, trim], CVC)


LEFT_PARTS = {
    "FootBracket": foot_bracket,
    "FootCoverN": foot_cover,
    "AnkleBracketN": lambda: ankle_bracket(CVC),
    "CrurisServo": cruris_servo,
    "CrurisBracket": cruris_bracket,
    "FemuraServo": femura_servo,
    "FemuraBracket": femura_bracket,
    "HipBracket": hip_bracket,
    "HipBracketA": hip_bracket_a,
    "HipBracketB": hip_bracket_b,
    "ShoulderBracket": shoulder_bracket,
    "UpperArmServo": upper_arm_servo,
    "UpperArmBracket": upper_arm_bracket,
    "ForeArmServo": fore_arm_servo,
    "ForeArmBracket": fore_arm_bracket,
}

CENTRE_PARTS = {
    "BodyBracket": body_bracket,
    "BodyCover": body_cover,
    "HeadCover": head_cover,
    "Goggle": goggle,
}


def mirrored(meshes):
    for m in meshes:
        m.points = [(-p[0], p[1], p[2]) for p in m.points]
        m.tris = [(a, c, b) for a, b, c in m.tris]
    return meshes


def floor(size):
    m = Mesh(GREEN)
    h = size / 2
    box(m, (-h, 0.0, -h), (h, 1.0, h))
    return [m]


# --- output -----------------------------------------------------------------

def num(v):
    s = "%.4f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def write(name, meshes):
    lines = ["3DMetafile ( 1 6 Normal toc> )",
             "# %s - written by generate.py; edit the script, not this file" % name]
    for m in meshes:
        xs = [p[0] for p in m.points]
        ys = [p[1] for p in m.points]
        zs = [p[2] for p in m.points]
        lines.append("Container (")
        lines.append("  TriMesh (")
        lines.append("    %d 0 0 0 %d 0" % (len(m.tris), len(m.points)))
        for t in m.tris:
            lines.append("    %d %d %d" % t)
        for p in m.points:
            lines.append("    %s %s %s" % tuple(num(c) for c in p))
        lines.append("    %s %s %s %s %s %s False" % tuple(num(c) for c in (min(xs), min(ys), min(zs), max(xs), max(ys), max(zs))))
        lines.append("  )")
        lines.append("  Container (")
        lines.append("    AttributeSet ( )")
        lines.append("    DiffuseColor ( %s %s %s )" % tuple(num(c) for c in m.color))
        lines.append("  )")
        lines.append(")")
    with open(os.path.join(OUT, name + ".3dmf"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    global OUT
    if len(sys.argv) > 1:
        OUT = sys.argv[1]
        os.makedirs(OUT, exist_ok=True)
    for name, make in CENTRE_PARTS.items():
        write(name, make())
    for name, make in LEFT_PARTS.items():
        write("Left" + name, make())
        if name == "AnkleBracketN":
            right = mirrored(ankle_bracket((-CVD[0], CVD[1], CVD[2])))
        else:
            right = mirrored(make())
        write("Right" + name, right)
    for size in (20, 50, 100, 200):
        write("GreenRect%d" % size, floor(size))


if __name__ == "__main__":
    main()

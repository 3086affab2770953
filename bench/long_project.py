#!/usr/bin/python3
"""A long single-track line for the own-project workflow at scale, made as the
manual's "Your own project" (docs/own-project.md) enters a line:

long_project.py points FILE KM
    the survey points, "x y z" a line: a jittered 20 m grid in a band of
    160 m each side of the intersection-point legs, over rolling ground;
long_project.py alignment KM
    the SQL of 曲线表 (a curve every 5 km, turning right and left in turn,
    R 2500 with 120 m transitions), 断链表 (the start K0+000 and the end) and
    坡度表 (a grade point every 4 km, the design about 3 m above or below the
    ground in turn, so that fill and cut both occur).
"""
import math
import random
import sys

N0, E0 = 3300000.0, 500000.0
START_BEARING = math.radians(60.0)
LEG = 5000.0
DEFLECTION = math.radians(20.0)
RADIUS, TRANSITION = 2500.0, 120.0
BAND, STEP = 160.0, 20.0


def ground(x, y):
    return 300.0 + 15.0 * math.sin((x - N0) / 2500.0) + 10.0 * math.cos((y - E0) / 1700.0)


def intersection_points(km):
    legs = max(2, round(km * 1000.0 / LEG))
    points, bearing = [(N0, E0)], START_BEARING
    for i in range(legs):
        x, y = points[-1]
        points.append((x + LEG * math.cos(bearing), y + LEG * math.sin(bearing)))
        bearing += DEFLECTION if i % 2 == 0 else -DEFLECTION
    return points


def curve_elements(R, l0, alpha):
    """Tangent length T and curve length L of a curve with two transitions."""
    p = l0 ** 2 / (24 * R) - l0 ** 4 / (2688 * R ** 3)
    q = l0 / 2 - l0 ** 3 / (240 * R ** 2)
    return (R + p) * math.tan(alpha / 2) + q, R * alpha + l0


def line_length(km):
    ips = intersection_points(km)
    T, L = curve_elements(RADIUS, TRANSITION, DEFLECTION)
    return sum(math.dist(a, b) for a, b in zip(ips, ips[1:])) - (len(ips) - 2) * (2 * T - L)


def on_legs(ips, m):
    """A point m metres along the legs (the curves cut short: near enough for the ground)."""
    for a, b in zip(ips, ips[1:]):
        d = math.dist(a, b)
        if m <= d:
            return a[0] + (b[0] - a[0]) * m / d, a[1] + (b[1] - a[1]) * m / d
        m -= d
    return ips[-1]


def write_points(path, km):
    ips = intersection_points(km)
    rnd = random.Random(11)
    count = 0
    with open(path, "w") as f:
        for i, (a, b) in enumerate(zip(ips, ips[1:])):
            d = math.dist(a, b)
            ux, uy = (b[0] - a[0]) / d, (b[1] - a[1]) / d
            # Each leg's band reaches 400 m past its ends to fill the outside of
            # the curves; a point nearer a neighbouring leg is that leg's.
            t = -400.0 if i > 0 else -BAND
            while t <= d + (400.0 if i < len(ips) - 2 else BAND):
                v = -BAND
                while v <= BAND:
                    x = a[0] + t * ux - v * uy + rnd.uniform(-4, 4)
                    y = a[1] + t * uy + v * ux + rnd.uniform(-4, 4)
                    if nearest_leg(ips, i, (x, y)) == i:
                        f.write(f"{x:.3f} {y:.3f} {ground(x, y):.3f}\n")
                        count += 1
                    v += STEP
                t += STEP
    print(f"long project: {count} survey points in {path}", file=sys.stderr)


def distance_to_leg(a, b, p):
    dx, dy = b[0] - a[0], b[1] - a[1]
    t = max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / (dx * dx + dy * dy)))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def nearest_leg(ips, i, p):
    best, leg = math.inf, i
    for j in (i - 1, i, i + 1):
        if 0 <= j < len(ips) - 1:
            d = distance_to_leg(ips[j], ips[j + 1], p)
            if d < best - 1e-9:
                best, leg = d, j
    return leg


def alignment_sql(km):
    ips = intersection_points(km)
    end = line_length(km)
    rows = [f"  ('0', {ips[0][0]:.3f}, {ips[0][1]:.3f}, 0, 0, 0, '起点')"]
    for i in range(1, len(ips) - 1):
        rows.append(f"  ('{i}', {ips[i][0]:.3f}, {ips[i][1]:.3f}, {RADIUS:g}, {TRANSITION:g}, {TRANSITION:g}, "
                    f"'{'右偏' if i % 2 == 1 else '左偏'}')")
    rows.append(f"  ('{len(ips) - 1}', {ips[-1][0]:.3f}, {ips[-1][1]:.3f}, 0, 0, 0, '终点')")
    grades = []
    m, k = 0.0, 0
    while m < end:
        x, y = on_legs(ips, m)
        grades.append((m, ground(x, y) + (3.0 if k % 2 == 0 else -3.0), 0.0 if m == 0 else 15000.0))
        m += 4000.0
        k += 1
    x, y = on_legs(ips, end)
    grades.append((end, ground(x, y), 0.0))
    sql = ["begin;",
           "insert into 曲线表 (交点号, 坐标N, 坐标E, 曲线半径, 前缓和曲线, 后缓和曲线, 附注) values",
           ",\n".join(rows) + ";",
           "insert into 断链表 (等号左里程冠号, 等号左里程数, 等号右里程冠号, 等号右里程数, 断链长度, 附注) values",
           "  ('K', 0.000, 'K', 0.000, 0, '起点'),",
           f"  ('K', {end:.3f}, 'K', {end:.3f}, 0, '终点');",
           "insert into 坡度表 (变坡点里程冠号, 变坡点里程数, 设计高程, 竖曲线半径, 竖曲线长度, 附注) values"]
    grade_rows = [f"  ('K', {grades[0][0]:.3f}, {grades[0][1]:.3f}, 2, 0, '1')"]
    grade_rows += [f"  ('K', {c:.3f}, {z:.3f}, {R:g}, NULL, NULL)" for c, z, R in grades[1:]]
    sql += [",\n".join(grade_rows) + ";", "commit;"]
    print("\n".join(sql))


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "points":
        write_points(sys.argv[2], float(sys.argv[3]))
    elif len(sys.argv) == 3 and sys.argv[1] == "alignment":
        alignment_sql(float(sys.argv[2]))
    else:
        sys.exit("usage: long_project.py points FILE KM | alignment KM")

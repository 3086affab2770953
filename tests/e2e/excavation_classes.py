"""One design, one set of excavation classes in every output.

    /usr/bin/python3 excavation_classes.py BIN_DIR INSTALL_DIR SCRATCH_DIR

Over the sample project (a station every 200 m) cadhost runs CALTWB and
CALHDMDMX; the ground-line file gets rock layers at three stations and the
scheme a 挖方分类 table of two stretches; the palette (HDMDMX) imports the
file and stores it, then HDMDES, SAVEFILE and CALTSF run, and a new session
reads the design back and saves it again (DRAWHDM, SAVEFILE). Then:
- every output holds the same class areas of each section: HdmDetailArea
  (and HdmRXDDetailArea), 横断面数量表, tsfjsb's and rxdtsfjsb's area
  fields; the class volumes of tsfjsb and rxdtsfjsb are the average end areas
  of their own class areas; the quantity sheet's "合计" holds their sums;
- the sections with rock layers are split by their layers, and the others
  take the percentages of their stretch, against hand values:
    DK25+200: layer 1 of class V one metre under the ground: classes II
      (the ground layer's) and V only, adding up to the cut;
    DK27+200: layer 1 of class IV on the ground itself: the whole cut IV;
    DK30+200: the ground layer of class I, layer 1 of class VI 50 m under
      it: the whole cut I;
    up to DK27+100 the stretch 0/40/60/0/0/0 %, beyond it 10/20/30/40/0/0 %,
  and the interval DK27+000 to DK27+200 by average end areas;
- the design read back and saved in a new session writes the same class
  areas into HdmDetailArea and 横断面数量表.
Exit status 0 when everything holds; otherwise each fault is printed.
"""

import os
import sqlite3
import subprocess
import sys

import openpyxl

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from workflow_files import SCHEME, numbers, sample_scratch  # noqa: E402

failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)
        print("excavation classes: " + message, flush=True)
    return condition


# The rock layers added: station -> (rock type of the ground layer, rock
# type of layer 1, how layer 1 lies: "under" by 1 m, "on" the ground,
# "deep" 50 m under the centre).
ROCK = {"DK25+200.000": (2, 5, "under"), "DK27+200.000": (2, 4, "on"), "DK30+200.000": (1, 6, "deep")}
# 挖方分类 of the baseline: (end prefix, end chainage, I .. VI in %).
STRETCHES = [("DK", 27100.0, [0, 40, 60, 0, 0, 0]), ("D1K", 45300.0, [10, 20, 30, 40, 0, 0])]
# The continuous mileage of chainages of the sample past its short chain
# (DK28+356.42 = DK28+500: 143.58 m).
SHORT_CHAIN = 143.58


def run(bin_dir, install, project, env, name, script, modules):
    path = os.path.join(os.path.dirname(project), name + ".scr")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    args = [os.path.join(bin_dir, "cadhost"), "--install", install]
    for m in modules:
        args += ["--load", m]
    done = subprocess.run(args + ["--script", path], cwd=project, env=env, capture_output=True, text=True)
    with open(os.path.join(os.path.dirname(project), name + ".log"), "w", encoding="utf-8") as f:
        f.write(done.stdout + done.stderr)
    if done.returncode != 0:
        print("\n".join((done.stdout + done.stderr).splitlines()[-20:]))
        raise SystemExit(f"excavation classes: cadhost failed in {name}")
    return done.stdout


def add_rock_layers(path):
    """Gives the stations of ROCK a layer 1 (and their ground layer its rock
    type) in the ground-line file at `path`."""
    with open(path, encoding="gbk", newline="") as f:
        lines = f.read().split("\r\n")
    out, i, added = [], 0, 0
    while i < len(lines):
        words = lines[i].split()
        if len(words) == 3 and words[0] in ROCK and words[2] == "1":
            surface, rock, how = ROCK[words[0]]
            left, right = lines[i + 2].split(), lines[i + 3].split()

            def layer(side):
                pairs = [float(w) for w in side[:-1]]
                moved = []
                for k in range(0, len(pairs), 2):
                    dy = {"under": pairs[k + 1] - 1.0, "on": pairs[k + 1], "deep": -50.0}[how]
                    moved.append(f"{pairs[k]:.3f} {dy:.3f}")
                return " " + " ".join(moved) + " 999"

            out += [f"{words[0]} {words[1]} 2", str(surface), lines[i + 2], lines[i + 3], str(rock), layer(left),
                    layer(right)]
            i += 4
            added += 1
            continue
        out.append(lines[i])
        i += 1
    expect(added == len(ROCK), f"方案1.dmx: rock layers added at {added} stations")
    with open(path, "w", encoding="gbk", newline="") as f:
        f.write("\r\n".join(out))


def add_stretches(db_path):
    db = sqlite3.connect(db_path)
    db.execute("create table 挖方分类 (ID INTEGER PRIMARY KEY, 线路性质 INTEGER, 绕行段编号 INTEGER, 终点里程冠号 VARCHAR, "
               "终点里程数 DOUBLE, I类 DOUBLE, II类 DOUBLE, III类 DOUBLE, IV类 DOUBLE, V类 DOUBLE, VI类 DOUBLE)")
    for prefix, end, shares in STRETCHES:
        db.execute("insert into 挖方分类 (线路性质, 绕行段编号, 终点里程冠号, 终点里程数, I类, II类, III类, IV类, V类, VI类) "
                   "values (0, -1, ?, ?, ?, ?, ?, ?, ?, ?)", (prefix, end, *shares))
    db.commit()
    db.close()


# ---- Reading the outputs ---------------------------------------------------------------------------------

def area_records(words, first, count):
    """`count` HdmDetailArea records from word `first`: (mileage, code, cut,
    classes I .. VI)."""
    out = []
    for i in range(count):
        r = words[first + i * 50:first + (i + 1) * 50]
        a = [0.0] + [float(w) for w in r[2:]]  # A1 .. A48
        out.append((float(r[0]), int(r[1]), a[5], a[9:15]))
    return out


def detail_area(data):
    words = numbers(os.path.join(data, f"HdmDetailArea.{SCHEME}"))
    return area_records(words, 1, int(words[0]))


def detour_detail_area(data):
    """The sections of HdmRXDDetailArea, per detour designer in file order."""
    words = numbers(os.path.join(data, f"HdmRXDDetailArea.{SCHEME}"))
    designers, p, out = int(words[0]) + int(words[1]), 2, []
    for _ in range(designers):
        n = int(words[p])
        out.append(area_records(words, p + 1, n))
        p += 1 + n * 50
    return out


def quantity_table(data):
    db = sqlite3.connect(os.path.join(data, f"{SCHEME}.mdb"))
    rows = db.execute("select 中桩里程冠号, 中桩里程数, 挖方面积, I类挖方面积, II类挖方面积, III类挖方面积, IV类挖方面积, "
                      "V类挖方面积, VI类挖方面积 from 横断面数量表 order by 序号").fetchall()
    db.close()
    return rows


def file_lines(path):
    with open(path, encoding="gbk") as f:
        return [line.split() for line in f.read().splitlines() if line.strip()]


def quantity_records(lines, code):
    """The section records of a quantity file's lines: (mileage, cut, class
    areas, distance, cut volume, class volumes, structure code). `code`: the
    area line gives the section's structure code after its mileage (else the
    code is None)."""
    shift = 1 if code else 0
    out = []
    for i in range(0, len(lines), 2):
        a, v = [float(w) for w in lines[i]], [float(w) for w in lines[i + 1]]
        expect(len(a) == 25 + shift and len(v) == 23, f"a quantity record of {len(a)} and {len(v)} numbers")
        out.append((a[0], a[5 + shift], [a[6 + shift + 2 * k] for k in range(6)], a[24 + shift], v[4],
                    [v[5 + 2 * k] for k in range(6)], int(a[1]) if code else None))
    return out


def tsfjsb(data):
    lines = file_lines(os.path.join(data, f"tsfjsb.{SCHEME}"))
    expect(len(lines) == 1 + 2 * int(lines[0][2]), "tsfjsb: its count")
    return quantity_records(lines[1:], False)


def rxdtsfjsb(data):
    """Per detour block: its section records."""
    lines = file_lines(os.path.join(data, f"rxdtsfjsb.{SCHEME}"))
    blocks, i = [], 1
    while i < len(lines):
        j = i + 2
        while j < len(lines) and len(lines[j]) != 2:
            j += 2
        blocks.append(quantity_records(lines[i + 2:j], True))
        i = j
    return blocks


def sheet_totals(data):
    """The "合计" rows of the quantity sheet: the class volumes (F .. K)."""
    sheet = openpyxl.load_workbook(os.path.join(data, f"路基数量表.{SCHEME}.xlsx"))["路基数量表"]
    return [list(r[5:11]) for r in sheet.iter_rows(values_only=True) if r[0] == "合计"]


# ---- The checks ----------------------------------------------------------------------------------------

def label(mileage):
    """The sample's chainage text of a baseline mileage before its long chain
    (DK40+318.55), past its short chain."""
    if mileage >= 28356.42 + 0.0005:
        mileage += SHORT_CHAIN
    return f"DK{int(mileage // 1000)}+{mileage % 1000:07.3f}"


def close(a, b, tolerance):
    return abs(a - b) <= tolerance


def same_classes(a, b, tolerance):
    return all(close(x, y, tolerance) for x, y in zip(a, b))


def matched(records, sections):
    """Pairs of (quantity record, area section) matched by mileage (and by
    structure code where the record gives it: a detour's section at a
    tunnel's end is doubled, inside and at the end) in order: the quantity
    files add sections at the ends of structures, which match none."""
    pairs, k = [], 0
    for r in records:
        while k < len(sections) and sections[k][0] < r[0] - 0.0005:
            k += 1
        j = k
        while j < len(sections) and close(sections[j][0], r[0], 0.0005) and r[6] is not None and sections[j][1] != r[6]:
            j += 1
        if j < len(sections) and close(sections[j][0], r[0], 0.0005):
            pairs.append((r, sections[j]))
            k = j + 1
    return pairs


def check_quantity_file(name, records, sections):
    """A quantity file against the area records of its line: the class
    areas of each section alike, and each class volume the average end area
    of the file's own class areas over the interval it gives."""
    pairs = matched(records, sections)
    expect(len(pairs) >= 0.5 * len(sections), f"{name}: {len(pairs)} of {len(sections)} sections found")
    wrong = [(r[0], r[2], s[3]) for r, s in pairs if not same_classes(r[2], s[3], 0.0051)]
    expect(not wrong, f"{name}: class areas other than the area file's: {wrong[:3]}")
    wrong = []
    for prev, r in zip(records, records[1:]):
        d = r[3]
        if d <= 0.0:
            continue
        want = [(a + b) / 2 * d for a, b in zip(r[2], prev[2])]
        if not same_classes(r[5], want, 0.006 * d + 0.006):
            wrong.append((r[0], r[5], want))
    expect(not wrong, f"{name}: class volumes that are not those of its class areas: {wrong[:3]}")
    # Each class area is stored to 3 decimals: six of them add up to the cut
    # within 0.003 m², over the interval's length.
    wrong = [(r[0], r[4], sum(r[5])) for r in records if not close(r[4], sum(r[5]), 0.003 * r[3] + 0.035)]
    expect(not wrong, f"{name}: cut volumes that are not the sums of their classes: {wrong[:3]}")


def shares_at(mileage):
    """The 挖方分类 shares (%) of the stretch that holds a baseline mileage."""
    for prefix, end, shares in STRETCHES:
        end_mileage = end if prefix == "DK" else 1.0e12
        if mileage <= end_mileage + 0.001:
            return shares
    return None


def check_hand_values(sections, records):
    by_label = {}
    for s in sections:
        by_label.setdefault(label(s[0]), s)
    for station, (surface, rock, how) in ROCK.items():
        s = by_label.get(station)
        if not expect(s is not None and s[2] > 1.0, f"HdmDetailArea: no cut section {station}"):
            continue
        cut, classes = s[2], s[3]
        if how == "under":
            others = [c for k, c in enumerate(classes) if k not in (surface - 1, rock - 1)]
            expect(classes[surface - 1] > 0.1 and classes[rock - 1] > 0.1 and not any(others) and
                   close(classes[surface - 1] + classes[rock - 1], cut, 0.0011),
                   f"{station}: classes {classes} for the cut {cut}: not split between {surface} and {rock}")
        else:
            whole = rock if how == "on" else surface
            want = [cut if k == whole - 1 else 0.0 for k in range(6)]
            expect(same_classes(classes, want, 0.0005), f"{station}: classes {classes}, not the whole cut in {whole}")
    # The sections without rock layers: their stretch's shares of the cut.
    plain = [s for s in sections if label(s[0]) not in ROCK and s[2] > 0.0]
    expect(len(plain) > 20, f"HdmDetailArea: {len(plain)} sections of cut without rock layers")
    wrong = [(label(s[0]), s[3]) for s in plain
             if not same_classes(s[3], [p * 0.01 * s[2] for p in shares_at(s[0])], 0.0011)]
    expect(not wrong, f"HdmDetailArea: sections without rock layers not classed by their stretch: {wrong[:3]}")
    # The interval DK27+000 .. DK27+200: 200 m; the first section in the
    # stretch of 40/60 %, the second (rock on the ground) all IV.
    first, second = by_label["DK27+000.000"], by_label["DK27+200.000"]
    r = [q for q in records if close(q[0], second[0], 0.0005)]
    if expect(len(r) == 1 and close(r[0][3], 200.0, 0.0005), "tsfjsb: no interval DK27+000 .. DK27+200"):
        want = [100.0 * (a + b) for a, b in zip([0, 0.4 * first[2], 0.6 * first[2], 0, 0, 0],
                                                 [0, 0, 0, second[2], 0, 0])]
        expect(same_classes(r[0][5], want, 0.2), f"tsfjsb DK27+200: class volumes {r[0][5]}, by hand {want}")


def check(data):
    sections = detail_area(data)
    table = quantity_table(data)
    if expect(len(table) == len(sections), f"横断面数量表: {len(table)} rows for {len(sections)} sections"):
        wrong = [(t[0], t[1], list(t[3:]), s[3]) for t, s in zip(table, sections)
                 if not close(t[2], s[2], 0.0005) or not same_classes(t[3:], s[3], 0.0005)]
        expect(not wrong, f"横断面数量表: class areas other than HdmDetailArea's: {wrong[:3]}")
    records = tsfjsb(data)
    check_quantity_file("tsfjsb", records, sections)
    detours = detour_detail_area(data)
    blocks = rxdtsfjsb(data)
    expect(len(blocks) == len(detours), f"rxdtsfjsb: {len(blocks)} blocks for {len(detours)} detours")
    for k, (block, own) in enumerate(zip(blocks, detours)):
        check_quantity_file(f"rxdtsfjsb block {k + 1}", block, own)
    totals = sheet_totals(data)
    if expect(len(totals) == 1 + len(blocks), f"路基数量表: {len(totals)} totals"):
        for name, total, recs in [("tsfjsb", totals[0], records)] + \
                [(f"rxdtsfjsb block {k + 1}", t, b) for k, (t, b) in enumerate(zip(totals[1:], blocks))]:
            want = [sum(r[5][k] for r in recs) for k in range(6)]
            expect(same_classes(total, want, 0.5 * len(recs) + 1),
                   f"路基数量表: the 合计 of {name} {total}, its file's class volumes {want}")
    check_hand_values(sections, records)
    return sections, table


def main():
    bin_dir, install, scratch = sys.argv[1:4]
    env, install, project = sample_scratch(bin_dir, install, scratch, "--interval", "200")
    data = os.path.join(project, "data")
    win_data = "Z:" + data.replace("/", "\\")
    run(bin_dir, install, project, env, "ground", "CALTWB\n@205 2052=1 2055=1 IDOK\n@msg IDOK\nCALHDMDMX\n@206 IDOK\n",
        ["corvane"])
    add_rock_layers(os.path.join(data, f"{SCHEME}.dmx"))
    add_stretches(os.path.join(data, f"{SCHEME}.mdb"))
    run(bin_dir, install, project, env, "design",
        f'HDMDMX\n> 6 67\n@file "{win_data}\\{SCHEME}.mdb"\n> 6 66\n@file "{win_data}\\{SCHEME}.dmx"\n@msg IDOK\n'
        "> 6 53\n@msg IDOK\nHDMDES\n@2005 IDOK\nSAVEFILE\nCALTSF\n@2484 IDOK\n", ["corvane", "pellory"])
    sections, table = check(data)
    run(bin_dir, install, project, env, "reread", "DRAWHDM\n@2463 IDOK\nSAVEFILE\n", ["corvane"])
    again = detail_area(data)
    expect([s[3] for s in again] == [s[3] for s in sections], "HdmDetailArea: other classes after reading back")
    expect(quantity_table(data) == table, "横断面数量表: other rows after reading back")
    if failures:
        raise SystemExit(1)
    print("excavation classes: OK")


if __name__ == "__main__":
    main()

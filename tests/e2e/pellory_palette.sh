#!/usr/bin/env bash
# The ground-line input's palette driven by cadhost over the sample project,
# with Corvane loaded beside it in the same run:
#   reference: CALTWB (existing stations, ground lines interpolated) and
#   CALHDMDMX write 横断面地面线表 and data\方案1.dmx; HDMDES designs from
#   横断面地面线表 (no 横断面岩层线表 yet) and SAVEFILE keeps its areas;
#   then HDMDMX opens the palette; its dialog (template 6) chooses the
#   scheme's database, imports 方案1.dmx, shows station DK25+020.00 (a
#   picture of it is kept in pictures/), writes 用户横断面岩层线表 and
#   横断面岩层线表; HDMDES designs again, now from layer 0 of 横断面岩层线表.
# The fill and cut area of every section agree within what the file's three
# decimals can move them (0.0005 m on offsets, heights and the centre
# elevation, over at most 2 x 60 m of ground). A second run queries and
# saves a station without an edit and stores: the tables keep their rows; a
# file of a layer without points is refused. A third enters rock layers for
# four stations in one session (each chosen by the list, its arrows or a
# typed chainage) and reads both tables back. A fourth switches a queried
# station to 高程 and stores it (its design rows stay), then leaves a save
# unstored, which the unload's question (是 by default) stores.
#   pellory_palette.sh BIN_DIR INSTALL_DIR SCRATCH_DIR
set -euo pipefail
bin=$1 install=$2 scratch=$3
. "$(dirname "$0")/sample_scratch.sh"
win_data=$(win "$data")

cat > "$scratch/reference.scr" <<SCR
CALTWB
@205 2052=1 2055=1 IDOK
CALHDMDMX
@206 IDOK
HDMDES
@2005 IDOK
SAVEFILE
SCR
"$bin/cadhost" --install "$scratch/install" --load corvane --script "$scratch/reference.scr" > "$scratch/reference.log" ||
  { tail -20 "$scratch/reference.log"; fail "the reference run failed"; }
test -s "$data/方案1.dmx" || fail "CALHDMDMX wrote no ground-line file"
rock=$(sqlite3 "$data/方案1.mdb" "select count(*) from 横断面岩层线表" 2>/dev/null || echo 0)
test "$rock" -eq 0 || fail "the reference run must read 横断面地面线表 alone ($rock rows of 横断面岩层线表)"
cp "$data/HdmDetailArea.方案1" "$scratch/reference.area"

cat > "$scratch/palette.scr" <<SCR
HDMDMX
> 6 67
@file "$win_data\\方案1.mdb"
> 6 66
@file "$win_data\\方案1.dmx"
@msg IDOK
> 6 26=DK25+020.00
PICTURES
> 6 53
@msg IDOK
HDMDES
@2005 IDOK
SAVEFILE
SCR
"$bin/cadhost" --install "$scratch/install" --load corvane --load pellory --pictures "$scratch/pictures" \
  --script "$scratch/palette.scr" > "$scratch/palette.log" || { tail -20 "$scratch/palette.log"; fail "cadhost failed"; }
log="$scratch/palette.log"
for text in "[cadhost] 成功导入文件 [IDOK]" "[cadhost] 成功写入数据库 [IDOK]" "> 6 26=DK25+020.00"; do
  grep -qF "$text" "$log" || fail "the transcript lacks \"$text\""
done
! grep -qx "没有横断面岩层线表记录" "$log" || fail "HDMDES found no 横断面岩层线表"
picture=$(ls "$scratch/pictures"/001-0-*.png 2>/dev/null | head -1)
test -s "$picture" || fail "no picture of the palette"

ground=$(sqlite3 "$data/方案1.mdb" "select count(*) from 横断面地面线表")
design=$(sqlite3 "$data/方案1.mdb" "select count(*) from 横断面岩层线表 where 层号=0")
user=$(sqlite3 "$data/方案1.mdb" "select count(*) from 用户横断面岩层线表 where 层号=0")
test "$ground" -gt 1000 && test "$design" -eq "$ground" && test "$user" -eq "$ground" ||
  fail "横断面地面线表 $ground, 横断面岩层线表 $design, 用户横断面岩层线表 $user"

/usr/bin/python3 - "$scratch/reference.area" "$data/HdmDetailArea.方案1" <<'PY'
import sys
def sections(path):
    # After the count, one record per section: "mileage code", the fill and
    # the cut (total first), then the parts; records end with an empty line.
    lines = open(path, encoding="gbk").read().split("\n")[1:]
    out, record = [], []
    for line in lines + [""]:
        if line.strip():
            record.append(line.split())
        elif record:
            out.append((float(record[0][0]), float(record[1][0]), float(record[2][0])))
            record = []
    return out
reference, imported = sections(sys.argv[1]), sections(sys.argv[2])
assert len(reference) > 500 and len(imported) == len(reference), (len(reference), len(imported))
tolerance = 2 * 60.0 * 0.0005 + 2 * 60.0 * 0.0005
worst = 0.0
for (m0, f0, c0), (m1, f1, c1) in zip(reference, imported):
    assert abs(m0 - m1) < 1e-6, (m0, m1)
    assert abs(f0 - f1) <= tolerance and abs(c0 - c1) <= tolerance, (m0, f0, f1, c0, c1)
    worst = max(worst, abs(f0 - f1), abs(c0 - c1))
assert sum(1 for _, f, c in reference if f + c > 1.0) > 500
print("largest area difference %.4f m2 over %d sections" % (worst, len(reference)))
PY
# A station queried and saved (保存记录) without an edit, then stored: both
# tables keep every row, the file's three decimals not cut to the two the
# palette shows. A file whose layer has no point on either side is refused
# naming it, and the store after it keeps the rows too.
tables() {
  sqlite3 "$data/方案1.mdb" "select * from 用户横断面岩层线表 order by ID; select * from 横断面岩层线表 order by ID"
}
tables > "$scratch/stored.txt"
printf '基线\r\nDK25+010 100 1\r\n1 999 999\r\n999\r\n' > "$scratch/empty.txt"
cat > "$scratch/again.scr" <<SCR
HDMDMX
> 6 67
@file "$win_data\\方案1.mdb"
> 6 38=0 26=DK25+000.00 39
> 6 51
> 6 53
@msg IDOK
> 6 66
@file "$(win "$scratch")\\empty.txt"
@msg IDOK
> 6 53
@msg IDOK
SCR
"$bin/cadhost" --install "$scratch/install" --load pellory --script "$scratch/again.scr" > "$scratch/again.log" ||
  { tail -20 "$scratch/again.log"; fail "cadhost failed on the second run"; }
grep -qF "桩号DK25+010第0层左右两侧都没有地面点。未导入。" "$scratch/again.log" ||
  { tail -20 "$scratch/again.log"; fail "the file of a layer without points was not refused"; }
test "$(grep -cF "成功写入数据库 [IDOK]" "$scratch/again.log")" -eq 2 || fail "the two stores did not both write"
tables > "$scratch/again.txt"
test "$(wc -l < "$scratch/stored.txt")" -gt 2000 || fail "too few rows stored"
cmp -s "$scratch/stored.txt" "$scratch/again.txt" ||
  fail "a query and a save without an edit changed the rows: $(diff "$scratch/stored.txt" "$scratch/again.txt" | head -4)"

# Rock layers entered by hand for four stations in one session, as a new
# user does: each station chosen (the list, its arrows, a chainage typed and
# 查询), 层号 1, 查询, 岩性, its points, 保存记录; then 存入数据库. Read back
# with sqlite3, both tables hold each station's layer 1 at its own chainage
# with its own centre elevation, its points behind the centre point
# interpolated between the first points of its sides, and every row of
# layer 0 as it was.
cat > "$scratch/rock.scr" <<SCR
HDMDMX
> 6 67
@file "$win_data\\方案1.mdb"
> 6 26=DK25+000.00 38=1 39 31=Ⅲ 43[1,0]=3 43[1,1]=-1 42[1,0]=4 42[1,1]=-1.25 51
> 6 27=+1 38=1 39 31=Ⅲ 43[1,0]=5 43[1,1]=-2 42[1,0]=6 42[1,1]=-2.25 51
> 6 44=DK25+040 39 38=1 39 31=Ⅳ 43[1,0]=7 43[1,1]=-3 42[1,0]=8 42[1,1]=-3.25 51
> 6 27=+1 38=1 39 31=Ⅳ 43[1,0]=9 43[1,1]=-4 42[1,0]=10 42[1,1]=-4.25 51
> 6 53
@msg IDOK
SCR
"$bin/cadhost" --install "$scratch/install" --load pellory --script "$scratch/rock.scr" > "$scratch/rock.log" ||
  { tail -20 "$scratch/rock.log"; fail "cadhost failed on the rock layers of four stations"; }
for table in 用户横断面岩层线表 横断面岩层线表; do
  sqlite3 -csv "$data/方案1.mdb" "select * from $table order by ID" > "$scratch/rock-$table.csv"
done
/usr/bin/python3 - "$scratch/stored.txt" "$scratch/rock-用户横断面岩层线表.csv" "$scratch/rock-横断面岩层线表.csv" <<'PY' ||
import csv, sys
# Before: both tables' rows as sqlite3 lists them ("|" between the columns),
# the user table's first. A row: ID, 中桩里程冠号, 中桩里程数, 地面高程, 层号,
# 岩层性质, 左或右, 地面点数, then the point pairs.
before = [line.rstrip("\n").split("|") for line in open(sys.argv[1], encoding="utf-8")]
tables = [list(csv.reader(open(p, encoding="utf-8"))) for p in sys.argv[2:4]]
half = len(before) // 2
typed = {  # station: rock type, its first left point, its first right point
    25000: (3, (3, -1), (4, -1.25)), 25020: (3, (5, -2), (6, -2.25)),
    25040: (4, (7, -3), (8, -3.25)), 25060: (4, (9, -4), (10, -4.25)),
}
for t, rows in enumerate(tables):
    layer0 = [r for r in rows if r[4] == "0"]
    # The ground rows as they were (their IDs move up behind the new rows).
    assert [r[1:] for r in layer0] == [r[1:] for r in before[t * half:(t + 1) * half]], "layer 0 changed"
    elevation = {float(r[2]): r[3] for r in layer0}
    layer1 = [r for r in rows if r[4] == "1"]
    assert len(layer1) == 2 * len(typed), [r[:8] for r in layer1]
    for r in layer1:
        station = float(r[2])
        rock, (dl, hl), (dr, hr) = typed[station]
        v = hl + (hr - hl) * dl / (dl + dr)
        d, h = (dl, hl) if r[6] == "左" else (dr, hr)
        assert r[3] == elevation[station] and int(r[5]) == rock and r[7] == "2", r[:8]
        points = [float(x) for x in r[8:12]]
        assert all(abs(a - b) < 1e-9 for a, b in zip(points, [0, v, d, h])), (r[:12], v)
print("rock layers of four stations: each at its own station")
PY
  fail "the rock layers of four stations were not stored each at its own station"

# A station whose centre elevation (122.1449) the palette shows cut to
# 122.14, queried, switched to 高程 (24), saved and stored: the store asks
# before it converts the line's other records, entered as 高差, as 高程 (是
# here), and the station's points keep their height differences in
# 横断面岩层线表 (converted with the cut centre elevation they moved by
# 0.0049). Then a save left unstored: the unload asks whether to store it,
# and the script's default (是) stores it.
station="中桩里程数=25020 and 层号=0"
for table in 用户横断面岩层线表 横断面岩层线表; do
  sqlite3 "$data/方案1.mdb" "update $table set 地面高程=122.1449 where $station"
done
sqlite3 -csv "$data/方案1.mdb" "select * from 横断面岩层线表 where $station order by ID" > "$scratch/switch-before.csv"
cat > "$scratch/switch.scr" <<SCR
HDMDMX
> 6 67
@file "$win_data\\方案1.mdb"
> 6 38=0 26=DK25+020.00 39
> 6 24
> 6 51
> 6 53
@msg IDYES
@msg IDOK
> 6 38=0 26=DK25+000.00 39
> 6 43[1,2]=121.5 51
SCR
"$bin/cadhost" --install "$scratch/install" --load pellory --script "$scratch/switch.scr" > "$scratch/switch.log" ||
  { tail -20 "$scratch/switch.log"; fail "cadhost failed on the switch of 高差 and 高程"; }
sqlite3 -csv "$data/方案1.mdb" "select * from 横断面岩层线表 where $station order by ID" > "$scratch/switch-after.csv"
/usr/bin/python3 - "$scratch/switch-before.csv" "$scratch/switch-after.csv" <<'PY' || fail "the switch to 高程 moved the points"
import csv, sys
before, after = (list(csv.reader(open(p, encoding="utf-8"))) for p in sys.argv[1:3])
assert len(before) == 2 and len(after) == 2, (before, after)
for b, a in zip(before, after):
    assert len(b) == len(a), (b, a)
    for x, y in zip(b, a):
        try:
            assert abs(float(x) - float(y)) < 1e-9, (b, a)
        except ValueError:
            assert x == y, (b, a)
PY
grep -qF "而当前选择的是“相对中桩、高程”: 按“相对中桩、高程”换算存入, 设计表中这些记录的数据将改变。" "$scratch/switch.log" ||
  fail "the store of a line whose other stations were entered as 高差 did not ask before converting them as 高程"
grep -qF "[cadhost] 是否将数据写入数据库! [IDYES by default]" "$scratch/switch.log" ||
  fail "the unload did not ask about the records saved and not stored"
first=$(sqlite3 "$data/方案1.mdb" "select 点2与中桩高程差 from 用户横断面岩层线表 where 中桩里程数=25000 and 层号=0 and 左或右='左'")
test "$first" = "121.5" || fail "the record saved before the unload was not stored (点2 $first)"

echo "pellory palette: ok"

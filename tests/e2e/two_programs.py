#!/usr/bin/python3
"""Two programs on one project: an editor open in one cadhost while another
cadhost writes the same table.

Over the sample project, cadhost A runs as a person types into it (its
input a pipe, --interactive), so that another program can write between A's
lines:

1. the navigator's editor of 填挖表: A opens it from the tree and edits a
   cell; B (another cadhost) runs CALTWB, which writes 填挖表 anew; A's save
   is refused with the message naming the table, and 否 keeps A's rows in
   the editor while CALTWB's rows stay in the database; a second save
   answered 是 loads CALTWB's rows into the editor, and A's edit made again
   on them saves (that save is not stale: nothing changed the table since
   the reload), keeping every other row of CALTWB's as it wrote it;
2. the plan's editor of 大中桥 (its 刷新图形 saves and redraws): A opens it
   from the project tree and renames a bridge; B (another cadhost, the
   navigator's editor) adds a bridge and saves; A's 刷新图形 is refused and
   does not redraw, the three bridges stay; answered 是 the editor shows the
   three, and A's rename made again saves and redraws, the added bridge kept;
3. the cross-section design: A runs HDMDES (drawing the sections) and stays
   open; B (another cadhost) runs CALTWB at another interval and HDMDES; in
   A a grip drag re-designs a section and SAVEFILE is refused, naming the
   result file B rewrote: B's result files and 横断面数量表 stay as B wrote
   them. A's DRAWHDM then reads B's design back from the files and SAVEFILE
   stores it: the result files are B's (less the width of the section count
   heading HdmResultData and HdmDetailArea) and match 填挖表 as B wrote it.

two_programs.py BIN_DIR INSTALL_DIR SCRATCH_DIR
"""
import os
import select
import sqlite3
import subprocess
import sys
import time

bin_dir, install, scratch = (os.path.abspath(a) for a in sys.argv[1:4])
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from workflow_files import sample_scratch  # noqa: E402

env, work_install, project = sample_scratch(bin_dir, install, scratch)
database = os.path.join(project, "data", "方案1.mdb")
cadhost = os.path.join(bin_dir, "cadhost")
CHANGED = "表“{}”在载入之后已被其他程序修改，本次没有写入任何数据。"
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def rows(table, columns="*"):
    with sqlite3.connect(database) as db:
        return db.execute(f"select {columns} from {table} order by ID").fetchall()


class Typed:
    """cadhost with a pipe for its terminal: each line is sent when the one
    before has run (the terminal asks for the next)."""

    PROMPTS = ("Command: ", "Button: ", "Words: ")

    def __init__(self, module):
        self.process = subprocess.Popen([cadhost, "--install", work_install, "--load", module, "--interactive"],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        cwd=project, env=env)
        self.text = ""
        self.wait()

    def wait(self, timeout=300):
        data = b""
        end = time.time() + timeout
        while time.time() < end:
            ready, _, _ = select.select([self.process.stdout], [], [], 1.0)
            if not ready:
                continue
            chunk = os.read(self.process.stdout.fileno(), 65536)
            if not chunk:
                break
            data += chunk
            text = data.decode("utf-8", "replace")
            if text.endswith(self.PROMPTS):
                self.text += text
                return text
        self.text += data.decode("utf-8", "replace")
        raise RuntimeError("cadhost did not ask for its next line:\n" + self.text[-2000:])

    def type(self, line):
        """Sends a line; what it printed, up to the next question."""
        self.process.stdin.write((line + "\n").encode())
        self.process.stdin.flush()
        return self.wait()

    def end(self):
        self.process.stdin.close()
        self.process.wait(timeout=120)
        return self.process.returncode


def other_cadhost(module, lines):
    script = os.path.join(scratch, "other.scr")
    with open(script, "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line in lines))
    run = subprocess.run([cadhost, "--install", work_install, "--load", module, "--script", script], cwd=project,
                         env=env, capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        fail(f"the other cadhost ({lines[0]}) failed: {run.stderr[-500:]}")
    return run.stdout


# ---- 1. the navigator's editor of 填挖表 and CALTWB in another cadhost ----
a = Typed("tamsel")
a.type("TREE")
a.type("> 2161 206:dbl=方案1/结果数据/纵断面/基线/填挖表")
a.type("> 8001 8003[1,17]=编辑器的附注")
other_cadhost("corvane", ["CALTWB", "@205 2052=1 2055=1 IDOK", "@msg IDOK"])
written = rows("填挖表")
if not written or written[0][17] == "编辑器的附注":
    fail("CALTWB wrote no 填挖表")
shown = a.type("> 8001 3")
if CHANGED.format("填挖表") not in shown or not shown.endswith("Button: "):
    fail("the stale save of 填挖表 did not say so:\n" + shown[-800:])
a.type("IDNO")
if rows("填挖表") != written:
    fail("the stale save of 填挖表 changed the table")
# Saved again: refused again (the editor still holds its own rows); 是 loads CALTWB's.
if CHANGED.format("填挖表") not in a.type("> 8001 3"):
    fail("the second stale save of 填挖表 was not refused")
a.type("IDYES")
if rows("填挖表") != written:
    fail("the refused saves changed 填挖表")
a.type("> 8001 8003[1,17]=编辑器的附注")
shown = a.type("> 8001 3")
if "已被其他程序修改" in shown:
    fail("the save after the reload was refused:\n" + shown[-800:])
expected = [written[0][:17] + ("编辑器的附注",)] + written[1:]
if rows("填挖表") != expected:
    fail("填挖表 after the save over the reloaded rows is not CALTWB's with the one note")
a.type("> 8001 4")
if a.end() != 0:
    fail("cadhost A (navigator) ended with an error:\n" + a.text[-1500:])

# ---- 2. the plan's editor of 大中桥 and the navigator's in another cadhost ----
before = rows("大中桥", "桥梁名称")
if len(before) != 2:
    fail(f"the sample has {len(before)} bridges, not 2")
a = Typed("brevell")
a.type("DEZERORUR")
a.type("233=1 IDOK")
a.type("> 2163 2062:dbl=方案名称：方案1/基线/插旗/大中桥")
a.type("> 2251 2003[1,1]=改名桥")
other_cadhost("tamsel", ["TREE", "> 2161 206:dbl=方案1/输入数据/插旗/基线/大中桥", "> 8001 8003[2,1]", "> 8001 8011",
                         "> 8001 8003[3,1]=新增桥 8003[3,2]=DK 8003[3,3]=40000 8003[3,4]=DK 8003[3,5]=39980 "
                         "8003[3,6]=DK 8003[3,7]=40020 8003[3,8]=1-32m 8003[3,10]=40", "> 8001 3"])
three = rows("大中桥", "桥梁名称")
if [r[0] for r in three] != [before[0][0], before[1][0], "新增桥"]:
    fail(f"the navigator did not add the bridge: {three}")
shown = a.type("> 2251 232")
if CHANGED.format("大中桥") not in shown:
    fail("the stale 刷新图形 did not say so:\n" + shown[-800:])
shown += a.type("IDNO")
if "INBMBR" in shown:
    fail("the refused save redrew the bridges")
if rows("大中桥", "桥梁名称") != three:
    fail("the stale 刷新图形 lost the bridge the other program added")
a.type("> 2251 232")
a.type("IDYES")
a.type("> 2251 2003[1,1]=改名桥")
shown = a.type("> 2251 232")
if "已被其他程序修改" in shown or "INBMBR" not in shown:
    fail("刷新图形 after the reload did not save and redraw:\n" + shown[-800:])
if [r[0] for r in rows("大中桥", "桥梁名称")] != ["改名桥", before[1][0], "新增桥"]:
    fail(f"大中桥 after the save over the reloaded rows: {rows('大中桥', '桥梁名称')}")
a.type("> 2251 4")
if a.end() != 0:
    fail("cadhost A (plan) ended with an error:\n" + a.text[-1500:])

# ---- 3. the cross-section design: HDMDES in A, CALTWB and HDMDES in B ----
RESULTS = ["ylex", "HdmResultData", "HdmDetailArea", "ZdkData", "PMZTT", "HdmRXDResultData", "HdmRXDDetailArea",
           "RXDZdkData", "RXDPMZTT"]
REFUSED = ("结果文件HdmResultData.方案1在本程序设计或读入横断面之后已被其他程序改写, 本次没有写入任何文件; "
           "请用DRAWHDM重新读入横断面设计, 或用HDMDES重新设计横断面!")


def result_files():
    files = {}
    for name in RESULTS:
        path = os.path.join(project, "data", name + ".方案1")
        files[name] = open(path, "rb").read() if os.path.exists(path) else None
    return files


def quantity_rows():
    with sqlite3.connect(database) as db:
        return db.execute("select * from 横断面数量表 order by 序号").fetchall()


def without_count(data):
    """A result file less its first line (the section count, "%10d" from HDMDES, "%d" from SAVEFILE)."""
    return data[data.index(b"\n"):] if data else data


a = Typed("corvane")
a.type("HDMDES")
shown = a.type("210=1 IDOK")
if "正在绘制横断面.... " not in shown or not shown.endswith("Command: "):
    fail("A's HDMDES did not design and draw:\n" + shown[-800:])
fill_cut_a = rows("填挖表")
other_cadhost("corvane", ["CALTWB", "@205 2053=1 2054=50 2055=1 IDOK", "@msg IDOK", "HDMDES", "@2005 IDOK"])
fill_cut_b = rows("填挖表")
written = result_files()
quantities = quantity_rows()
if len(fill_cut_b) == len(fill_cut_a) or written["HdmResultData"] is None:
    fail(f"B's CALTWB and HDMDES did not design anew ({len(fill_cut_a)} and {len(fill_cut_b)} stations)")
# The left slope of the first section dragged 1 mm of the sheet out: the section designed again.
shown = a.type("GRIPMOVE 290.75,55 290.75,55 @-1,0")
if "Specify stretch point" not in shown or "cannot" in shown or "设计数据中没有" in shown:
    fail("A's grip drag did not move the first section's slope:\n" + shown[-800:])
shown = a.type("SAVEFILE")
if REFUSED not in shown or not shown.endswith("Button: "):
    fail("A's SAVEFILE over B's design did not say so:\n" + shown[-800:])
shown += a.type("IDOK")
if "3D OK!" in shown:
    fail("A's refused SAVEFILE saved")
if result_files() != written or quantity_rows() != quantities:
    fail("A's refused SAVEFILE changed B's result files or 横断面数量表")
a.type("DRAWHDM")
shown = a.type("IDOK")
if "结果文件已被其他程序改写, 从结果文件重新读入横断面设计" not in shown:
    fail("A's DRAWHDM did not read B's design back:\n" + shown[-800:])
shown = a.type("SAVEFILE")
if "3D OK!" not in shown or "已被其他程序" in shown:
    fail("A's SAVEFILE of the design read back did not save:\n" + shown[-800:])
saved = result_files()
for name in RESULTS:
    counted = name in ("HdmResultData", "HdmDetailArea")
    if (without_count(saved[name]) if counted else saved[name]) != (without_count(written[name]) if counted
                                                                     else written[name]):
        fail(f"{name} as A saved the design read back is not B's")
if quantity_rows() != quantities or rows("填挖表") != fill_cut_b:
    fail("横断面数量表 or 填挖表 after A's save of the design read back is not B's")
if a.end() != 0:
    fail("cadhost A (sections) ended with an error:\n" + a.text[-1500:])

if failures:
    sys.exit("two programs: " + "; ".join(failures))
print("two programs: ok")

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
   three, and A's rename made again saves and redraws, the added bridge kept.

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

if failures:
    sys.exit("two programs: " + "; ".join(failures))
print("two programs: ok")

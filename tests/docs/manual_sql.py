#!/usr/bin/python3
"""The manual's own-project SQL runs as written.

manual_sql.py SOURCE_DIR BIN_DIR INSTALL_DIR SCRATCH_DIR

Takes the SQL example of docs/own-project.md as it stands there, makes a
scheme database as the manual's step 4 says (cadhost --load tamsel --run TREE
--run TREE over a project without one) and runs the example on it with
`sqlite3 -bail`, as the manual says: it must run without an error and leave
every table it writes with its rows, the bridge's 100年水位高程 included. The
line it enters must be the OwnProject test's line, which the manual says it is
(own_project.py's alignment). And the two faults the manual warns of, as rows
of one table: the column name unquoted under -bail stores nothing; without
-bail the other tables are committed and the bridge is lost.
"""
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import textwrap

src, bin_dir, install, scratch = (os.path.abspath(a) for a in sys.argv[1:5])
failures = []


def expect(ok, message):
    if not ok:
        failures.append(message)
        print("manual sql: " + message, flush=True)


def win(path):
    return "Z:" + path.replace("/", "\\")


def manual_example():
    """The one ```sql block of docs/own-project.md, its list indent taken off."""
    with open(os.path.join(src, "docs", "own-project.md"), encoding="utf-8") as f:
        text = f.read()
    blocks = re.findall(r"^( *)```sql\n(.*?)^\1```", text, re.S | re.M)
    if len(blocks) != 1:
        sys.exit(f"manual sql: docs/own-project.md holds {len(blocks)} sql blocks, not one")
    return textwrap.dedent(blocks[0][1])


def fresh_scheme(name):
    """A project whose scheme database TREE made from the template, as the
    manual's step 4 makes it; the database's path."""
    top = os.path.join(scratch, name)
    project = os.path.join(top, "myproject")
    os.makedirs(os.path.join(project, "data"))
    with open(os.path.join(project, "project"), "w", encoding="utf-8") as f:
        f.write("方案1\n")
    inst = os.path.join(top, "install")
    shutil.copytree(install, inst)
    with open(os.path.join(inst, "workdir"), "w", encoding="utf-8") as f:
        f.write(win(project) + "\n")
    env = dict(os.environ, CADHOST_DRIVE_ROOT=os.path.join(top, "drives"), CADHOST_FIXED_TEXT_METRICS="1")
    run = subprocess.run([os.path.join(bin_dir, "cadhost"), "--install", inst, "--load", "tamsel",
                          "--run", "TREE", "--run", "TREE"], cwd=top, env=env, capture_output=True, text=True)
    db = os.path.join(project, "data", "方案1.mdb")
    if run.returncode != 0 or not os.path.isfile(db):
        sys.exit(f"manual sql: TREE made no scheme database in {project}:\n{run.stdout[-2000:]}{run.stderr}")
    return db


def run_sql(db, sql, bail):
    args = ["sqlite3"] + (["-bail"] if bail else []) + [db]
    return subprocess.run(args, input=sql, capture_output=True, text=True)


def rows(db, table, columns="*"):
    with sqlite3.connect(db) as c:
        return c.execute(f'select {columns} from "{table}" order by ID').fetchall()


os.makedirs(scratch, exist_ok=True)
shutil.rmtree(scratch)
os.makedirs(scratch)
example = manual_example()
template = fresh_scheme("template")

# The example as written, run as the manual says.
db = os.path.join(scratch, "manual.mdb")
shutil.copy(template, db)
r = run_sql(db, example, bail=True)
expect(r.returncode == 0 and not r.stderr, f"sqlite3 -bail on the manual's example: status {r.returncode}, {r.stderr}")
counts = {t: len(rows(db, t)) for t in ("曲线表", "断链表", "坡度表", "大中桥")}
expect(counts == {"曲线表": 4, "断链表": 3, "坡度表": 4, "大中桥": 1}, f"the example stored {counts}")
bridge = rows(db, "大中桥", '桥梁名称, 起点里程数, 终点里程数, 桥全长, "100年水位高程"')
expect(len(bridge) == 1 and bridge[0][3] == bridge[0][2] - bridge[0][1] and bridge[0][4] is not None,
       f"大中桥 holds {bridge}: its length from its ends and its 100年水位高程 stored")
breaks = rows(db, "断链表", "等号左里程数, 等号右里程数, 断链长度")
expect(len(breaks) == 3 and abs(breaks[1][1] - breaks[1][0] - breaks[1][2]) < 1e-9,
       f"断链表's chain break: 断链长度 is after − before ({breaks})")

# The line of the example is the OwnProject test's line.
own_sql = subprocess.run(["/usr/bin/python3", os.path.join(src, "tests", "e2e", "own_project.py"), "alignment"],
                         capture_output=True, text=True, check=True).stdout
own = os.path.join(scratch, "own.mdb")
shutil.copy(template, own)
r = run_sql(own, own_sql, bail=True)
expect(r.returncode == 0, f"own_project.py's alignment: {r.stderr}")
for table in ("曲线表", "断链表", "坡度表"):
    expect(rows(db, table) == rows(own, table), f"{table} of the manual's example is not the OwnProject test's")

# The faults the manual warns of: what each way of running a wrong file stores.
unquoted = example.replace('"100年水位高程"', "100年水位高程")
expect(unquoted != example, "the example does not quote 100年水位高程")
cases = [
    # name, sql, -bail, exit status, rows of 曲线表 and of 大中桥 stored
    ("the example as written, -bail", example, True, 0, 4, 1),
    ("the column unquoted, -bail: nothing stored", unquoted, True, 1, 0, 0),
    ("the column unquoted, no -bail: the line committed, the bridge lost", unquoted, False, 1, 4, 0),
]
for name, sql, bail, status, curves, bridges in cases:
    db = os.path.join(scratch, "case.mdb")
    shutil.copy(template, db)
    r = run_sql(db, sql, bail)
    got = (r.returncode, len(rows(db, "曲线表")), len(rows(db, "大中桥")))
    expect(got == (status, curves, bridges), f"{name}: status, 曲线表, 大中桥 {got}, not {(status, curves, bridges)}")
    if status:
        expect("100年水位高程" in r.stderr, f"{name}: sqlite3 does not name the column: {r.stderr}")

print("manual sql: " + ("OK" if not failures else f"{len(failures)} failures"))
sys.exit(1 if failures else 0)

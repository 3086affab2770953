#!/usr/bin/python3
"""A scheme database that another program holds locked.

Over a sample project (sections every 200 m), another connection holds a
lock on data/方案1.mdb (an exclusive one, or a writer's that lets it be read) while
cadhost runs one command that opens it (the lines of tools/workflow.scr's
step). For each command: the run ends with exit status 1, the transcript says
once that the database is in use by another program, the run's error names
the command as stopped, and no further open of the database reports a failure
of its own (the command's own note of the failed open may follow, once). The lock is held by a process of its own, so the editor cannot see it
otherwise than a user's editor would.

Then HDMDES under such a lock, held before it starts or taken while it
designs: it stores nothing of its design, the result files, their set file
and 横断面数量表 stay those of the last design.

locked_database.py BIN_DIR INSTALL_DIR SCRATCH_DIR
"""
import os
import sqlite3
import subprocess
import sys

bin_dir, install, scratch = (os.path.abspath(a) for a in sys.argv[1:4])
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
from workflow_files import MODULES, SCHEME, sample_scratch  # noqa: E402

env, work_install, project = sample_scratch(bin_dir, install, scratch, "--interval", "200")
database = os.path.join(project, "data", SCHEME + ".mdb")
IN_USE = "is in use by another program"

# (what, the lock, script lines). EXCLUSIVE: nobody reads or writes; IMMEDIATE: a writer's
# transaction, the database can be read but not written (the command finds it at its first write).
CASES = [
    ("the plan (every structure table)", "EXCLUSIVE",
     ["DEZERORUR", "@2001 249=2000 2253=公里标 2261=1 2271=1 2281=1 2312=1 2304=1 2293=1 233=1 IDOK"]),
    ("the fill/cut table", "EXCLUSIVE", ["CALTWB", "@205 2052=1 2055=1 IDOK", "@msg IDOK"]),
    ("the section design", "EXCLUSIVE", ["HDMDES", "@2005 210=1 2181=1 IDOK"]),
    ("the fill/cut table written", "IMMEDIATE", ["CALTWB", "@205 2052=1 2055=1 IDOK", "@msg IDOK"]),
]

# The lock: a process of its own holding an exclusive transaction until told to stop.
HOLDER = """
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN " + sys.argv[2])
db.execute("CREATE TABLE IF NOT EXISTS held_by_another_program (x)")
print("locked", flush=True)
sys.stdin.read()
db.execute("ROLLBACK")
"""

failures = []
for what, kind, lines in CASES:
    holder = subprocess.Popen([sys.executable, "-c", HOLDER, database, kind], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              text=True)
    try:
        if holder.stdout.readline().strip() != "locked":
            failures.append(f"{what}: the lock could not be taken")
            continue
        script = os.path.join(scratch, "run.scr")
        with open(script, "w", encoding="utf-8") as f:
            f.write("".join(line + "\n" for line in lines))
        loads = [word for module in MODULES for word in ("--load", module)]
        try:
            run = subprocess.run([os.path.join(bin_dir, "cadhost"), "--install", work_install, *loads, "--script",
                                  script], cwd=project, env=env, capture_output=True, text=True, timeout=300)
        except subprocess.TimeoutExpired:
            failures.append(f"{what}: the command did not stop")
            continue
    finally:
        holder.stdin.close()
        holder.wait()
    command = lines[0]
    said = sum(1 for line in run.stdout.splitlines() if line.startswith("The database '") and IN_USE in line)
    quoted = sum(1 for line in run.stdout.splitlines() if IN_USE in line) - said  # in the command's own note
    print(f"locked database: {what}: exit {run.returncode}, said {said} time(s); stderr: {run.stderr.strip()}",
          flush=True)
    if run.returncode != 1:
        failures.append(f"{what}: exit status {run.returncode}, not 1")
    if said != 1:
        failures.append(f"{what}: the transcript says {said} times that the database is in use, not once")
    if quoted > 1:
        failures.append(f"{what}: {quoted} notes of the command quote the lock, not one at most")
    if f"{command} stopped: " not in run.stderr or IN_USE not in run.stderr:
        failures.append(f"{what}: the run's error does not name {command} as stopped: {run.stderr.strip()}")
    if "数据库连接失败: " in run.stdout:
        failures.append(f"{what}: an open of the locked database reports a failure of its own")
    # The command's own note of the failed open (a module's alert) may follow, once: not one per open.
    naming = [line for line in run.stdout.splitlines() if SCHEME + ".mdb" in line]
    if len(naming) > 2:
        failures.append(f"{what}: {len(naming)} lines of the transcript name the database: {naming[:4]}")
    with open(os.path.join(scratch, command + ".log"), "w", encoding="utf-8") as log:
        log.write(run.stdout + run.stderr)

# --- A design under another program's lock -----------------------------------------------
# HDMDES replaced every result file with its new design, then its write of 横断面数量表 failed on the lock ("...is in
# use by another program...", exit 1): the table kept the last design beside the files of the new one. Now nothing of
# the new design is stored: every result file, the set file HdmResultSet, 横断面数量表 and the id stored with it stay
# those of the last design, and nothing is left beside them. The lock is taken before HDMDES starts (IMMEDIATE: the
# tables can be read, not written) or while it designs (EXCLUSIVE, taken as the transcript says the design has begun).
# Unlocked, the same HDMDES stores the new design whole.
DESIGN = ["HDMDES", "@2005 210=1 2181=1 IDOK"]
DESIGN_FILES = ["ylex", "HdmResultData", "HdmDetailArea", "ZdkData", "PMZTT", "HdmRXDResultData", "HdmRXDDetailArea",
                "RXDZdkData", "RXDPMZTT", "BJPT", "RXDBJPT", "3DFW", "Hole", "Zx3d", "Yx3d", "bribase", "HdmResultSet"]
DESIGN_BEGUN = "正在自动设计横断面"
NOT_STORED = "本次的横断面设计没有存入: 结果文件和横断面数量表都没有改动。"
data = os.path.join(project, "data")

# The lock on demand: a process of its own that takes it when told ("lock" on its input) and holds it until its
# input ends.
HOLDER_ON_DEMAND = """
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=30)
if sys.stdin.readline().strip() == "lock":
    db.execute("BEGIN " + sys.argv[2])
    db.execute("CREATE TABLE IF NOT EXISTS held_by_another_program (x)")
    print("locked", flush=True)
    sys.stdin.read()
    db.execute("ROLLBACK")
"""


def cadhost(lines, name):
    script = os.path.join(scratch, name + ".scr")
    with open(script, "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line in lines))
    loads = [word for module in MODULES for word in ("--load", module)]
    return subprocess.Popen([os.path.join(bin_dir, "cadhost"), "--install", work_install, *loads, "--script", script],
                            cwd=project, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def stored_design():
    """The result files' bytes and the rows of 横断面数量表 and 横断面结果文件组."""
    files = {}
    for name in DESIGN_FILES:
        path = os.path.join(data, f"{name}.{SCHEME}")
        if os.path.exists(path):
            with open(path, "rb") as f:
                files[name] = f.read()
    db = sqlite3.connect("file:" + database + "?mode=ro", uri=True)
    try:
        tables = {t: db.execute(f"select * from {t}").fetchall() for t in ("横断面数量表", "横断面结果文件组")}
    finally:
        db.close()
    return files, tables


def left_beside():
    return sorted(n for n in os.listdir(data) if n.startswith(".") and n.endswith(".tmp"))


prepare = cadhost(["CALTWB", "@205 2052=1 2055=1 IDOK", "@msg IDOK", "CALHDMDMX", "@206 IDOK"] + DESIGN, "prepare")
prepare.communicate(timeout=300)
if prepare.returncode != 0:
    failures.append("the design before the locked ones failed (see prepare.scr)")
last = stored_design()
raise_profile = sqlite3.connect(database)
raise_profile.execute("update 坡度表 set 设计高程=设计高程+1")  # a design made now differs from the last
raise_profile.commit()
raise_profile.close()
for what, kind, when in (("a design under a lock held before it", "IMMEDIATE", None),
                         ("a design under a lock taken while it designs", "EXCLUSIVE", DESIGN_BEGUN)):
    holder = subprocess.Popen([sys.executable, "-c", HOLDER_ON_DEMAND, database, kind], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True)
    transcript = []
    locked = False
    try:
        if when is None:
            holder.stdin.write("lock\n")
            holder.stdin.flush()
            locked = holder.stdout.readline().strip() == "locked"
        run = cadhost(DESIGN, "design-locked")
        for line in run.stdout:
            transcript.append(line)
            if when is not None and when in line:
                holder.stdin.write("lock\n")
                holder.stdin.flush()
                locked = holder.stdout.readline().strip() == "locked"
        run.wait(timeout=300)
    finally:
        holder.stdin.close()
        holder.wait()
    said = "".join(transcript)
    with open(os.path.join(scratch, kind + "-design.log"), "w", encoding="utf-8") as log:
        log.write(said)
    print(f"locked database: {what}: exit {run.returncode}", flush=True)
    if not locked:
        failures.append(f"{what}: the lock could not be taken")
    if run.returncode != 1 or IN_USE not in said:
        failures.append(f"{what}: exit status {run.returncode}, the lock said: {IN_USE in said}")
    if NOT_STORED not in said:
        failures.append(f"{what}: the transcript does not say that nothing was stored")
    now = stored_design()
    changed = sorted(n for n in set(now[0]) | set(last[0]) if now[0].get(n) != last[0].get(n))
    changed += [t for t in now[1] if now[1][t] != last[1][t]]
    if changed:
        failures.append(f"{what}: not the last design any more: {changed}")
    if left_beside():
        failures.append(f"{what}: left beside the files: {left_beside()}")

run = cadhost(DESIGN, "design")
said = run.communicate(timeout=300)[0]
now = stored_design()
if run.returncode != 0 or now[0]["HdmResultData"] == last[0]["HdmResultData"] or now[1] == last[1]:
    failures.append(f"the design without a lock did not store the new design (exit {run.returncode})")
elif now[0]["HdmResultSet"].split()[1].decode() != now[1]["横断面结果文件组"][0][0]:
    failures.append("the design without a lock: its set file and the id stored with 横断面数量表 differ")

# The database is untouched by the runs and the lock's transaction.
db = sqlite3.connect("file:" + database + "?mode=ro", uri=True)
try:
    if db.execute("PRAGMA integrity_check").fetchall() != [("ok",)]:
        failures.append("the database fails its integrity check")
    if db.execute("SELECT count(*) FROM sqlite_master WHERE name = 'held_by_another_program'").fetchone()[0]:
        failures.append("the other program's transaction was kept")
finally:
    db.close()

for f in failures:
    print("locked database: " + f, flush=True)
if failures:
    sys.exit(1)
print("locked database: OK")

#!/usr/bin/python3
"""Two programs designing on one project at once never damage its scheme database.

Over the sample project (its stations of 填挖表 and their ground lines
stored by a CALTWB first, 横断面数量表 not yet made), two cadhost processes run
at once, as two engineers on one project: A runs HDMDES, B runs CALTWB at
another interval (every 50 m) and then HDMDES. B starts at a moment drawn
from a seeded generator, from a whole run of B before A's start to a whole
run of A before B's, so that every overlap of the two is tried; each try
starts from the same project. After each try:

- the database passes PRAGMA integrity_check and no journal is left;
- 横断面数量表 holds only rows of its own: its 序号 numbers them 1, 2, ... in
  order, and every field has its column's kind (a text 中桩里程冠号, a whole
  断面性质, numbers in the other columns, none missing). Once such a try left it
  holding rows of 填挖表 ("On tree page 346 cell 10: Rowid 984 out of order");
- each process ended well, or was refused with the message the system gives
  for a database another program holds locked (it never writes beside it).

The seed is printed; TWO_WRITERS_SEED replays it. TWO_WRITERS_TRIES sets the
number of tries (25 by default: on the code that let a second program write
beside the first, about one try in six damaged the database).

two_writers.py BIN_DIR INSTALL_DIR SCRATCH_DIR
"""
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import time

bin_dir, install, scratch = (os.path.abspath(a) for a in sys.argv[1:4])
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from workflow_files import SCHEME, sample_scratch  # noqa: E402

TRIES = int(os.environ.get("TWO_WRITERS_TRIES") or 25)
seed = int(os.environ.get("TWO_WRITERS_SEED") or random.SystemRandom().randrange(1, 2**31))
print(f"two writers: {TRIES} tries, seed {seed} (TWO_WRITERS_SEED={seed} replays it)", flush=True)

env, work_install, project = sample_scratch(bin_dir, install, scratch)
cadhost = os.path.join(bin_dir, "cadhost")
data = os.path.join(project, "data")
database = os.path.join(data, SCHEME + ".mdb")
IN_USE = "is in use by another program, which holds it locked"
failures = []


def fail(message):
    failures.append(message)
    print("two writers: " + message, flush=True)


def script(name, lines):
    path = os.path.join(scratch, name + ".scr")
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line in lines))
    return path


STATIONS = script("stations", ["CALTWB", "@205 2052=1 2055=1 IDOK", "@msg IDOK"])
A = script("a", ["HDMDES", "@2005 IDOK"])
B = script("b", ["CALTWB", "@205 2053=1 2054=50 2055=1 IDOK", "@msg IDOK", "HDMDES", "@2005 IDOK"])


def start(path, log):
    with open(log, "w") as out:
        return subprocess.Popen([cadhost, "--install", work_install, "--load", "corvane", "--script", path], cwd=project,
                                env=env, stdout=out, stderr=subprocess.STDOUT)


def restore():
    shutil.rmtree(data)
    shutil.copytree(base, data)


def timed(path, name):
    restore()
    began = time.monotonic()
    status = start(path, os.path.join(scratch, name + ".log")).wait()
    if status != 0:
        fail(f"{name} alone failed (see {name}.log)")
    return time.monotonic() - began


if subprocess.run([cadhost, "--install", work_install, "--load", "corvane", "--script", STATIONS], cwd=project,
                  env=env, stdout=subprocess.DEVNULL).returncode != 0:
    sys.exit("two writers: the first CALTWB failed")
base = os.path.join(scratch, "base-data")
shutil.copytree(data, base)
time_a, time_b = timed(A, "a-alone"), timed(B, "b-alone")
print(f"two writers: A alone {time_a:.2f} s, B alone {time_b:.2f} s", flush=True)
if failures:
    sys.exit(1)


def own_rows_fault():
    """What is wrong with the database or 横断面数量表's rows; "" when nothing."""
    db = sqlite3.connect("file:" + database + "?mode=ro", uri=True)
    try:
        check = db.execute("PRAGMA integrity_check").fetchall()
        if check != [("ok",)]:
            return f"integrity_check: {check[:3]}"
        columns = [(r[1], r[2].upper()) for r in db.execute("PRAGMA table_info(横断面数量表)")]
        if not columns:
            return "横断面数量表 was not made"
        rows = db.execute("SELECT * FROM 横断面数量表 ORDER BY rowid").fetchall()
    except sqlite3.DatabaseError as e:
        return f"the database cannot be read: {e}"
    finally:
        db.close()
    kinds = {"INTEGER": int, "DOUBLE": float}
    for number, row in enumerate(rows, 1):
        for (name, declared), value in zip(columns, row):
            kind = str if declared.startswith("VARCHAR") else kinds.get(declared)
            if value is None or (kind is not None and type(value) is not kind):
                return f"横断面数量表 row {number} ({len(rows)} rows): {name} is {value!r}: {row[:5]}"
        if row[0] != number:
            return f"横断面数量表 row {number} ({len(rows)} rows) is numbered {row[0]}: {row[:5]}"
    return ""


def ended_well(name, status, log):
    if status == 0:
        return True
    with open(log, encoding="utf-8", errors="replace") as f:
        text = f.read()
    if status == 1 and IN_USE in text:
        return True  # refused, with the message
    fail(f"{name} ended with status {status} without saying the database is in use (see {os.path.basename(log)})")
    return False


rng = random.Random(seed)
damaged = refused = 0
began = time.monotonic()
for i in range(TRIES):
    restore()
    offset = rng.uniform(-time_b, time_a)  # B's start after A's (before it when negative)
    log_a, log_b = (os.path.join(scratch, f"{i}-{x}.log") for x in ("a", "b"))
    if offset >= 0:
        a = start(A, log_a)
        time.sleep(offset)
        b = start(B, log_b)
    else:
        b = start(B, log_b)
        time.sleep(-offset)
        a = start(A, log_a)
    status_a, status_b = a.wait(), b.wait()
    refused += (status_a != 0) + (status_b != 0)
    ended_well(f"try {i}: A", status_a, log_a)
    ended_well(f"try {i}: B", status_b, log_b)
    journals = [n for n in os.listdir(data) if n.endswith(("-journal", "-wal", "-shm"))]
    if journals:
        fail(f"try {i}: a journal is left: {journals}")
    fault = own_rows_fault()
    if fault:
        damaged += 1
        fail(f"try {i} (B {offset:+.2f} s after A): {fault}")
        shutil.copytree(data, os.path.join(scratch, f"damaged-{i}"))

print(f"two writers: {TRIES} tries in {time.monotonic() - began:.0f} s, {damaged} damaged, {refused} runs refused",
      flush=True)
if failures:
    sys.exit(1)
print("two writers: ok")

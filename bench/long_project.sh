#!/usr/bin/env bash
# The own-project workflow (tools/own_workflow.scr) over a long line: a
# single-track project of KM kilometres (100 by default) made as the manual's
# "Your own project" (docs/own-project.md) says (long_project.py's survey points, make-terrain,
# make-techparams, TREE twice, the alignment entered with sqlite3), its
# stations every INTERVAL metres (10 by default: about 10,000 sections on
# 100 km). The project is made once in SCRATCH; each of RUNS runs (1 by
# default) starts from a copy of it. Prints, per run, the whole run's real
# time and peak resident size, and the commands' split (cadhost --times).
#   bench/long_project.sh BIN_DIR INSTALL_DIR SCRATCH [KM [INTERVAL [RUNS]]]
# For example, after the release build:
#   bench/long_project.sh build/release/bin build/release/install /tmp/long
set -euo pipefail
bin=$(cd "$1" && pwd) install=$(cd "$2" && pwd) scratch=$3
km=${4:-100} interval=${5:-10} runs=${6:-1}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)
export CADHOST_DRIVE_ROOT="$scratch/drives"
base="$scratch/base-$km-$interval"
win() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }

if [ ! -f "$base/made" ]; then
  rm -rf "$base"
  mkdir -p "$base/project/data"
  cp -r "$install" "$base/install"
  python3 "$here/long_project.py" points "$base/points.xyz" "$km"
  "$bin/make-terrain" "$base/points.xyz" "$base/project/PMAP" > "$base/make-terrain.log"
  "$bin/make-techparams" --line single "$base/project/data/jishucanshu.dat" > /dev/null
  echo 方案1 > "$base/project/project"
  echo "$(win "$scratch/run/project")" > "$base/install/workdir"
  # TREE runs in the run folder's place, so that the workdir names it.
  rm -rf "$scratch/run" && cp -r "$base" "$scratch/run"
  "$bin/cadhost" --install "$scratch/run/install" --load tamsel --run TREE --run TREE > "$base/navigator.log" 2>&1
  python3 "$here/long_project.py" alignment "$km" | sqlite3 "$scratch/run/project/data/方案1.mdb"
  cp "$scratch/run/project/data/方案1.mdb" "$base/project/data/"
  sed "s/ 2054=20 / 2054=$interval /" "$root/tools/own_workflow.scr" > "$base/own_workflow.scr"
  touch "$base/made"
fi

for ((r = 1; r <= runs; r++)); do
  rm -rf "$scratch/run" "$scratch/drives" && cp -r "$base" "$scratch/run"
  # The install folder of this build (the modules as built now), its workdir
  # naming the run's project.
  rm -rf "$scratch/run/install" && cp -r "$install" "$scratch/run/install"
  cp "$base/install/workdir" "$scratch/run/install/workdir"
  log="$scratch/run/workflow.log"
  (cd "$scratch/run/project" &&
     /usr/bin/time -f "run $r: %e s, peak %M KB" -o "$scratch/run/time" \
       "$bin/cadhost" --install "$scratch/run/install" --load tamsel --load brevell --load corvane \
       --load pellory --times --pictures "$scratch/run/pictures" --script "$scratch/run/own_workflow.scr") \
     > "$log" 2> "$scratch/run/times" ||
    { tail -20 "$log"; cat "$scratch/run/time"; echo "long project: the workflow failed (see $log)"; exit 1; }
  cat "$scratch/run/time"
  awk '/^time /{n=$NF; $1=""; $NF=""; s[$0]+=n} END {for (k in s) printf "  %-24s %8.3f s\n", k, s[k]}' \
    "$scratch/run/times" | sort -k2 -t'	' 
done

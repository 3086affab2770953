#!/usr/bin/env bash
# Runs the demo's workflow (tools/workflow.scr, with its pictures) over the
# sample project with two builds in turn and compares every file each run
# wrote, byte for byte: the drawings, SVGs, result files, the scheme
# database, the .dmx, the pictures, the transcript; an .xlsx is compared by
# the files it holds (unzipped), since its archive dates differ from run to
# run. Both runs start from the same project (made by the first build's
# sample-project) in the same place, so that paths in the files agree.
#   bench/compare_outputs.sh BIN_A INSTALL_A BIN_B INSTALL_B SCRATCH [INTERVAL]...
# INTERVAL is the sample's section interval in metres (20 and 10 by default).
# Exit status 0 when every file is the same, 1 with the differing files
# listed otherwise.
set -euo pipefail
if [ $# -lt 5 ]; then
  sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
binA=$(cd "$1" && pwd) installA=$(cd "$2" && pwd) binB=$(cd "$3" && pwd) installB=$(cd "$4" && pwd)
mkdir -p "$5"
scratch=$(cd "$5" && pwd)
shift 5
intervals=("$@")
[ ${#intervals[@]} -gt 0 ] || intervals=(20 10)
root=$(cd "$(dirname "$0")/.." && pwd)
export CADHOST_DRIVE_ROOT="$scratch/run/drives"

# run BIN INSTALL INTERVAL OUT: the workflow over a fresh sample (made by
# the first build's sample-project) in $scratch/run, everything moved to OUT.
run() {
  local bin=$1 install=$2 interval=$3 out=$4
  rm -rf "$scratch/run" "$out"
  mkdir -p "$scratch/run/drives"
  cp -r "$install" "$scratch/run/install"
  "$binA/sample-project" --install "$scratch/run/install" --workdir --interval "$interval" --replace \
    "$scratch/run/sample" > /dev/null
  (cd "$scratch/run/sample" &&
     "$bin/cadhost" --install "$scratch/run/install" --load tamsel --load brevell --load corvane \
       --load pellory --pictures "$scratch/run/pictures" --script "$root/tools/workflow.scr") \
    > "$scratch/run/transcript" 2> "$scratch/run/errors" ||
    { tail -5 "$scratch/run/transcript"; echo "compare_outputs: the workflow failed with $bin"; exit 1; }
  mv "$scratch/run" "$out"
}

# Each .xlsx under OUT replaced by its members (unzipped into <file>.members/).
unpack() {
  local out=$1 x
  while IFS= read -r -d '' x; do
    mkdir -p "$x.members"
    (cd "$x.members" && unzip -q -o "$x")
    rm "$x"
  done < <(find "$out" -name '*.xlsx' -print0)
}

status=0
for interval in "${intervals[@]}"; do
  run "$binA" "$installA" "$interval" "$scratch/a-$interval"
  run "$binB" "$installB" "$interval" "$scratch/b-$interval"
  unpack "$scratch/a-$interval"
  unpack "$scratch/b-$interval"
  # The install folders are the builds' own (their modules differ); the rest is what the runs wrote.
  if diff -rq -x install "$scratch/a-$interval" "$scratch/b-$interval" > "$scratch/diff-$interval"; then
    echo "at $interval m: $(find "$scratch/a-$interval" -path "$scratch/a-$interval/install" -prune -o -type f -print | wc -l) files, all the same"
  else
    echo "at $interval m: these differ:"
    sed 's/^/  /' "$scratch/diff-$interval"
    status=1
  fi
done
exit $status

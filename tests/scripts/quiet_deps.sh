#!/usr/bin/env bash
# scripts/deps says one line a step and keeps the package manager's output in
# its log, shown only when a step fails. The package tools are stand-ins on
# the PATH: dpkg-query finds no package installed, apt-get prints what a real
# install prints (a few hundred lines of unpacking and setting up) and fails
# where the case says, sudo runs its command, id says the user is no root.
#   quiet_deps.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
src=$(cd "$1" && pwd) scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/bin"
scratch=$(cd "$scratch" && pwd)
fail() { echo "quiet deps: $*"; exit 1; }

cat > "$scratch/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat > "$scratch/bin/apt-get" <<'STUB'
#!/bin/sh
case "$*" in *update*) what=update ;; *) what=install ;; esac
i=0
while [ $i -lt 300 ]; do
  echo "Unpacking package$i (1.0) ..."
  echo "Setting up package$i (1.0) ..."
  i=$((i + 1))
done
if [ "$FAKE_APT_FAIL" = "$what" ]; then
  echo "E: the $what step failed here"
  exit 100
fi
STUB
cat > "$scratch/bin/sudo" <<'STUB'
#!/bin/sh
exec "$@"
STUB
cat > "$scratch/bin/id" <<'STUB'
#!/bin/sh
echo 1000
STUB
chmod +x "$scratch/bin"/*

# case: name, the step apt-get fails at (none), exit status, lines printed,
# the texts the output holds (|-separated), the texts it must not hold.
cases=(
  "a first install|none|0|3|updating the package lists|installing |done (the package manager's output is in|Unpacking"
  "the update fails|update|1|2|updating the package lists failed|E: the update step failed here|installing "
  "the install fails|install|1|3|installing |failed; the last lines of|E: the install step failed here|done ("
)
for c in "${cases[@]}"; do
  IFS='|' read -r name failAt status lines rest <<< "$c"
  log="$scratch/deps.log"
  out="$scratch/out.txt"
  set +e
  PATH="$scratch/bin:$PATH" RAIL_DEPS_LOG="$log" FAKE_APT_FAIL="$failAt" "$src/scripts/deps" > "$out" 2>&1
  got=$?
  set -e
  [ "$got" = "$status" ] || { cat "$out"; fail "$name: exit status $got, not $status"; }
  # The step lines, without the lines of the log shown after a failure.
  steps=$(grep -c '^scripts/deps: ' "$out" || true)
  [ "$steps" = "$lines" ] || { cat "$out"; fail "$name: $steps lines of steps, not $lines"; }
  # At most the step lines and the log's last 25 lines.
  total=$(wc -l < "$out")
  [ "$total" -le $((lines + 25)) ] || fail "$name: $total lines printed"
  IFS='|' read -r -a texts <<< "$rest"
  # The last text of each case is one the output must not hold.
  for ((i = 0; i < ${#texts[@]} - 1; i++)); do
    grep -qF -- "${texts[$i]}" "$out" || { cat "$out"; fail "$name: the output lacks \"${texts[$i]}\""; }
  done
  if [ "$failAt" = none ]; then
    ! grep -qF -- "${texts[-1]}" "$out" || fail "$name: the package manager's lines were printed"
    [ "$(grep -c '^Unpacking' "$log")" = 600 ] || fail "$name: the log lacks the package manager's lines"
  else
    ! grep -qF -- "${texts[-1]}" "$out" || { cat "$out"; fail "$name: a step after the failed one ran"; }
  fi
done
echo "quiet deps: OK"

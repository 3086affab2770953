#!/usr/bin/env bash
# A build installed by `cmake --install` to a prefix of its own, and a build's
# bin/, lib/ and install/ copied elsewhere, each run from another folder: the
# programs and the modules name only run paths relative to themselves
# ($ORIGIN), cadhost finds its install folder beside its bin/, and every
# library and module it loads comes from the copy, none from the build.
#   copied_install.sh CMAKE BUILD_DIR SCRATCH_DIR
set -euo pipefail
cmake=$1 build=$(realpath "$2") scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
scratch=$(realpath "$scratch")
fail() { echo "copied install: $*"; exit 1; }
win() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }
export CADHOST_DRIVE_ROOT="$scratch/drives"
export CADHOST_FIXED_TEXT_METRICS=1

# runpath FILE: the run path of an ELF file (RUNPATH or RPATH), as it stands.
runpath() {
  readelf -d "$1" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p'
}
# relative_runpaths FILE...: each file's run path names folders by $ORIGIN
# only: no path of the build folder or any other absolute one, and no empty
# entry (which the loader reads as the current folder).
relative_runpaths() {
  for f in "$@"; do
    [ -f "$f" ] || fail "$f is missing"
    local path
    path=$(runpath "$f")
    [ -n "$path" ] || fail "$f has no run path"
    local entries
    IFS=: read -r -a entries <<< "$path:"
    for p in "${entries[@]}"; do
      case "$p" in
        '$ORIGIN'*) ;;
        '') fail "$f has an empty entry in its run path [$path]: the current folder";;
        *) fail "$f has the run path $p, not one relative to itself";;
      esac
    done
  done
}

# 1. The build folder's own programs and modules.
relative_runpaths "$build/bin/cadhost" "$build/bin/make-terrain" "$build/bin/make-techparams" \
  "$build/install/corvane.arx" "$build/install/pellory.arx" "$build/install/brevell.arx" \
  "$build/install/tamsel.arx" "$build/install/kestrow.arx"

# 2. cmake --install to a prefix, and a copy of bin/cadhost, lib/ and install/.
"$cmake" --install "$build" --prefix "$scratch/prefix" > "$scratch/install.log" 2>&1 ||
  { tail -20 "$scratch/install.log"; fail "cmake --install failed"; }
for f in bin/cadhost bin/make-terrain bin/make-techparams bin/sample-project lib/libplatform.so \
         install/corvane.arx install/pellory.arx install/brevell.arx install/tamsel.arx install/kestrow.arx \
         install/lib/标准.mdb install/lib/路基数量表.xlt install/dwg/中间站01.dwg; do
  [ -e "$scratch/prefix/$f" ] || fail "cmake --install put no $f into the prefix"
done
[ ! -e "$scratch/prefix/install/workdir" ] || fail "cmake --install copied the build's workdir"
relative_runpaths "$scratch/prefix/bin/cadhost" "$scratch/prefix/bin/make-terrain" \
  "$scratch/prefix/install/corvane.arx" "$scratch/prefix/install/tamsel.arx"
mkdir -p "$scratch/copy/bin"
cp "$build/bin/cadhost" "$scratch/copy/bin/"
cp -r "$build/lib" "$build/install" "$scratch/copy/"

# 3. Each run from a folder of its own over a fresh project: the navigator
# makes the scheme database from the install folder's template, the four
# modules loaded, and the loader's record of what it opened read back.
for kind in prefix copy; do
  top=$scratch/$kind
  project=$scratch/$kind-project
  mkdir -p "$project/data" "$scratch/$kind-elsewhere"
  echo 方案1 > "$project/project"
  win "$project" > "$top/install/workdir"
  (cd "$scratch/$kind-elsewhere" &&
   LD_DEBUG=libs LD_DEBUG_OUTPUT="$scratch/$kind-ld" "$top/bin/cadhost" --load tamsel --load brevell \
     --load corvane --load pellory --run TREE --run TREE) > "$scratch/$kind.log" 2>&1 ||
    { tail -20 "$scratch/$kind.log"; fail "$kind: cadhost failed"; }
  [ -s "$project/data/方案1.mdb" ] || fail "$kind: TREE made no scheme database from the install folder's template"
  # Every file the loader initialised: libplatform and the modules from the
  # copy, nothing from the build folder.
  # (A path the loader found by a run path reads bin/../lib/...: compared as
  # the file it names.)
  inits=$(cat "$scratch/$kind-ld".* | sed -n 's/.*calling init: //p' | xargs -r -d '\n' realpath -m | sort -u)
  for want in "$top/lib/libplatform.so" "$top/install/corvane.arx" "$top/install/tamsel.arx" \
              "$top/install/brevell.arx" "$top/install/pellory.arx"; do
    grep -qxF "$want" <<< "$inits" || { echo "$inits"; fail "$kind: $want was not loaded"; }
  done
  # (The scratch folder may lie inside the build folder: its copies are not
  # the build's.)
  if grep -F "$build/" <<< "$inits" | grep -vF "$scratch/"; then
    fail "$kind: a library of the build folder was loaded"
  fi
done
echo "copied install: OK"

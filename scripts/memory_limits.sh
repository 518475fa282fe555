#!/usr/bin/env bash
# Runs pvxhost's drawing commands under address-space limits (prlimit --as) and fails, listing
# them, for every command and limit that ended by a signal, ran past the time limit, waited on a
# slow start (no allocation had failed: not a shortage), or exited other than 0 with its output
# written or 1 with "out of memory" said and nothing left behind.
#   scripts/memory_limits.sh PVXHOST PROJECT.pvxdb WORKDIR [LIMIT_MB ...]
# Without limits it sweeps 30 to 300 MB in steps of 2 MB. PVXHOST must be built without the
# sanitizers: they reserve more address space than any of these limits.
set -uo pipefail
if [ $# -lt 3 ]; then sed -n 2,8p "$0"; exit 2; fi
host=$1 db=$2 work=$3
shift 3
limits=("$@")
[ ${#limits[@]} -eq 0 ] && limits=($(seq 30 2 300))
seconds=60
for tool in prlimit timeout; do
  command -v $tool > /dev/null || { echo "memory_limits: $tool is missing (util-linux, coreutils)"; exit 1; }
done
[ -x "$host" ] || { echo "memory_limits: no program $host"; exit 1; }
[ -f "$db" ] || { echo "memory_limits: no project $db"; exit 1; }
mkdir -p "$work" || exit 1
run=$(mktemp -d "$work/memory_limits.XXXXXX") || exit 1

# name | arguments after the project (OUT stands for the output file)
commands=(
  "render|render --view plan --size 1920x1080 --out OUT.bmp"
  "show|show 7302 --load ENV --set side=1 --out OUT.bmp"
  "figure|figure 132 --load 0 --out OUT.dxf"
  "settlement|figure 600 --out OUT.dxf"
  "export|export --mode 2 --out OUT.emf"
  "animate|animate 7201 --load DL --frames 8 --cycle full --out OUT.avi"
)

declare -A exited failed
bad=()
for spec in "${commands[@]}"; do
  name=${spec%%|*}
  exited[$name]=0 failed[$name]=0
done
for mb in "${limits[@]}"; do
  for spec in "${commands[@]}"; do
    name=${spec%%|*} args=${spec#*|}
    dir="$run/$name-$mb"
    mkdir "$dir" || exit 1
    ext=${args##*OUT.}
    out="$dir/out.$ext"
    # The film's recordings and any temporary file go to the run's own folder.
    TMPDIR="$dir" timeout -k 5 "$seconds" prlimit --as=$((mb * 1024 * 1024)) -- \
      "$host" --quiet --db "$db" ${args//OUT.$ext/$out} > "$dir/stdout" 2> "$dir/stderr" < /dev/null
    rc=$?
    left=$(find "$dir" -mindepth 1 ! -name stdout ! -name stderr ! -name "out.$ext" | head -3 | tr '\n' ' ')
    why=
    slow=$(grep -m1 "still waiting after" "$dir/stderr" | head -c 300)
    if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then why="hung (no end within ${seconds} s)${slow:+: $slow}"
    elif [ $rc -gt 128 ]; then why="ended by signal $((rc - 128))"
    elif [ -n "$slow" ]; then why="a slow start, not a shortage of memory: $slow"
    elif [ $rc -eq 0 ]; then
      if [ ! -s "$out" ]; then why="exit 0 without writing its output"
      else exited[$name]=$((${exited[$name]} + 1)); fi
    elif [ $rc -eq 1 ] && grep -q "out of memory" "$dir/stderr"; then
      if [ -e "$out" ]; then why="exit 1 leaving its output"
      else failed[$name]=$((${failed[$name]} + 1)); fi
    else why="exit $rc: $(head -c 300 "$dir/stderr" | tr '\n' ' ')"; fi
    [ -z "$why" ] && [ -n "$left" ] && why="left temporary files: $left"
    if [ -n "$why" ]; then
      bad+=("$name at $mb MB: $why")
    else
      rm -rf "$dir"
    fi
  done
done

for spec in "${commands[@]}"; do
  name=${spec%%|*}
  echo "$name: ${exited[$name]} drawn, ${failed[$name]} out of memory (of ${#limits[@]} limits)"
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "memory_limits: ${#bad[@]} runs went wrong (their output in $run):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
rm -rf "$run"
echo "memory_limits: every run drew or said \"out of memory\" with status 1"

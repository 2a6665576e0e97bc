#!/usr/bin/env bash
# Checks the C++ sources against .clang-format (layout) and .clang-tidy (faults and needless
# copies), one line per finding; exits 1 when there is any.
#
#   scripts/lint.sh             the files changed since the branch left main (origin/main, else
#                               main), committed or not; the last commit's when nothing is
#   scripts/lint.sh --all       every source file
#   scripts/lint.sh --base REF  the files changed since REF
#   scripts/lint.sh FILE...     these files
#
# clang-tidy reads the ci build's compile_commands.json, configuring the build when it is not
# there. A changed header is tidied through the sources that include it. Runs on every core
# (LINT_JOBS=N for fewer).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

usage() { sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; }

mode=changed base="" files=()
while [ $# -gt 0 ]; do
  case "$1" in
    --all) mode=all ;;
    --base) base=${2:?--base needs a git revision}; shift ;;
    -h|--help) usage; exit 0 ;;
    -*) echo "lint: unknown option $1" >&2; usage >&2; exit 2 ;;
    *) mode=listed; files+=("$1") ;;
  esac
  shift
done

sources='^(src|app|tests|bench|server)/.*\.(h|cpp)$'
project_sources() { grep -E "$sources" | sort -u || true; }

changed_files() {
  if [ -z "$base" ]; then
    local main
    for main in origin/main main; do
      if git rev-parse -q --verify "$main^{commit}" >/dev/null; then base=$(git merge-base HEAD "$main"); break; fi
    done
  fi
  local list=""
  if [ -n "$base" ]; then
    list=$({ git diff --name-only --diff-filter=d "$base"; git ls-files --others --exclude-standard; } | project_sources)
  fi
  if [ -z "$list" ] && git rev-parse -q --verify HEAD~1 >/dev/null; then
    list=$(git diff --name-only --diff-filter=d HEAD~1 HEAD | project_sources)
  fi
  printf '%s\n' "$list"
}

case $mode in
  all) mapfile -t files < <(git ls-files | project_sources) ;;
  changed) mapfile -t files < <(changed_files) ;;
esac
files=("${files[@]/#$root\//}")
mapfile -t files < <(printf '%s\n' "${files[@]}" | grep -v '^$' || true)
if [ ${#files[@]} -eq 0 ]; then
  echo "lint: no C++ source to check"
  exit 0
fi

jobs=${LINT_JOBS:-$(nproc)}  # LINT_JOBS=N to share the machine

# Each job writes its own file, so that parallel output never mixes within a line.
outputs=$(mktemp -d)
trap 'rm -rf "$outputs"' EXIT
each() { # each KIND COMMAND...: runs COMMAND FILE on every file on standard input (NUL-separated)
  local kind=$1
  shift
  xargs -0 -n 1 -P "$jobs" bash -c 'out=$(mktemp "$1/XXXXXX.$2"); shift 2; "$@" >"$out" 2>&1 || echo "FAILED ${!#}" >>"$out"' \
    each "$outputs" "$kind" "$@"
}

# Layout: clang-format names the first line of each place it would change.
printf '%s\0' "${files[@]}" | each format clang-format --dry-run --Werror

# Faults: clang-tidy runs on the build's sources; a header through those that include it.
database=build/ci/compile_commands.json
if [ ! -f "$database" ]; then cmake --preset ci >/dev/null; fi
# The units to tidy: with --all every project source of the build; else the changed sources,
# and those that include a changed header, directly or through other headers.
mapfile -t units < <(python3 - "$database" "$mode" "${files[@]}" <<'PYTHON'
import json, os, re, subprocess, sys
database, mode, changed = sys.argv[1], sys.argv[2], sys.argv[3:]
sources = re.compile(r"^(src|app|tests|bench|server|desktop)/.*[.](h|cpp)$")
tree = [f for f in subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard"],
                                  capture_output=True, text=True, check=True).stdout.split() if sources.match(f)]
built = sorted({os.path.relpath(os.path.join(e["directory"], e["file"])) for e in json.load(open(database))} & set(tree))
if mode == "all":
    print("\n".join(built))
    sys.exit()
include = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
names = {}  # file -> the file names (last path part) it includes
for f in tree:
    try:
        names[f] = {os.path.basename(i) for i in include.findall(open(f, errors="replace").read())}
    except OSError:
        names[f] = set()
headers = {os.path.basename(f) for f in changed if f.endswith(".h")}
grown = True
while grown:  # headers that include a changed header count as changed
    more = {os.path.basename(f) for f in tree if f.endswith(".h") and names[f] & headers}
    grown = not more <= headers
    headers |= more
chosen = {f for f in changed if f.endswith(".cpp")} | {f for f in built if names.get(f, set()) & headers}
for f in sorted(chosen):
    if f in built:
        print(f)
    else:
        print(f"lint: {f} is not in the ci build; not tidied", file=sys.stderr)
PYTHON
)

if [ ${#units[@]} -gt 0 ]; then
  printf '%s\0' "${units[@]}" | each tidy clang-tidy -p "$(dirname "$database")" --quiet --use-color=false
fi

# One line per finding; a unit clang-tidy cannot compile is a finding of its own. A header's
# finding comes once from each source that includes it.
findings="$outputs/findings"
for out in "$outputs"/*; do
  [ -e "$out" ] || continue
  grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error): ' "$out" | sed "s#^$root/##" || true
  failed=$(sed -n 's/^FAILED //p' "$out")
  if [ -n "$failed" ] && ! grep -qE ': (warning|error): ' "$out"; then
    echo "$failed:1:1: error: ${out##*.} failed on this file: $(grep -v '^FAILED ' "$out" | head -1)"
  fi
done | sort -t: -k1,1 -k2,2n -k3,3n | uniq |
  awk -F: '!/clang-format-violations/ || !seen[$1 ":" $2]++' >"$findings"  # layout: once a line
cat "$findings"
count=$(wc -l <"$findings")
echo "lint: ${#files[@]} files, ${#units[@]} tidied: $count findings" >&2
if [ "$count" -gt 0 ]; then
  echo "lint: clang-format -i FILE puts a file's layout right; see .clang-tidy for the checks" >&2
  exit 1
fi

#!/usr/bin/env bash
# Keeps the folders of the game one way: the lower folders include nothing
# of the screens above them. An include is the game's when the path exists
# under Classes/ and not under engine/; each rule lists the game folders a
# folder may include. The one composition point, app/ScreenRoutes.cpp,
# reaches the screens' folders through their registration headers
# (<folder>/<Name>Screens.h) only, and the one arrow the README names
# (the card views draw the career figure, career/) is allowed by name.
# Every offending include is printed as
# "file:line: #include ...". The scan first proves itself on a small tree
# with one planted fault. Last line: "folders: N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."

passed=0
failed=0
pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1"; failed=$((failed + 1)); }

# scan ROOT FOLDER ALLOWED...: prints each include of ROOT/Classes/FOLDER
# that names a game folder outside ALLOWED (or the engine including the
# game at all, when FOLDER is "engine").
scan() {
  local root=$1 folder=$2
  shift 2
  local allowed=" $* "
  local dir=$root/Classes/$folder
  [ "$folder" = engine ] && dir=$root/engine
  [ -d "$dir" ] || return 0
  local file line path top
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    path=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"${rest#*:}")
    [ -e "$root/engine/$path" ] && continue
    [ -e "$root/Classes/$path" ] || continue
    top=${path%%/*}
    [ "$top" = "$path" ] && continue
    case "$allowed" in *" $top "*) continue ;; esac
    local rel=${file#"$root"/} arrow skip=0
    for arrow in "${arrows[@]}"; do
      [[ "$rel" == ${arrow%% *}* && "$top" == "${arrow#* }" ]] && skip=1
    done
    [ "$skip" -eq 1 ] && continue
    if [ "${file#"$root"/}" = Classes/app/ScreenRoutes.cpp ] && [[ "$path" =~ ^[a-z/]+/[A-Za-z]+Screens\.h$ ]]; then
      continue
    fi
    echo "${file#"$root"/}:$line: #include \"$path\""
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir" --include='*.h' --include='*.cpp' || true)
}

# The arrows named in the README: files under a path that may include one
# more folder.
arrows=(
  "Classes/public/cards/ career"
)

# The rules: a folder and the game folders it may include.
rules=(
  "engine"
  "net net"
  "md5 md5"
  "app app net public md5"
  "public app net public md5"
)

check_tree() {
  local root=$1 rule out all=""
  for rule in "${rules[@]}"; do
    # shellcheck disable=SC2086
    out=$(scan "$root" $rule)
    all+=$out${out:+$'\n'}
  done
  printf '%s' "$all"
}

# The scan itself: a tree with one allowed and one forbidden include, and a
# registration header the composition point may name.
self=$(mktemp -d)
trap 'rm -rf "$self"' EXIT
mkdir -p "$self/engine/node" "$self/Classes/app" "$self/Classes/public/toolkit" "$self/Classes/login" "$self/Classes/net"
touch "$self/engine/node/Node.h" "$self/Classes/net/Socket.h" "$self/Classes/login/LoginScene.h" \
      "$self/Classes/login/LoginScreens.h"
printf '#include "node/Node.h"\n#include "net/Socket.h"\n#include <string>\n' >"$self/Classes/public/toolkit/Fine.cpp"
printf '#include "login/LoginScreens.h"\n' >"$self/Classes/app/ScreenRoutes.cpp"
if [ -z "$(check_tree "$self")" ]; then pass "the scan passes allowed includes"; else fail "the scan passes allowed includes"; fi
printf '#include "net/Socket.h"\n  #  include "login/LoginScene.h"\n' >"$self/Classes/public/toolkit/Bad.cpp"
if [ "$(check_tree "$self")" = 'Classes/public/toolkit/Bad.cpp:2: #include "login/LoginScene.h"' ]; then
  pass "the scan names a planted include"
else
  fail "the scan names a planted include"
fi

# The tree.
for rule in "${rules[@]}"; do
  # shellcheck disable=SC2086
  out=$(scan . $rule)
  name="${rule%% *}/ includes only: ${rule#* }"
  [ "$rule" = engine ] && name="engine/ includes nothing of the game"
  if [ -z "$out" ]; then
    pass "$name"
  else
    fail "$name"
    echo "$out"
  fi
done

echo "folders: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

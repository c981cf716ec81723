#!/usr/bin/env bash
# Writes the made-up game data the stand-in server's road needs into
# sample-data/ (or the folder given): the first-team draw table, the club
# name parts, the club levels and the challenge clubs. No art: the desktop host's --placeholder stands in for images.
set -euo pipefail
out=${1:-"$(dirname "$0")/../sample-data"}
mkdir -p "$out"

# Tier t, position p: models t0p and t5p.
tier() {
  local t=$1 p
  printf '<dict>'
  for p in 1 2 3 4 5; do
    printf '<key>%d</key><array><string>%d</string><string>%d</string></array>' "$p" $((t * 100 + p)) $((t * 100 + 50 + p))
  done
  printf '</dict>'
}
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  for t in 1 2 3; do printf '<key>%d</key>' "$t"; tier "$t"; done
  printf '</dict></plist>\n'
} > "$out/CreatePlayer.plist"

cat > "$out/TeamName.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>1</key><array><string>猛虎</string><string>雷霆</string><string>极光</string></array>
<key>2</key><array><string>队</string><string>会</string></array>
</dict></plist>
PLIST

# Club levels 1-199: level n takes 100 n experience points; total_exp is the
# experience at which the next level starts.
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  total=0
  for n in $(seq 1 199); do
    total=$((total + 100 * n))
    printf '<key>%d</key><dict><key>exp</key><integer>%d</integer><key>total_exp</key><integer>%d</integer></dict>' \
      "$n" $((100 * n)) "$total"
  done
  printf '</dict></plist>\n'
} > "$out/ClubExp.plist"

# The challenge map's 300 computer clubs, as the stand-in server plays them:
# club n is "挑战n队", costs 5 energy and gives 10 n experience and 50 n coins.
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  for n in $(seq 1 300); do
    printf '<key>%d</key><dict><key>team</key><string>挑战%d队</string><key>cost</key><integer>5</integer>' "$n" "$n"
    printf '<key>exp</key><integer>%d</integer><key>silver</key><integer>%d</integer>' $((10 * n)) $((50 * n))
    printf '<key>strength</key><integer>%d</integer></dict>' $((100 * n))
  done
  printf '</dict></plist>\n'
} > "$out/Team.plist"

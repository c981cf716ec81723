#!/bin/bash
# Writes the stand-in's world with a full club: server/scenario.txt with its
# first club replaced by a level-60 club past the lessons whose lists are as
# long as their reply frames allow: 300 cards of every sample tier, colour,
# level and strengthening, with skills and tags; trainers; a bag of items; a
# career player with a card library. The screen benchmarks open every screen
# with it, so that sorting, filters and power look-ups do real work.
#
#   scripts/make-full-club.sh [OUT]    (OUT defaults to standard output)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out=${1:-/dev/stdout}
models=(101 102 103 104 105 151 152 153 154 155 201 202 203 204 205 251 252 253 254 255 301 302 303 304 305 351 352 353 354 355)
club() {
  echo "club 5001 1 1 满员球会"
  echo "role 60 500000 120 50000 5000000 20"
  for i in $(seq 0 299); do
    m=${models[$((i % ${#models[@]}))]}
    colour=$((i % 7 + 1))
    level=$((i * 7 % 100 + 1))
    words="level=$level strength=$((i % 4))"
    if [ $((i % 3)) -eq 0 ]; then words="$words skills=$((i % 6 + 1)):$((i % 5 + 1))"; fi
    if [ $((i % 4)) -eq 0 ]; then words="$words tags=$((i % 5 + 1))"; fi
    if [ $((i % 11)) -eq 0 ]; then words="$words lock=1"; fi
    echo "card $m $colour $words"
  done
  for t in 601 602 603 604; do
    for c in 2 3 4 5; do echo "trainer $t $c $((c * 5)) 0"; done
  done
  for item in 10001 10002 10003 10004 10005 10124 10125 10126 10144 10145 30001 30002 30003 30004; do
    echo "item $item $((item % 97 + 3))"
  done
}
career() {
  echo "career 5001 3003 5 30 9000 1 10 [1,2,1,2,1,2,1,2,1,2,1,12,23,] 满员球星"
  for i in $(seq 0 149); do
    m=${models[$((i % ${#models[@]}))]}
    echo "careercard 5001 $m $((i % 7 + 1)) $((i % 30 + 1)) 0"
  done
}
{
  sed -e "/^club 5001 1 0 新球会$/{r /dev/stdin" -e "d}" "$here/server/scenario.txt" < <(club)
  career
} > "$out"

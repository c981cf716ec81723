#!/bin/bash
# Runs the screen benchmarks and prints their figures as a Markdown table, a
# row per screen: open (ms), the longest frame after it (us), idle and drag
# frames (us), how far the drag moved the list, the nodes the screen holds.
#
#   scripts/screen-figures.sh BUILD_DIR [benchmark options]
# BUILD_DIR is a build with -DBUILD_BENCH=ON (release or RelWithDebInfo).
set -euo pipefail
build=${1:?usage: scripts/screen-figures.sh BUILD_DIR [benchmark options]}
shift
"$build/bench/bench_screens" --benchmark_min_time=0.05 "$@" 2>/dev/null | awk '
  function counter(name,   i) {
    for (i = 1; i <= NF; i++) if (index($i, name "=") == 1) return substr($i, length(name) + 2)
    return ""
  }
  /^(open|idle|drag)\// {
    split($1, part, "/")
    kind = part[1]; screen = part[2]
    if (!(screen in seen)) { seen[screen] = 1; order[++count] = screen }
    value = ($0 ~ /ERROR OCCURRED/) ? "-" : $2
    figure[screen, kind] = value
    if (kind == "open") { reply[screen] = counter("reply_us"); nodes[screen] = counter("nodes") }
    if (kind == "drag") travel[screen] = counter("travel")
  }
  END {
    print "| screen | open ms | reply frame us | idle us | drag us | drag travel | nodes |"
    print "|---|---|---|---|---|---|---|"
    for (i = 1; i <= count; i++) {
      s = order[i]
      r = reply[s] == "" ? "-" : sprintf("%.0f", reply[s])
      t = travel[s] == "" ? "-" : travel[s]
      printf "| %s | %s | %s | %s | %s | %s | %s |\n", s, figure[s, "open"], r, figure[s, "idle"], figure[s, "drag"], t, nodes[s]
    }
  }'

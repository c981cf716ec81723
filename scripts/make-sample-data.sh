#!/usr/bin/env bash
# Writes the made-up game data the stand-in server's road needs into
# sample-data/ (or the folder given): the first-team draw table, the club
# name parts, the club levels, the challenge clubs and their chests, the
# player models and colours, the player levels and qualities, the trainers'
# tactics, the hub's tips, and the
# tactic scripts the match replay follows. No art: the desktop host's
# --placeholder stands in for images.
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

# The challenge map's chests (the first list under "type"; the other six
# achievement categories are empty). Element d is tier d's full chest (id
# 101 + d, reward item 10145), element 10 + 2d + k its chest k for clubs
# 1-10 or 11-20 (id 111 + 2d + k, reward item 10144, an energy drink): the
# stand-in server hands them out by the same ids.
tiers=(表演赛 新秀赛 季前赛 常规赛 季后赛 总决赛 传奇赛 传说赛 "传说赛 II" 神话赛)
chest() {
  printf '<dict><key>id</key><integer>%d</integer><key>requirement</key><string>%s</string>' "$1" "$2"
  printf '<key>reward</key><integer>%d</integer></dict>' "$3"
}
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict><key>type</key><array><array>'
  for d in $(seq 0 9); do chest $((101 + d)) "${tiers[$d]}全部三星" 10145; done
  for d in $(seq 0 9); do
    chest $((111 + 2 * d)) "${tiers[$d]}1-10" 10144
    chest $((112 + 2 * d)) "${tiers[$d]}11-20" 10144
  done
  printf '</array>'
  for c in 2 3 4 5 6 7; do printf '<array/>'; done
  printf '</array></dict></plist>\n'
} > "$out/Achievement.plist"

# The player models of the first-team draw: tier t's models t01-t05 and
# t51-t55 play position p (the last digit); quality grows with the tier.
# Each has a name of its own (family name i mod 10, given name 7i mod 15 for
# the i-th model: thirty different pairs), which the cards, the box score
# and the play-by-play show.
family=(王 李 张 刘 陈 杨 赵 黄 周 吴)
given=(子轩 浩然 宇航 俊杰 志强 明辉 天宇 嘉豪 文博 立伟 建国 鹏飞 晓东 海涛 家乐)
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  i=0
  for t in 1 2 3; do
    for base in 0 50; do
      for p in 1 2 3 4 5; do
        m=$((t * 100 + base + p))
        name=${family[$((i % 10))]}${given[$((7 * i % 15))]}
        i=$((i + 1))
        printf '<key>%d</key><dict>' "$m"
        printf '<key>name</key><string>%s</string><key>quality</key><string>%d</string>' "$name" "$t"
        printf '<key>type</key><string>1</string><key>attack_r</key><string>%d</string>' $((90 + 5 * p))
        printf '<key>defense_r</key><string>%d</string><key>assist_r</key><string>%d</string>' $((120 - 5 * p)) $((100 + base / 10))
        printf '<key>p_pos</key><string>%d</string><key>s_pos</key><string>%d</string>' "$p" $((p % 5 + 1))
        printf '<key>skill1</key><string>0</string><key>skill2</key><string>0</string><key>skill3</key><string>0</string>'
        printf '<key>sameid</key><string>%d</string><key>teamid</key><string>%d</string>' "$m" "$t"
        printf '<key>resid</key><string>%d</string><key>skin</key><string>%d</string>' "$m" $((p % 3 + 1))
        printf '<key>strengthenMax</key><string>%d</string></dict>' $((2 + 2 * t))
      done
    done
  done
  # The career player templates 3001-3005, one per position (type 255).
  for p in 1 2 3 4 5; do
    printf '<key>%d</key><dict><key>name</key><string>生涯球员%d</string><key>quality</key><string>1</string>' $((3000 + p)) "$p"
    printf '<key>type</key><string>255</string><key>attack_r</key><string>100</string>'
    printf '<key>defense_r</key><string>100</string><key>assist_r</key><string>100</string>'
    printf '<key>p_pos</key><string>%d</string><key>s_pos</key><string>%d</string>' "$p" "$p"
    printf '<key>skill1</key><string>0</string><key>skill2</key><string>0</string><key>skill3</key><string>0</string>'
    printf '<key>sameid</key><string>%d</string><key>teamid</key><string>0</string>' $((3000 + p))
    printf '<key>resid</key><string>%d</string><key>skin</key><string>1</string></dict>' $((3000 + p))
  done
  # The development hub's own models: the experience cards 333-335 (level-up
  # material worth 5000, 10000 and 20000 more) and the wildcard 10001
  # (evolution material in place of a copy). The stand-in server's level-up
  # and strengthening go by the same strengthenMax (2 + 2 x quality).
  special() {  # model, quality, name, type (1 unless given)
    printf '<key>%d</key><dict><key>name</key><string>%s</string><key>quality</key><string>%d</string>' "$1" "$3" "$2"
    printf '<key>type</key><string>%d</string>' "${4:-1}"
    printf '<key>attack_r</key><string>100</string><key>defense_r</key><string>100</string>'
    printf '<key>assist_r</key><string>100</string><key>p_pos</key><string>1</string><key>s_pos</key><string>2</string>'
    printf '<key>skill1</key><string>0</string><key>skill2</key><string>0</string><key>skill3</key><string>0</string>'
    printf '<key>sameid</key><string>%d</string><key>teamid</key><string>1</string><key>resid</key><string>%d</string>' "$1" "$1"
    printf '<key>skin</key><string>1</string><key>strengthenMax</key><string>%d</string></dict>' $((2 + 2 * $2))
  }
  special 333 1 初级经验球星
  special 334 2 中级经验球星
  special 335 3 高级经验球星
  special 10001 1 百搭球星
  # The S models 401-405 (quality 4, dismantled by resolve types 1, 2, 3, 1, 2).
  for p in 1 2 3 4 5; do
    printf '<key>%d</key><dict><key>name</key><string>传奇球星%d</string><key>quality</key><string>4</string>' $((400 + p)) "$p"
    printf '<key>type</key><string>%d</string><key>attack_r</key><string>%d</string>' $(((p - 1) % 3 + 1)) $((100 + 5 * p))
    printf '<key>defense_r</key><string>%d</string><key>assist_r</key><string>110</string>' $((130 - 5 * p))
    printf '<key>p_pos</key><string>%d</string><key>s_pos</key><string>%d</string>' "$p" $((p % 5 + 1))
    printf '<key>skill1</key><string>0</string><key>skill2</key><string>0</string><key>skill3</key><string>0</string>'
    printf '<key>sameid</key><string>%d</string><key>teamid</key><string>4</string>' $((400 + p))
    printf '<key>resid</key><string>%d</string><key>skin</key><string>2</string>' $((400 + p))
    printf '<key>strengthenMax</key><string>10</string></dict>'
  done
  # Synthesis: a legend (models 2001-2999 rank 4 there), an all-rounder of
  # type 8 (ranks 12) and a rookie of type 10 (ranks 0); the stand-in server
  # previews grade-S syntheses as the first two.
  special 2501 4 传奇球星
  special 401 4 全能球星 8
  special 402 2 新秀球星 10
  printf '</dict></plist>\n'
} > "$out/PlayerModel.plist"

# The player tags a synthesised player may carry: their attack, defence
# and assist percentages (the synthesis comparison sums them).
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  tags=(神射手 铁闸 组织大师 篮板王 抢断手 关键先生)
  for t in 1 2 3 4 5 6; do
    printf '<key>%d</key><dict><key>id</key><integer>%d</integer><key>tag</key><string>%s</string>' "$t" "$t" "${tags[$((t - 1))]}"
    printf '<key>attack_add</key><integer>%d</integer><key>defense_add</key><integer>%d</integer>' $((t % 3 * 2)) $(((t + 1) % 3 * 2))
    printf '<key>assist_add</key><integer>%d</integer></dict>' $(((t + 2) % 3 * 2))
  done
  printf '</dict></plist>\n'
} > "$out/Player_Tag.plist"

# Player levels 1-200: totalexp of level n is the experience at which level
# n + 1 starts, 50 n (n + 1) (level n takes 100 n points); the stand-in
# server levels cards by the same table.
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  for n in $(seq 1 200); do
    printf '<key>%d</key><dict><key>totalexp</key><string>%d</string></dict>' "$n" $((50 * n * (n + 1)))
  done
  printf '</dict></plist>\n'
} > "$out/Exp.plist"

# Qualities 1-4 (C, B, A, S): the skill potential of colours 1-7.
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  for q in 1 2 3 4; do
    printf '<key>%d</key><dict><key>skill_potentiality</key><array>' "$q"
    for c in 1 2 3 4 5 6 7; do printf '<string>%d</string>' $((q + c)); done
    printf '</array></dict>'
  done
  printf '</dict></plist>\n'
} > "$out/QualityProperty.plist"

# "Skill.plist": the skills, by category and sub-category, with the skill
# card that raises them ("tools"; for quality 4 and above one card a grade,
# in braces). The stand-in server raises, replaces and synthesises by the
# same rows (server/StandInServerSkills.cpp).
skill() {  # id, name, quality, category, sub-category, tools
  printf '<key>%d</key><dict><key>name</key><string>%s</string><key>description</key><string>%s的说明</string>' "$1" "$2" "$2"
  printf '<key>quality</key><integer>%d</integer><key>category</key><integer>%d</integer>' "$3" "$4"
  printf '<key>s_category</key><integer>%d</integer><key>show_time</key><integer>1</integer>' "$5"
  case $6 in
    \{*) printf '<key>tools</key><string>%s</string></dict>' "$6" ;;
    *) printf '<key>tools</key><integer>%d</integer></dict>' "$6" ;;
  esac
}
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  skill 1 突破 2 1 1 30001
  skill 2 投篮 2 1 2 30002
  skill 3 抢断 2 2 1 30003
  skill 4 盖帽 2 2 2 30004
  skill 5 妙传 3 1 3 30005
  skill 6 统治 4 3 1 '{30061,30062,30063,30064}'
  printf '</dict></plist>\n'
} > "$out/Skill.plist"

# "CareerExp.plist": career level L needs 100 L experience ("needexp"); the
# total to finish it is 50 L (L + 1) ("totalexp").
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  for l in $(seq 1 100); do
    printf '<key>%d</key><dict><key>needexp</key><integer>%d</integer><key>totalexp</key><integer>%d</integer></dict>' \
      "$l" $((100 * l)) $((50 * l * (l + 1)))
  done
  printf '</dict></plist>\n'
} > "$out/CareerExp.plist"

# Card colours 1-7: the caps of the three ratings, the salary (in ten
# thousands) and what an evolution from the colour needs ("etneed": one
# material card, items of grade (c + 1) / 2, c + 1 of them); the stand-in
# server evolves by the same numbers.
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  for c in 1 2 3 4 5 6 7; do
    printf '<key>%d</key><dict><key>attack_Max</key><string>%d</string>' "$c" $((100 + 40 * c))
    printf '<key>assist_Max</key><string>%d</string><key>defense_Max</key><string>%d</string>' $((90 + 40 * c)) $((95 + 40 * c))
    printf '<key>salary</key><string>%d</string>' $((c * c + 1))
    printf '<key>etneed</key><array><string>1</string><string>%d</string><string>%d</string></array></dict>' $(((c + 1) / 2)) $((c + 1))
  done
  printf '</dict></plist>\n'
} > "$out/PlayerColorProperty.plist"

# The trainer screens' tactics 5-8 (the trainers of Trainer.plist know them;
# no match plays them): the whole team or per position, with larger values
# so their bars show, two with team bonuses (Trainer_TacticsAdd.plist).
# Rows: id, name, quality, type, is_all, then attack, defense and assist by position.
more_tactics=(
  "5 全场紧逼 3 2 1 0,0,0,0,0 900,0,0,0,0 0,0,0,0,0"
  "6 跑轰 3 1 1 1200,0,0,0,0 0,0,0,0,0 600,0,0,0,0"
  "7 区域联防 4 2 0 0,0,0,0,0 500,500,800,800,1000 0,0,0,0,0"
  "8 突破分球 4 1 0 1000,800,600,0,0 0,0,0,0,0 400,400,400,0,0"
)
values() {  # key, comma-separated values
  printf '<key>%s</key><array>' "$1"
  local v
  for v in ${2//,/ }; do printf '<string>%d</string>' "$v"; done
  printf '</array>'
}

# The trainers' tactics 1-4 (the stand-in's clubs play these), their
# per-position values, then the rows above.
tactic_names=(快攻 挡拆 三角 联防)
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  for t in 1 2 3 4; do
    printf '<key>%d</key><dict><key>is_all</key><string>0</string><key>name</key><string>%s</string>' "$t" "${tactic_names[$((t - 1))]}"
    printf '<key>quality</key><string>%d</string><key>type</key><string>%d</string>' $(((t + 1) / 2)) $(((t - 1) % 2 + 1))
    for key in attack defense assist; do
      printf '<key>%s</key><array>' "$key"
      for p in 1 2 3 4 5; do printf '<string>%d</string>' $(((p + t + ${#key}) % 3 * 2)); done
      printf '</array>'
    done
    printf '</dict>'
  done
  for row in "${more_tactics[@]}"; do
    read -r id name quality type all attack defense assist <<<"$row"
    printf '<key>%d</key><dict><key>is_all</key><string>%d</string><key>name</key><string>%s</string>' "$id" "$all" "$name"
    printf '<key>quality</key><string>%d</string><key>type</key><string>%d</string>' "$quality" "$type"
    values attack "$attack"
    values defense "$defense"
    values assist "$assist"
    printf '</dict>'
  done
  printf '</dict></plist>\n'
} > "$out/Trainer_Tactic.plist"

cat > "$out/Trainer_TacticsAdd.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>6</key><dict><key>buff1</key><string>进攻+5%</string><key>buff_type1</key><string>1</string><key>buff_num1</key><string>30</string></dict>
<key>8</key><dict><key>buff1</key><string>组织+3%</string><key>buff_type1</key><string>3</string><key>buff_num1</key><string>20</string><key>buff2</key><string>防守+2%</string><key>buff_type2</key><string>2</string><key>buff_num2</key><string>10</string></dict>
</dict></plist>
PLIST

# The trainer models (the stand-in's server/SampleTrainers.cpp lists the
# same rows): quality, innate tactics "tactic1"-"tactic3" (a key is left
# out where a trainer has none), the strengthening steps "strength1"-"strength5"
# ({position,value}); 20000-20002 are the experience trainers, who know no tactic.
# Rows: model, name, quality, tactics (comma-separated, "-" none).
trainer_rows=(
  "601 李教练 2 1,2"
  "602 王教练 3 3,4,6"
  "603 张教练 4 8,5,7"
  "604 赵教练 1 2"
  "20000 初级经验教练 1 -"
  "20001 中级经验教练 2 -"
  "20002 高级经验教练 3 -"
)
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  for row in "${trainer_rows[@]}"; do
    read -r model name quality tactics <<<"$row"
    printf '<key>%d</key><dict><key>name</key><string>%s</string><key>quality</key><string>%d</string>' "$model" "$name" "$quality"
    n=0
    if [ "$tactics" != - ]; then
      for t in ${tactics//,/ }; do
        n=$((n + 1))
        printf '<key>tactic%d</key><string>%d</string>' "$n" "$t"
      done
    fi
    for step in 1 2 3 4 5; do
      printf '<key>strength%d</key><string>{%d,%d}</string>' "$step" $(((step - 1) % 5 + 1)) $((8 + 2 * step + quality))
    done
    printf '</dict>'
  done
  printf '</dict></plist>\n'
} > "$out/Trainer.plist"

# The hub's ticker: notices, then tips.
cat > "$out/Tips.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>subtitle</key><array>
<dict><key>notice</key><array><string>欢迎来到球会</string></array></dict>
<dict><key>tips</key><array><string>挑战赛每场消耗5点行动力</string><string>三星通关可领取宝箱</string></array></dict>
</array></dict></plist>
PLIST

# Tactic scripts: "Tactics<id>.plist" for the set plays of tactics 1-4 and
# "TacticsQuick1.plist" for quick attacks. Ten roles each: 0-4 the
# attackers, who run at the left basket (140, 410) over four way points;
# segment 1 of their codes (after the first 0) is the first pass, segment 2
# the pass to the shooter; 5-9 the defenders, each between his man and the
# basket, whose codes the replay writes itself.
role() {  # codes (space-separated), then the eight way-point numbers
  local codes=$1 c n
  shift
  printf '<array><array>'
  for c in $codes; do printf '<integer>%d</integer>' "$c"; done
  printf '</array><array/><array>'
  for n in "$@"; do printf '<integer>%d</integer>' "$n"; done
  printf '</array></array>'
}
tactic() {  # file, first leg time, first-pass segment, second-pass segment
  local file=$1 first=$2 pass1=$3 pass2=$4 i y
  {
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
    printf '<key>Times</key><array><real>%s</real><real>1.0</real><real>1.0</real></array><key>Player</key><array>' "$first"
    for i in 0 1 2 3 4; do
      y=$((200 + 90 * i))
      role "2005 0 $pass1 0 $pass2" 760 "$y" 600 "$y" 420 $((y / 2 + 200)) $((260 + 30 * i)) $((350 + 30 * i))
    done
    for i in 0 1 2 3 4; do
      y=$((200 + 90 * i))
      role "2005" 700 "$y" 540 "$y" 360 $((y / 2 + 200)) $((220 + 30 * i)) $((350 + 30 * i))
    done
    printf '</array></dict></plist>\n'
  } > "$out/$file"
}
tactic Tactics1.plist 1.2 "2003 100" "2004 100"
tactic Tactics2.plist 1.4 "101" "2001 100"
tactic Tactics3.plist 1.3 "2002 100" "101"
tactic Tactics4.plist 1.5 "2004 101" "2003 100"
tactic TacticsQuick1.plist 0.8 "100" "100"

# The items the stand-in server knows (server/SampleItems.cpp lists the
# same rows): boxes, a trainer bag, wildcard pieces, a training material to
# sell, the energy drink, the rename card, a player fragment, a skill card,
# career items and a career skill card.
item() {  # id, type, is_use, use_nums, effects, quality, price, name, sub_type
  printf '<key>%d</key><dict><key>id</key><integer>%d</integer><key>type</key><integer>%d</integer>' "$1" "$1" "$2"
  printf '<key>sub_type</key><integer>%d</integer><key>is_use</key><integer>%d</integer>' "${9:-0}" "$3"
  printf '<key>use_nums</key><integer>%d</integer><key>stacked_nums</key><integer>999</integer>' "$4"
  printf '<key>effects</key><string>%s</string><key>quality</key><integer>%d</integer>' "$5" "$6"
  printf '<key>price</key><integer>%d</integer><key>name</key><string>%s</string>' "$7" "$8"
  printf '<key>description</key><string>%s的说明</string></dict>' "$8"
}
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  item 10101 3 1 1 1000 2 0 金币宝箱
  item 10102 4 1 1 10 3 0 钻石宝箱
  item 10103 5 1 1 '{10110,10144,10101,10102}' 3 0 装备宝箱
  item 10104 6 1 1 0 3 0 随机宝箱
  item 10105 10 1 1 0 3 0 道具宝箱
  item 10106 9 1 1 0 4 0 教练礼包
  item 10107 7 1 100 0 4 0 百搭球员碎片
  item 10110 1 0 0 0 1 7 训练材料
  item 10144 11 1 1 5 2 0 能量饮料
  item 10145 16 1 1 0 3 0 改名卡
  item 20101 8 1 30 101 2 5 球员碎片
  item 30001 2 0 0 0 2 20 技能卡 1
  item 40001 24 1 1 0 2 0 双倍经验卡
  item 40002 20 1 1 0 2 0 特训卡
  item 50001 2 0 0 0 2 1 生涯技能卡 2
  # Evolution items: grade g for position p is 10000 + (g - 1) x 5 + p.
  for g in 1 2 3; do
    for p in 1 2 3 4 5; do item $((10000 + (g - 1) * 5 + p)) 1 0 0 0 "$g" 10 "进化道具$g-$p"; done
  done
  # Wildcard fragments of colours 1-7 (10123 + colour), a hundred to a wildcard card.
  for c in 1 2 3 4 5 6 7; do item $((10123 + c)) 7 1 100 0 "$c" 0 "百搭碎片$c"; done
  # The skills' cards (sub_type the skill; the grades of skill 6 are four
  # cards) and a blueprint of skill card 30005 from 30001 and two 30002.
  item 30002 2 0 0 0 2 20 投篮技能卡 2
  item 30003 2 0 0 0 2 20 抢断技能卡 3
  item 30004 2 0 0 0 2 20 盖帽技能卡 4
  item 30005 2 0 0 0 3 40 妙传技能卡 5
  item 30061 2 0 0 0 4 80 统治技能卡 6
  item 30062 2 0 0 0 5 80 统治技能卡二阶 6
  item 30063 2 0 0 0 6 80 统治技能卡三阶 6
  item 30064 2 0 0 0 7 80 统治技能卡四阶 6
  item 31001 12 0 0 '{30005,30001,30002,30002}' 3 0 妙传图纸
  printf '</dict></plist>\n'
} > "$out/Tool.plist"

# The daily dungeon's four levels and the league's prestige exchange; the
# stand-in server's costs, allowances and prices are the same.
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  level=1
  for row in "5 6 10101" "4 8 10102" "3 10 10103" "2 12 10104"; do
    set -- $row
    printf '<key>%d</key><dict><key>times</key><string>%d</string><key>power</key><string>%d</string>' "$level" "$1" $((level * 1500))
    printf '<key>cost</key><string>%d</string><key>exp</key><string>%d</string><key>siver</key><string>%d</string>' "$2" $((level * 40)) $((level * 300))
    printf '<key>goldbox</key><string>%d,</string><key>trainer</key><string>201,202,</string><key>joker</key><string>10107,</string></dict>' "$3"
    level=$((level + 1))
  done
  printf '</dict></plist>\n'
} > "$out/Dungeon.plist"
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict><key>prestige</key><array>'
  for row in "10144 50" "10110 100" "10101 200" "10145 300"; do
    set -- $row
    printf '<dict><key>item_id</key><integer>%d</integer><key>cost</key><integer>%d</integer></dict>' "$1" "$2"
  done
  printf '</array></dict></plist>\n'
} > "$out/LegExchange.plist"

# ---- The store ----
# "Store.plist": entries 1-6 the draw pools (player pools 1-3, skill pools
# 4-6; the stand-in server charges the same prices), 8 an item only clubs of
# level 40 see, 11-15 the item shop (type 4 priced in gold, else diamonds;
# status 1 discount, 4 limited time, 5 limited stock, 2 a badge), 31-32 the
# career store's items (rows of the item table below). The server's store
# list offers these ids.
store_entry() {  # id type status item category price price_10 discount
  printf '<key>%d</key><dict><key>type</key><integer>%d</integer><key>status</key><integer>%d</integer>' "$1" "$2" "$3"
  printf '<key>item_id</key><integer>%d</integer><key>category</key><integer>%d</integer>' "$4" "$5"
  printf '<key>price</key><integer>%d</integer><key>price_10</key><integer>%d</integer>' "$6" "$7"
  printf '<key>discount</key><integer>%d</integer></dict>' "$8"
}
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  store_entry 1 1 0 0 0 30 270 100
  store_entry 2 1 0 0 0 100 900 100
  store_entry 3 1 0 0 0 300 2700 100
  store_entry 4 1 0 0 0 20 180 100
  store_entry 5 1 0 0 0 60 540 100
  store_entry 6 1 0 0 0 200 1800 100
  store_entry 8 1 0 10106 1 500 0 100
  store_entry 11 4 0 10144 1 2000 0 100
  store_entry 12 1 1 10145 1 50 0 80
  store_entry 13 1 4 10101 1 40 0 100
  store_entry 14 4 5 10110 1 5000 0 100
  store_entry 15 1 2 10102 1 120 0 100
  store_entry 31 4 0 40001 2 8000 0 100
  store_entry 32 1 0 40002 2 60 0 100
  printf '</dict></plist>\n'
} > "$out/Store.plist"

# "Recharge_Alipay.plist": the seven packs, the month card first.
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  k=1
  for pack in "30 300 0" "5 50 0" "10 100 0" "50 500 50" "100 1000 120" "500 5000 700" "1000 10000 1600"; do
    set -- $pack
    printf '<key>%d</key><dict><key>price</key><integer>%d</integer><key>diamond</key><integer>%d</integer>' "$k" "$1" "$2"
    printf '<key>extra</key><integer>%d</integer><key>id</key><string>diamond.pack.%d</string>' "$3" "$k"
    printf '<key>name</key><string>钻石包%d</string></dict>' "$k"
    k=$((k + 1))
  done
  printf '</dict></plist>\n'
} > "$out/Recharge_Alipay.plist"

# "CareerStrengthPlayer.plist": for each career model 3001-3005, its special
# trainings 1-10, each wanting two market models of a colour and level.
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  for m in 3001 3002 3003 3004 3005; do
    printf '<key>%d</key><dict>' "$m"
    for s in 1 2 3 4 5 6 7 8 9 10; do
      printf '<key>%d</key><dict><key>player1</key><integer>%d</integer><key>player2</key><integer>%d</integer>' \
        "$s" $((100 + s % 5 + 1)) $((200 + s % 5 + 1))
      printf '<key>color3</key><integer>1</integer><key>color4</key><integer>2</integer>'
      printf '<key>level1</key><integer>%d</integer><key>level2</key><integer>%d</integer></dict>' "$s" "$s"
    done
    printf '</dict>'
  done
  printf '</dict></plist>\n'
} > "$out/CareerStrengthPlayer.plist"

# "Body.plist": the career player's eleven body parts, each an array of
# option strings. Hairstyles ("0"), beards ("7") and tattoos ("8") are
# pictures with a "none" option after them: 14, 8 and 5 pictures, so the
# figure's "none" values (14, 8, 5) are the editor's too. The colour parts
# ("1", "3", "9", "10") count only.
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  part() {
    printf '<key>%s</key><array>' "$1"
    for i in $(seq 1 "$2"); do printf '<string>%s_%d.png</string>' "$3" "$i"; done
    printf '</array>'
  }
  part 0 14 career_hair
  part 1 6 career_haircolor
  part 2 4 career_face
  part 3 5 career_skin
  part 4 6 career_eye
  part 5 5 career_nose
  part 6 5 career_mouth
  part 7 8 career_beard
  part 8 5 career_tattoo
  part 9 7 career_clothes
  part 10 7 career_shoes
  printf '</dict></plist>\n'
} > "$out/Body.plist"

# "TeamLogo.plist": the thirty teams a career player may wear, rows "1"-"30"
# with their logo picture ("team_slogo_<ID>.png") and name.
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  for r in $(seq 1 30); do
    printf '<key>%d</key><dict><key>ID</key><string>%d</string><key>name</key><string>球队%d</string></dict>' "$r" "$r" "$r"
  done
  printf '</dict></plist>\n'
} > "$out/TeamLogo.plist"

# Team training: the regular-season teams 1-3 of "BuffInfo.plist" (team t
# holds the models t01-t05 and t51-t55, whose "teamid" is t), three team
# levels in "Buffquality.plist" capping the players at 10, 20 and 30 with
# material of colour 1, 2 and 3 from stage 1, 2 and 3, and the bonus per
# training level in "BuffLvlAdd.plist" (the level in percent; 50 for a
# finished team, 100 once the club trained them all). The stand-in server
# goes by the same teams, caps and colours.
trainingTeams=(新秀集训队 精英集训队 明星集训队)
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  printf '<key>team1</key><dict/><key>team2</key><dict/><key>team3</key><dict>'
  for t in 1 2 3; do
    printf '<key>%d</key><dict><key>teamid</key><integer>%d</integer><key>name</key><string>%s</string>' \
      "$t" "$t" "${trainingTeams[$((t - 1))]}"
    printf '<key>addtype</key><integer>3</integer><key>player</key><dict>'
    k=1
    for base in 0 50; do
      for p in 1 2 3 4 5; do
        printf '<key>%d</key><integer>%d</integer>' "$k" $((t * 100 + base + p))
        k=$((k + 1))
      done
    done
    printf '</dict></dict>'
  done
  printf '</dict></dict></plist>\n'
} > "$out/BuffInfo.plist"
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  for l in 1 2 3; do
    printf '<key>%d</key><dict>' "$l"
    for a in 1 2 3; do printf '<key>needlv%d</key><integer>%d</integer>' "$a" $((10 * l)); done
    for q in 1 2 3 4 5; do printf '<key>needcolor%d</key><integer>%d</integer>' "$q" "$l"; done
    printf '<key>relateadd</key><integer>%d</integer></dict>' $((5 * l))
  done
  printf '</dict></plist>\n'
} > "$out/Buffquality.plist"
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  for l in $(seq 1 30); do
    printf '<key>%d</key><dict>' "$l"
    for a in 1 2 3; do printf '<key>addinfo%d</key><integer>%d</integer>' "$a" "$l"; done
    printf '</dict>'
  done
  for key in 10000 20000; do
    printf '<key>%d</key><dict>' "$key"
    for a in 1 2 3; do printf '<key>addinfo%d</key><integer>%d</integer>' "$a" $((key == 10000 ? 50 : 100)); done
    printf '</dict>'
  done
  printf '</dict></plist>\n'
} > "$out/BuffLvlAdd.plist"

# Titles: two a category (ids 10c + 1 and 10c + 2), the first with its
# progress shown before it is won; rewards of the kinds the cards read. The
# progress text of type 1 has its figures where the category reads them.
titleNames=(挑战达人 联赛新星 天梯勇士 集训教头 收藏大师 社交名人 传奇之路)
titleZeros=("" "0,0," "0,0," "0," "" "" "")
titleRewards=("1|10" "2|0,5,0,3" "3|10" "4|20" "7|5" "8|10" "2|1,0,4,0")
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  for c in 1 2 3 4 5 6 7; do
    for k in 1 2; do
      id=$((10 * c + k))
      printf '<key>%d</key><dict><key>ID</key><integer>%d</integer><key>quality</key><integer>%d</integer>' "$id" "$id" $((k + 1))
      printf '<key>Category</key><integer>%d</integer><key>Type</key><integer>1</integer>' "$c"
      printf '<key>showtype</key><integer>%d</integer>' $((2 - k))
      printf '<key>name</key><string>%s%s</string>' "${titleNames[$((c - 1))]}" "$( [ $k = 1 ] && echo 一 || echo 二 )"
      printf '<key>description</key><string>完成%d次</string>' $((10 * k))
      printf '<key>requirement</key><string>[[%s0,%d]]</string>' "${titleZeros[$((c - 1))]}" $((10 * k))
      printf '<key>rewards1</key><string>%s</string></dict>' "${titleRewards[$((c - 1))]}"
    done
  done
  printf '</dict></plist>\n'
} > "$out/TitleModel.plist"

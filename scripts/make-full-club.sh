#!/bin/bash
# Writes the stand-in's world with a full club: server/scenario.txt with its
# first club replaced by a level-60 club past the lessons whose lists are as
# long as one 12,000-byte reply frame allows, counted in the bytes of the
# records the client decodes:
#   - 20000 every card: cards of every sample tier, colour, level,
#     strengthening, skill, tag and lock, until the next would not fit beside
#     the career player's own card;
#   - 23000 the trainers (28 bytes each, 427 in a frame), every sample
#     trainer model, colour, level, innate and learned tactic;
#   - 22000 and 55034 the bag: every sample item of every list;
#   - 41001 the challenge map: stars against all 300 computer clubs;
#   - 55036 the career card library: 412 cards after the player's own;
#   - 59000 the review wall of model 101, newest first;
#   - 63000 every sample title, 54000 every training team with its players,
#     and the unread badges;
#   - 32001 the mailbox: plain mails and mails with rewards, new, read and
#     claimed, until the next would not fit;
#   - 31000 the rankings: 200 rival clubs of this server beside the full
#     club, so that the club, star-player and training rankings fill their
#     frames (the career ranking holds the career players of the accounts'
#     clubs only);
#   - 21000 the handbook record: the club holds more models than it names.
# Only models, items, skills, tags, tactics and titles the sample data
# (scripts/make-sample-data.sh) defines are used, so that every screen finds
# its table rows. The screen benchmarks and the full-club tests open every
# screen with it, so that sorting, filters and power look-ups do real work.
#
#   scripts/make-full-club.sh [OUT]    (OUT defaults to standard output)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out=${1:-/dev/stdout}

frame=12000
head=4  # a frame's length and id
club_id=5001
wall_model=101
models=(101 102 103 104 105 151 152 153 154 155 201 202 203 204 205 251 252 253 254 255
        301 302 303 304 305 351 352 353 354 355 401 402 403 404 405 2501)
career_experience=9000

# The bytes of a text as the frames carry it (UTF-8).
bytes() {
  local LC_ALL=C
  echo ${#1}
}

# A card of the club (i-th) as its scenario words and its 20000 record's
# bytes: 24 fixed bytes, the experience text and one a tag.
card_words=""
card_bytes=0
make_card() {
  local i=$1 colour=$(($1 % 7 + 1)) level=$(($1 * 7 % 100 + 1)) experience=0 tags=""
  card_words="${models[$((i % ${#models[@]}))]} $colour level=$level strength=$((i % 4))"
  if [ $((i % 5)) -eq 1 ]; then experience=$((i * 37 % 5000)); fi
  if [ $experience -ne 0 ]; then card_words="$card_words exp=$experience"; fi
  case $((i % 6)) in
    0) card_words="$card_words skills=$((i % 6 + 1)):$((i % 5 + 1))" ;;
    3) card_words="$card_words skills=$((i % 4 + 1)):$((i % 3 + 1)),$((i % 2 + 5)):1" ;;
    5) card_words="$card_words skills=1:$((i % 5 + 1)),3:2,6:$((i % 3 + 1))" ;;
  esac
  case $((i % 8)) in
    0) tags=$((i % 6 + 1)) ;;
    4) tags=$((i % 3 + 1)),$((i % 3 + 4)) ;;
  esac
  if [ -n "$tags" ]; then card_words="$card_words tags=$tags"; fi
  if [ $((i % 11)) -eq 0 ]; then card_words="$card_words lock=1"; fi
  local commas=${tags//[^,]/}
  card_bytes=$((24 + $(bytes "$experience") + (${#tags} > 0 ? ${#commas} + 1 : 0)))
}

club() {
  echo "club $club_id 1 1 满员球会"
  echo "role 60 500000 120 50000 5000000 20"
  # 20000: the cards, then plain ones (25 bytes) into what is left; the
  # career player's own card (28 bytes: his experience is four digits) ends it.
  local room=$((frame - head - 2 - 24 - $(bytes $career_experience))) i=0
  while true; do
    make_card $i
    [ $card_bytes -le $room ] || break
    echo "card $card_words"
    room=$((room - card_bytes))
    i=$((i + 1))
  done
  while [ $room -ge 25 ]; do
    echo "card ${models[$((i % ${#models[@]}))]} $((i % 7 + 1)) level=$((i % 60 + 1))"
    room=$((room - 25))
    i=$((i + 1))
  done
  # 23000: 28 bytes a trainer after the count, two tactics of 7 bytes after
  # the list: 427 trainers. One head coach and two assistants.
  local trainer_models=(601 602 603 604 20000 20001 20002)
  local most=$(((frame - head - 2 - 14) / 28)) t
  for t in $(seq 0 $((most - 1))); do
    local role=0 words="exp=$((t * 53 % 3000)) innate=$((t % 5 + 1)),$((t % 3 + 1)),$((t % 4 + 1)) strength=$((t % 5))"
    [ $t -eq 0 ] && role=1
    [ $t -eq 1 ] || [ $t -eq 2 ] && role=$t
    if [ $((t % 4)) -eq 1 ]; then words="$words learned=$((t % 8 + 1)):$((t % 3 + 1))"; fi
    if [ $((t % 9)) -eq 2 ]; then words="$words learned=$((t % 4 + 5)):2,$((t % 4 + 1)):1"; fi
    if [ $((t % 13)) -eq 5 ]; then words="$words lock=1"; fi
    echo "trainer ${trainer_models[$((t % 7))]} $((t % 7 + 1)) $((t * 3 % 100 + 1)) $role $words"
  done
  # 22000 and 55034: every item of the sample table.
  local item
  for item in 10101 10102 10103 10104 10105 10106 10107 10110 10144 10145 20101 30001 40001 40002 50001 \
      30002 30003 30004 30005 30061 30062 30063 30064 31001 $(seq 10001 10015) $(seq 10124 10130); do
    echo "item $item $((item % 97 + 3))"
  done
  echo "item 10144 500"  # energy drinks for the refill dialog
  # 41001: all 300 computer clubs open, stars of every count.
  local stars="" n
  for n in $(seq 1 300); do stars="$stars $(((n * 7 + n / 13) % 4))"; done
  echo "stars$stars"
  # 63000: every sample title (two a category, ids 10c + 1 and 10c + 2),
  # won or on its way; the first worn.
  local zeros=("" "0,0," "0,0," "0," "" "" "") c k
  for c in 1 2 3 4 5 6 7; do
    for k in 1 2; do
      local won=$(((c + k) % 2)) target=$((10 * k))
      echo "title $((10 * c + k)) $won [[${zeros[$((c - 1))]}$((won == 1 ? target : c + k)),$target]]"
    done
  done
  echo "titles 3 12"
  # 54000: the three training teams, each with its ten players (models
  # t01-t05, t51-t55) at levels up to the team level's cap.
  for t in 1 2 3; do
    local line="training $t $t"
    for half in 0 50; do
      for p in 1 2 3 4 5; do line="$line $((t * 100 + half + p)):$(((p * 7 + half) % (10 * t) + 1))"; done
    done
    echo "$line"
  done
  mails
}

# 32001: the mailbox. A mail takes 34 bytes and its title and content
# after the head and the count byte; the last mail's content takes up the
# room that would be left for too short a mail after it.
mails() {
  local room=$((frame - head - 1)) n=1 time=1790000000
  local contents=("欢迎来到球会，祝您赛季顺利" "联赛奖励已发放，请查收" "您的球员状态良好" "活动奖励" "感谢您的支持")
  local items=(10144 10101 30001 40001 10102 20101)
  while [ $n -le 255 ]; do
    local kind=$(((n % 4 == 0) ? 0 : 1)) state=$((n % 3)) gold=0 diamonds=0 item1=0 count1=0 item2=0 count2=0
    local title="邮件$n" content="${contents[$((n % ${#contents[@]}))]}"
    if [ $kind -eq 0 ]; then state=$((n % 2)); fi
    case $((n % 4)) in
      1) gold=$((n * 100)); diamonds=$((n % 7 * 10)) ;;
      2) item1=${items[$((n % ${#items[@]}))]}; count1=$((n % 9 + 1))
         item2=${items[$(((n + 1) % ${#items[@]}))]}; count2=$((n % 3 + 1)) ;;
      3) diamonds=$((n % 50 + 1)) ;;
    esac
    local size=$((34 + $(bytes "$title") + $(bytes "$content"))) last=0
    if [ $((room - size)) -lt 60 ]; then
      local left=$((room - 34 - $(bytes "$title")))
      content=""
      while [ $left -ge 3 ]; do content="$content奖"; left=$((left - 3)); done
      while [ $left -ge 1 ]; do content="$content!"; left=$((left - 1)); done
      size=$room last=1
    fi
    echo "mail $n $state $((time + n * 3600)) $kind $gold $diamonds $item1 $count1 $item2 $count2 $title|$content"
    room=$((room - size))
    n=$((n + 1))
    [ $last -eq 0 ] || break
  done
}

# 31000: rival clubs of this server, strongest first, each with a role and
# two cards, for the rankings to fill their frames with.
rivals() {
  local r
  for r in $(seq 1 200); do
    echo "rival $((6100 + r)) $((200000 - r * 900)) 对手球会$r"
    echo "role $((60 - r % 50)) 0 0 0 0 6"
    echo "card ${models[$((r % ${#models[@]}))]} $((r % 7 + 1)) level=$((r % 80 + 1))"
    echo "card ${models[$(((r + 7) % ${#models[@]}))]} $(((r + 3) % 7 + 1)) level=$((r % 40 + 1)) strength=$((r % 5))"
  done
}

career() {
  echo "career $club_id 3003 5 30 $career_experience 1 10 [1,2,1,2,1,2,1,2,1,2,1,12,23,] 满员球星"
  # 55036: 29 bytes a card (no experience, no tags), the player's own first:
  # 412 after his.
  local most=$(((frame - head - 2) / 29 - 1)) i
  for i in $(seq 0 $((most - 1))); do
    local slot=0
    # The career lineup's other four places (he stands at 3).
    case $i in 0) slot=1 ;; 1) slot=2 ;; 2) slot=4 ;; 3) slot=5 ;; esac
    echo "careercard $club_id ${models[$((i % ${#models[@]}))]} $((i % 7 + 1)) $((i % 30 + 1)) $slot"
  done
  echo "unread $club_id 3 1 2 0 1 0"
}

# 59000: the wall of one model, filled to its frame. A review takes 16 bytes
# and its text and author; the reply's fixed fields and count take 10 after
# the head.
reviews() {
  local room=$((frame - head - 10)) n=0
  local texts=("防守一流，值得培养" "投篮很准" "速度快，突破犀利，组织能力也不错" "好球员" "关键时刻靠得住，强烈推荐" "一般")
  while true; do
    local author="球迷$n" text="${texts[$((n % ${#texts[@]}))]}$n"
    local size=$((16 + $(bytes "$author") + $(bytes "$text")))
    # The last review's text takes up the room that would be left for too
    # short a review after it.
    local last=0
    if [ $((room - size)) -lt 40 ]; then
      local left=$((room - 16 - $(bytes "$author")))
      text=""
      while [ $left -ge 3 ]; do text="$text赞"; left=$((left - 3)); done
      while [ $left -ge 1 ]; do text="$text!"; left=$((left - 1)); done
      size=$room last=1
    fi
    echo "review $wall_model $((n * 13 % 200)) $author $text"
    room=$((room - size))
    n=$((n + 1))
    [ $last -eq 0 ] || break
  done
}

base=$(mktemp)
trap 'rm -f "$base"' EXIT
# The scenario's first club gives way to the full club: its own lines of the
# kinds the full club sets are left out, and so are the wall's reviews.
awk -v club="$club_id" -v wall="$wall_model" '
  $1 == "club" || $1 == "remote" || $1 == "rival" || $1 == "account" { own = ($1 == "club" && $2 == club) }
  $1 == "club" && $2 == club { print "@FULLCLUB@"; next }
  own && ($1 == "role" || $1 == "card" || $1 == "trainer" || $1 == "item" || $1 == "stars" || $1 == "title" ||
          $1 == "titles" || $1 == "training" || $1 == "mail") { next }
  $1 == "review" && $2 == wall { next }
  $1 == "unread" && $2 == club { next }
  { print }
' "$here/server/scenario.txt" > "$base"
{
  while IFS= read -r line; do
    if [ "$line" = "@FULLCLUB@" ]; then club; else printf '%s\n' "$line"; fi
  done < "$base"
  career
  reviews
  rivals
} > "$out"

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ListInFrame.h"

// What the stand-in server starts from, read from a text file of one fact a
// line ("#" starts a comment; the last field of a line is the rest of it,
// so names may hold spaces):
//
//   server <id> <state> <partner login id> <name>    an entry of the server list
//   account <partner user id> <partner token> <account id>
//   club <club id> <order> <has team 0|1> <name>     a club of the last account
//   role <level> <experience> <energy> <diamonds> <coins> <guide byte>
//                                                    the last club's standing
//   card <model id> <colour> [<key>=<value> ...]     a card of the last club, in
//                                                    line-up order (1-5 start); the
//                                                    words set the rest of its record:
//                                                    level=40 exp=1200 skills=12:3,7:1
//                                                    tags=1,4 strength=2 lock=1
//   trainer <model id> <colour> <level> <role> [<key>=<value> ...]
//                                                    a trainer of the last club; role 0
//                                                    none, 1 head coach, 2+ assistant;
//                                                    the words set the rest of its record:
//                                                    exp=500 innate=3,1,1 learned=5:2,0:0
//                                                    strength=2 lock=1
//   stars <s1> <s2> ... <sn>                         the last club's challenge stars
//                                                    (0-3) against clubs 1-n, the
//                                                    open ones (n the newest)
//   item <item id> <count>                           items the last club holds
//   training <team id> <level> [<model>:<level> ...] the last club's team training:
//                                                    a team's level and its players'
//   title <title id> <won 0|1> [<progress>]          a title the last club has an
//                                                    entry for, with its progress text
//   titles <changes> <worn title id>                 its title changes so far and the
//                                                    title it wears (0 none)
//   league <season> <stage> <joined> <signed> <tier> <round> <prestige> <reward>
//                                                    the last club's league standing
//   remote <club id> <strength> <name>               a club of another server, shown
//                                                    through the cross-server gate;
//                                                    role and card lines after it are its
//   rival <club id> <strength> <name>                a club of this server whose profile
//                                                    others open (11002); role and card lines
//                                                    after it are its
//   honours <n1> <n2> <n3> <n4>                      the last club's four honour counters
//   national <role id> <colour> <hit rate> <5 averages> <5 highs> <5 totals> <name>
//                                                    a career player's national statistics
//   taken <name>                                     a club name already in use
//   banned <word>                                    a word no club name may hold
//   fail <request id> <result>                       the next such request is refused
//   seed <number>                                    the matches' random seed (default 1)
//   review <model id> <praises> <author> <text>      a review on a player model's wall
//   career <club id> <model id> <colour> <level> <exp> <in career 0|1> <guide step> <look> <name>
//                                                    the career player of a club declared
//                                                    above (model 3001-3005; the look is
//                                                    the avatar text, one word)
//   careercard <club id> <model id> <colour> <level> <slot 0-5>
//                                                    a career card of that club (slot 0:
//                                                    not in the career lineup)
//   cooldown <club id> <queue 0-3> <seconds>         a career cool-down (skill queues 0-2,
//                                                    special training 3) ending that long
//                                                    after the server starts (negative:
//                                                    ended before)
//   unread <club id> <six bytes>                     what the club's unread record (32000)
//                                                    tells
//   mail <id> <state> <time> <kind> <gold> <diamonds> <item 1> <count 1> <item 2> <count 2> <title>|<content>
//                                                    a system mail of the last club (32001):
//                                                    state 0 new, 1 read, 2 claimed; the time
//                                                    in seconds since 1970; kind 0 plain, 1 with
//                                                    rewards (item 0: none); the title holds no "|"
//
// The partner token stands for what the partner platform would have issued:
// a club list is given only to the account whose token it is.
struct Scenario {
    struct Server {
        uint16_t id = 0;
        uint8_t state = 4;
        uint32_t loginId = 0;
        std::string name;
    };
    // What the role record tells of a club. A new club has finished the
    // guide's first lessons (guide byte 6), so the hub shows no guide.
    struct Role {
        uint8_t level = 1;
        uint32_t experience = 0;
        uint8_t energy = 30;
        int32_t diamonds = 100;
        int32_t coins = 5000;
        uint8_t guide = 6;
    };
    // A club's league standing: stage 1 sign-up, 2 grouping, 3 rounds; the
    // last season's reward 0 none, 1 to claim, 2 claimed.
    struct League {
        uint16_t season = 1;
        uint8_t stage = 1;
        uint8_t joined = 0;
        uint8_t signedUp = 0;
        uint8_t tier = 1;
        uint8_t round = 0;
        uint32_t prestige = 0;
        uint8_t reward = 0;
    };
    // A card a club holds, as the card records tell of it. Its id is the
    // server's (0 in a scenario: the server numbers it). Skill slots hold
    // an id and its level (0 0 empty), at most kTagSlots tag ids follow.
    struct Card {
        static constexpr size_t kSkillSlots = 3;
        static constexpr size_t kTagSlots = 4;
        // A new card of that model and colour: level 1, nothing learned.
        Card(uint16_t modelId = 0, uint8_t colourId = 1) : model(modelId), colour(colourId) {}

        uint16_t model = 0;
        uint8_t colour = 1;
        uint32_t id = 0;
        uint16_t level = 1;
        uint32_t experience = 0;
        uint16_t skills[kSkillSlots] = {};
        uint8_t skillLevels[kSkillSlots] = {};
        std::vector<uint8_t> tags;
        uint8_t strength = 0;  // times strengthened
        bool locked = false;

        bool operator==(const Card& other) const;
        bool operator!=(const Card& other) const { return !(*this == other); }
        // One "key=value" word of a card line into the record; false for an
        // unknown key or a value out of range.
        bool readWord(const std::string& word);
        // The words that give what differs from a new card, the id first
        // when it has one: what readWord reads back.
        std::string words() const;
    };
    // A trainer card a club holds. Its id is the server's (0 in a scenario:
    // the server numbers it). The innate tactics' levels follow the model's
    // "tactic1"-"tactic3" keys; learned slots hold a tactic and its level
    // (0 0 empty).
    struct Trainer {
        static constexpr size_t kSlots = 3;
        Trainer(uint16_t modelId = 0, uint8_t colourId = 1, uint16_t levelValue = 1, uint8_t roleValue = 0)
            : model(modelId), colour(colourId), level(levelValue), role(roleValue) {}

        uint16_t model = 0;
        uint8_t colour = 1;
        uint16_t level = 1;
        uint8_t role = 0;  // 0 none, 1 head coach, any other an assistant
        uint32_t id = 0;
        uint32_t experience = 0;
        uint8_t innateLevels[kSlots] = {1, 1, 1};
        uint16_t learned[kSlots] = {};
        uint8_t learnedLevels[kSlots] = {};
        uint8_t strength = 0;
        bool locked = false;

        bool operator==(const Trainer& other) const;
        // One "key=value" word into the record; false for an unknown key or
        // a value out of range.
        bool readWord(const std::string& word);
        // The words that give what differs from a new trainer, the id first
        // when it has one: what readWord reads back.
        std::string words() const;
    };
    // A club's career player and career cards. A club has a career player
    // once it made one: `present`.
    struct CareerCard {
        uint32_t id = 0;  // the server's (0 in a scenario: the server numbers it)
        uint16_t model = 0;
        uint8_t colour = 1;
        uint16_t level = 1;
        uint8_t slot = 0;  // career lineup slot 1-5, 0 none
        bool locked = false;
        bool operator==(const CareerCard& o) const {
            return id == o.id && model == o.model && colour == o.colour && level == o.level && slot == o.slot &&
                   locked == o.locked;
        }
    };
    struct Career {
        static constexpr size_t kCooldowns = 4;  // three skill queues and special training
        // The career cards one 55036 frame holds beside his own card: 29
        // bytes a card (a one-digit experience), after the head and the count.
        static constexpr size_t kListedCardBytes = 29;
        static constexpr size_t kMostCards = ListInFrame::most(kListedCardBytes, ListInFrame::kHeadBytes + 2) - 1;
        bool present = false;
        uint16_t model = 0;
        uint8_t colour = 1;
        uint16_t level = 1;
        uint32_t experience = 0;
        bool inCareer = true;    // false: he plays for the club's team
        uint8_t guideStep = 0;   // the career tutorial's step
        std::string look;        // the avatar text
        std::string name;
        uint8_t skillLevels[3] = {};
        uint8_t strength = 0;    // special trainings done
        // When each cool-down ends (server seconds; 0 none). A scenario gives
        // them from the server's start: the server fills the ends when it starts.
        uint32_t cooldownEnds[kCooldowns] = {};
        bool cooldownGiven[kCooldowns] = {};
        int32_t cooldownFromStart[kCooldowns] = {};
        std::vector<CareerCard> cards;

        bool hasPlayer() const { return present; }
        bool operator==(const Career& o) const;
    };
    // A team of a club's team training, and a title a club has an entry for.
    struct TrainingTeam {
        uint32_t team = 0;
        uint32_t level = 1;
        std::vector<std::pair<uint32_t, uint32_t>> players;  // model, training level
        bool operator==(const TrainingTeam& o) const { return team == o.team && level == o.level && players == o.players; }
    };
    struct Title {
        uint32_t id = 0;
        bool won = false;
        std::string progress;
        bool operator==(const Title& o) const { return id == o.id && won == o.won && progress == o.progress; }
    };
    // A system mail in a club's mailbox, as 32001 lists it.
    struct Mail {
        static constexpr uint8_t kNew = 0, kRead = 1, kClaimed = 2;
        static constexpr uint8_t kPlain = 0, kRewards = 1;
        uint32_t id = 0;
        uint8_t state = kNew;
        uint32_t time = 0;  // seconds since 1970
        uint8_t kind = kPlain;
        uint32_t gold = 0;
        uint32_t diamonds = 0;
        uint32_t items[2] = {};  // 0: none
        uint16_t counts[2] = {};
        std::string title;
        std::string content;
        bool operator==(const Mail& o) const;
    };
    struct Club {
        uint32_t id = 0;
        uint32_t order = 0;
        bool hasTeam = false;
        std::string name;
        Role role;
        // The cards a seeded team holds, in line-up order.
        std::vector<Card> cards;
        // Stars against each open challenge club (club n at n - 1); club 1 is always open.
        std::vector<uint8_t> stars = {0};
        std::map<uint32_t, uint32_t> items;
        League league;
        Career career;
        std::vector<Trainer> trainers;
        // The unread record's six bytes (mail, reward mail, event rewards, ...).
        uint8_t unread[6] = {};
        // The four honour counters the club profile shows (11003).
        uint16_t honours[4] = {};
        std::vector<TrainingTeam> training;
        std::vector<Title> titles;
        uint16_t titleChanges = 0;  // the next change is free while 0
        uint32_t wornTitle = 0;
        // The mailbox, in the order 32001 lists it.
        std::vector<Mail> mails;
    };
    // One "mail" fact (its words after the kind) into the club's mailbox;
    // false when it does not read or names a mail the club has. The
    // snapshot keeps the same words (mailWords).
    static bool readMailFact(const std::string& rest, Club& club);
    static std::string mailWords(const Mail& mail);
    // One "training", "title" or "titles" fact (its words after the kind)
    // into the club; false when it does not read. The snapshot keeps the
    // same facts.
    static bool readTrainingFact(const std::string& kind, const std::string& rest, Club& club);
    // The club's facts of those kinds, as (kind, words).
    static std::vector<std::pair<std::string, std::string>> trainingFacts(const Club& club);
    // A club of another server: what its profile shows.
    struct RemoteClub {
        Club club;
        uint32_t strength = 0;
    };
    // A career player's national-competition statistics, as the statistics page shows them.
    struct NationalPlayer {
        uint32_t roleId = 0;
        uint8_t colour = 1;
        uint16_t hitRate = 0;         // tenths of a percent
        uint16_t averages[5] = {};    // points, assists, rebounds, steals, blocks, in tenths
        uint8_t highs[5] = {};
        uint32_t totals[5] = {};
        std::string name;
    };
    // A club's career player's standing and statistics on this server
    // (careerstats): his league tier and career seconds at the server's
    // start, and the figures as a national line gives them (no id, no name).
    struct CareerStats {
        uint32_t club = 0;
        uint8_t leagueTier = 0;
        uint32_t careerSeconds = 0;
        NationalPlayer figures;
    };
    struct Account {
        std::string userId;
        std::string partnerToken;
        uint32_t accountId = 0;
        std::vector<Club> clubs;
    };

    std::vector<Server> servers;
    std::vector<Account> accounts;
    std::vector<RemoteClub> remoteClubs;
    // Clubs of this server other users' profiles show (strength as the server computed it).
    std::vector<RemoteClub> rivalClubs;
    std::vector<NationalPlayer> nationalPlayers;
    std::vector<CareerStats> careerStats;
    std::vector<std::string> takenNames;
    std::vector<std::string> bannedWords;
    // Reviews the player models' walls start with.
    struct Review {
        uint32_t model = 0;
        uint16_t praises = 0;
        std::string author;
        std::string text;
    };
    std::vector<Review> reviews;
    // The day's synthesis recipes ("recipe <result> <model>..."): up to four,
    // the first two orange, the others blue; each up to four players.
    struct Recipe {
        static constexpr size_t kMostRecipes = 4;
        static constexpr size_t kMostPlayers = 4;
        uint16_t result = 0;
        std::vector<uint16_t> models;
    };
    std::vector<Recipe> recipes;
    // Request id -> the result byte its next answer carries.
    std::map<int, int> failures;
    uint32_t seed = 1;

    // False with a message naming the line when the text is not a scenario.
    static bool parse(const std::string& text, Scenario& out, std::string& error);
    static bool load(const std::string& path, Scenario& out, std::string& error);
};

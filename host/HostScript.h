#pragma once

#include <istream>
#include <string>
#include <vector>

#include "base/Types.h"

namespace host {

// One step of a desktop-host script. Scripts are plain text (a UTF-8
// byte-order mark at the start is skipped), one command a line; blank lines
// are skipped and "#" starts a comment anywhere on a line but in the text
// of a type command. Text after a command's arguments is an error; numbers
// are plain decimal (no "+", hexadecimal or exponent):
//
//   down X Y [ID]      a finger goes down at design point (X, Y) (ID 0 by default)
//   move X Y [ID]      it moves there
//   up X Y [ID]        it lifts there
//   tap PATH           down and up (one frame apart) on the centre of the node
//                      found by tags from the running scene, e.g. 10000/3/7
//   tap TEXT           the same on the one visible button whose caption is
//                      TEXT (the rest of the line; "TEXT" in quotes for a
//                      caption that reads like a tag path)
//   type TEXT          TEXT (the rest of the line) goes to the focused text
//                      input; "\n" in it is the return key, "\\" a backslash
//   key return|backspace|hide   one key, or the keyboard's own hide button
//   background         the application goes to the background
//   foreground         and comes back
//   wait SECONDS       runs frames for that long (0.5, 1, 2.25 ...)
//   frames N           runs N frames
//   dump               prints the running scene's tree
//   token USER TOKEN NAME CHANNEL
//                      the host's partner login result, delivered from a
//                      thread of its own as the phone's host delivers it
//   pay CODE AMOUNT    the host's payment result (10 paid), delivered the same way
//   route CODE         the running scene is replaced by the router's scene for
//                      CODE, as a screen's button does (a way into screens that
//                      only scripts route to)
struct Command {
    enum class Kind { Down, Move, Up, Tap, Type, Key, Background, Foreground, Wait, Frames, Dump, Token, Pay, Route };

    Kind kind = Kind::Dump;
    int line = 0;                 // where it was written, for messages
    engine::Vec2 point;           // down, move, up
    int touchId = 0;              // down, move, up
    std::vector<int> tagPath;     // tap by path
    std::string caption;          // tap by caption
    std::string text;             // type (unescaped), key (its name)
    double seconds = 0;           // wait
    long frames = 0;              // frames
    std::vector<std::string> words;  // token: user id, token, user name, channel id
    long code = 0;                   // pay
    long amount = 0;                 // pay
    int routeCode = 0;               // route
    // The command as written, for the host to echo: its words, and the
    // comment after them ("" for none). A token command's token is masked.
    std::string source;
    std::string comment;
};

// What an echoed token command shows in the token's place.
extern const char* const kMaskedToken;

// The longest wait a script may ask for, in seconds (a day of frames).
constexpr double kMaxWaitSeconds = 86400;

// Reads a whole script. On a malformed line it stops and gives false with
// "line N: what is wrong" in `error`.
bool parseScript(std::istream& in, std::vector<Command>& commands, std::string& error);
bool parseScript(const std::string& text, std::vector<Command>& commands, std::string& error);

// What runs when no script is given: the first second of start-up, then a
// tenth more so the scene that follows the splash shows.
extern const char* const kDefaultScript;

}  // namespace host

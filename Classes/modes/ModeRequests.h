#pragma once

#include <memory>
#include <string>

class CCDialog;
class CCDialogDelegate;
class CCMutableData;
struct MSG_HEAD;
namespace engine {
class Node;
}

// The request and reply conventions the league, the ladder and the dungeon
// share: a request is the id, the session key and a payload, sent with the
// wait layer up; a reply's refusal is shown from the screen's own text table.
class ModeRequests {
public:
    static constexpr int kZWait = 3;
    static constexpr int kZReply = 5;
    static constexpr int kZTitles = 10;
    // A reply of this many bytes or fewer is a head and a result byte.
    static constexpr int kShortReplyBytes = 5;
    // A title list this long or shorter names no title.
    static constexpr size_t kNoTitles = 2;

    // A request is out: the wait layer is on the screen or the client is busy.
    static bool busy(const engine::Node* screen);
    // The id and the session key; the caller adds the payload.
    static std::unique_ptr<CCMutableData> start(int id);
    // The wait layer goes on the screen (unless one is there) and the request out.
    static void send(engine::Node* screen, std::unique_ptr<CCMutableData> request, int waitZ = kZWait);

    static void toast(engine::Node* screen, const std::string& text, int z = kZReply);
    // A message dialog (OK only), reporting to `delegate` when one is given;
    // tagged when tag is not -1.
    static CCDialog* message(engine::Node* screen, const std::string& text, int z, CCDialogDelegate* delegate,
                             int tag = -1);
    // The title pop-up for a title list longer than two characters.
    static void showTitles(engine::Node* screen, const std::string& text);

    // The result byte of a short reply; -1 for a longer one.
    static int shortResult(const MSG_HEAD& reply);
    // The first payload byte of a record kept whole (0 when there is none).
    static int firstPayloadByte(const MSG_HEAD& reply);
};

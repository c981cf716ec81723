#pragma once

#include "sprite/Sprite.h"

namespace engine {
class RefCounted;
}

struct MSG_MAIL_INFO;
struct ToolInfo;
class ReceiveMailDelegate;

// One mail of the list: title, date, content and, for a mail with rewards,
// what is attached with the claim button or the claimed stamp.
class MailItem : public engine::Sprite {
public:
    static constexpr float kWidth = 280;
    static constexpr float kHeight = 390;
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagClaim = 1001;
    static constexpr int kTagStamp = 1002;
    static constexpr int kKindPlain = 0;
    static constexpr int kKindRewards = 1;
    static constexpr int kStateClaimed = 2;

    // `mail` lives in the list that the delegate keeps; not owned.
    static MailItem* createWithInfo(const MSG_MAIL_INFO* mail, ReceiveMailDelegate* delegate);

    bool initWithInfo(const MSG_MAIL_INFO* mail, ReceiveMailDelegate* delegate);
    const char* describe() const override { return "MailItem"; }

    void setMailReceived();
    // The picture of an attached item: a small card for the items that
    // stand for a player, else the item's own picture.
    static engine::Node* getToolSprite(const ToolInfo& tool);

    void doMenu(engine::RefCounted* sender);

    const MSG_MAIL_INFO* mail() const { return pMail; }

private:
    void addStamp();
    void addRewards();
    void addPlate(float y, const char* icon, unsigned amount);
    void addItemBox(float x, unsigned itemId, unsigned count);

    const MSG_MAIL_INFO* pMail = nullptr;
    ReceiveMailDelegate* pDelegate = nullptr;
};

#pragma once

#include <cstdint>
#include <memory>

#include "more/ReceiveMailDelegate.h"
#include "node/Layer.h"
#include "public/toolkit/MyScrollTool.h"

struct MSG_MAIL_INFO;
struct MSG_MAIL_LIST;
class MailItem;

// The club's system mails, three to a page, built as the pages come into
// view. On arrival the plain mails are reported read (32002); a claim
// (32003) credits the cached role record with what the mail held.
class SystemMailLayer : public engine::Layer, public MyScrollTool, public ReceiveMailDelegate {
public:
    static constexpr int kListRequest = 32001;
    static constexpr int kReadRequest = 32002;
    static constexpr int kClaimRequest = 32003;
    static constexpr int kPageWidth = 840;
    static constexpr int kMailsPerPage = 3;
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagPageLabel = 4000;
    static constexpr uint32_t kTagMail = 10000;  // + the mail id, in unsigned arithmetic
    static constexpr int kZWaitLayer = 3;
    static constexpr int kZToast = 5;
    static constexpr int kZTitles = 10;

    static SystemMailLayer* create();
    ~SystemMailLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    const char* describe() const override { return "SystemMailLayer"; }

    void getMailList();
    void setMailReaded();
    void receiveMail(int mailId) override;
    void showMail();

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    void chgScrollPoint() override;

    // The view tag of a mail.
    static int mailTag(uint32_t mailId) { return static_cast<int>(mailId + kTagMail); }
    // The view of a mail, when built.
    MailItem* mailView(uint32_t mailId) const;
    const MSG_MAIL_LIST* mailList() const { return m_list.get(); }

private:
    void buildAround(int page);
    void claimed(uint8_t result);
    const MSG_MAIL_INFO* findMail(uint32_t mailId) const;
    void showPageLabel();

    std::unique_ptr<MSG_MAIL_LIST> m_list;
    int iLastPage = -1;
    uint32_t iClaimId = 0;
    bool m_asked = false;
};

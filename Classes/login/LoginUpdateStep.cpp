/*
 * Runs the resource check and download that come before login, showing progress in a node supplied
 * by the caller. updateFiles configures the updater and starts a check; onChecked then ends the
 * step, starts the download, shows a dialog or schedules a retry. Download callbacks move the bar,
 * and success plays a closing animation before finish passes control to the listener. m_running
 * marks a download whose failure should be retried, and m_finished tells onExit whether the step
 * was cut short.
 */
#include "login/LoginUpdateStep.h"

#include <cstdio>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/GameConstants.h"
#include "app/HostServices.h"
#include "director/Director.h"
#include "label/TextHolder.h"
#include "login/LoginUpdateListener.h"
#include "platform/FileUtils.h"
#include "platform/MessageBox.h"
#include "public/toolkit/CCDialog.h"
#include "sprite/Animate.h"
#include "sprite/Animation.h"
#include "sprite/FrameCache.h"
#include "sprite/Sprite.h"
#include "widgets/ProgressNode.h"

namespace {

// Numbers start at 1, so "anim_run_%d.png" with count 6 asks for anim_run_1.png to anim_run_6.png.
// Names missing from the cache are skipped, which shortens the animation, and the sheet must be
// loaded beforehand.
engine::Animation* framesNamed(const char* pattern, int count, float delay) {
    std::vector<engine::SpriteFrame*> frames;
    char name[64];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        if (engine::SpriteFrame* frame = engine::FrameCache::getInstance()->frameNamed(name)) frames.push_back(frame);
    }
    return engine::Animation::createWithFrames(frames, delay);
}

}  // namespace

LoginUpdateStep* LoginUpdateStep::create(engine::Node* views, LoginUpdateListener* listener) {
    return engine::createInitialised<LoginUpdateStep>(
        [&](LoginUpdateStep* step) { return step->initWith(views, listener); });
}

bool LoginUpdateStep::initWith(engine::Node* views, LoginUpdateListener* listener) {
    // Later methods use both pointers without checking them, so a null one has to fail here.
    if (!engine::Node::init() || !views || !listener) return false;
    m_views = views;
    m_listener = listener;
    return true;
}

void LoginUpdateStep::updateFiles() {
    const std::string storage = engine::FileUtils::getInstance()->getWritablePath();
    // Retries and partial runs reuse the existing updater; after onExit has dropped it, a new one
    // is built.
    if (!m_updater) {
        m_updater = std::make_unique<ScriptUpdater>(ScriptUpdater::urlFor(UPDATE_HOST(), ScriptUpdater::kPackagePath),
                                                    ScriptUpdater::urlFor(VERSION_HOST(), ScriptUpdater::kVersionPath),
                                                    storage);
        m_updater->setDelegate(this);
    }
    // Set again on every run, because a reused updater would otherwise keep the values of the
    // previous attempt.
    m_updater->setStoragePath(storage);
    m_updater->setConnectionTimeout(UPDATE_CONNECT_TIMEOUT());
    m_updater->setStallTimeout(UPDATE_STALL_TIMEOUT());
    m_updater->setCaFile(UPDATE_CA_FILE());
    m_updater->setLimits(ScriptUpdater::Limits::fromSettings());
    m_running = false;
    m_finished = false;
    if (m_updater->getVersionFileUrl().empty() || m_updater->getPackageUrl().empty()) {
        // Not configured: nothing to ask, so no thread either. The views go
        // up as for a download that never starts, and the login goes on.
        addUpdatePro();
        finish();
        return;
    }
    m_updater->startCheck();
}

void LoginUpdateStep::onChecked(int code) {
    switch (code) {
        // This branch neither finishes nor retries, so login stays unbuilt. Closing the dialog
        // leads to closeDialog, which opens the host's address.
        case ScriptUpdater::kCheckTooOld: {
            CCDialog* dialog = CCDialog::creatWithModel(kTooOldText, CCDialog::DIALOG_SHOWMODE_WARN);
            if (dialog) {
                dialog->pDelegate = this;
                m_views->addChild(dialog, 5);
            }
            break;
        }
        case ScriptUpdater::kCheckNothing:
            finish();
            break;
        case ScriptUpdater::kCheckUpdate:
            // A bar that is already up means the views exist; adding them again would leave
            // duplicates under the same tags.
            if (!m_views->getChildByTag(kTagBar)) addUpdatePro();
            // Set before update() so that an error reported from inside that call is already
            // treated as a failed download and retried.
            m_running = true;
            m_updater->update();
            break;
        default:
            engine::MessageBox::show(kNetworkText, kNetworkTitle);
            retryLater();
            break;
    }
}

void LoginUpdateStep::addUpdatePro() {
    engine::FrameCache::getInstance()->loadSheet("update_anim.plist");
    const float width = m_views->getContentSize().width;
    engine::Sprite* background = engine::Sprite::create("update_bg.png");
    // A missing background counts as width 0. With a view 1136 wide and a background of 400, the
    // background starts at x 586 and the bar at 598.
    const float bgWidth = background ? background->getContentSize().width : 0;
    if (background) {
        background->setAnchorPoint(engine::Vec2(0, 0.5f));
        background->setPosition(width - bgWidth - 150, 150);
        m_views->addChild(background, 2, kTagBackground);
    }
    if (engine::Sprite* figure = engine::Sprite::createWithFrameName("anim_run_1.png")) {
        figure->setPosition(width - bgWidth - 150, 215);
        if (engine::Animation* run = framesNamed("anim_run_%d.png", 6, 0.1f)) {
            if (engine::Animate* animate = engine::Animate::create(run)) figure->runAction(engine::Forever::create(animate));
        }
        m_views->addChild(figure, 3, kTagFigure);
    }
    if (engine::ProgressNode* bar = engine::ProgressNode::create(engine::Sprite::create("update_top.png"))) {
        bar->setType(engine::ProgressNode::Type::Bar);
        // Midpoint x 0 with change rate (1, 0) makes the bar grow from its left edge, in width
        // only.
        bar->setMidpoint(engine::Vec2(0, 0.5f));
        bar->setAnchorPoint(engine::Vec2(0, 0.5f));
        bar->setBarChangeRate(engine::Vec2(1, 0));
        bar->setPercentage(0);
        bar->setPosition(width - bgWidth - 138, 150);
        m_views->addChild(bar, 2, kTagBar);
    }
}

void LoginUpdateStep::onProgress(int percent) {
    if (auto* bar = dynamic_cast<engine::ProgressNode*>(m_views->getChildByTag(kTagBar))) {
        bar->setPercentage(static_cast<float>(percent));
        if (engine::Node* figure = m_views->getChildByTag(kTagFigure)) {
            const float width = bar->getSprite() ? bar->getSprite()->getContentSize().width : 0;
            // The bar's anchor x is 0, so its position is its left edge: at 40 percent of a 500
            // wide bar the figure stands 200 to the right of it. Dividing by 100.0f avoids integer
            // division.
            figure->setPositionX(bar->getPosition().x + percent / 100.0f * width);
        }
    }
    if (auto* label = dynamic_cast<engine::TextHolder*>(m_views->getChildByTag(kTagStatusLabel))) {
        if (percent >= 100) {
            label->setString("检查更新完成");
        } else {
            const long long total = m_updater ? m_updater->getTotalSize() : 0;
            char text[96];
            // With a total of 5000000 at 40 percent this shows 2000/5000Kb. The product is
            // computed in long long, so large totals do not overflow before the division.
            std::snprintf(text, sizeof text, "正在下载%d/%dKb", static_cast<int>(total * percent / 100 / 1000),
                          static_cast<int>(total / 1000));
            label->setString(text);
        }
    }
}

void LoginUpdateStep::onSuccess() {
    m_running = false;
    onProgress(100);
    engine::Vec2 corner(0, 0);
    if (engine::Node* figure = m_views->getChildByTag(kTagFigure)) {
        const engine::Size size = figure->getContentSize();
        // Position minus anchor times size gives the figure's lower left corner, where the dunker,
        // anchored at (0, 0), takes over. It has to be read before the figure is removed.
        corner = engine::Vec2(figure->getPosition().x - figure->getAnchorPoint().x * size.width,
                              figure->getPosition().y - figure->getAnchorPoint().y * size.height);
        m_views->removeChild(figure, true);
    }
    engine::Animation* dunk = framesNamed("anim_dunk_%d.png", 12, 0.1f);
    if (engine::Sprite* dunker = engine::Sprite::createWithFrameName("anim_dunk_1.png")) {
        dunker->setAnchorPoint(engine::Vec2(0, 0));
        dunker->setPosition(corner);
        if (dunk) {
            if (engine::Animate* animate = engine::Animate::create(dunk)) dunker->runAction(animate);
        }
        // Reusing the figure's tag lets dropProgressViews remove the dunker too.
        m_views->addChild(dunker, 3, kTagFigure);
    }
    if (engine::Sprite* banner = engine::Sprite::create("update_dunk.png")) {
        banner->setAnchorPoint(engine::Vec2(0, 0.5f));
        // Starts just past the window's right edge, waits 0.8 s, slides 80 in, then dips by 10 and
        // returns.
        banner->setPosition(engine::Director::getInstance()->getWinSize().width, corner.y + 150);
        banner->runAction(engine::Sequence::create(engine::Delay::create(0.8f),
                                                   engine::MoveBy::create(0.1f, engine::Vec2(-80, 0)),
                                                   engine::MoveBy::create(0.1f, engine::Vec2(0, -10)),
                                                   engine::MoveBy::create(0.1f, engine::Vec2(0, 10))));
        m_views->addChild(banner, 3, kTagDunk);
    }
    // The hand-over waits for the dunk on this node's own clock, so it goes
    // with the step if the layer leaves first.
    const float duration = dunk ? dunk->getDuration() : 0;
    // Twelve frames at 0.1 s make a wait of 1.2 s. m_finished stays false until then, so leaving
    // during the dunk still counts as an interruption.
    runAction(engine::Sequence::create(engine::Delay::create(duration), engine::Call::create([this] { finish(); })));
}

void LoginUpdateStep::onError(int errorCode) {
    if (errorCode == ScriptUpdater::kErrorNoNewVersion) return;
    engine::MessageBox::show(kNetworkText, kNetworkTitle);
    // Errors outside a download only show the message. Clearing the flag keeps a second error of
    // the same run from scheduling another retry.
    if (m_running) {
        m_running = false;
        retryLater();
    }
}

void LoginUpdateStep::onPartial() {
    // More files than one run takes: the next run goes on from here.
    m_running = false;
    dropProgressViews();
    updateFiles();
}

void LoginUpdateStep::closeDialog(int, int) {
    HostServices::getInstance()->openAddress();
}

void LoginUpdateStep::retryLater() {
    dropProgressViews();
    // onExit cancels this timer by the same key, so the two names must match.
    scheduleOnce([this](float) { updateFiles(); }, "updateFiles", kRetryDelay);
}

void LoginUpdateStep::dropProgressViews() {
    for (int tag : {kTagBar, kTagBackground, kTagFigure, kTagDunk}) m_views->removeChildByTag(tag, true);
}

void LoginUpdateStep::finish() {
    // Set before the call, so if initLogin takes the layer off stage, onExit does not mark the
    // step as interrupted.
    m_finished = true;
    m_listener->initLogin();
}

void LoginUpdateStep::onEnter() {
    engine::Node::onEnter();
    // Back on stage after a step was cut short by leaving: start it again.
    if (m_interrupted) {
        m_interrupted = false;
        // Views of the cut-short run may still be up, and the path without configured addresses
        // adds new ones without looking for a bar.
        dropProgressViews();
        scheduleOnce([this](float) { updateFiles(); }, "updateFiles", 0.5f);
    }
}

void LoginUpdateStep::onExit() {
    // A leaving login layer takes its run with it: cancelled, its messages dropped.
    m_interrupted = m_updater != nullptr && !m_finished;
    m_updater.reset();
    m_running = false;
    unschedule("updateFiles");
    engine::Node::onExit();
}

/*
 * Both functions ask the frame cache first, so a sheet frame wins over a file of the same name;
 * when init's frame fails, the file is still tried.
 */
#include "modes/ShootingPicture.h"

#include "sprite/FrameCache.h"
#include "sprite/Sprite.h"

engine::Sprite* ShootingPicture::create(const std::string& name) {
    if (engine::FrameCache::getInstance()->frameNamed(name)) return engine::Sprite::createWithFrameName(name);
    return engine::Sprite::create(name);
}

bool ShootingPicture::init(engine::Sprite& sprite, const std::string& name) {
    if (engine::FrameCache::getInstance()->frameNamed(name) && sprite.initWithFrameName(name)) return true;
    return sprite.initWithFile(name) || sprite.init();
}

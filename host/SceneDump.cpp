/*
 * Prints a node tree by walking it depth first: each node writes its own line before its children
 * write theirs, all into one shared string. Texture and text are found by the node's runtime type,
 * so a kind that dumpNode does not test for shows only the common fields. A null root gives an
 * empty string.
 */
#include "SceneDump.h"

#include <cstdio>

#include "label/TextHolder.h"
#include "node/Node.h"
#include "sprite/Sprite.h"
#include "widgets/InputBox.h"
#include "widgets/NineSliceSprite.h"

namespace host {

namespace {

// Escapes line breaks, quotes and backslashes, so a text can neither spill onto a second line nor
// end its quotes early.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string textureOf(const engine::Texture* texture) {
    if (texture == nullptr) return std::string();
    const std::string& key = texture->getKey();
    // A key "ui/icons/ball.png" gives "ball.png"; a key without a slash is kept whole.
    const std::size_t slash = key.rfind('/');
    std::string name = slash == std::string::npos ? key : key.substr(slash + 1);
    if (texture->isPlaceholder()) name += " placeholder";
    return name;
}

void dumpNode(const engine::Node* node, int depth, std::string& out) {
    // Holds only the common fields, which snprintf cuts at 255 characters; texture and text can be
    // longer and are appended to the string directly.
    char line[256];
    std::snprintf(line, sizeof line, "%*s%s tag=%d z=%d pos=(%g,%g) size=(%gx%g) visible=%d", depth * 2, "",
                  node->describe(), node->getTag(), node->getZOrder(), node->getPositionX(),
                  node->getPositionY(), node->getContentSize().width, node->getContentSize().height,
                  node->isVisible() ? 1 : 0);
    out += line;

    std::string texture;
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
        texture = textureOf(sprite->getTexture());
    } else if (const auto* nine = dynamic_cast<const engine::NineSliceSprite*>(node)) {
        texture = textureOf(nine->getTexture());
    }
    if (!texture.empty()) out += " texture=" + quoted(texture);

    if (const auto* label = dynamic_cast<const engine::TextHolder*>(node)) {
        out += " text=" + quoted(label->getString());
    } else if (const auto* box = dynamic_cast<const engine::InputBox*>(node)) {
        out += " text=" + quoted(box->getDisplayedText());
    }
    out += '\n';
    for (const engine::Node* child : node->getChildren()) dumpNode(child, depth + 1, out);
}

}  // namespace

std::string dumpScene(const engine::Node* root) {
    std::string out;
    if (root != nullptr) dumpNode(root, 0, out);
    return out;
}

}  // namespace host

/*
 * Finds the menu items that show under a root node by the texts of their labels, and writes a
 * node's place in the tree as a path of tags. The searches share one depth-first walk that skips
 * hidden branches, so they agree on what shows. The node pointers handed back are not owned, so
 * use them before the tree changes.
 */
#include "Captions.h"

#include <algorithm>
#include <functional>

#include "label/TextHolder.h"
#include "menu/MenuItem.h"
#include "node/Node.h"

namespace host {

namespace {

using Visit = std::function<void(const engine::Node& node)>;

// Walks the nodes that show, in tree order.
void eachShown(const engine::Node* node, const Visit& visit) {
    // A hidden node cuts off its whole branch. Nodes above the starting one are not checked.
    if (node == nullptr || !node->isVisible()) return;
    visit(*node);
    for (const engine::Node* child : node->getChildren()) eachShown(child, visit);
}

std::vector<std::string> captionsOf(const engine::Node& button) {
    std::vector<std::string> texts;
    eachShown(&button, [&texts](const engine::Node& node) {
        const auto* label = dynamic_cast<const engine::TextHolder*>(&node);
        if (label != nullptr && !label->getString().empty()) texts.push_back(label->getString());
    });
    return texts;
}

// Each shown button with its captions.
void eachButton(const engine::Node* root, const std::function<void(const engine::Node&, const std::vector<std::string>&)>& visit) {
    eachShown(root, [&visit](const engine::Node& node) {
        if (dynamic_cast<const engine::MenuItem*>(&node) != nullptr) visit(node, captionsOf(node));
    });
}

}  // namespace

std::vector<const engine::Node*> buttonsCaptioned(const engine::Node* root, const std::string& caption) {
    std::vector<const engine::Node*> found;
    eachButton(root, [&](const engine::Node& button, const std::vector<std::string>& captions) {
        if (std::find(captions.begin(), captions.end(), caption) != captions.end()) found.push_back(&button);
    });
    return found;
}

std::vector<std::string> visibleCaptions(const engine::Node* root) {
    std::vector<std::string> all;
    eachButton(root, [&all](const engine::Node&, const std::vector<std::string>& captions) {
        for (const std::string& text : captions)
            if (std::find(all.begin(), all.end(), text) == all.end()) all.push_back(text);
    });
    return all;
}

std::string tagPathOf(const engine::Node* node) {
    std::string path;
    // The topmost node has no parent and adds no tag, so a scene or null gives an empty path. Tag
    // 1000 in 1004 in 10000 grows as "1000", "1004/1000", "10000/1004/1000".
    for (; node != nullptr && node->getParent() != nullptr; node = node->getParent()) {
        path = std::to_string(node->getTag()) + (path.empty() ? "" : "/" + path);
    }
    return path;
}

}  // namespace host

#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace host {

// The buttons (menu items) under `root` that show: the item and every node
// above it visible. A button's captions are the texts of the labels inside
// it that show.
std::vector<const engine::Node*> buttonsCaptioned(const engine::Node* root, const std::string& caption);
// Every caption of those buttons, in tree order, each once.
std::vector<std::string> visibleCaptions(const engine::Node* root);

// The tags from the scene's child down to the node, joined by "/".
std::string tagPathOf(const engine::Node* node);

}  // namespace host

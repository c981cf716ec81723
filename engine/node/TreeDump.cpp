/*
 * Turns a node tree into text by a depth-first walk that appends to one string, each parent before
 * its children. A null root gives an empty string.
 */
#include "node/TreeDump.h"

#include <cstdio>

#include "node/Node.h"

namespace engine {

namespace {

void dumpNode(const Node* node, int depth, std::string& out) {
    char line[256];
    // The empty string is padded to depth * 2 columns, so depth 3 indents by six spaces.
    std::snprintf(line, sizeof line, "%*s%s tag=%d z=%d pos=(%g,%g) size=(%gx%g) visible=%d\n", depth * 2, "",
                  node->describe(), node->getTag(), node->getZOrder(), node->getPositionX(),
                  node->getPositionY(), node->getContentSize().width, node->getContentSize().height,
                  node->isVisible() ? 1 : 0);
    out += line;
    for (const Node* child : node->getChildren()) dumpNode(child, depth + 1, out);
}

}  // namespace

std::string dumpTree(const Node* root) {
    std::string out;
    if (root != nullptr) dumpNode(root, 0, out);
    return out;
}

}  // namespace engine

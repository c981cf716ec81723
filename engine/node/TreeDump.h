#pragma once

#include <string>

namespace engine {

class Node;

// One line per node, children indented under their parent in child order:
// "<class> tag=<t> z=<z> pos=(<x>,<y>) size=(<w>x<h>) visible=<0|1>".
std::string dumpTree(const Node* root);

}  // namespace engine

#pragma once

#include <string>

namespace engine {
class Node;
}

namespace host {

// The running scene as a readable tree, one node a line, children indented
// under their parent in child order:
//   <class> tag=<t> z=<z> pos=(<x>,<y>) size=(<w>x<h>) visible=<0|1>
// followed, where the node has them, by texture="<file>" (the image's file
// name; " placeholder" is added for a stand-in picture) and text="<text>"
// (labels, text fields, input boxes; line breaks shown as \n).
std::string dumpScene(const engine::Node* root);

}  // namespace host

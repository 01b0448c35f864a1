#pragma once
// The UI trees as text, one node per line, indented by depth: the node's name, "(inactive)"
// when its own flag is off, its widgets with their main values, and its rectangle on screen in
// pixels (x, y from the bottom left, width x height). For the program's scripts and for tests.
#include <string>

namespace engine {

class Node;

// One node's line, without indentation.
std::string DescribeUiNode(const Node* n);
// The subtree below (and with) the node.
std::string DumpUiTree(const Node* root);
// Every root canvas of the scene, back to front.
std::string DumpAllCanvases();

} // namespace engine

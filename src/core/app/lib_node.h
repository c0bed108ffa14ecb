#pragma once
// TLibNodeData: what a node of the library tree stands for.

namespace tav {

// Node kinds of the library tree.
enum LibNodeKind : int {
    kNodeClass = 1,
    kNodePattern = 2,
    kNodeFront = 3,      // "正面"
    kNodeBack = 4,       // "底面"
    kNodeFeeder = 5,     // feeder assignment; the tree creates none
    kNodeParams = 6,     // "参数"
};

struct TLibNodeData {
    int Id = 0;          // class id (kind 1) or picture id (kinds 2-6)
    int OwnerId = -1;    // class the node is listed under; -1 at the top level and in the recycle bin
    int Kind = 0;
};

} // namespace tav

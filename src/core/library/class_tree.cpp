#include "core/library/class_tree.h"

namespace tav {

bool IsSelfOrDescendant(int classId, int target, const std::function<int(int)>& parentOf) {
    // No library nests classes a million deep; more steps mean a loop.
    constexpr int kMaxDepth = 1 << 20;
    for (int id = target, steps = 0; id != -1; id = parentOf(id)) {
        if (id == classId || ++steps > kMaxDepth) return true;
    }
    return false;
}

} // namespace tav

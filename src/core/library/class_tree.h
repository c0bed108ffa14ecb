#pragma once
// Rules of the class tree that keep it free of cycles.

#include <functional>

namespace tav {

// Whether target is the class itself or lies below it. parentOf gives a
// class's parent id (-1 at the top level or for an unknown class). A class
// may only be moved under a target for which this is false; the walk stops
// after a bounded number of steps, so a damaged library with a loop already
// in it also answers true rather than hanging.
bool IsSelfOrDescendant(int classId, int target, const std::function<int(int)>& parentOf);

} // namespace tav

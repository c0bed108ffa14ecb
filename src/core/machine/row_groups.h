#pragma once
// Tagging the rows of a pattern stream with the settings of their group
// records, and collecting the colours of each area into the stream's colour
// tables 1..4.

#include "core/base/byte_buffer.h"
#include "core/pattern/group_def.h"

#include <vector>

namespace tav {

// The settings of bitmap row b (top row 0): the first record with
// start_line <= b <= end_line, or area A with flag 11 and the rest 0.
TGroupDef FindRowGroup(const std::vector<TGroupDef>& groups, int b);
// The area 0..3 of a group byte: group - 10 for 10..13; area A for any group
// below 10 or above 13, so no row is collected outside the areas A..D.
int AreaOfGroup(int group);
// Writes the group settings into every row header of a pattern stream
// (front: from groups, sorted by start_line; back: area A, flag 11) and
// collects and compacts the colour tables 1..4. Throws StreamReadError when
// the stream is shorter than its header says.
void AssignRowGroups(ByteBuffer& stream, const std::vector<TGroupDef>& groups, bool isFront);

} // namespace tav

#pragma once
// The finger-set table ("颜色分配表"): which yarn-changing fingers feed each
// yarn colour of a picture, either one finger number per colour or any of
// the fingers A to F per colour. The finger-set dialog shows and edits a
// TFingerSet; its caller receives the entries.

#include "core/codec/bitmap.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tav {

constexpr int kFingerEntries = 64;

struct TFingerSet {
    bool numberMode = false;        // one finger number per colour; else fingers A..F
    std::vector<int> colors;        // the yarn colours, in order of first appearance
    // Per colour: the index of its finger number (0 for "1"), or its finger
    // mask (bit i = finger 'A' + i).
    std::vector<uint8_t> entries;
};

// The yarn colours of a colour-number picture (rows from the bottom up,
// pixels from the left) with their presets: colour i finger number i, or
// finger 'A' + i for the first six colours and none for the others.
// Throws LimitError for more than 64 yarn colours.
TFingerSet MakeFingerSet(const Bitmap& numbers, bool numberMode);

// The caller's 64 entries: the set's entries, zeros after them.
std::array<uint8_t, kFingerEntries> FingerEntries(const TFingerSet& set);

} // namespace tav

#pragma once
// Where the labels of a pie chart's slices can be read: each label stands
// outside the pie at the end of a short arm from the middle of its slice's
// rim, and a label that would cover another one is left off, so that the
// shares of small slices side by side never pile up into an unreadable
// cluster.
//
// The pie's slices run clockwise from 12 o'clock, in order. A label's arm
// leaves the rim at the slice's middle angle and goes straight outwards
// (armLength); its text stands on the arm's end, to the right of it on the
// pie's right half (middle angle below 180 degrees) and to the left of it
// on the left half.

#include <vector>

namespace tav {

struct PieLabelSize {
    double width = 0, height = 0;
};

// The rectangle of a label relative to the pie's centre, y downwards.
struct PieLabelBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The box of the label of a slice whose middle angle is angle (degrees,
// clockwise from 12 o'clock) on a pie of that radius.
PieLabelBox PieLabelBoxAt(double angle, double radius, double armLength, PieLabelSize size);

// Which slices show their label: the labels are placed by descending share
// (the earlier slice first among equal ones), each shown only when its box
// keeps at least `gap` from every label shown before it. shares are the
// slices' parts of the whole (together 1); labels[i] is the size of slice
// i's label. An empty pie has no labels.
std::vector<bool> PieLabelsThatFit(const std::vector<double>& shares, const std::vector<PieLabelSize>& labels,
                                   double radius, double armLength, double gap);

} // namespace tav

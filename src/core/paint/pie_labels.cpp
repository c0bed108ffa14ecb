/*
 * Places the labels of a pie chart. PieLabelBoxAt turns a slice's middle angle into a label
 * rectangle at the end of its arm. PieLabelsThatFit works out every slice's box first. It then
 * admits the boxes one by one from the largest share down, and rejects any box that comes closer
 * than gap to one already admitted.
 */
#include "core/paint/pie_labels.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tav {

PieLabelBox PieLabelBoxAt(double angle, double radius, double armLength, PieLabelSize size) {
    // Converts degrees to radians. Sine and negated cosine put 0 degrees straight up and 90 to the
    // right, with y downwards: angle 90, radius 10, arm 2 gives (12, 0).
    const double a = angle * std::acos(-1.0) / 180, r = radius + armLength;
    const double x = r * std::sin(a), y = -r * std::cos(a);
    const double left = angle < 180 ? x : x - size.width;
    // The arm's end is a bottom corner of the box, so the text stands above it.
    return {left, y - size.height, left + size.width, y};
}

std::vector<bool> PieLabelsThatFit(const std::vector<double>& shares, const std::vector<PieLabelSize>& labels,
                                   double radius, double armLength, double gap) {
    const size_t n = std::min(shares.size(), labels.size());
    std::vector<PieLabelBox> boxes(n);
    double before = 0;
    for (size_t i = 0; i < n; ++i) {
        // With shares 0.25 and 0.5, the second slice's middle is at 360 * (0.25 + 0.25) = 180
        // degrees.
        boxes[i] = PieLabelBoxAt(360 * (before + shares[i] / 2), radius, armLength, labels[i]);
        before += shares[i];
    }
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return shares[a] > shares[b]; });
    std::vector<bool> shown(n, false);
    std::vector<PieLabelBox> placed;
    for (size_t i : order) {
        const PieLabelBox& b = boxes[i];
        const bool clear = std::none_of(placed.begin(), placed.end(), [&](const PieLabelBox& p) {
            // Two boxes clash when, widened by gap, they overlap. Boxes exactly gap apart count as
            // clear, because the comparisons are strict.
            return b.left < p.right + gap && p.left < b.right + gap && b.top < p.bottom + gap && p.top < b.bottom + gap;
        });
        if (!clear) continue;
        shown[i] = true;
        placed.push_back(b);
    }
    return shown;
}

} // namespace tav

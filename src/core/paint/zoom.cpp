/*
 * Zoom arithmetic in percent. The stop functions find the next round zoom, StepZoom takes the
 * fitting zoom instead when a step would pass over it, and ZoomIn and ZoomOut combine the two.
 */
#include "core/paint/zoom.h"

#include <algorithm>
#include <cmath>

namespace tav {

double FitZoom(int vw, int vh, int pw, int ph) {
    if (vw <= 0 || vh <= 0 || pw <= 0 || ph <= 0) return 0;
    return std::min(double(vw) / pw, double(vh) / ph) * 100.0;
}

int ZoomedExtent(int pixels, double percent) {
    // The 1e-6 absorbs rounding: 200 pixels at 50.0000001 % give 100.0000002, and ceil then gives
    // 100 instead of 101.
    return int(std::ceil(pixels * percent / 100 - 1e-6));
}

double ZoomInStop(double z) {
    // Adding one before truncating moves an exact stop on: z = 100 gives e = 101, and 101/25*25+25
    // = 125; z = 24.5 gives e = 25, and the result is 30.
    const long e = long(std::trunc(z + 1));
    if (e < 26) return double(e / 5 * 5 + 5);
    if (e >= 300) return double(e / 100 * 100 + 100);
    return double(e / 25 * 25 + 25);
}

double ZoomOutStop(double z) {
    if (z < 6) return 1;
    const long e = long(std::trunc(z - 1));
    if (e < 26) return double(e / 5 * 5);
    if (e >= 300) return double(e / 100 * 100);
    return double(e / 25 * 25);
}

double StepZoom(double z, double stop, double fit) {
    const double wz = std::trunc(z), ws = std::trunc(stop), wf = std::trunc(fit);
    // With z = 100 and stop = 125, fit = 112.4 is returned; fit = 100.6 has z's whole part and is
    // passed over.
    if (fit > 0 && fit != z && wf != wz) {
        const double lo = std::min(wz, ws), hi = std::max(wz, ws);
        if (fit > lo && fit < hi) return fit;
    }
    return stop;
}

double ZoomIn(double z, double fit) { return StepZoom(z, ZoomInStop(z), fit); }
double ZoomOut(double z, double fit) { return StepZoom(z, ZoomOutStop(z), fit); }

double ZoomAddTen(double z) { return z + 10; }
double ZoomSubtractTen(double z) { return z > 10 ? z - 10 : z; }

int ScrollKeyStep(bool ctrl) { return ctrl ? 50 : 10; }

} // namespace tav

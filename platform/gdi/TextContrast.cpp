/*
 * Measures how well a text colour stands out from its background, and adjusts a wanted colour
 * until it does. RelativeLuminance feeds ContrastRatio. LegibleTextColor takes the worse ratio
 * over two backgrounds and bisects how far to blend the colour towards white or black.
 */
#include "platform/gdi/TextContrast.h"

#include <algorithm>
#include <cmath>

namespace {

// c moved the share k (0 to 1) of the way towards `to`.
COLORREF Towards(COLORREF c, COLORREF to, double k) {
    // Each channel is blended and rounded to the nearest integer: 100 moved halfway towards 255
    // gives 100 + 155 × 0.5 = 177.5, rounded to 178.
    auto ch = [k](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * k)); };
    return RGB(ch(GetRValue(c), GetRValue(to)), ch(GetGValue(c), GetGValue(to)), ch(GetBValue(c), GetBValue(to)));
}

}  // namespace

double RelativeLuminance(COLORREF c) {
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(GetRValue(c)) + 0.7152 * lin(GetGValue(c)) + 0.0722 * lin(GetBValue(c));
}

double ContrastRatio(COLORREF a, COLORREF b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

COLORREF LegibleTextColor(COLORREF cr, COLORREF back1, COLORREF back2) {
    auto worst = [&](COLORREF c) { return std::min(ContrastRatio(c, back1), ContrastRatio(c, back2)); };
    if (worst(cr) >= kMinTextContrast) return cr;
    // This is the fallback when neither end reaches kMinTextContrast: whichever of white and black
    // has the better worst ratio, with white on a tie.
    COLORREF best = worst(RGB(255, 255, 255)) >= worst(RGB(0, 0, 0)) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    // Starts above any possible step, so the first end that passes is always taken.
    double bestStep = 2.0;
    for (COLORREF to : {RGB(255, 255, 255), RGB(0, 0, 0)}) {
        if (worst(to) < kMinTextContrast) continue;
        double lo = 0.0, hi = 1.0;  // the least step that reaches kMinTextContrast
        // Towards(cr, to, 1.0) is `to` itself, which passed above, so hi always passes. Twelve
        // halvings leave hi within 1/4096 of the least passing step.
        for (int i = 0; i < 12; ++i) {
            const double mid = (lo + hi) / 2;
            (worst(Towards(cr, to, mid)) >= kMinTextContrast ? hi : lo) = mid;
        }
        // The smaller step wins, keeping the result nearer to cr.
        if (hi < bestStep && worst(Towards(cr, to, hi)) >= kMinTextContrast) {
            bestStep = hi;
            best = Towards(cr, to, hi);
        }
    }
    return best;
}

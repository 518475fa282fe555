// Text contrast: the ratio of relative luminances (sRGB channels linearised, plus 0.05, larger
// over smaller) by which a reader tells a text from what lies behind it, and the colour nearest
// to a wanted one that reads at kMinTextContrast on given backgrounds. The legend's texts and the
// result numbers drawn over a halo (CDC::SetTextHalo) take their colours so.
#pragma once

#include "platform/gdi/gdidefs.h"

constexpr double kMinTextContrast = 4.5;  // the least ratio a text keeps to its background

// Relative luminance of c, 0 (black) to 1 (white).
double RelativeLuminance(COLORREF c);
// Contrast ratio of a and b, 1 (equal luminance) to 21 (black on white).
double ContrastRatio(COLORREF a, COLORREF b);
// The colour nearest to cr that reads at a contrast of at least kMinTextContrast on both
// backgrounds: cr itself when it does, else cr moved towards white or black, whichever needs
// the smaller step; black or white when neither step reaches it.
COLORREF LegibleTextColor(COLORREF cr, COLORREF back1, COLORREF back2);

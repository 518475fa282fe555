// How crowded the texts of a picture stand, and the scale that leaves room for them: every result
// picture (a view, a figure sheet, a DXF) is measured here, from what its paint records.
//
//     FitAndMeasureViewTexts(model, paint, fit, legend);   // fit.nCrowded, fit.nApartWidth...
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "host/base/PVXHostResult.h"

class CDC;
class I_PVXModel;
namespace vd {
struct DxfTextBox;
}

// Leaves room in the fitted view for the texts paint writes (non-zero when it painted): paints
// into a recording device context and zooms the view out about its centre until every text's
// box (measured in its font, placed by its alignment, turned by its escapement) lies inside the
// drawing area, in a few passes at most and never below half the scale. Returns the factor the
// scale was multiplied by (1 when every text fits or nothing is shown); pTexts, when given,
// receives the number of texts the last paint wrote.
double FitViewTexts(I_PVXModel& model, const std::function<int(CDC*)>& paint, size_t* pTexts = nullptr);

// How crowded the texts paint writes stand at the view's scale: pairs over each other or run
// together on one line, those no picture up to 16 times larger sets apart (texts that move
// together as the scale grows), and the factor of the drawing area's sides at which all the
// others but one pair per 50 texts stand apart (1 when they do already).
struct ViewTextCrowding {
    int nTexts = 0;
    int nCrowded = 0;
    int nNever = 0;
    int nOnSymbols = 0;  // of the pairs, numbers on a symbol drawn at a node (never set apart)
    double dScale = 1.0;
};
// legend, when given, paints the picture's legend after the view: its texts count and may crowd,
// but do not move with the scale. Numbers on the support markers (shapes filled light yellow, each
// no larger than a tenth of the picture's shorter side, covering over a twentieth of the number's
// box together) count as pairs too.
ViewTextCrowding MeasureViewTextCrowding(I_PVXModel& model, const std::function<int(CDC*)>& paint,
                                         const std::function<void(CDC*)>& legend = {});

// The same measure of a picture of width x height pixels that paint draws once (a figure sheet):
// nothing moves with a scale, so every crowded pair counts as one no size sets apart.
ViewTextCrowding MeasurePictureTextCrowding(const std::function<int(CDC*)>& paint, int width, int height);
// The same measure of the texts of a DXF (vd::DxfTextBoxes: as LibreCAD draws them).
ViewTextCrowding MeasureDxfTextCrowding(const std::vector<vd::DxfTextBox>& texts);

// FitViewTexts, then MeasureViewTextCrowding, with the picture size at which crowded texts
// stand apart (the legend's margin kept); the legend is measured, not fitted.
void FitAndMeasureViewTexts(I_PVXModel& model, const std::function<int(CDC*)>& paint, PVXHostTextFit& fit,
                            const std::function<void(CDC*)>& legend = {});

// Texts of a DXF as LibreCAD draws them: each character's advance in LibreCAD's stroke font
// (LFF) for the text's style, from a table written by scripts/lff_advances.py, so that the
// program measures its DXF sheets without LibreCAD at run time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CVdrawUtil;

namespace vd {

// A character's advance in text heights in the LibreCAD font of that name (case-insensitive; an
// unknown name is "standard"); 1.0 for a Chinese character (U+2E80 on), 0.6 for another the
// font lacks.
double LffAdvance(const std::string& font, uint32_t cp);
// The advance of a line of UTF-8 text in text heights, the sum of its characters'.
double LffLineAdvance(const std::string& font, const std::string& utf8);

// A TEXT entity of the drawing's DXF as a reader sees it: its text without outer blanks, the font
// LibreCAD draws it in and its box (drawing units, y up), corners in reading order from the
// bottom left; deg its reading direction, counter-clockwise.
struct DxfTextBox {
    std::string text;
    std::string font;
    double x[4]{}, y[4]{};
    double height = 0.0, length = 0.0, deg = 0.0;
};
// The font LibreCAD draws a text of the drawing in, written in the style of that index.
std::string DxfTextFont(const CVdrawUtil& drawing, int style, const std::string& text);
// The texts the DXF export writes for the drawing, blank ones left out.
std::vector<DxfTextBox> DxfTextBoxes(const CVdrawUtil& drawing);

}  // namespace vd

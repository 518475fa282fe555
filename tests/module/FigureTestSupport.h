// Helpers of the figure sheet tests: drawing one sheet into a fresh drawing, picking its
// figures by layer and kind, and reading the texts of an exported DXF file.
#pragma once

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/vdraw/CVdrawUtil.h"
#include "module/figures/CFVDBase.h"

namespace moduletest {

// Draws fig as sheet type (no notes) for the load key with the diagram value scale into a new
// drawing.
inline std::unique_ptr<CVdrawUtil> DrawSheet(CFVDBase& fig, int type, UINT load, double valueScale) {
    auto d = std::make_unique<CVdrawUtil>();
    fig.SetType(static_cast<EFigureType>(type));
    fig.Display(d.get());
    fig.SetNotesFlag(FALSE);
    fig.GetDisplaySettings()->m_dScale2 = valueScale;
    fig.GetDisplaySettings()->m_bScale2Auto = FALSE;
    fig.SetLoadCase(load);
    fig.DrawFigure();
    return d;
}

// The figures of a kind on a layer, in drawing order.
inline std::vector<const CvdFigure*> FiguresOn(const CVdrawUtil& d, int layer, VdFigureKind kind) {
    std::vector<const CvdFigure*> out;
    for (long id : d.GetFigureIds())
        if (d.GetFigure(id)->GetLayer() == layer && d.GetFigure(id)->GetKind() == kind) out.push_back(d.GetFigure(id));
    return out;
}

// A text of a DXF file: its layer, its point (the alignment point where it has one) and value.
struct DxfText {
    std::string layer, text;
    double x = 0.0, y = 0.0;
};

// The TEXT entities of a DXF file, in drawing order.
inline std::vector<DxfText> ReadDxfTexts(const std::string& path) {
    std::ifstream f(path);
    std::vector<DxfText> texts;
    std::string code, value, type;
    bool aligned = false;
    while (std::getline(f, code) && std::getline(f, value)) {
        if (!value.empty() && value.back() == '\r') value.pop_back();
        const int c = std::atoi(code.c_str());
        if (c == 0 && (type = value) == "TEXT") texts.emplace_back(), aligned = false;
        if (type != "TEXT") continue;
        DxfText& t = texts.back();
        if (c == 8) t.layer = value;
        if (c == 1) t.text = value;
        if ((c == 10 && !aligned) || c == 11) t.x = std::atof(value.c_str()), aligned = aligned || c == 11;
        if ((c == 20 && !aligned) || c == 21) t.y = std::atof(value.c_str());
    }
    return texts;
}

}  // namespace moduletest

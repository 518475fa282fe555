// The drawing road as the host's figure tree runs it (host/base/PVXHostFigureDraw.h).
#include "host/base/PVXHostFigureDraw.h"

#include "host/base/PVXHostResult.h"
#include "host/vdraw/CVdView.h"
#include "host/vdraw/VdLff.h"
#include "module/model/TextCrowding.h"
#include "module/figures/CPVXFigure.h"

// The current item is the first type that isBaseMap reports as 0. For types {a, b, c} where only b
// is not a base map, b becomes current; when all are base maps, the last one does. The whole list
// is then displayed, and the call returns 1 only when a figure view exists afterwards.
extern "C" __attribute__((visibility("default"))) int PVXHost_FigureDisplay(const int* types, int n) {
    CPVXFigure* ctrl = CPVXFigure::m_pMyself;
    if (!ctrl || !types || n < 1) return 0;
    EFigureType current = static_cast<EFigureType>(types[n - 1]);
    for (int i = 0; i < n; ++i) {
        if (CPVXFigure::isBaseMap(static_cast<EFigureType>(types[i])) == 0) {
            current = static_cast<EFigureType>(types[i]);
            break;
        }
    }
    ctrl->SetCurentSelItem(current, 0);
    CArray<UINT> list;
    for (int i = 0; i < n; ++i) list.Add(static_cast<UINT>(types[i]));
    ctrl->DisplayFigureDlgData(list, FALSE);
    return ctrl->GetFigureView() != nullptr;
}

// Returns -1 without a controller, so a missing controller is told apart from a real count of 0.
extern "C" __attribute__((visibility("default"))) int PVXHost_FigureOwnCount(int type) {
    const CPVXFigure* ctrl = CPVXFigure::m_pMyself;
    return ctrl ? ctrl->GetOwnDrawnCount(static_cast<EFigureType>(type)) : -1;
}

// Returns 0 without a figure view, with a null pFit, or with a width or height of zero or less.
extern "C" __attribute__((visibility("default"))) int PVXHost_MeasureFigureTexts(int width, int height,
                                                                               PVXHostTextFit* pFit) {
    const CPVXFigure* ctrl = CPVXFigure::m_pMyself;
    CVdView* view = ctrl ? ctrl->GetFigureView() : nullptr;
    if (!view || !pFit || width <= 0 || height <= 0) return 0;
    const CVdrawUtil& drawing = *view->GetDrawing();
    // The callback renders the view's drawing into a picture of the given pixel size and answers 1
    // or 0 by whether Render succeeded. MeasurePictureTextCrowding counts the texts, the crowded
    // ones, the never-readable ones and those on symbols.
    const ViewTextCrowding c = MeasurePictureTextCrowding(
        [&drawing, width, height](CDC* pDC) { return drawing.Render(pDC, CRect(0, 0, width, height)) ? 1 : 0; },
        width, height);
    *pFit = PVXHostTextFit{1.0, c.nTexts, c.nCrowded, c.nNever, c.nOnSymbols, 0, 0, 0};
    return 1;
}

extern "C" __attribute__((visibility("default"))) int PVXHost_MeasureFigureDxfTexts(PVXHostTextFit* pFit) {
    const CPVXFigure* ctrl = CPVXFigure::m_pMyself;
    CVdView* view = ctrl ? ctrl->GetFigureView() : nullptr;
    if (!view || !pFit) return 0;
    // Measures the drawing's texts by their DXF text boxes without rendering anything. The fit is
    // filled as in PVXHost_MeasureFigureTexts: scale 1.0 and the last three fields 0.
    const ViewTextCrowding c = MeasureDxfTextCrowding(vd::DxfTextBoxes(*view->GetDrawing()));
    *pFit = PVXHostTextFit{1.0, c.nTexts, c.nCrowded, c.nNever, c.nOnSymbols, 0, 0, 0};
    return 1;
}

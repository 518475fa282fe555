/*
 * Gives the legend its colours: InitColor copies the nine display-option colours, and PanelColorAt
 * works out the background FillPanelBackground paints at a row, so Legible can adjust a text
 * colour to the panel rows it covers.
 */
#include "module/contour/CLegendEngine.h"

#include <algorithm>
#include <cmath>

#include "module/model/I_PVXModel.h"
#include "host/grx/I_PVXCtrl.h"
#include "platform/ui/CWinApp.h"

namespace {

// c moved the share k (0 to 1) of the way towards `to`.
COLORREF Towards(COLORREF c, COLORREF to, double k) {
    // Each channel rounds to the nearest value: going from 0 to 255 with k 0.5 gives lround(127.5)
    // = 128.
    auto ch = [k](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * k)); };
    return RGB(ch(GetRValue(c), GetRValue(to)), ch(GetGValue(c), GetGValue(to)), ch(GetBValue(c), GetBValue(to)));
}

}  // namespace

COLORREF CLegendEngine::PanelColorAt(int y) const {
    if (m_bPopupScale) return m_crWindow;
    // The plain fill needs the profile switch on and no GL renderer, and it is tested before the
    // external-device case, so it wins over that case.
    const int bPlain = AfxGetApp()->GetProfileInt("ENV_GRAPHICS", "EnableVBPrintOut", 0) != 0 &&
                       !(m_pModel && m_pModel->m_pPVXCtrl && m_pModel->m_pPVXCtrl->IsGLRenderer());
    if (bPlain) return m_crBackBottom;
    if (m_pModel && m_pModel->m_bExternalDevice) return m_crBackTop;
    const int span = m_rcPanel.bottom - m_rcPanel.top;
    // This is the row's share of the last panel's height, clamped so that rows outside the panel
    // take the end colours. For example, top 100, bottom 300 and y 150 give k 0.25. A panel of
    // zero height gives the top colour.
    const double k = span > 0 ? std::clamp((y - m_rcPanel.top) / static_cast<double>(span), 0.0, 1.0) : 0.0;
    return Towards(m_crBackTop, m_crBackBottom, k);
}

COLORREF CLegendEngine::Legible(COLORREF cr, int y0, int y1) const {
    // Both rows are sampled because on a gradient the background differs between the text's top
    // and its bottom.
    return LegibleTextColor(cr, PanelColorAt(y0), PanelColorAt(y1));
}

void CLegendEngine::InitColor() {
    if (!m_pModel || !m_pModel->m_pDispOpt) return;
    // The display options keep the legend colours as bottom, top, line, text, percent, window,
    // instruction, maximum, minimum.
    const COLORREF* c = m_pModel->m_pDispOpt->m_Legend.m_crLegend;
    m_crBackTop = c[1];
    m_crLine = c[2];
    m_crText = c[3];
    m_crBackBottom = c[0];
    m_crPercent = c[4];
    m_crWindow = c[5];
    m_crInstruction = c[6];
    m_crMax = c[7];
    m_crMin = c[8];
}

// Cutting-line diagrams of CEngineBase: the pieces of each selected cutting line across the plate
// elements, their scale and their drawing.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "module/engines/CEngineBase.h"
#include "module/engines/CPVXCutLineDetDlg.h"
#include "host/base/CMathFunc.h"
#include "host/db/DBRecords.h"
#include "host/grx/I_PVXCtrl.h"
#include "module/model/CPVXAttrCtrl.h"
#include "module/model/CPVXGeomCtrl.h"
#include "module/model/CPVXLabelSpacer.h"
#include "module/model/I_PVXModel.h"
#include "module/model/T_PVX_DOPT_D.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"

namespace {

typedef CArray<T_CUTLINE_D, const T_CUTLINE_D&> CutPieceArray;

bool SamePoint(const C3DPoint& a, const C3DPoint& b) {
    return std::fabs(a.x - b.x) <= 1e-8 && std::fabs(a.y - b.y) <= 1e-8 && std::fabs(a.z - b.z) <= 1e-8;
}

void DrawCutLine(I_PVXModel* pModel, CDC* pDC, const C3DPoint& a, const C3DPoint& b) {
    if (pModel->m_bExternalDevice)
        pModel->m_pPVXCtrl->DrawLine3DOnClientWindow(pDC, a, b);
    else
        pModel->m_pPVXCtrl->DrawLine3D(pDC, a, b, 0.0);
}

}  // namespace

void CEngineBase::ResetCuttingLineData() {
    for (INT_PTR i = 0; i < m_arrCutLineData.GetSize(); ++i) delete m_arrCutLineData[i];
    m_arrCutLineData.RemoveAll();
    m_arrCutLineMinMax.RemoveAll();
}

void CEngineBase::MakeCuttingLineData() {
    ResetCuttingLineData();
    m_arrCutLine.RemoveAll();
    I_PVXModel* pModel = GetModel();
    CPVXAttrCtrl* pAttr = pModel ? pModel->GetAttrCtrl() : nullptr;
    if (!pAttr) return;

    for (INT_PTR i = 0; i < CPVXCutLineDetDlg::m_arrSelCutLine.GetSize(); ++i) {
        T_PVX_CUTL_D rec;
        const UINT key = CPVXCutLineDetDlg::m_arrSelCutLine[i];
        if (pAttr->IsCutLineAvailable(key, rec)) m_arrCutLine.Add(rec);
    }
    MakeCuttingLinePieces();
}

void CEngineBase::MakeCuttingLinePieces() {
    ResetCuttingLineData();
    I_PVXModel* pModel = GetModel();
    CPVXAttrCtrl* pAttr = pModel ? pModel->GetAttrCtrl() : nullptr;
    if (!pAttr) return;
    for (INT_PTR l = 0; l < m_arrCutLine.GetSize(); ++l) {
        const T_PVX_CUTL_D& line = m_arrCutLine[l];
        auto* pPieces = new CutPieceArray;
        m_arrCutLineData.Add(pPieces);
        T_CUTLINE_MINMAX_D mm;
        const C3DPoint p1(line.x1, line.y1, line.z1), p2(line.x2, line.y2, line.z2);

        for (INT_PTR e = 0; e < m_arrElemKey.GetSize(); ++e) {
            const UINT key = m_arrElemKey[e];
            T_PELEM_D elem;
            elem.Initialize();
            if (!pAttr->GetElem(key, elem)) continue;
            const int n = std::min(elem.nNode, static_cast<int>(PELEM_MAX_NODE));
            C3DPoint nodes[PELEM_MAX_NODE];
            bool bNodesOk = n > 0;
            for (int j = 0; j < n && bNodesOk; ++j) {
                T_PNODE_D node;
                node.Initialize();
                if (!pAttr->GetNode(elem.node[j], node)) bNodesOk = false;
                nodes[j] = C3DPoint(node.x, node.y, node.z);
            }
            if (!bNodesOk) continue;

            CArray<C3DPoint, const C3DPoint&> pts;
            CArray<double, double> vals;
            for (int j = 0; j < n; ++j) {
                const int k = (j + 1 < n) ? j + 1 : 0;
                double t = 0.0;
                C3DPoint x;
                if (!CMathFunc::mathIntersectLine2(p1, p2, nodes[j], nodes[k], 1e-7, t, x)) continue;
                double vj = 0.0, vk = 0.0;
                GetNodalValueforCutting(key, vj, j, vk, k);
                const double dj = CMathFunc::mathLength(x, nodes[j]);
                const double dk = CMathFunc::mathLength(x, nodes[k]);
                // A zero-length edge (repeated node) has no interpolation: take the node value.
                const double v = (dj + dk > 0.0) ? vj + (vk - vj) * dj / (dk + dj) : vj;
                pts.Add(x);
                vals.Add(v);
            }
            // A crossing at a node is found on both of its edges: keep it once.
            for (INT_PTR a = 0; a < pts.GetSize(); ++a) {
                for (INT_PTR b = a + 1; b < pts.GetSize();) {
                    if (SamePoint(pts[a], pts[b])) {
                        pts.RemoveAt(b);
                        vals.RemoveAt(b);
                    } else {
                        ++b;
                    }
                }
            }
            if (pts.GetSize() != 2) continue;
            T_CUTLINE_D piece;
            piece.ptA = pts[0];
            piece.dValueA = vals[0];
            piece.dDistA = CMathFunc::mathLength(pts[0], p1);
            piece.ptB = pts[1];
            piece.dValueB = vals[1];
            piece.dDistB = CMathFunc::mathLength(pts[1], p1);
            piece.nElemKey = key;
            mm.dMax = std::max({mm.dMax, piece.dValueA, piece.dValueB});
            mm.dMin = std::min({mm.dMin, piece.dValueA, piece.dValueB});
            pPieces->Add(piece);
        }
        m_arrCutLineMinMax.Add(mm);
    }
}

void CEngineBase::InitCutLineAdjustFactor(double dLargest, double& dFactor) {
    double len = 0.0;
    I_PVXModel* pModel = GetModel();
    C3DPoint lo, hi;
    if (pModel && pModel->GetRangeModel(&lo, &hi, 1))
        len = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    if (dLargest > -1e-15 && dLargest < 1e-15) dLargest = 1.0;
    dFactor = len / (std::fabs(dLargest) * 15.0);
}

namespace {

// One value of a cutting line, gathered while the lines are drawn and written after all of them.
struct CutNumber {
    C3DPoint at;       // the diagram point the value belongs to
    double dValue;
    CPoint pt;         // at, in the picture
    CPoint base;       // its crossing with the plate edge, in the picture
    double dHeight;    // z of the crossing: a column lists the highest crossing's value first,
    CPoint mid;        // then, of one crossing, the value of the piece whose middle stands higher in the picture
    double dAlong;     // distance of the crossing from the line's start, the next key of a column
    CString text;
    CSize size;        // the text's extent
    int nSpot = 0;     // the values whose crossings share one picture point share a spot
    bool bWritten = true;
    UINT nAlign = TA_BOTTOM | TA_CENTER;
    CPoint ref;        // the text's reference point for nAlign
};

// Crossings this close in the picture (pixels each way) are one spot: two plates' values where
// they meet, or a wall seen edge-on, whose crossings from its foot to its top lie on one point.
constexpr int kSameSpot = 1;

// Numbers each value's spot: values whose crossings lie within kSameSpot of another's share it.
void FindSpots(std::vector<CutNumber>& nums) {
    std::vector<size_t> order(nums.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return nums[a].base.x < nums[b].base.x; });
    std::vector<size_t> parent(nums.size());
    for (size_t i = 0; i < parent.size(); ++i) parent[i] = i;
    auto root = [&](size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = i + 1; j < order.size() && nums[order[j]].base.x - nums[order[i]].base.x <= kSameSpot; ++j)
            if (std::abs(nums[order[j]].base.y - nums[order[i]].base.y) <= kSameSpot)
                parent[root(order[j])] = root(order[i]);
    for (size_t i = 0; i < nums.size(); ++i) nums[i].nSpot = static_cast<int>(root(i));
}

// The box of a value written at its reference point with its alignment.
CRect BoxOf(const CutNumber& n) {
    const int left = (n.nAlign & TA_CENTER) == TA_CENTER ? n.ref.x - n.size.cx / 2
                     : (n.nAlign & TA_RIGHT) ? n.ref.x - n.size.cx : n.ref.x;
    const int top = (n.nAlign & TA_BOTTOM) ? n.ref.y - n.size.cy : n.ref.y;
    return CRect(left, top, left + n.size.cx, top + n.size.cy);
}

// Places the values of each spot. A value the spot holds twice is written once, where its diagram
// stands farthest from the crossing; a lone value stands over its diagram point; the different
// values of one spot, which would stand on each other there, are listed in a column beside the
// crossing, the highest crossing's first (of one crossing, the piece's standing higher in the
// picture), then along the line, on the side where the column meets fewer of the values placed
// before it. h: the texts' height in pixels.
void PlaceCutNumbers(std::vector<CutNumber>& nums, int h) {
    FindSpots(nums);
    std::map<int, std::vector<size_t>> spots;
    for (size_t i = 0; i < nums.size(); ++i) spots[nums[i].nSpot].push_back(i);
    auto reach = [&](size_t i) {
        return std::hypot(static_cast<double>(nums[i].pt.x - nums[i].base.x), static_cast<double>(nums[i].pt.y - nums[i].base.y));
    };
    std::vector<std::vector<size_t>> columns;
    std::vector<CRect> placed;
    for (auto& [spot, members] : spots) {
        std::vector<size_t> kept;
        for (size_t i : members) {
            auto same = std::find_if(kept.begin(), kept.end(), [&](size_t k) { return nums[k].text == nums[i].text; });
            if (same == kept.end()) {
                kept.push_back(i);
                continue;
            }
            const size_t drop = reach(i) > reach(*same) ? *same : i;
            if (drop == *same) *same = i;
            nums[drop].bWritten = false;
        }
        if (kept.size() == 1) {
            nums[kept[0]].ref = nums[kept[0]].pt;
            placed.push_back(BoxOf(nums[kept[0]]));
        } else {
            columns.push_back(kept);
        }
    }
    for (std::vector<size_t>& kept : columns) {
        std::sort(kept.begin(), kept.end(), [&](size_t a, size_t b) {
            if (std::fabs(nums[a].dHeight - nums[b].dHeight) > 1e-9) return nums[a].dHeight > nums[b].dHeight;
            if (nums[a].mid.y != nums[b].mid.y) return nums[a].mid.y < nums[b].mid.y;
            if (nums[a].mid.x != nums[b].mid.x) return nums[a].mid.x < nums[b].mid.x;
            return nums[a].dAlong < nums[b].dAlong;
        });
        const CPoint base = nums[kept[0]].base;
        const int top = static_cast<int>(base.y - static_cast<long>(kept.size()) * h / 2);
        auto place = [&](UINT side) {
            int meets = 0;
            for (size_t r = 0; r < kept.size(); ++r) {
                CutNumber& n = nums[kept[r]];
                n.nAlign = TA_TOP | side;
                n.ref = CPoint(side == TA_LEFT ? base.x + h / 2 : base.x - h / 2, top + static_cast<int>(r) * h);
                const CRect box = BoxOf(n);
                for (const CRect& o : placed)
                    meets += box.left < o.right && o.left < box.right && box.top < o.bottom && o.top < box.bottom;
            }
            return meets;
        };
        if (const int right = place(TA_LEFT); right > 0 && place(TA_RIGHT) >= right) place(TA_LEFT);
        for (size_t i : kept) placed.push_back(BoxOf(nums[i]));
    }
}

// Writes the values in the display options' number style, placed by PlaceCutNumbers.
void WriteCutNumbers(I_PVXModel* pModel, CDC* pDC, std::vector<CutNumber>& nums) {
    if (nums.empty() || !pModel || !pModel->m_pDispOpt) return;
    T_PVX_DOPT_NUMBER_D& num = pModel->m_pDispOpt->m_Number;
    pDC->SetBkMode(num.m_bNumberOpaque ? OPAQUE : TRANSPARENT);
    pDC->SetTextColor(num.m_crNumber[0]);
    pDC->SetBkColor(num.m_crNumberBack);
    char fmt[32];
    std::snprintf(fmt, sizeof fmt, "%s%d%s", "%.", num.m_nDecimals, num.m_bExponent ? "e" : "f");
    LOGFONT lf = num.m_lfNumber;
    lf.lfHeight = GetCurViewTextHeight(lf.lfHeight);
    CFont font;
    font.CreatePointFontIndirect(&lf, pDC);
    CFont* pOldFont = pDC->SelectObject(&font);
    for (CutNumber& n : nums) {
        char text[64];
        std::snprintf(text, sizeof text, fmt, n.dValue);
        n.text = CString(text);
        n.size = pDC->GetTextExtent(n.text);
    }
    PlaceCutNumbers(nums, std::max(1, static_cast<int>(pDC->GetTextExtent("0").cy)));
    for (const CutNumber& n : nums) {
        if (!n.bWritten) continue;
        pDC->SetTextAlign(n.nAlign);
        CPVXLabelSpacer::TextOut(pDC, n.ref.x, n.ref.y, n.text);
    }
    pDC->SelectObject(pOldFont);
    font.DeleteObject();
}

}  // namespace

void CEngineBase::OutputCutLineNumber(CDC* pDC, C3DPoint* pPt, double dValue) {
    I_PVXModel* pModel = GetModel();
    if (!pDC || !pPt || !pModel || !pModel->m_pPVXCtrl || !pModel->m_pDispOpt) return;
    if (pModel->m_bExternalDevice)
        pModel->m_pPVXCtrl->DrawNodeInClientWindow(pDC, *pPt);
    else
        pModel->m_pPVXCtrl->DrawNode(pDC, *pPt);
    const CPoint pt = pModel->Get3DPtTo2DPt(pPt);
    if (pt.x < 1 || pt.y < 1) return;
    std::vector<CutNumber> one(1);
    one[0].at = *pPt;
    one[0].pt = one[0].base = one[0].ref = pt;
    one[0].dValue = dValue;
    WriteCutNumbers(pModel, pDC, one);
}

void CEngineBase::DrawCuttingLineDiagrams(CDC* pDC) {
    I_PVXModel* pModel = GetModel();
    if (!pDC || !pModel || !pModel->m_pPVXCtrl || m_arrCutLine.GetSize() == 0) return;
    I_PVXCtrl* pCtrl = pModel->m_pPVXCtrl;

    double dMax = -DBL_MAX, dMin = DBL_MAX;
    for (INT_PTR i = 0; i < m_arrCutLineMinMax.GetSize(); ++i) {
        dMax = std::max(dMax, m_arrCutLineMinMax[i].dMax);
        dMin = std::min(dMin, m_arrCutLineMinMax[i].dMin);
    }
    // Lines that cross nothing leave the extremes at their start values: nothing to scale by.
    const double a = (dMax >= dMin) ? std::max(std::fabs(dMin), std::fabs(dMax)) : 0.0;
    double factor = 0.0;
    InitCutLineAdjustFactor(a, factor);
    const double s = CPVXCutLineDetDlg::m_dScaleFactor * factor;
    const COLORREF cr = CPVXCutLineDetDlg::m_crDiagram;
    const int width = pModel->m_nPenFactor;
    CPen thin, thick;
    thin.CreatePen(PS_SOLID, width, cr);
    thick.CreatePen(PS_SOLID, static_cast<int>(2.0 * width), cr);
    auto line = [&](CPen& pen, const C3DPoint& p, const C3DPoint& q) {
        CPen* pOld = pDC->SelectObject(&pen);
        DrawCutLine(pModel, pDC, p, q);
        pDC->SelectObject(pOld);
        // Negative values keep their signs off the diagram's lines.
        if (CPVXLabelSpacer::InUse()) {
            C3DPoint pc = p, qc = q;
            CPVXLabelSpacer::AddLine(pModel->Get3DPtTo2DPt(&pc), pModel->Get3DPtTo2DPt(&qc), false);
        }
    };

    // Every line of every diagram first, then the values over them all: no diagram line runs
    // through a value written before it.
    std::vector<CutNumber> nums;
    const INT_PTR nLines = std::min(m_arrCutLine.GetSize(), m_arrCutLineData.GetSize());
    for (INT_PTR l = 0; l < nLines; ++l) {
        const T_PVX_CUTL_D& cut = m_arrCutLine[l];
        const C3DPoint dir(cut.x2 - cut.x1, cut.y2 - cut.y1, cut.z2 - cut.z1);
        int nNodeType = 0, nObjType = 0;
        pModel->RE_GetNode_ElemTypeByCDBDocSelection(nNodeType, nObjType);
        const CutPieceArray& pieces = *m_arrCutLineData[l];
        const T_CUTLINE_MINMAX_D mm =
            l < m_arrCutLineMinMax.GetSize() ? m_arrCutLineMinMax[l] : T_CUTLINE_MINMAX_D();
        // Pieces meeting at a point with one value there write it once, not twice over itself,
        // whatever the order of their elements; the two elements' interpolations of one edge may
        // differ in the last bits.
        const size_t nFirst = nums.size();
        auto gather = [&](C3DPoint at, const C3DPoint& cross, double dist, double v, const CPoint& mid) {
            for (size_t i = nFirst; i < nums.size(); ++i)
                if (std::fabs(nums[i].dValue - v) <= 1e-9 * std::max(1.0, std::fabs(v)) && (at - nums[i].at).Length() <= 1e-6)
                    return;
            CutNumber n;
            n.at = at;
            n.dValue = v;
            n.pt = pModel->Get3DPtTo2DPt(&at);
            C3DPoint c = cross;
            n.base = pModel->Get3DPtTo2DPt(&c);
            n.dHeight = cross.z;
            n.dAlong = dist;
            n.mid = mid;
            n.ref = n.pt;
            nums.push_back(n);
        };
        for (INT_PTR p = 0; p < pieces.GetSize(); ++p) {
            const T_CUTLINE_D& piece = pieces[p];
            if (!pCtrl->IsZoomAllState() && !pCtrl->IsObjectInClientWindow(nObjType, piece.nElemKey)) continue;
            double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
            if (pModel->GetGeomCtrl()) pModel->GetGeomCtrl()->CalcPlaneLocalVector(piece.nElemKey, axes);
            C3DPoint u(axes[2][0], axes[2][1], axes[2][2]);
            if (CPVXCutLineDetDlg::m_nDirection != 0) {
                u = CMathFunc::mathCross(dir, u);
                CMathFunc::mathNormalize(u);
            }
            const double va = piece.dValueA, vb = piece.dValueB;
            const C3DPoint aOff = piece.ptA + u * (va * s);
            const C3DPoint bOff = piece.ptB + u * (vb * s);
            line(thin, piece.ptA, aOff);
            line(thin, piece.ptB, bOff);
            line(thick, aOff, bOff);
            line(thick, piece.ptA, piece.ptB);

            if (!CPVXCutLineDetDlg::m_bOutputValues) continue;
            C3DPoint middle = (piece.ptA + piece.ptB) * 0.5;
            const CPoint mid = pModel->Get3DPtTo2DPt(&middle);
            auto isExtreme = [&](double v) {
                return std::fabs(v - mm.dMax) <= 1e-8 || std::fabs(v - mm.dMin) <= 1e-8;
            };
            if (!CPVXCutLineDetDlg::m_bOnlyMinMax || isExtreme(va)) gather(aOff, piece.ptA, piece.dDistA, va, mid);
            if (!CPVXCutLineDetDlg::m_bOnlyMinMax || isExtreme(vb)) gather(bOff, piece.ptB, piece.dDistB, vb, mid);
        }
    }
    thin.DeleteObject();
    thick.DeleteObject();
    // A node marker at each value's point, then the values; a point off the picture's top or left
    // edge writes no value.
    std::vector<CutNumber> shown;
    for (CutNumber& n : nums) {
        if (pModel->m_bExternalDevice)
            pCtrl->DrawNodeInClientWindow(pDC, n.at);
        else
            pCtrl->DrawNode(pDC, n.at);
        if (n.pt.x >= 1 && n.pt.y >= 1) shown.push_back(n);
    }
    WriteCutNumbers(pModel, pDC, shown);
}

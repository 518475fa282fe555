/*
 * Draws one value per foundation member or raft plate, taken from the results at its nodes.
 * DrawFigure lists members or plates by WalksElements, and DrawAtNodes filters each one, draws its
 * outline and calls ObjectValue. ObjectValue resets the key to the current load case and calls the
 * virtual GetNodeValue, then DrawValue places the text. Subclasses change which members show
 * (IsMemberShown, ShowsLinkBeams) and where values come from. CFVDBeam_Beam_Ract fills its
 * tributary lengths before the base walk and clears them after, so its GetNodeValue is valid only
 * inside that DrawFigure. Plate values are queued in m_Cells and drawn together after the walk.
 */
#include "module/figures/CFVDNodeValueFigures.h"

#include "host/base/CGeomFunc.h"
#include "host/base/CMathFunc.h"
#include "host/base/CMsgDll.h"
#include "host/check/ICheckToolUtil.h"
#include "host/check/IDesignToolUtil.h"
#include "host/db/DBTables.h"
#include "host/vdraw/VdDrawingHandle.h"
#include "module/figures/CFVDBeamForceFigures.h"
#include "module/figures/CFVDElementFigures.h"
#include "module/figures/CFVDRatioStrMaker.h"
#include "module/figures/CFVDTextBlock.h"
#include "module/figures/FigureCheckText.h"

namespace {

constexpr double kMetresToMm = 1000.0;  // the design tool answers displacements in metres
constexpr double kBesideLine = 0.3;     // text heights between a member's line and its value
constexpr int kUnitPerMetre = 70;       // CFVDRatioStrMaker's unit code of "KN/M"

// The points are copied into a polygon, closed back to the first point and drawn as one polyline.
void DrawClosed(CVdrawUtil* d, const CArray<T_POINT2D>& pts) {
    T_POLYGON2D poly;
    for (INT_PTR i = 0; i < pts.GetSize(); ++i) poly.Add(pts[i]);
    poly.MakeColse();
    d->DrawPolyLine(poly, 0, CString());
}

// Only the two displacement sheets use this, through SetDefaultOptions, so their values print with
// zero precision.
void SetPrecisionZero(sFVDDisplaySettings* s) { s->m_dPrecision = 0.0; }

}  // namespace

// The beam sheets and the element displacement sheet inherit from the sheet whose value source or
// filters they share. For example, CFVDBeam_Disp takes GetNodeValue from CFVDMTSBDesign_Disp.
IMPLEMENT_DYNCREATE(CFVDMembInfoDrawByNode, CFVDBase)
IMPLEMENT_DYNCREATE(CFVDBeam_Ract, CFVDMembInfoDrawByNode)
IMPLEMENT_DYNCREATE(CFVDMTSBDesign_Disp, CFVDMembInfoDrawByNode)
IMPLEMENT_DYNCREATE(CFVDBeam_Disp, CFVDMTSBDesign_Disp)
IMPLEMENT_DYNCREATE(CFVDELEM_Ract, CFVDMembInfoDrawByNode)
IMPLEMENT_DYNCREATE(CFVDELEM_Disp, CFVDELEM_Ract)

BOOL CFVDMembInfoDrawByNode::GetDescription(CArray<COLORREF>& /*colours*/, CString& text) {
    text = CMsgDll::pfuncLoadStr(DescriptionKey(), 0);
    return 1;
}

BOOL CFVDMembInfoDrawByNode::IsLinkBeam(const T_PMEMB_D& m) {
    return CFVDForceDrawCommon::GetBeamMemberKind(m, GetModelDataBase()) == 1;
}

BOOL CFVDMembInfoDrawByNode::IsMemberShown(int type, int subKind) {
    return type == 301 || type == 306 || (type == 201 && (subKind == 2 || subKind == 3));
}

BOOL CFVDBeam_Ract::IsMemberShown(int type, int subKind) { return type == 201 && subKind == 0; }
BOOL CFVDBeam_Disp::IsMemberShown(int type, int subKind) { return type == 201 && subKind == 0; }

void CFVDBeam_Ract::DrawFigure() {
    // m_shared is cleared both before and after the walk, so lengths from an earlier draw never
    // reach GetNodeValue. Only beams passing the same filters as DrawAtNodes add lengths, so each
    // node is shared only among the beams shown.
    m_shared.clear();
    if (CDataBase* db = GetPostDataBase()) {
        const auto& membs = db->Table<DBT_PMEMB>();
        for (UINT k : membs.Keys()) {
            const T_PMEMB_D* m = membs.Find(k);
            if (m && IsMemberShown(m->type, m->subKind) && !IsLinkBeam(*m))
                IRactFinder::AddTributaryLengths(db, k, m_shared);
        }
    }
    CFVDMembInfoDrawByNode::DrawFigure();
    m_shared.clear();
}

BOOL CFVDBeam_Ract::GetNodeValue(const CArray<UINT, UINT>& /*nodes*/, UINT object, UINT& key, double& value) {
    // The node list is ignored: the value comes from the member key and the tributary lengths
    // gathered in DrawFigure.
    return IRactFinder::Instance()->GetSharedLineValue(object, m_shared, key, value) != 0;
}

void CFVDMTSBDesign_Disp::SetDefaultOptions() { SetPrecisionZero(GetDisplaySettings()); }
void CFVDELEM_Disp::SetDefaultOptions() { SetPrecisionZero(GetDisplaySettings()); }

BOOL CFVDMembInfoDrawByNode::GetNodeValue(const CArray<UINT, UINT>& /*nodes*/, UINT object, UINT& key,
                                          double& value) {
    // The finder may set m_bPerLength. DrawValue then writes the value with the per-metre unit.
    return IRactFinder::Instance()->GetMemberComBineValue(object, key, value, &m_bPerLength) != 0;
}

BOOL CFVDELEM_Ract::GetNodeValue(const CArray<UINT, UINT>& /*nodes*/, UINT object, UINT& key, double& value) {
    return IRactFinder::Instance()->GetElementPress(object, key, value) != 0;
}

BOOL CFVDMTSBDesign_Disp::GetNodeValue(const CArray<UINT, UINT>& nodes, UINT /*object*/, UINT& key, double& value) {
    if (!IDesignToolUtil::s_GetNodesMaxDisp(nodes, key, value, 1, GetPostDataBase())) return FALSE;
    // For example, a largest displacement of 0.0123 m is written as 12.3 mm.
    value *= kMetresToMm;
    return TRUE;
}

BOOL CFVDELEM_Disp::GetNodeValue(const CArray<UINT, UINT>& nodes, UINT /*object*/, UINT& key, double& value) {
    if (!IDesignToolUtil::s_GetNodesMaxDisp(nodes, key, value, 1, GetPostDataBase())) return FALSE;
    value *= kMetresToMm;
    return TRUE;
}

void CFVDMembInfoDrawByNode::DrawFigure() {
    // The count is reset so that ShowedNoValue reports on this draw alone.
    m_nValues = 0;
    ApplyScale();
    CDataBase* db = GetPostDataBase();
    if (!m_pDrawing || !db) return;
    ReportGroupWithoutTerms(m_nCurLoadCase);
    CArray<UINT, UINT> keys;
    if (WalksElements()) {
        CClassPElem t;
        t.ConnectToDB(db);
        t.GetKeyList(keys);
    } else {
        CClassPMemb t;
        t.ConnectToDB(db);
        t.GetKeyList(keys);
    }
    for (INT_PTR i = 0; i < keys.GetSize(); ++i)
        if (!DrawAtNodes(keys[i], db)) break;
    SetCurrentLayer(FVD_LAYER_TEXT);
    // Plate values are drawn only now, once m_Cells holds every plate, so one height can fit them
    // all.
    m_Cells.Draw(m_pDrawing);
    DrawFigureNotes();
}

BOOL CFVDMembInfoDrawByNode::ObjectValue(const CArray<UINT, UINT>& nodes, UINT object, UINT& key, double& value) {
    // The outputs and m_bPerLength are reset before each call. A failed lookup therefore leaves 0
    // and the current case, and one member's per-length flag never carries to the next.
    value = 0.0;
    key = m_nCurLoadCase;
    m_bPerLength = FALSE;
    if (nodes.GetSize() == 0) return FALSE;
    return GetNodeValue(nodes, object, key, value);
}

double CFVDMembInfoDrawByNode::MemberTextAngle(const CArray<T_POINT2D>& pts) {
    if (pts.GetSize() < 2) return 0.0;
    T_POINT2D a = pts[0], b = pts[pts.GetSize() - 1];
    // The ends are swapped when s_IsLeftPt does not report the first point as the left one, so the
    // angle is always measured from the same end.
    if (!ICheckToolUtil::s_IsLeftPt(a.x, a.y, b.x, b.y)) std::swap(a, b);
    return CMathFunc::GetAngle(a.x, a.y, b.x, b.y, 1);
}

CString CFVDMembInfoDrawByNode::MakeValueText(double value, UINT comb, UINT loadCase, int unitCode) {
    CString text;
    CFVDRatioStrMaker(value, CString(), MakeLoadCombLabel(comb, loadCase != 0), unitCode).MakeStrNoColor(text);
    return text;
}

void CFVDMembInfoDrawByNode::DrawValue(const CArray<T_POINT2D>& pts, double value, UINT comb, BOOL alongMember) {
    SetCurrentLayer(FVD_LAYER_TEXT);
    CFVDTextBlock block;
    // A line member's value on the area sheet is per metre: it says so.
    block.m_strText = MakeValueText(value, comb, m_nCurLoadCase, m_bPerLength ? kUnitPerMetre : 0);
    T_POINT2D centre;
    double area = 0.0;
    // When no centroid can be found, nothing is drawn and the value is not counted.
    if (!ICheckToolUtil::s_GetPolyCentroid(pts, centre, area)) return;
    // Along a line member, beside its line (no stroke through the number); a member with an
    // area (a raft) keeps its value level, whichever way round its outline is listed, beside its
    // centroid up and right, clear of the ribs that may cross there.
    if (alongMember && !(area > 0.0)) {
        block.m_dAngle = MemberTextAngle(pts);
        block.m_nVerJust = VdTextVerBottom;
        block.m_dStandOff = kBesideLine;
    } else if (alongMember && m_pDrawing->GetDrawScale() > 0.0) {
        block.m_nHorJust = VdTextHorLeft;
        block.m_nVerJust = VdTextVerBottom;
        block.m_dStandOff = kBesideLine;
        // The shift converts 0.3 text heights to model units. For example, a text height of 3.5 at
        // a scale of 0.01 moves the text 105 units right.
        centre.x += kBesideLine * m_pDrawing->GetStyleTextHeight() / m_pDrawing->GetDrawScale();
    }
    T_REGION2D box;
    // A plate's value goes with the sheet's other plates, at the height that fits them all.
    if (WalksElements() && CGeomFunc::GetMBR(pts, box))
        m_Cells.Add(block, centre, box.x2 - box.x1, box.y2 - box.y1);
    else
        block.DrawAt(VdGetDrawingHandle(m_pDrawing), centre);
    // Queued plate values count here too, before m_Cells draws them.
    ++m_nValues;
}

BOOL CFVDMembInfoDrawByNode::DrawAtNodes(UINT key, CDataBase* db) {
    CArray<T_POINT2D> pts;
    CArray<UINT, UINT> nodes;
    if (WalksElements()) {
        if (!CFVDMtsb_ElementForce::IsFoundationSlab(db, key)) return TRUE;
        const T_PELEM_D& e = *db->Table<DBT_PELEM>().Find(key);
        // The node list is capped both by the element's own count and by PELEM_MAX_NODE.
        for (int i = 0; i < e.nNode && i < PELEM_MAX_NODE; ++i) nodes.Add(e.node[i]);
        if (!ICheckToolUtil::s_ConvertNode2PolyLine(nodes, pts, db)) return TRUE;
    } else {
        CClassPMemb membs;
        membs.ConnectToDB(db);
        T_PMEMB_D m;
        if (!membs.Get(key, m) || !IsMemberShown(m.type, m.subKind)) return TRUE;
        if (!ShowsLinkBeams() && IsLinkBeam(m)) return TRUE;
        if (!ICheckToolUtil::s_ConvertNode2PolyLine(key, pts, 0)) return TRUE;
        IDesignToolUtil::s_GetPMembAllNode(key, nodes, db);
    }
    SetCurrentLayer(FVD_LAYER_SUBELEM);
    // The outline is drawn even when no value is found for it.
    DrawClosed(m_pDrawing, pts);
    UINT comb = 0;
    double value = 0.0;
    // Only members, not plates, get the along-the-member placement.
    if (ObjectValue(nodes, key, comb, value)) DrawValue(pts, value, comb, !WalksElements());
    return TRUE;
}

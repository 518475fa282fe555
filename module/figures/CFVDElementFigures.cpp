/*
 * Draws the raft's finite-element design sheets from the post database. The moment and
 * reinforcement sheets walk the element keys, read the values for all keys at once for the current
 * load case and data kind, draw the outline of each foundation slab element, and collect its text
 * block into m_Cells; the cells are drawn together on the text layer after the walk. The
 * reinforcement sheet reuses that walk and changes only the value name, the data kind and the
 * description. The report sheet walks the ELERP records, draws each outline with its slab
 * direction arrows, and writes the report text beside the centre.
 */
#include "module/figures/CFVDElementFigures.h"

#include <cmath>

#include "host/base/CGeomFunc.h"
#include "host/base/CMsgDll.h"
#include "host/check/ICheckToolUtil.h"
#include "host/db/DBTables.h"
#include "host/db/ElementDesignTables.h"
#include "host/vdraw/VdDrawingHandle.h"
#include "module/figures/CFVDBaseMap.h"
#include "module/figures/CFVDRatioStrMaker.h"
#include "module/figures/CFVDTextBlock.h"
#include "module/figures/FigureCheckText.h"
#include "module/figures/FigureShared.h"

namespace {

// The plan outline of a post-database element from its nodes; FALSE when a node is missing.
BOOL ElementOutline(CDataBase* db, const T_PELEM_D& e, CArray<T_POINT2D>& pts) {
    CArray<UINT, UINT> nodes;
    // Reads at most PELEM_MAX_NODE nodes, whatever nNode claims.
    for (int i = 0; i < e.nNode && i < PELEM_MAX_NODE; ++i) nodes.Add(e.node[i]);
    return ICheckToolUtil::s_ConvertNode2PolyLine(nodes, pts, db);
}

void ToPolygon(const CArray<T_POINT2D>& pts, T_POLYGON2D& poly) {
    // Clears the polygon first, so a reused polygon keeps no earlier points.
    poly.m_Points.clear();
    for (INT_PTR i = 0; i < pts.GetSize(); ++i) poly.Add(pts[i]);
    poly.MakeColse();
}

}  // namespace

// ---- Element moments and reinforcement ------------------------------------------------------

IMPLEMENT_DYNCREATE(CFVDMtsb_ElementForce, CFVDBase)
IMPLEMENT_DYNCREATE(CFVDMtsb_ElementAs, CFVDMtsb_ElementForce)

void CFVDMtsb_ElementForce::SetDefaultOptions() {
    sFVDDisplaySettings* s = GetDisplaySettings();
    // Defaults for the sheet: precision 0.0 and draw scale 3.0.
    s->m_dPrecision = 0.0;
    s->m_dDrawScale = 3.0;
}

void CFVDMtsb_ElementForce::CollectLoadCases(std::map<UINT, CString>& out) {
    CollectDesignLoadCombinations(out, m_eType, GetModelDataBase());
}

BOOL CFVDMtsb_ElementForce::GetDescription(CArray<COLORREF>& /*colours*/, CString& text) {
    // Appends the unit line to whatever description text is already there.
    text += CMsgDll::pfuncLoadStr("IDS_DESCREPT_UNITMOMENT_UNIT", 0);
    return 1;
}

BOOL CFVDMtsb_ElementAs::GetDescription(CArray<COLORREF>& /*colours*/, CString& text) {
    text += CMsgDll::pfuncLoadStr("IDS_DESCREPT_UNITAS_UNIAS", 0);
    return 1;
}

void CFVDMtsb_ElementForce::DrawFigure() {
    ApplyScale();
    CDataBase* db = GetPostDataBase();
    if (!m_pDrawing || !db) return;
    CClassPElem elems;
    elems.ConnectToDB(db);
    CArray<UINT, UINT> keys;
    elems.GetKeyList(keys);
    CPDDElemValues values;
    // Values are read once for every key; DrawElement finds each key's values by its position in
    // keys.
    values.Read(db, keys, m_nCurLoadCase, GetDataKind());
    for (INT_PTR i = 0; i < keys.GetSize(); ++i)
        if (!DrawElement(keys[i], db, values, static_cast<size_t>(i))) break;
    SetCurrentLayer(FVD_LAYER_TEXT);
    // Drawn after the walk, so the text height can be chosen to fit every plate's block together.
    m_Cells.Draw(m_pDrawing);
    DrawFigureNotes();
}

BOOL CFVDMtsb_ElementForce::IsFoundationSlab(CDataBase* db, UINT key) {
    // A null database, an unknown key or a non-slab element gives FALSE.
    const T_PELEM_D* e = db ? db->Table<DBT_PELEM>().Find(key) : nullptr;
    if (!e || !e->IsSlabElement()) return FALSE;
    const T_PMEMB_D* m = db->Table<DBT_PMEMB>().Find(db->GetMembKeyOfElem(key));
    return m && m->modelKey != 0;
}

void CFVDMtsb_ElementForce::MakeElementText(const CString& name, int kind, const CArray<double, double>& values,
                                            const CArray<double, double>& combs, UINT loadCase, CString& text,
                                            CArray<COLORREF>& colours) {
    static const char* const kSuffix[4] = {"xb", "xt", "yb", "yt"};
    CArray<CFVDRatioStrMaker> makers;
    for (INT_PTR i = 0; i < values.GetSize() && i < 4; ++i) {
        // A value without a matching combination entry is labelled as combination 0.
        const UINT comb = i < combs.GetSize() ? static_cast<UINT>(combs[i]) : 0;
        makers.Add(CFVDRatioStrMaker(values[i], name + kSuffix[i], MakeLoadCombLabel(comb, loadCase != 0), 0));
    }
    text.Empty();
    // Kind 0 gives plain text; otherwise values past the limits are marked and their colours are
    // filled in.
    if (kind == 0)
        CFVDRatioStrMaker::s_MakeStrNoColor(makers, text, "\n");
    else
        CFVDRatioStrMaker::s_MakeStrEx(makers, text, colours, "\n", figshared::kAsLimit, figshared::kOverflow);
}

BOOL CFVDMtsb_ElementForce::DrawElement(UINT key, CDataBase* db, const CPDDElemValues& elemValues, size_t index) {
    if (!IsFoundationSlab(db, key)) return TRUE;
    // Dereferencing is sound here, because IsFoundationSlab has just found this element.
    const T_PELEM_D& e = *db->Table<DBT_PELEM>().Find(key);
    CArray<T_POINT2D> pts;
    // An element whose outline cannot be built is skipped while the walk goes on.
    if (!ElementOutline(db, e, pts)) return TRUE;
    T_POLYGON2D outline;
    ToPolygon(pts, outline);
    SetCurrentLayer(FVD_LAYER_SUBELEM);
    m_pDrawing->DrawPolyLine(outline, 0, CString());

    CArray<double, double> values, combs;
    // Without values the outline stays drawn but no text is added.
    if (!elemValues.Get(index, values, combs) || values.GetSize() == 0)
        return TRUE;
    CFVDTextBlock block;
    MakeElementText(GetValueName(), GetDataKind(), values, combs, m_nCurLoadCase, block.m_strText, block.m_Colors);
    T_POINT2D centre;
    double area = 0.0;
    T_REGION2D box;
    // Written with the sheet's other plates, at the height that fits them all.
    if (ICheckToolUtil::s_GetPolyCentroid(pts, centre, area) && CGeomFunc::GetMBR(pts, box))
        m_Cells.Add(block, centre, box.x2 - box.x1, box.y2 - box.y1);
    return TRUE;
}

// ---- Report regions -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CFVDMtsb_EleRp, CFVDBase)

void CFVDMtsb_EleRp::CollectLoadCases(std::map<UINT, CString>& out) { out.clear(); }

BOOL CFVDMtsb_EleRp::GetDescription(CArray<COLORREF>& /*colours*/, CString& text) {
    // Moment and reinforcement units, one per line, appended to the existing text.
    text += "弯矩" + CMsgDll::pfuncLoadStr("IDS_DESCREPT_UNITMOMENT_UNIT", 0);
    text += "\n配筋" + CMsgDll::pfuncLoadStr("IDS_DESCREPT_UNITAS_UNIAS", 0);
    return 1;
}

void CFVDMtsb_EleRp::DrawFigure() {
    ApplyScale();
    CDataBase* db = GetPostDataBase();
    if (!m_pDrawing || !db) return;
    CClassEleRp regions;
    regions.ConnectToDB(db);
    CArray<UINT, UINT> keys;
    regions.GetKeyList(keys);
    // The walk stops at the first region that returns FALSE.
    for (INT_PTR i = 0; i < keys.GetSize(); ++i)
        if (!DrawReportRegion(keys[i], db)) break;
    DrawFigureNotes();
}

CString CFVDMtsb_EleRp::MakeReportText(const T_ELERP_D& rec, UINT loadCase) {
    static const char* const kSlot[4] = {"xb", "xt", "yb", "yt"};
    static const char* const kItem[2] = {"M", "As"};
    CArray<CFVDRatioStrMaker> makers;
    // Slot runs outside and item inside, giving the order Mxb, Asxb, Mxt, Asxt and so on, with a
    // largest and a mean value for each: sixteen values.
    for (int slot = 0; slot < 4; ++slot)
        for (int item = 0; item < 2; ++item) {
            const T_ELERPItemVal v = rec.GetVal(item).v[slot];
            const CString name = CString(kItem[item]) + kSlot[slot];
            // Only the Max items after the first carry a newline, and the separator is empty, so
            // each mean follows its maximum on the same line after two spaces.
            const CString lead = slot == 0 && item == 0 ? CString() : CString("\n");
            makers.Add(CFVDRatioStrMaker(v.max, lead + name + "Max", MakeLoadCombLabel(v.comb, loadCase != 0), 0));
            makers.Add(CFVDRatioStrMaker(v.ave, "  " + name + "Ave", CString(), 0));
        }
    CString text;
    CFVDRatioStrMaker::s_MakeStrNoColor(makers, text, CString());
    return text;
}

BOOL CFVDMtsb_EleRp::DrawReportRegion(UINT key, CDataBase* db) {
    // The only FALSE path; a missing record or outline skips the region and the walk continues.
    if (!db || !m_pDrawing) return FALSE;
    CClassEleRp regions;
    regions.ConnectToDB(db);
    T_ELERP_D rec;
    if (!regions.Get(key, rec)) return TRUE;
    CArray<T_POINT2D> pts;
    if (rec.aNode.GetSize() == 0 || !ICheckToolUtil::s_ConvertNode2PolyLine(rec.aNode, pts, db)) return TRUE;
    T_POLYGON2D outline;
    ToPolygon(pts, outline);
    // Arrows for the two rebar directions, at the record's angle and 90° past it.
    CFVDBaseMapQSNSlabDir::DrawSlabDir(outline, rec.angle, rec.angle + 90.0, m_pDrawing, FVD_LAYER_SUBELEM,
                                       FVD_LAYER_TEXT);
    SetCurrentLayer(FVD_LAYER_TEXT);
    CFVDTextBlock block;
    block.m_strText = MakeReportText(rec, m_nCurLoadCase);
    // The direction arrows leave the centre between the x and the y direction: the report
    // stands clear of them, below the centre when they point up, else above it.
    const double a = rec.angle * M_PI / 180.0;
    // Example: angle 0 gives 0 + 1 ≥ 0, so the arrows count as pointing up and the text hangs
    // top-justified 0.2 below the centre; at angle 180 the sum is −1, and the text sits above the
    // centre.
    const bool up = std::sin(a) + std::cos(a) >= 0.0;
    constexpr double kGap = 0.2;  // m
    block.m_nVerJust = up ? VdTextVerTop : VdTextVerBottom;
    const T_POINT2D c = outline.Center();
    block.DrawAt(VdGetDrawingHandle(m_pDrawing), T_POINT2D(c.x, c.y + (up ? -kGap : kGap)));
    return TRUE;
}

#include "module/figures/CFVDBeamForceFigures.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "host/base/CMathFunc.h"
#include "host/base/CMsgDll.h"
#include "host/base/CZELF_DBLineObjData.h"
#include "host/base/CurrentUnitCtrl.h"
#include "host/check/IDesignToolUtil.h"
#include "host/db/DBTables.h"
#include "host/vdraw/CVdrawUtil.h"
#include "host/vdraw/VdGeometry.h"
#include "module/figures/CFVDRatioStrMaker.h"
#include "module/figures/CFVDTextBlock.h"
#include "module/figures/FigureCheckText.h"

IMPLEMENT_DYNAMIC(CFVDForceDrawCommon, CFVDBase)
IMPLEMENT_DYNCREATE(CFVDBeamForceMoment, CFVDForceDrawCommon)
IMPLEMENT_DYNCREATE(CFVDBeamForceShearing, CFVDBeamForceMoment)
IMPLEMENT_DYNCREATE(CFVDBeamForceTorsion, CFVDBeamForceMoment)
IMPLEMENT_DYNCREATE(CFVDBeamForceMoment_Link, CFVDBeamForceMoment)
IMPLEMENT_DYNCREATE(CFVDBeamForceShearing_Link, CFVDBeamForceShearing)
IMPLEMENT_DYNCREATE(CFVDBeamForceTorsion_Link, CFVDBeamForceTorsion)

int CFVDForceDrawCommon::GetBeamMemberKind(const T_PMEMB_D& m, CDataBase* model) {
    if (m.type != 201) return -1;
    if (m.subKind == 2) return 2;
    if (m.subKind != 0 && m.subKind != 1) return -1;
    const T_BEAM_D* beam = model ? model->Table<DBT_BEAM>().Find(m.modelKey) : nullptr;
    return beam && beam->link == 1 ? 1 : 0;
}

double CFVDForceDrawCommon::OrdinateScale(double scale, double cur2mm) {
    double s = std::fabs(scale);
    if (s < 1e-6) s = 1.0;
    return s / cur2mm;
}

int CFVDForceDrawCommon::ValueAnchor(double sign, double value, int labelIndex) {
    if (labelIndex == 0) return sign * value <= -1e-6 ? 0 : 8;
    const bool first = labelIndex == 1;
    if (sign >= 0.0) return first ? 8 : 0;
    return first ? 0 : 8;
}

CString CFVDForceDrawCommon::ValueText(double value, int counter) {
    CString text;
    CFVDRatioStrMaker(value, CString(), CString(), 0).MakeStrNoColor(text);
    if (counter == 0) return " " + text;
    if (counter == 2) return text + " ";
    return text;
}

BOOL CFVDForceDrawCommon::IsTextStation(int j, int n) {
    if (n < 2 || j < 0 || j >= n) return FALSE;
    return j == 0 || j == n - 1 || j == n / 2;
}

void CFVDForceDrawCommon::CollectLoadCases(std::map<UINT, CString>& out) {
    CollectDesignLoadCombinations(out, m_eType, GetModelDataBase());
}

void CFVDForceDrawCommon::AlignStationsWithLine(const CZELF_DBLineObjData& line, CArray<double, double>& first,
                                                CArray<double, double>& second) {
    if (!line.IsReverse()) return;
    for (CArray<double, double>* v : {&first, &second})
        for (INT_PTR i = 0, j = v->GetSize() - 1; i < j; ++i, --j) std::swap((*v)[i], (*v)[j]);
}

BOOL CFVDForceDrawCommon::DrawMember(UINT key, CDataBase* db, void* context) {
    CZELF_DBLineObjData line;
    if (!GetMemberLine(key, db, line, context)) return 1;
    CArray<double, double> first, second;
    if (!GetForceValues(key, db, first, second, context)) return 1;
    if (m_pSurvey) {
        m_pSurvey->lengths.push_back(line.GetLength());
        for (const CArray<double, double>* v : {&first, &second})
            for (INT_PTR i = 0; i < v->GetSize(); ++i) m_pSurvey->peak = std::max(m_pSurvey->peak, std::fabs((*v)[i]));
        return 1;
    }
    AlignStationsWithLine(line, first, second);
    DrawMemberCurves(line, first, second);
    return 1;
}

double CFVDForceDrawCommon::AutoValueScale(std::vector<double> lengths, double peak, double cur2mm) {
    std::erase_if(lengths, [](double l) { return !(l > 0.0) || !std::isfinite(l); });
    if (lengths.empty() || !(peak > 1e-9) || !std::isfinite(peak)) return 1.0;
    std::sort(lengths.begin(), lengths.end());
    const size_t n = lengths.size();
    const double median = n % 2 ? lengths[n / 2] : 0.5 * (lengths[n / 2 - 1] + lengths[n / 2]);
    const double raw = 0.25 * median * cur2mm / peak;
    const double unit = std::pow(10.0, std::floor(std::log10(raw)) - 1.0);  // two significant digits
    return std::max(unit, std::round(raw / unit) * unit);
}

void CFVDForceDrawCommon::ChooseValueScale(const std::function<void()>& walk) {
    sFVDDisplaySettings* s = GetDisplaySettings();
    if (!s || !s->m_bScale2Auto) return;
    ScaleSurvey survey;
    m_pSurvey = &survey;
    walk();
    m_pSurvey = nullptr;
    s->m_dScale2 = AutoValueScale(survey.lengths, survey.peak, CurrentUnitCtrl::Cur2MM());
}

CString CFVDForceDrawCommon::ValueScaleText() {
    const sFVDDisplaySettings* s = GetDisplaySettings();
    CString v;
    v.Format("%g", s ? s->m_dScale2 : 1.0);
    return CMsgDll::pfuncLoadStr("IDS_DESCREPT_VALUE_SCALE", 0) + v;
}

void CFVDForceDrawCommon::DrawMemberCurves(const CZELF_DBLineObjData& line, const CArray<double, double>& first,
                                           const CArray<double, double>& second) {
    if (!m_pDrawing) return;
    const int curves = second.GetSize() == 0 ? 1 : 2;
    const CZELF_Point2D a = line.GetPtStart(), b = line.GetPtEnd();
    // Diagrams lie to the left of the member read left to right. The line object keeps an arc
    // counter-clockwise, so one bulging to the left of its chord read that way (up, on a
    // horizontal chord) is stored right to left: its offsets and texts are turned back.
    const bool arcBack = line.IsArc() && !line.IsReadingOrder();
    const double angle = arcBack ? CMathFunc::GetAngle(b.x, b.y, a.x, a.y, 1) : CMathFunc::GetAngle(a.x, a.y, b.x, b.y, 1);
    const sFVDDisplaySettings* s = GetDisplaySettings();
    const double scale = OrdinateScale(s ? s->m_dScale2 : 1.0, CurrentUnitCtrl::Cur2MM());
    const double arcSign = arcBack ? -1.0 : 1.0;
    // Both curves' points first: the second's values are written once where they read as the first's.
    std::vector<CArray<T_POINT2D>> polys(curves);
    for (int c = 0; c < curves; ++c) {
        const CArray<double, double>& values = c == 0 ? first : second;
        const int n = static_cast<int>(values.GetSize());
        // A single station has no length to spread over: no curve.
        if (n < 2) continue;
        for (int j = 0; j < n; ++j) {
            const double ordinate = values[j] * scale * GetDiagramSign() * arcSign;
            polys[c].Add(line.GetPointByDist(static_cast<double>(j) / (n - 1), ordinate));
        }
    }
    const bool lines = m_eDrawPart != DrawPart::Texts, texts = m_eDrawPart != DrawPart::Lines;
    for (int c = 0; c < curves; ++c) {
        const CArray<double, double>& values = c == 0 ? first : second;
        const int label = curves == 1 ? 0 : c + 1;
        const int n = static_cast<int>(polys[c].GetSize());
        int counter = 0;
        for (int j = 0; j < n; ++j) {
            if (!IsTextStation(j, n)) continue;
            // A second curve's value that reads as the first's at the same station would stand
            // over it: the one text serves both.
            const bool same = m_bWriteEqualOnce && c == 1 && j < first.GetSize() && polys[0].GetSize() == n &&
                              ValueText(values[j], 1) == ValueText(first[j], 1);
            const double t = static_cast<double>(j) / (n - 1);
            const T_POINT2D& p = polys[c][j];
            SetCurrentLayer(FVD_LAYER_TEXT);
            // End values run inwards from their station, so those of members meeting at a node
            // stand side by side rather than over each other.
            const int end = j == 0 ? 1 : j == n - 1 ? 2 : 0;
            const int hor = end == 0 ? VdTextHorCenter : (end == 1) != arcBack ? VdTextHorLeft : VdTextHorRight;
            if (same || !texts)
                ++counter;
            else
                DrawDiagramValueText(p, angle, values[j], counter, label, hor, end != 0, polys);
            SetCurrentLayer(FVD_LAYER_FORCE);
            if (lines) m_pDrawing->DrawLine(line.GetPointByDist(t, 0.0), p);
        }
        if (n >= 2 && lines) m_pDrawing->DrawPolyLine(polys[c], 0, CString());
    }
}

void CFVDForceDrawCommon::DrawLinesThenTexts(const std::function<void()>& walk) {
    m_eDrawPart = DrawPart::Lines;
    walk();
    if (m_TextRoom && m_pDrawing) m_TextRoom->KeepOffLines(*m_pDrawing, {FVD_LAYER_FORCE, FVD_LAYER_BEAM}, kLineClear);
    m_eDrawPart = DrawPart::Texts;
    walk();
    m_eDrawPart = DrawPart::All;
}

namespace {

// Places a middle value tries at most along each line: half-height steps either way.
constexpr int kMaxMiddleSlides = 80;

// TRUE when segment ab crosses the inside of the convex quadrilateral q (corners in order).
bool SegmentCrossesQuad(const T_POINT2D& a, const T_POINT2D& b, const T_POINT2D q[4]) {
    // Clips ab (Cyrus-Beck) by each edge's half-plane on the quadrilateral's side.
    double area = 0.0;
    for (int e = 0; e < 4; ++e) area += q[e].x * q[(e + 1) % 4].y - q[(e + 1) % 4].x * q[e].y;
    const double orient = area >= 0.0 ? 1.0 : -1.0;
    double t0 = 0.0, t1 = 1.0;
    for (int e = 0; e < 4 && t0 < t1; ++e) {
        const T_POINT2D &p = q[e], &r = q[(e + 1) % 4];
        const auto side = [&](const T_POINT2D& s) {
            return orient * ((r.x - p.x) * (s.y - p.y) - (r.y - p.y) * (s.x - p.x));
        };
        const double sa = side(a), sb = side(b);
        if (sa < 0.0 && sb < 0.0) return false;
        if (sa < 0.0) t0 = std::max(t0, sa / (sa - sb));
        else if (sb < 0.0) t1 = std::min(t1, sa / (sa - sb));
    }
    return t1 - t0 > 1e-9;
}

// TRUE when a text of ids, its box less a twentieth of its height all round (a curve may touch
// the edge it stands on), is crossed by a segment of the polylines.
bool CrossesCurves(const CVdrawUtil& d, const CArray<long>& ids, const std::vector<CArray<T_POINT2D>>& polys) {
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const CvdFigure* f = d.GetFigure(ids[i]);
        if (!f || !f->IsText() || f->m_points.empty()) continue;
        const double w = vd::EstimateTextWidth(f->m_text.GetString(), f->m_height);
        if (!(w > 0.0) || !(f->m_height > 0.0)) continue;
        // The box with a fifth of the height taken off every side: corners 0-1 run along the
        // baseline, 0-3 up the text.
        T_POINT2D q[4];
        vd::TextCorners(*f, w, q);
        const double m = 0.05 * f->m_height;
        const T_POINT2D u((q[1].x - q[0].x) * m / w, (q[1].y - q[0].y) * m / w);
        const T_POINT2D v((q[3].x - q[0].x) * m / f->m_height, (q[3].y - q[0].y) * m / f->m_height);
        const double su[4] = {1, -1, -1, 1}, sv[4] = {1, 1, -1, -1};
        for (int c = 0; c < 4; ++c) q[c] = T_POINT2D(q[c].x + su[c] * u.x + sv[c] * v.x, q[c].y + su[c] * u.y + sv[c] * v.y);
        for (const CArray<T_POINT2D>& poly : polys)
            for (INT_PTR s = 1; s < poly.GetSize(); ++s)
                if (SegmentCrossesQuad(poly[s - 1], poly[s], q)) return true;
    }
    return false;
}

}  // namespace

void CFVDForceDrawCommon::DrawDiagramValueText(const T_POINT2D& at, double angle, double value, int& counter,
                                               int labelIndex, int horJust, bool end,
                                               const std::vector<CArray<T_POINT2D>>& curves) {
    CFVDTextBlock block;
    block.m_nHorJust = horJust;
    block.m_strText = ValueText(value, counter);
    block.m_nVerJust = ValueAnchor(GetDiagramSign(), value, labelIndex);
    block.m_dAngle = angle;
    block.m_dStandOff = kValueStandOff;
    ++counter;
    const CArray<long> ids = block.Draw(m_pDrawing, at);
    if (ids.GetSize() == 0) return;
    // An end value keeps a text height clear of its node, where the texts of the members across
    // stand; a value that would still cover another slides along the member (inwards from an
    // end, either way from the middle) until it is clear (drawing units throughout). An end value
    // slides no more than two heights, so that it still reads as its end's, and steps out across
    // the member where that does not clear it; a middle value that no slide clears steps a line
    // or two across its station, over its curve or away from it. None stands across a line of
    // the diagrams or a member where a place clears it (the room keeps those lines off).
    // The texts' own height, which their plan extent is not when they are turned.
    double h = 0.0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) h = std::max(h, m_pDrawing->GetTextHeight(ids[i]));
    const double a = angle * M_PI / 180.0, ux = std::cos(a), uy = std::sin(a);
    const double dir = !end ? 0.0 : horJust == VdTextHorLeft ? 1.0 : horJust == VdTextHorRight ? -1.0 : 0.0;
    std::vector<T_POINT2D> offsets;
    if (dir != 0.0) {
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) m_pDrawing->MoveFigure(ids[i], dir * h * ux, dir * h * uy);
        for (double across : {0.0, 1.2, -1.2, 2.4, -2.4, 3.6, -3.6})
            for (int k = 0; k <= 4; ++k) {
                if (across == 0.0 && k == 0) continue;
                const double along = dir * 0.5 * h * k;
                offsets.emplace_back(along * ux - across * h * uy, along * uy + across * h * ux);
            }
    } else {
        // Far enough either way to clear, with the line gap between, a text a height wider than
        // this one written at the same point (the middle values of a rib and of its member, on
        // one line), and never less than three heights.
        double width = 0.0;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            if (const CvdFigure* f = m_pDrawing->GetFigure(ids[i]); f && f->IsText())
                width = std::max(width, vd::EstimateTextWidth(f->m_text.GetString(), f->m_height));
        const double reach = std::max(3.0 * h, width + 2.0 * h);
        // Nearest first, a step across as far as a slide along: two values at one station
        // stack rather than stand askew.
        std::vector<std::pair<double, double>> steps;  // along, across
        for (double across : {0.0, 1.1, -1.1, 2.2, -2.2})
            for (int k = across == 0.0 ? 1 : 0; h > 0.0 && k <= kMaxMiddleSlides && 0.5 * h * ((k + 1) / 2) <= reach + 1e-9; ++k)
                steps.emplace_back(0.5 * h * ((k + 1) / 2) * (k % 2 ? 1.0 : -1.0), across * h);
        std::stable_sort(steps.begin(), steps.end(), [](const auto& p, const auto& q) {
            return std::fabs(p.first) + std::fabs(p.second) < std::fabs(q.first) + std::fabs(q.second);
        });
        for (const auto& [along, across] : steps) offsets.emplace_back(along * ux - across * uy, along * uy + across * ux);
    }
    if (!m_TextRoom) return;
    // Its own member's curves above all: where every place has a line through it, one of
    // another's.
    const auto crosses = [&](const CVdrawUtil& d, const CArray<long>& t) { return CrossesCurves(d, t, curves); };
    m_TextRoom->Place(*m_pDrawing, ids, offsets, crosses);
}

void CFVDBeamForceMoment::DrawFigure() {
    ApplyScale();
    CDataBase* db = GetPostDataBase();
    if (!m_pDrawing || !db) return;
    TextRoomScope room(*this);
    CClassPMemb membs;
    membs.ConnectToDB(db);
    CArray<UINT, UINT> keys;
    membs.GetKeyList(keys);
    auto walk = [&] {
        for (INT_PTR i = 0; i < keys.GetSize(); ++i)
            if (!DrawMember(keys[i], db, nullptr)) break;
    };
    ChooseValueScale(walk);
    DrawLinesThenTexts(walk);
    DrawFigureNotes();
}

BOOL CFVDBeamForceMoment::GetDescription(CArray<COLORREF>& /*colours*/, CString& text) {
    text = CMsgDll::pfuncLoadStr(DescriptionKey(), 0) + "\n" + ValueScaleText();
    return 1;
}

BOOL CFVDBeamForceMoment::IsMemberShown(const T_PMEMB_D& m) {
    return GetBeamMemberKind(m, GetModelDataBase()) == ShownKind();
}

BOOL CFVDBeamForceMoment::GetMemberLine(UINT key, CDataBase* db, CZELF_DBLineObjData& line, void* /*context*/) {
    CClassPMemb membs;
    membs.ConnectToDB(db);
    T_PMEMB_D m;
    if (!membs.Get(key, m) || !IsMemberShown(m)) return 0;
    return line.SetData(key, db, GetModelDataBase(), 0);
}

BOOL CFVDBeamForceMoment::GetForceValues(UINT key, CDataBase* db, CArray<double, double>& first,
                                         CArray<double, double>& second, void* /*context*/) {
    CHECK_LOAD_ARRAY a, b;
    if (!IDesignToolUtil::s_GetBeamDesignForce(key, m_nCurLoadCase, a, b, db)) return 0;
    const int c = Component();
    for (INT_PTR i = 0; i < a.GetSize(); ++i) first.Add(a[i].d[c]);
    for (INT_PTR i = 0; i < b.GetSize(); ++i) second.Add(b[i].d[c]);
    return 1;
}

IMPLEMENT_DYNCREATE(CFVDRibBeamForce_M, CFVDBeamForceMoment)
IMPLEMENT_DYNCREATE(CFVDRibBeamForce_Q, CFVDRibBeamForce_M)

namespace {

constexpr double kRibEndTol = 0.01;  // m, ends of one rib in two combinations

bool SamePoint(const T_POINT2D& a, const T_POINT2D& b) {
    return std::fabs(a.x - b.x) <= kRibEndTol && std::fabs(a.y - b.y) <= kRibEndTol;
}

}  // namespace

void CFVDRibBeamForce_M::AddRibResults(std::vector<RibRecord>& ribs, UINT comb,
                                       const CArray<T_STRESS_RESULT, T_STRESS_RESULT&>& results) {
    for (INT_PTR i = 0; i < results.GetSize(); ++i) {
        const T_STRESS_RESULT& r = results[i];
        CHECK_LOAD_ARRAY stations;
        for (int k = 0; k < 5; ++k) {
            LOAD_DATA d;
            d.d[3] = r.d[11 + 2 * k];
            d.d[1] = r.d[12 + 2 * k];
            stations.Add(d);
        }
        CZELF_Point2D a(r.d[3], r.d[4]);
        T_POINT2D b(r.d[6], r.d[7]);
        double arc = r.d[9];
        if (!a.IsLeft2(b, kRibEndTol)) {
            arc = -arc;
            CHECK_LOAD_ARRAY rev;
            for (INT_PTR k = stations.GetSize() - 1; k >= 0; --k) rev.Add(stations[k]);
            stations = rev;
            a.Swap(b);
        }
        // Ribs of different storeys share their plan ends: their levels tell them apart.
        const double za = std::min(r.d[5], r.d[8]), zb = std::max(r.d[5], r.d[8]);
        RibRecord* rec = nullptr;
        for (RibRecord& x : ribs)
            if (SamePoint(x.start, a) && SamePoint(x.end, b) && std::fabs(x.zLow - za) <= kRibEndTol &&
                std::fabs(x.zHigh - zb) <= kRibEndTol)
                rec = &x;
        if (!rec) rec = &ribs.emplace_back();
        rec->loads[comb] = stations;
        rec->start = a;
        rec->end = b;
        rec->arc = arc;
        rec->zLow = za;
        rec->zHigh = zb;
    }
}

BOOL CFVDRibBeamForce_M::GetStationValues(const RibRecord& rib, UINT loadKey, CArray<double, double>& first,
                                          CArray<double, double>& second, int component) {
    first.RemoveAll();
    second.RemoveAll();
    if (loadKey != 0) {
        auto it = rib.loads.find(loadKey);
        if (it == rib.loads.end()) return FALSE;
        for (INT_PTR i = 0; i < it->second.GetSize(); ++i) first.Add(it->second[i].d[component]);
        return first.GetSize() > 0;
    }
    CHECK_LOAD_ARRAY hi, lo;
    for (const auto& [key, arr] : rib.loads) IDesignToolUtil::s_GetBaoLuoForForceArray(hi, lo, arr);
    for (INT_PTR i = 0; i < hi.GetSize(); ++i) first.Add(hi[i].d[component]);
    for (INT_PTR i = 0; i < lo.GetSize(); ++i) second.Add(lo[i].d[component]);
    return first.GetSize() > 0;
}

void CFVDRibBeamForce_M::BuildRibRecords() {
    m_Ribs.clear();
    CArray<UINT, UINT> combs;
    if (m_nCurLoadCase != 0) {
        combs.Add(m_nCurLoadCase);
    } else if (CDataBase* model = GetModelDataBase()) {
        CClassLdgp groups;
        groups.ConnectToDB(model);
        groups.GetDesignUseLoadComb(combs, 1);
    }
    for (INT_PTR i = 0; i < combs.GetSize(); ++i) {
        CArray<T_STRESS_RESULT, T_STRESS_RESULT&> results;
        if (IDesignToolUtil::s_GetRibBemStarndForce(combs[i], results, GetPostDataBase()))
            AddRibResults(m_Ribs, combs[i], results);
    }
}

void CFVDRibBeamForce_M::DrawFigure() {
    // The scale of this figure before anything is drawn (the ribs too).
    ApplyScale();
    CDataBase* db = GetPostDataBase();
    if (!m_pDrawing || !db) return;
    TextRoomScope room(*this);
    BuildRibRecords();
    CClassPMemb membs;
    membs.ConnectToDB(db);
    CArray<UINT, UINT> keys;
    membs.GetKeyList(keys);
    auto walk = [&] {
        m_nMemberPass = 0;
        for (RibRecord& rib : m_Ribs) DrawMember(0, db, &rib);
        m_nMemberPass = 1;
        for (INT_PTR i = 0; i < keys.GetSize(); ++i)
            if (!DrawMember(keys[i], db, nullptr)) break;
    };
    ChooseValueScale(walk);
    DrawLinesThenTexts(walk);
    DrawFigureNotes();
}

BOOL CFVDRibBeamForce_M::GetMemberLine(UINT key, CDataBase* db, CZELF_DBLineObjData& line, void* context) {
    if (m_nMemberPass) return CFVDBeamForceMoment::GetMemberLine(key, db, line, context);
    const auto* rib = static_cast<const RibRecord*>(context);
    if (!rib) return 0;
    return line.SetData(CZELF_Point2D(rib->start.x, rib->start.y), CZELF_Point2D(rib->end.x, rib->end.y), rib->arc, 0.0,
                        0.0) != 0;
}

BOOL CFVDRibBeamForce_M::GetForceValues(UINT key, CDataBase* db, CArray<double, double>& first,
                                        CArray<double, double>& second, void* context) {
    first.RemoveAll();
    second.RemoveAll();
    if (m_nMemberPass) return CFVDBeamForceMoment::GetForceValues(key, db, first, second, context);
    const auto* rib = static_cast<const RibRecord*>(context);
    if (!rib) return 0;
    GetStationValues(*rib, m_nCurLoadCase, first, second, Component());
    return 1;
}

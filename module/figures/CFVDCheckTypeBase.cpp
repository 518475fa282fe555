/*
 * Sets the check figures' defaults, reads a foundation section to choose edge text placement,
 * collects check load groups, and lists the offered groups without key 0. StartClearBlocks must
 * run before DrawClearBlock on a sheet; without it blocks are drawn but never moved.
 */
#include "module/figures/CFVDCheckTypeBase.h"

#include "host/check/ICheckToolUtil.h"
#include "host/db/FoundationTables.h"
#include "host/vdraw/CVdrawUtil.h"
#include "module/figures/CFVDCatalogue.h"
#include "module/figures/CFVDTextBlock.h"
#include "module/figures/FigureCheckText.h"

IMPLEMENT_DYNAMIC(CFVDCheckTypeBase, CFVDBase)

void CFVDCheckTypeBase::SetDefaultOptions() {
    if (sFVDDisplaySettings* s = GetDisplaySettings()) FVDApplyCheckDefaults(*s);
}

BOOL CFVDCheckTypeBase::NeedsEdgeTextPlacement(UINT sectionKey) {
    T_FOSP_D section;
    // A section that cannot be read gives 0.
    if (!ICheckToolUtil::s_GetFosp(sectionKey, section)) return 0;
    return section.type == 2 && (section.option1 == 1 || section.option2 != 0) ? 1 : 0;
}

void CFVDCheckTypeBase::CollectCheckLoadCasesOf(std::map<UINT, CString>& out) {
    if (m_eType > 90) CollectCheckLoadCases(out, 0, TRUE, nullptr);
}

std::set<UINT> CFVDCheckTypeBase::ListedGroups() {
    std::map<UINT, CString> listed;
    CollectLoadCases(listed);
    std::set<UINT> keys;
    // Key 0, the most unfavourable entry, is left out.
    for (const auto& kv : listed)
        if (kv.first != 0) keys.insert(kv.first);
    return keys;
}

void CFVDCheckTypeBase::StartClearBlocks() {
    m_pBlockRoom = std::make_unique<CFVDTextRoom>();
    m_pBlockRoom->MeasureAsDxf();
    if (m_pDrawing) m_pBlockRoom->Collect(*m_pDrawing);
}

CArray<long> CFVDCheckTypeBase::DrawClearBlock(CFVDTextBlock& block, const T_POINT2D& at) {
    CArray<long> ids = block.Draw(m_pDrawing, at);
    // Without a drawing, a room or drawn ids, the block stays where it was drawn.
    if (!m_pDrawing || !m_pBlockRoom || ids.GetSize() == 0) return ids;
    // A line's pitch more than the block's height, so that its last line and the next block's
    // first read apart; up first, where the block stands already.
    const double step = m_pDrawing->GetTextHeight(ids) + 0.5 * m_pDrawing->GetStyleTextHeight();
    std::vector<T_POINT2D> offsets;
    // Offsets alternate up and down, growing by step: with text height 2.0 and style height 1.0,
    // step 2.5 gives +2.5, -2.5, +5, -5 … ±10.
    for (int k = 1; k <= 4; ++k) {
        offsets.emplace_back(0.0, k * step);
        offsets.emplace_back(0.0, -k * step);
    }
    m_pBlockRoom->Place(*m_pDrawing, ids, offsets);
    return ids;
}

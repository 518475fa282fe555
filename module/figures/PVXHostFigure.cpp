// The module's side of the host's figure-tree calls (host/base/PVXHostFigure.h), on the current
// figure controller (CPVXFigure::m_pMyself).
#include "host/base/PVXHostFigure.h"

#include "module/figures/CFVDCatalogue.h"
#include "module/figures/CPVXFigure.h"

// Gives each entry point C linkage and default visibility, so the host can look it up by its
// plain, unmangled name.
#define PVX_FIGURE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Each filled record's pszCaption points into this one buffer, so a caption pointer holds only
// until the next FillRecord overwrites it.
CString g_strCaption;  // keeps the caption handed out until the next call

// Zeroes the record first, so a type without a catalogue row keeps null suffix and class and zero
// mask, flags and parent type.
void FillRecord(const sFVDBaseInformation& rec, PVXHostFigureRecord* out) {
    const CPVXFigure* cat = CPVXFigure::m_pMyself;
    const sFVDCatalogueRow* row = FindFVDCatalogueRow(rec.eType);
    g_strCaption = rec.strCaption;
    *out = PVXHostFigureRecord{};
    out->nType = rec.eType;
    out->pszCaption = g_strCaption.GetString();
    out->hItem = rec.hItem;
    out->hParent = rec.hParent;
    out->bEnabled = rec.bEnabled;
    out->nNumber = rec.nNumber;
    if (row) {
        out->pszSuffix = row->pszSuffix;
        out->pszClass = row->pszClass;
        out->nOwnerMask = row->nOwnerMask;
        out->bPostOnly = row->bPostOnly;
        out->nParentType = row->eParent;
    }
    // False when no figure controller is current.
    out->bHasObject = cat && cat->isAvailabe(rec.eType);
}

}  // namespace

// Returns 0 without a controller, 1 when InitFigureMap succeeds and -1 when it fails.
PVX_FIGURE_EXPORT int PVXHost_FigureInitMap(void* root) {
    CPVXFigure* cat = CPVXFigure::m_pMyself;
    if (!cat) return 0;
    return cat->InitFigureMap(static_cast<HTREEITEM>(root)) ? 1 : -1;
}

PVX_FIGURE_EXPORT int PVXHost_FigureCurrentRecord(PVXHostFigureRecord* out) {
    CPVXFigure* cat = CPVXFigure::m_pMyself;
    if (!cat || !out) return 0;
    FillRecord(*cat->GetScratchRecord(), out);
    return 1;
}

// Writes the tree item into the same scratch record that PVXHost_FigureCurrentRecord reads; does
// nothing without a controller.
PVX_FIGURE_EXPORT void PVXHost_FigureSetItem(void* item) {
    if (CPVXFigure* cat = CPVXFigure::m_pMyself) cat->GetScratchRecord()->hItem = static_cast<HTREEITEM>(item);
}

PVX_FIGURE_EXPORT int PVXHost_FigureParseType(const char* text) { return text ? ParseFVDType(text) : 0; }

// Returns 0 when there is no controller, the type has no record, or out is null.
PVX_FIGURE_EXPORT int PVXHost_FigureGetRecord(int type, PVXHostFigureRecord* out) {
    CPVXFigure* cat = CPVXFigure::m_pMyself;
    const sFVDBaseInformation* rec = cat ? cat->GetFigureData(static_cast<EFigureType>(type)) : nullptr;
    if (!rec || !out) return 0;
    FillRecord(*rec, out);
    return 1;
}

#undef PVX_FIGURE_EXPORT

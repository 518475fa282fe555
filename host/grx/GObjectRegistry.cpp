/*
 * Keeps a registry of (type, key) objects, each with a flag, a selection mark and an optional
 * world box, and answers lookups, view projections and world ranges. Slots live in one vector.
 * Each slot is found either through its type's dense array, indexed by key minus a base, or
 * through one linear-probing hash table shared by every type that is not dense. Boxes are packed
 * as doubles in m_boxes, asked of a geometry source lazily once UpdateAll marks them due, and
 * compacted when mostly dead. Del moves the last slot into the hole, so SortSlots restores (type,
 * key) order before ranges are walked.
 */
#include "host/grx/GObjectRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/afx/HashMix.h"

namespace {

// The type goes in the high 32 bits and the key in the low ones before mixing, so type 2 key 5
// hashes 0x0000000200000005.
size_t HashOf(int type, UINT key) {
    return HashMix64((static_cast<unsigned long long>(static_cast<UINT>(type)) << 32) | key);
}

// Also rejects an inverted box: a source that reports success without writing leaves AskBox's
// presets lo 1e308 and hi -1e308, which fail here.
bool FiniteBox(const C3DPoint& lo, const C3DPoint& hi) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(lo[i]) || !std::isfinite(hi[i]) || lo[i] > hi[i]) return false;
    return true;
}

// Compares bit patterns, so 0.0 and -0.0 differ; only an exact copy counts as a point, which
// StoreBox keeps as 3 doubles.
bool SamePoint(const C3DPoint& a, const C3DPoint& b) {
    return std::memcmp(&a.x, &b.x, sizeof(double)) == 0 && std::memcmp(&a.y, &b.y, sizeof(double)) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof(double)) == 0;
}

}  // namespace

// Returns the cell holding the pair, or the first free cell where it would go. The loop ends
// because GrowIndex keeps at least a quarter of the power-of-two table free, and the mask relies
// on that power of two.
size_t GObjectRegistry::Probe(int type, UINT key) const {
    const size_t mask = m_index.size() - 1;
    size_t h = HashOf(type, key) & mask;
    for (;;) {
        const int s = m_index[h];
        if (s == kFree) return h;
        const Slot& o = m_slots[static_cast<size_t>(s)];
        if (o.type == type && o.key == key) return h;
        h = (h + 1) & mask;
    }
}

// Null both for a type never seen and for one moved to the hash, so callers fall through to
// m_index.
GObjectRegistry::DenseIndex* GObjectRegistry::DenseOf(int type) const {
    for (DenseIndex& d : m_dense)
        if (d.type == type) return d.hashed ? nullptr : &d;
    return nullptr;
}

int GObjectRegistry::FindSlot(int type, UINT key) const {
    if (const DenseIndex* d = DenseOf(type)) {
        // For key below base the unsigned difference wraps to a large i, which is why key >= base
        // is tested as well.
        const size_t i = static_cast<size_t>(key - d->base);
        return key >= d->base && i < d->at.size() ? d->at[i] : kFree;
    }
    if (m_index.empty()) return kFree;
    return m_index[Probe(type, key)];
}

// Refuses, so that the caller moves the type to the hash, when the span would exceed kSpread slots
// per key plus kSpreadSlack; the first key just sets base.
bool GObjectRegistry::WidenDense(DenseIndex& d, UINT key) {
    if (d.at.empty()) {
        d.base = key;
        d.at.assign(1, kFree);
        return true;
    }
    const unsigned long long lo = std::min(d.base, key);
    const unsigned long long hi = std::max<unsigned long long>(d.base + d.at.size() - 1, key);
    if (hi - lo + 1 > kSpread * (d.count + 1) + kSpreadSlack) return false;
    if (key >= d.base) {
        if (key - d.base >= d.at.size()) d.at.resize(static_cast<size_t>(key - d.base) + 1, kFree);
        return true;
    }
    // Widened downwards by at least the present range, so that keys coming in descending
    // order move the array a logarithmic number of times.
    const UINT down = static_cast<UINT>(std::min<unsigned long long>(
        d.base, std::max<unsigned long long>(d.base - key, d.at.size())));
    // Example: base 100 with 10 entries and key 95 gives down = max(5, 10) = 10, so base becomes
    // 90; the cap at base keeps it from going below 0.
    d.at.insert(d.at.begin(), down, kFree);
    d.base -= down;
    return true;
}

// Past kMaxDenseTypes dense types, each new type is hashed from its first key.
GObjectRegistry::DenseIndex* GObjectRegistry::DenseOrNew(int type) {
    for (DenseIndex& e : m_dense)
        if (e.type == type) return e.hashed ? nullptr : &e;
    return m_dense.size() < kMaxDenseTypes ? &m_dense.emplace_back(DenseIndex{type}) : nullptr;
}

void GObjectRegistry::IndexSlot(int type, UINT key, int s) {
    DenseIndex* d = DenseOrNew(type);
    // The whole type moves to the hash before this key is indexed, so all of a type's keys stay in
    // one index.
    if (d && !WidenDense(*d, key)) {
        HashType(*d);
        d = nullptr;
    }
    if (d) {
        d->at[static_cast<size_t>(key - d->base)] = s;
        ++d->count;
        return;
    }
    // Grows first so Probe has room for the new entry.
    GrowIndex(++m_hashed);
    m_index[Probe(type, key)] = s;
}

// The pair must already be indexed: Probe then finds its cell, not a free one.
void GObjectRegistry::Repoint(int type, UINT key, int s) const {
    if (DenseIndex* d = DenseOf(type)) d->at[static_cast<size_t>(key - d->base)] = s;
    else m_index[Probe(type, key)] = s;
}

// The type's count moves to m_hashed and its array is freed; because hashed is set first, DenseOf
// skips it and RehashAll places its slots in the hash.
void GObjectRegistry::HashType(DenseIndex& d) {
    d.hashed = true;
    m_hashed += d.count;
    d.count = 0;
    std::vector<int>().swap(d.at);
    size_t cap = m_index.empty() ? 64 : m_index.size();
    while (4 * m_hashed > 3 * cap) cap *= 2;
    RehashAll(cap);
}

void GObjectRegistry::RehashAll(size_t cap) const {
    m_index.assign(cap, kFree);
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (!DenseOf(m_slots[i].type)) m_index[Probe(m_slots[i].type, m_slots[i].key)] = static_cast<int>(i);
}

// Used after the slots are reordered; dense arrays keep their range, since the keys are unchanged
// and only slot numbers move.
void GObjectRegistry::RebuildIndex() const {
    for (DenseIndex& d : m_dense) std::fill(d.at.begin(), d.at.end(), kFree);
    if (!m_index.empty()) RehashAll(m_index.size());
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (DenseIndex* d = DenseOf(m_slots[i].type))
            d->at[static_cast<size_t>(m_slots[i].key - d->base)] = static_cast<int>(i);
}

// n is the count of hashed entries: a 64-cell table takes 48, and the 49th doubles it to 128.
void GObjectRegistry::GrowIndex(size_t n) {
    // At most three quarters full.
    if (4 * n <= 3 * m_index.size()) return;
    size_t cap = m_index.empty() ? 64 : m_index.size();
    while (4 * n > 3 * cap) cap *= 2;
    RehashAll(cap);
}

// m_sorted is cleared by out-of-order appends in Add and AddAll and by Del moving a slot.
void GObjectRegistry::SortSlots() const {
    if (m_sorted) return;
    std::sort(m_slots.begin(), m_slots.end(),
              [](const Slot& a, const Slot& b) { return a.type != b.type ? a.type < b.type : a.key < b.key; });
    RebuildIndex();
    m_sorted = true;
}

// A pair already present only gets its flag; either way the result is 1. A new slot starts
// unselected and without a box.
int GObjectRegistry::Add(int type, UINT key, int flag) {
    if (const int s = FindSlot(type, key); s != kFree) {
        m_slots[static_cast<size_t>(s)].flag = flag ? 1 : 0;
        return 1;
    }
    if (!m_slots.empty()) {
        const Slot& last = m_slots.back();
        if (type < last.type || (type == last.type && key < last.key)) m_sorted = false;
    }
    m_slots.push_back(Slot{type, key, static_cast<unsigned char>(flag ? 1 : 0), 0, kNoBox, 0, 0});
    IndexSlot(type, key, static_cast<int>(m_slots.size()) - 1);
    return 1;
}

// A duplicate key within keys finds its own slot on the second pass and only rewrites the flag.
void GObjectRegistry::AddAll(int type, const UINT* keys, size_t n, int flag) {
    if (n == 0) return;
    DenseIndex* d = DenseOrNew(type);
    const auto [lo, hi] = std::minmax_element(keys, keys + n);
    // The range the keys and the type's present ones span, when it stays dense with every key
    // new; else key by key, as Add widens or goes to the hashed index.
    const unsigned long long from = d && !d->at.empty() ? std::min<unsigned long long>(d->base, *lo) : *lo;
    const unsigned long long to = d && !d->at.empty() ? std::max<unsigned long long>(d->base + d->at.size() - 1, *hi) : *hi;
    // The spread test counts all n keys as new, as the widest the type can become.
    if (!d || to - from + 1 > kSpread * (d->count + n + 1) + kSpreadSlack) {
        for (size_t i = 0; i < n; ++i) Add(type, keys[i], flag);
        return;
    }
    // Shifts the existing entries right by the distance the base moves down, so their key minus
    // base stays correct.
    if (!d->at.empty() && from < d->base) d->at.insert(d->at.begin(), static_cast<size_t>(d->base - from), kFree);
    d->base = static_cast<UINT>(from);
    d->at.resize(static_cast<size_t>(to - from + 1), kFree);
    const unsigned char f = flag ? 1 : 0;
    for (size_t i = 0; i < n; ++i) {
        int& at = d->at[static_cast<size_t>(keys[i] - d->base)];
        if (at != kFree) {
            m_slots[static_cast<size_t>(at)].flag = f;
            continue;
        }
        if (!m_slots.empty()) {
            const Slot& last = m_slots.back();
            if (type < last.type || (type == last.type && keys[i] < last.key)) m_sorted = false;
        }
        m_slots.push_back(Slot{type, keys[i], f, 0, kNoBox, 0, 0});
        at = static_cast<int>(m_slots.size()) - 1;
        ++d->count;
    }
}

int GObjectRegistry::Del(int type, UINT key) {
    const int s = FindSlot(type, key);
    if (s == kFree) return 0;
    // The box is dropped before the last slot moves in, since DropBox may compact m_boxes while
    // walking every slot, and this slot must not be copied.
    DropBox(m_slots[static_cast<size_t>(s)]);
    if (DenseIndex* d = DenseOf(type)) {
        d->at[static_cast<size_t>(key - d->base)] = kFree;
        --d->count;
    } else {
        // Backward-shift deletion: entries after the hole that may not stay past it move into it.
        size_t at = Probe(type, key);
        const size_t mask = m_index.size() - 1;
        for (size_t j = (at + 1) & mask; m_index[j] != kFree; j = (j + 1) & mask) {
            const Slot& o = m_slots[static_cast<size_t>(m_index[j])];
            const size_t home = HashOf(o.type, o.key) & mask;
            // The entry may stay when its home lies cyclically in (at, j].
            const bool stays = at < j ? (home > at && home <= j) : (home > at || home <= j);
            if (stays) continue;
            m_index[at] = m_index[j];
            at = j;
        }
        m_index[at] = kFree;
        --m_hashed;
    }
    // The last slot fills the removed one.
    const size_t last = m_slots.size() - 1;
    if (static_cast<size_t>(s) != last) {
        m_slots[static_cast<size_t>(s)] = m_slots[last];
        // The moved slot keeps its index entry but points at its new place.
        Repoint(m_slots[last].type, m_slots[last].key, s);
        m_sorted = false;
    }
    m_slots.pop_back();
    // Clear also drops the dense types, the box store and the source.
    if (m_slots.empty()) Clear();
    return 1;
}

void GObjectRegistry::Reserve(size_t n) { m_slots.reserve(m_slots.size() + n); }

void GObjectRegistry::Clear() {
    std::vector<Slot>().swap(m_slots);
    std::vector<int>().swap(m_index);
    std::vector<DenseIndex>().swap(m_dense);
    m_hashed = 0;
    std::vector<double>().swap(m_boxes);
    m_deadBoxes = 0;
    m_src = nullptr;
    m_sorted = true;
}

// box holds the offset of the slot's doubles in m_boxes.
void GObjectRegistry::StoreBox(Slot& s, const C3DPoint& lo, const C3DPoint& hi) const {
    DropBox(s);
    s.hasBox = kBoxed;
    s.point = SamePoint(lo, hi) ? 1 : 0;
    s.box = static_cast<UINT>(m_boxes.size());
    m_boxes.insert(m_boxes.end(), {lo.x, lo.y, lo.z});
    if (!s.point) m_boxes.insert(m_boxes.end(), {hi.x, hi.y, hi.z});
}

void GObjectRegistry::DropBox(Slot& s) const {
    if (s.hasBox != kBoxed) {
        s.hasBox = kNoBox;
        return;
    }
    m_deadBoxes += s.point ? 3 : 6;
    s.hasBox = kNoBox;
    // Mostly dead numbers: the live boxes are moved together.
    if (m_deadBoxes < 4096 || 2 * m_deadBoxes < m_boxes.size()) return;
    std::vector<double> live;
    live.reserve(m_boxes.size() - m_deadBoxes);
    for (Slot& o : m_slots) {
        if (o.hasBox != kBoxed) continue;
        const size_t n = o.point ? 3 : 6;
        const UINT at = static_cast<UINT>(live.size());
        live.insert(live.end(), m_boxes.begin() + o.box, m_boxes.begin() + o.box + n);
        o.box = at;
    }
    m_boxes.swap(live);
    m_deadBoxes = 0;
}

void GObjectRegistry::Fill(const Slot& s, GRE_Object& o) const {
    o.type = s.type;
    o.key = s.key;
    o.flag = s.flag;
    o.selected = s.selected;
    o.hasBox = s.hasBox == kBoxed ? 1 : 0;
    if (s.hasBox != kBoxed) return;
    const double* b = m_boxes.data() + s.box;
    o.wlo = C3DPoint(b[0], b[1], b[2]);
    // A point box gives whi equal to wlo.
    o.whi = s.point ? o.wlo : C3DPoint(b[3], b[4], b[5]);
}

// Projects the box's corners into view space and takes their extent; depth is the view z of the
// box centre.
void GObjectRegistry::ProjectBox(GRE_Object& o, const GViewCamera& cam) {
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300, z0 = 1e300, z1 = -1e300;
    // A node's box is a point: its eight corners are one.
    const bool point = std::memcmp(&o.wlo.x, &o.whi.x, sizeof(double)) == 0 &&
                       std::memcmp(&o.wlo.y, &o.whi.y, sizeof(double)) == 0 &&
                       std::memcmp(&o.wlo.z, &o.whi.z, sizeof(double)) == 0;
    for (int i = 0; i < (point ? 1 : 8); ++i) {
        C3DPoint c((i & 1) ? o.whi.x : o.wlo.x, (i & 2) ? o.whi.y : o.wlo.y, (i & 4) ? o.whi.z : o.wlo.z);
        C3DPoint v = cam.WorldToView(c);
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
        z0 = std::min(z0, v.z);
        z1 = std::max(z1, v.z);
    }
    o.vbox = GRect2D{x0, y0, x1, y1};
    o.vzmin = z0;
    o.vzmax = z1;
    o.depth = cam.WorldToView((o.wlo + o.whi) * 0.5).z;
}

std::optional<GRE_Object> GObjectRegistry::Find(int type, UINT key, const GViewCamera& cam) const {
    const int s = FindSlot(type, key);
    if (s == kFree) return std::nullopt;
    Slot& slot = m_slots[static_cast<size_t>(s)];
    // A due box is asked of the source before the slot is read.
    Settle(slot);
    GRE_Object o;
    Fill(slot, o);
    if (o.hasBox) ProjectBox(o, cam);
    return o;
}

// Only due boxes are asked; one the source cannot give becomes kNoBox and is not asked again until
// UpdateAll.
void GObjectRegistry::Settle(Slot& s) const {
    if (s.hasBox == kBoxDue) AskInto(s, m_src);
}

void GObjectRegistry::AskInto(Slot& s, GGeometrySource* src) const {
    DropBox(s);
    C3DPoint lo, hi;
    if (AskBox(s.type, s.key, src, lo, hi)) StoreBox(s, lo, hi);
}

int GObjectRegistry::GetFlag(int type, UINT key) const {
    const int s = FindSlot(type, key);
    return s == kFree ? -1 : m_slots[static_cast<size_t>(s)].flag;
}

int GObjectRegistry::SetSelected(int type, UINT key, int select) {
    const int s = FindSlot(type, key);
    if (s == kFree) return 0;
    m_slots[static_cast<size_t>(s)].selected = select ? 1 : 0;
    return 1;
}

int GObjectRegistry::AskBox(int type, UINT key, GGeometrySource* src, C3DPoint& lo, C3DPoint& hi) const {
    if (!src) return 0;
    lo = C3DPoint(1e308, 1e308, 1e308);
    hi = C3DPoint(-1e308, -1e308, -1e308);
    return src->GetObjectBox(type, key, lo, hi) && FiniteBox(lo, hi);
}

// Unlike Settle, asks src for any slot lacking a stored box, including ones an earlier ask left
// without.
int GObjectRegistry::BoxedSlot(int type, UINT key, GGeometrySource* src) {
    const int s = FindSlot(type, key);
    if (s != kFree) {
        Slot& slot = m_slots[static_cast<size_t>(s)];
        if (slot.hasBox != kBoxed) AskInto(slot, src);
    }
    return s;
}

int GObjectRegistry::HasBox(int type, UINT key, GGeometrySource* src) {
    const int s = BoxedSlot(type, key, src);
    if (s != kFree) return m_slots[static_cast<size_t>(s)].hasBox == kBoxed ? 1 : 0;
    C3DPoint lo, hi;
    // An unregistered pair is answered by the source directly, and nothing is stored.
    return AskBox(type, key, src, lo, hi);
}

int GObjectRegistry::Look(int type, UINT key, GGeometrySource* src, const GViewCamera& cam, GRE_Object& out) {
    out = GRE_Object();
    out.type = type;
    out.key = key;
    const int s = BoxedSlot(type, key, src);
    if (s != kFree) {
        Fill(m_slots[static_cast<size_t>(s)], out);
    } else if (AskBox(type, key, src, out.wlo, out.whi)) {
        out.hasBox = 1;
    }
    if (!out.hasBox) return 0;
    ProjectBox(out, cam);
    return 1;
}

// Every stored box is discarded; with no source the slots are left without boxes rather than due.
void GObjectRegistry::UpdateAll(GGeometrySource* src) {
    std::vector<double>().swap(m_boxes);
    m_deadBoxes = 0;
    m_src = src;
    for (Slot& s : m_slots) s.hasBox = src ? kBoxDue : kNoBox;
}

void GObjectRegistry::UnselectAll() {
    for (Slot& s : m_slots) s.selected = 0;
}

// Returns how many slots changed, not how many are active.
int GObjectRegistry::ActivateAll() {
    int n = 0;
    for (Slot& s : m_slots)
        if (!s.flag) {
            s.flag = 1;
            ++n;
        }
    return n;
}

// Sorting first visits slots in (type, key) order; when no slot in the type range has a box,
// returns 0 and leaves lo and hi as passed.
int GObjectRegistry::GetWorldRange(int tmin, int tmax, C3DPoint& lo, C3DPoint& hi) const {
    SortSlots();
    int found = 0;
    GRE_Object o;
    for (Slot& s : m_slots) {
        if (s.type < tmin || s.type > tmax) continue;
        Settle(s);
        if (s.hasBox != kBoxed) continue;
        Fill(s, o);
        if (!found) {
            lo = o.wlo;
            hi = o.whi;
            found = 1;
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], o.wlo[i]);
            hi[i] = std::max(hi[i], o.whi[i]);
        }
    }
    return found;
}

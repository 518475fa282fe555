/*
 * Measures text in LibreCAD stroke fonts. Each code point's advance comes from the included
 * per-font glyph table and is scaled from font units to text heights. CJK code points and glyphs a
 * font lacks get fixed advances. A line's advance is the sum over its decoded characters.
 */
#include "host/vdraw/VdLff.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

#include "platform/gdi/FontEngine.h"

namespace {

struct LffGlyph {
    uint32_t cp;
    double units;  // the glyph's advance, font units
};
struct LffFont {
    const char* name;
    const LffGlyph* glyphs;  // by code point
    size_t count;
};

#include "host/vdraw/VdLffAdvances.inc"

constexpr double kCapitalUnits = 9.0;  // an LFF font's capital height, its text height
constexpr uint32_t kFirstCjk = 0x2E80;
constexpr double kCjkAdvance = 1.0, kOtherAdvance = 0.6;

// A name matches when each table character equals the given one lowercased, so Standard finds a
// table name standard. A name with no match falls back to the first font.
const LffFont& FontNamed(const std::string& name) {
    for (const LffFont& f : kLffFonts) {
        const std::string_view n = f.name;
        if (n.size() == name.size() &&
            std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
            return f;
    }
    return kLffFonts[0];  // "standard"
}

}  // namespace

namespace vd {

double LffAdvance(const std::string& font, uint32_t cp) {
    if (cp >= kFirstCjk) return kCjkAdvance;
    const LffFont& f = FontNamed(font);
    const LffGlyph* end = f.glyphs + f.count;
    // The binary search needs each font's glyphs sorted by ascending code point. For example, a
    // glyph of 6 units gives 6 / 9 ≈ 0.667 text heights.
    const LffGlyph* g = std::lower_bound(f.glyphs, end, cp, [](const LffGlyph& a, uint32_t c) { return a.cp < c; });
    return g != end && g->cp == cp ? g->units / kCapitalUnits : kOtherAdvance;
}

// The empty string gives 0.
double LffLineAdvance(const std::string& font, const std::string& utf8) {
    double advance = 0.0;
    for (uint32_t cp : Utf8Decode(utf8)) advance += LffAdvance(font, cp);
    return advance;
}

}  // namespace vd

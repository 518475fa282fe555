// libpvx_dxf: dxflib's records behind C entry points (PvxDxf.h).
#include "host/dxf/PvxDxf.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include <dxflib/dl_dxf.h>
#include <dxflib/dl_writer_ascii.h>

// A member of the writer's handle, which has C linkage: named at namespace scope.
namespace pvxdxf {

// dxflib's writer with numbers formatted independently of the locale, writing each group as
// dxflib's text writer lays it out (the group code right-aligned in three places, a line, the
// value, a line) into one buffer that goes to the file in large blocks: dxflib's own writer
// pushes every value through a stream and its small buffer.
class CLocaleFreeWriter : public DL_WriterA {
public:
    // dxflib's stream gets the null device; the drawing goes to file.
    explicit CLocaleFreeWriter(std::FILE* file) : DL_WriterA("/dev/null", DL_Codes::AC1009), m_file(file) {}

    // Writes what is held back; false when any write failed (a full disk).
    bool Finish() {
        Flush();
        return !m_failed;
    }
    // bMemory: for want of memory, which pvxdxf_end then reports as ENOMEM.
    void Fail(bool bMemory = false) const {
        m_failed = true;
        m_noMemory = m_noMemory || bMemory;
    }
    bool OutOfMemory() const { return m_noMemory; }

    void dxfReal(int gc, double value) const override {
        char buf[64];
        if (value == 0.0 || !std::isfinite(value)) value = 0.0;  // no "-0", no "nan" in the file
        auto r = std::to_chars(buf, buf + sizeof(buf) - 3, value);
        if (std::find_if(buf, r.ptr, [](char c) { return c == '.' || c == 'e'; }) == r.ptr) {
            *r.ptr++ = '.';
            *r.ptr++ = '0';
        }
        Group(gc, std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
    }
    void dxfInt(int gc, int value) const override {
        char buf[16];
        auto r = std::to_chars(buf, buf + sizeof(buf), value);
        Group(gc, std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
    }
    void dxfHex(int gc, int value) const override {
        char buf[16];
        std::snprintf(buf, sizeof(buf), "%X", static_cast<unsigned>(value));
        Group(gc, buf);
    }
    void dxfString(int gc, const char* value) const override {
        if (value) Group(gc, value);
    }
    void dxfString(int gc, const std::string& value) const override { Group(gc, value); }

private:
    static constexpr size_t kBlock = 1 << 20;  // bytes handed to the file at once

    void Group(int gc, std::string_view value) const {
        m_buf.append(gc < 10 ? "  " : gc < 100 ? " " : "");
        char code[16];
        auto r = std::to_chars(code, code + sizeof(code), gc);
        m_buf.append(code, r.ptr);
        m_buf += '\n';
        m_buf.append(value);
        m_buf += '\n';
        if (m_buf.size() >= kBlock) Flush();
    }
    void Flush() const {
        if (!m_buf.empty() && std::fwrite(m_buf.data(), 1, m_buf.size(), m_file) != m_buf.size()) m_failed = true;
        m_buf.clear();
    }

    std::FILE* m_file;
    mutable std::string m_buf;
    mutable bool m_failed = false;
    mutable bool m_noMemory = false;
};

}  // namespace pvxdxf

using pvxdxf::CLocaleFreeWriter;

namespace {

DL_Attributes Attributes(const PvxDxfAttr* a) { return DL_Attributes(a->layer, a->colour, -1, "BYLAYER", 1.0); }

}  // namespace

struct PvxDxfFile {
    explicit PvxDxfFile(std::FILE* out) : w(out) {
        // DL_Dxf learns the release only from out(), which opens a writer of its own: let it
        // open the null device, so the entity writers follow release 12 too.
        delete dxf.out("/dev/null", DL_Codes::AC1009);
    }
    CLocaleFreeWriter w;
    DL_Dxf dxf;
};

namespace {

// Runs a step of the writer; no exception crosses into the C caller: a step that fails (for
// want of memory) fails the file, which pvxdxf_end reports.
template <class Step>
void Guarded(PvxDxfFile* f, Step step) {
    try {
        step(f->w, f->dxf);
    } catch (const std::bad_alloc&) {
        f->w.Fail(true);
    } catch (...) {
        f->w.Fail();
    }
}

}  // namespace

extern "C" {

PvxDxfFile* pvxdxf_begin(FILE* out) {
    try {
        return new PvxDxfFile(out);
    } catch (...) {
        errno = ENOMEM;
        return nullptr;
    }
}

int pvxdxf_end(PvxDxfFile* f) {
    bool ok = false, noMemory = false;
    try {
        ok = f->w.Finish();
    } catch (...) {
        noMemory = true;
    }
    noMemory = noMemory || f->w.OutOfMemory();
    delete f;
    if (noMemory) errno = ENOMEM;
    return ok && !noMemory ? 1 : 0;
}

void pvxdxf_string(PvxDxfFile* f, int gc, const char* value) {
    Guarded(f, [&](CLocaleFreeWriter& w, DL_Dxf&) { w.dxfString(gc, value); });
}
void pvxdxf_int(PvxDxfFile* f, int gc, int value) {
    Guarded(f, [&](CLocaleFreeWriter& w, DL_Dxf&) { w.dxfInt(gc, value); });
}
void pvxdxf_real(PvxDxfFile* f, int gc, double value) {
    Guarded(f, [&](CLocaleFreeWriter& w, DL_Dxf&) { w.dxfReal(gc, value); });
}
void pvxdxf_coord(PvxDxfFile* f, int gc, double x, double y, double z) {
    Guarded(f, [&](CLocaleFreeWriter& w, DL_Dxf&) { w.coord(gc, x, y, z); });
}

void pvxdxf_section(PvxDxfFile* f, int section) {
    Guarded(f, [&](CLocaleFreeWriter& w, DL_Dxf&) {
        switch (section) {
        case PVXDXF_TABLES: w.sectionTables(); break;
        case PVXDXF_BLOCKS: w.sectionBlocks(); break;
        case PVXDXF_ENTITIES: w.sectionEntities(); break;
        case PVXDXF_SECTION_END: w.sectionEnd(); break;
        case PVXDXF_EOF: w.dxfEOF(); break;
        }
    });
}

void pvxdxf_table(PvxDxfFile* f, int table, int count) {
    Guarded(f, [&](CLocaleFreeWriter& w, DL_Dxf&) {
        switch (table) {
        case PVXDXF_LINETYPES: w.tableLinetypes(count); break;
        case PVXDXF_LAYERS: w.tableLayers(count); break;
        case PVXDXF_STYLES: w.tableStyle(count); break;
        case PVXDXF_APPIDS: w.tableAppid(count); break;
        case PVXDXF_TABLE_END: w.tableEnd(); break;
        }
    });
}

void pvxdxf_header(PvxDxfFile* f) {
    Guarded(f, [](CLocaleFreeWriter& w, DL_Dxf& dxf) { dxf.writeHeader(w); });
}
void pvxdxf_vport(PvxDxfFile* f) {
    Guarded(f, [](CLocaleFreeWriter& w, DL_Dxf& dxf) { dxf.writeVPort(w); });
}
void pvxdxf_view(PvxDxfFile* f) {
    Guarded(f, [](CLocaleFreeWriter& w, DL_Dxf& dxf) { dxf.writeView(w); });
}
void pvxdxf_ucs(PvxDxfFile* f) {
    Guarded(f, [](CLocaleFreeWriter& w, DL_Dxf& dxf) { dxf.writeUcs(w); });
}
void pvxdxf_appid(PvxDxfFile* f, const char* name) {
    Guarded(f, [&](CLocaleFreeWriter& w, DL_Dxf& dxf) { dxf.writeAppid(w, name); });
}

void pvxdxf_linetype(PvxDxfFile* f, const char* name, const char* description, int count, double length,
                     const double* pattern) {
    Guarded(f, [&](CLocaleFreeWriter& w, DL_Dxf& dxf) {
        // dxflib's record takes the pattern by a pointer to non-const, and only reads it.
        dxf.writeLinetype(w, DL_LinetypeData(name, description, 0, count, length, const_cast<double*>(pattern)));
    });
}

void pvxdxf_layer(PvxDxfFile* f, const char* name, int colour, const char* linetype) {
    Guarded(f, [&](CLocaleFreeWriter& w, DL_Dxf& dxf) {
        dxf.writeLayer(w, DL_LayerData(name, 0), DL_Attributes("", colour, -1, linetype, 1.0));
    });
}

void pvxdxf_style(PvxDxfFile* f, const char* name, double height, const char* font, const char* bigFont) {
    Guarded(f, [&](CLocaleFreeWriter& w, DL_Dxf& dxf) {
        dxf.writeStyle(w, DL_StyleData(name, 0, 0.0, 1.0, 0.0, 0, height, font, bigFont));
    });
}

void pvxdxf_line(PvxDxfFile* f, const PvxDxfAttr* a, double x1, double y1, double x2, double y2) {
    Guarded(f, [&](CLocaleFreeWriter& w, DL_Dxf& dxf) {
        dxf.writeLine(w, DL_LineData(x1, y1, 0.0, x2, y2, 0.0), Attributes(a));
    });
}

void pvxdxf_polyline(PvxDxfFile* f, const PvxDxfAttr* a, int count, int closed) {
    Guarded(f, [&](CLocaleFreeWriter& w, DL_Dxf& dxf) {
        dxf.writePolyline(w, DL_PolylineData(count, 0, 0, closed ? 1 : 0), Attributes(a));
    });
}
void pvxdxf_vertex(PvxDxfFile* f, double x, double y) {
    Guarded(f, [&](CLocaleFreeWriter& w, DL_Dxf& dxf) { dxf.writeVertex(w, DL_VertexData(x, y, 0.0, 0.0)); });
}
void pvxdxf_polyline_end(PvxDxfFile* f) {
    Guarded(f, [](CLocaleFreeWriter& w, DL_Dxf& dxf) { dxf.writePolylineEnd(w); });
}

void pvxdxf_solid(PvxDxfFile* f, const PvxDxfAttr* a, const double* xy) {
    Guarded(f, [&](CLocaleFreeWriter& w, DL_Dxf& dxf) {
        // SOLID corners: the fourth repeats the third for a triangle.
        dxf.writeSolid(w, DL_SolidData(xy[0], xy[1], 0.0, xy[2], xy[3], 0.0, xy[4], xy[5], 0.0, xy[4], xy[5], 0.0, 0.0),
                       Attributes(a));
    });
}

void pvxdxf_circle(PvxDxfFile* f, const PvxDxfAttr* a, double x, double y, double radius) {
    Guarded(f, [&](CLocaleFreeWriter& w, DL_Dxf& dxf) {
        dxf.writeCircle(w, DL_CircleData(x, y, 0.0, radius), Attributes(a));
    });
}

void pvxdxf_arc(PvxDxfFile* f, const PvxDxfAttr* a, double x, double y, double radius, double start, double end) {
    Guarded(f, [&](CLocaleFreeWriter& w, DL_Dxf& dxf) {
        dxf.writeArc(w, DL_ArcData(x, y, 0.0, radius, start, end), Attributes(a));
    });
}

void pvxdxf_text(PvxDxfFile* f, const PvxDxfAttr* a, double x, double y, double height, int hJust, int vJust,
                 const char* text, const char* style, double angle) {
    Guarded(f, [&](CLocaleFreeWriter& w, DL_Dxf& dxf) {
        // The first point matters only for left/baseline texts; give it the same place.
        dxf.writeText(w, DL_TextData(x, y, 0.0, x, y, 0.0, height, 1.0, 0, hJust, vJust, text, style, angle),
                      Attributes(a));
    });
}

}  // extern "C"

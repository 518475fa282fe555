// C entry points of libpvx_dxf, our writer of DXF release 12 (AC1009) over dxflib. dxflib is a
// C++ library; this small library of ours, linked against it, is what the drawing's export opens
// at run time (host/vdraw/VdDxfExport.cpp), so that commands writing no DXF never map dxflib.
// dxflib lays out the records; the groups go out with numbers formatted independently of the
// locale, in large blocks, to a stream the caller opened and closes.
#pragma once

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PvxDxfFile PvxDxfFile;

// An entity's layer and colour (an AutoCAD colour index, 256 for BYLAYER); the line type is
// the layer's.
typedef struct PvxDxfAttr {
    const char* layer;
    int colour;
} PvxDxfAttr;

// Sections, and the ends of a section and of the file.
enum { PVXDXF_TABLES, PVXDXF_BLOCKS, PVXDXF_ENTITIES, PVXDXF_SECTION_END, PVXDXF_EOF };
// Symbol tables (with their entry counts) and a table's end.
enum { PVXDXF_LINETYPES, PVXDXF_LAYERS, PVXDXF_STYLES, PVXDXF_APPIDS, PVXDXF_TABLE_END };

// A writer into out (left open); null when there is no memory for one.
PvxDxfFile* pvxdxf_begin(FILE* out);
// Writes what is held back and frees the writer: 1 when every write went through, else 0 (with
// errno ENOMEM when a step found no memory).
int pvxdxf_end(PvxDxfFile* f);

// Groups: a code and its value.
void pvxdxf_string(PvxDxfFile* f, int gc, const char* value);
void pvxdxf_int(PvxDxfFile* f, int gc, int value);
void pvxdxf_real(PvxDxfFile* f, int gc, double value);
void pvxdxf_coord(PvxDxfFile* f, int gc, double x, double y, double z);
void pvxdxf_section(PvxDxfFile* f, int section);
void pvxdxf_table(PvxDxfFile* f, int table, int count);

// The header section's start ($ACADVER) and the table entries.
void pvxdxf_header(PvxDxfFile* f);
void pvxdxf_vport(PvxDxfFile* f);
void pvxdxf_view(PvxDxfFile* f);
void pvxdxf_ucs(PvxDxfFile* f);
void pvxdxf_appid(PvxDxfFile* f, const char* name);
void pvxdxf_linetype(PvxDxfFile* f, const char* name, const char* description, int count, double length,
                     const double* pattern);
void pvxdxf_layer(PvxDxfFile* f, const char* name, int colour, const char* linetype);
void pvxdxf_style(PvxDxfFile* f, const char* name, double height, const char* font, const char* bigFont);

// Entities. Angles of arcs in degrees, counter-clockwise; a text's angle in radians.
void pvxdxf_line(PvxDxfFile* f, const PvxDxfAttr* a, double x1, double y1, double x2, double y2);
void pvxdxf_polyline(PvxDxfFile* f, const PvxDxfAttr* a, int count, int closed);
void pvxdxf_vertex(PvxDxfFile* f, double x, double y);
void pvxdxf_polyline_end(PvxDxfFile* f);
// A triangle (x1, y1, x2, y2, x3, y3) as a SOLID.
void pvxdxf_solid(PvxDxfFile* f, const PvxDxfAttr* a, const double* xy);
void pvxdxf_circle(PvxDxfFile* f, const PvxDxfAttr* a, double x, double y, double radius);
void pvxdxf_arc(PvxDxfFile* f, const PvxDxfAttr* a, double x, double y, double radius, double start, double end);
// hJust 0 left, 1 centre, 2 right; vJust 0 baseline, 2 middle, 3 top.
void pvxdxf_text(PvxDxfFile* f, const PvxDxfAttr* a, double x, double y, double height, int hJust, int vJust,
                 const char* text, const char* style, double angle);

#ifdef __cplusplus
}

// The entry points, for a loader that resolves them by name.
#define PVX_DXF_ENTRY_POINTS(X) \
    X(pvxdxf_begin) X(pvxdxf_end) X(pvxdxf_string) X(pvxdxf_int) X(pvxdxf_real) X(pvxdxf_coord) \
    X(pvxdxf_section) X(pvxdxf_table) X(pvxdxf_header) X(pvxdxf_vport) X(pvxdxf_view) X(pvxdxf_ucs) \
    X(pvxdxf_appid) X(pvxdxf_linetype) X(pvxdxf_layer) X(pvxdxf_style) X(pvxdxf_line) X(pvxdxf_polyline) \
    X(pvxdxf_vertex) X(pvxdxf_polyline_end) X(pvxdxf_solid) X(pvxdxf_circle) X(pvxdxf_arc) X(pvxdxf_text)
#endif

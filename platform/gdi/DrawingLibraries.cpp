// Stand-ins for the cairo, fontconfig and FreeType functions the platform layer calls, forwarding
// to the libraries loaded with the first call: commands that draw nothing (info, help, a DXF
// figure) never map cairo and the some fifteen libraries it brings (X11, xcb, pixman, PNG,
// compression). The real headers declare every one and the stand-ins are defined with C linkage,
// so one that differs from its prototype does not compile. Those of cairo and fontconfig are
// hidden: the layer's calls bind to them, and cairo's own calls into fontconfig reach it
// directly. FreeType's header fixes its functions' visibility: its stand-in is seen by the
// libraries loaded after, and fontconfig's calls to it pass through it to FreeType.
#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <new>
#include <string>

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "platform/afx/AfxDiagnostic.h"
#include "platform/afx/LoadedLibrary.h"
#include "platform/gdi/DrawingLibraries.h"

namespace {

// Indexes kDrawingLibraries and the handle array in LoadDrawingEntries; the count sizes both, and
// the order is the order of loading.
enum DrawingLibrary { kCairo, kFontconfig, kFreetype, kDrawingLibraryCount };

struct DrawingLibraryName {
    // The file name handed to the dynamic loader.
    const char* soname;
    // Passed with the name, so a failure names the package that provides the library.
    const char* package;
} const kDrawingLibraries[kDrawingLibraryCount] = {
    {"libcairo.so.2", "libcairo2"}, {"libfontconfig.so.1", "libfontconfig1"}, {"libfreetype.so.6", "libfreetype6"}};

}  // namespace

// X(library, return type, name, (parameters), (arguments)) for each entry point; FREE(...) the
// same for those that only free what the library made, which do nothing before the libraries are
// loaded (nothing of theirs can exist then) rather than load them.
#define PVX_DRAWING_ENTRIES(X, FREE) \
    X(kFreetype, void *, FT_Get_Sfnt_Table, (FT_Face a0, FT_Sfnt_Tag a1), (a0, a1))                                \
    X(kFontconfig, FcBool, FcCharSetHasChar, (const FcCharSet *a0, FcChar32 a1), (a0, a1))                         \
    X(kFontconfig, FcBool, FcConfigSubstitute, (FcConfig *a0, FcPattern *a1, FcMatchKind a2), (a0, a1, a2))        \
    X(kFontconfig, void, FcDefaultSubstitute, (FcPattern *a0), (a0))                                               \
    X(kFontconfig, FcPattern *, FcFontMatch, (FcConfig *a0, FcPattern *a1, FcResult *a2), (a0, a1, a2))            \
    X(kFontconfig, FcBool, FcInit, (void), ())                                                                     \
    X(kFontconfig, FcBool, FcPatternAddBool, (FcPattern *a0, const char *a1, FcBool a2), (a0, a1, a2))             \
    X(kFontconfig, FcBool, FcPatternAddInteger, (FcPattern *a0, const char *a1, int a2), (a0, a1, a2))             \
    X(kFontconfig, FcBool, FcPatternAddString, (FcPattern *a0, const char *a1, const FcChar8 *a2), (a0, a1, a2))   \
    X(kFontconfig, FcPattern *, FcPatternCreate, (void), ())                                                       \
    X(kFontconfig, FcBool, FcPatternDel, (FcPattern *a0, const char *a1), (a0, a1))                                \
    FREE(kFontconfig, void, FcPatternDestroy, (FcPattern *a0), (a0))                                               \
    X(kFontconfig, FcResult, FcPatternGetCharSet,                                                                  \
      (const FcPattern *a0, const char *a1, int a2, FcCharSet **a3),                                               \
      (a0, a1, a2, a3))                                                                                            \
    X(kFontconfig, FcResult, FcPatternGetString,                                                                   \
      (const FcPattern *a0, const char *a1, int a2, FcChar8 **a3),                                                 \
      (a0, a1, a2, a3))                                                                                            \
    X(kCairo, void, cairo_arc,                                                                                     \
      (cairo_t *a0, double a1, double a2, double a3, double a4, double a5),                                        \
      (a0, a1, a2, a3, a4, a5))                                                                                    \
    X(kCairo, void, cairo_arc_negative,                                                                            \
      (cairo_t *a0, double a1, double a2, double a3, double a4, double a5),                                        \
      (a0, a1, a2, a3, a4, a5))                                                                                    \
    X(kCairo, void, cairo_clip, (cairo_t *a0), (a0))                                                               \
    X(kCairo, void, cairo_close_path, (cairo_t *a0), (a0))                                                         \
    X(kCairo, cairo_t *, cairo_create, (cairo_surface_t *a0), (a0))                                                \
    FREE(kCairo, void, cairo_destroy, (cairo_t *a0), (a0))                                                         \
    X(kCairo, void, cairo_fill, (cairo_t *a0), (a0))                                                               \
    FREE(kCairo, void, cairo_font_face_destroy, (cairo_font_face_t *a0), (a0))                                     \
    X(kCairo, cairo_font_face_t *, cairo_font_face_reference, (cairo_font_face_t *a0), (a0))                       \
    X(kCairo, cairo_font_options_t *, cairo_font_options_create, (void), ())                                       \
    FREE(kCairo, void, cairo_font_options_destroy, (cairo_font_options_t *a0), (a0))                               \
    X(kCairo, void, cairo_font_options_set_antialias, (cairo_font_options_t *a0, cairo_antialias_t a1), (a0, a1))  \
    X(kCairo, void, cairo_font_options_set_hint_metrics,                                                           \
      (cairo_font_options_t *a0, cairo_hint_metrics_t a1),                                                         \
      (a0, a1))                                                                                                    \
    X(kCairo, int, cairo_format_stride_for_width, (cairo_format_t a0, int a1), (a0, a1))                           \
    X(kCairo, cairo_font_face_t *, cairo_ft_font_face_create_for_pattern, (FcPattern *a0), (a0))                   \
    X(kCairo, void, cairo_ft_font_options_substitute, (const cairo_font_options_t *a0, FcPattern *a1), (a0, a1))   \
    X(kCairo, FT_Face, cairo_ft_scaled_font_lock_face, (cairo_scaled_font_t *a0), (a0))                            \
    X(kCairo, void, cairo_ft_scaled_font_unlock_face, (cairo_scaled_font_t *a0), (a0))                             \
    X(kCairo, cairo_pattern_t *, cairo_get_source, (cairo_t *a0), (a0))                                            \
    FREE(kCairo, void, cairo_glyph_free, (cairo_glyph_t *a0), (a0))                                                \
    X(kCairo, void, cairo_identity_matrix, (cairo_t *a0), (a0))                                                    \
    X(kCairo, cairo_surface_t *, cairo_image_surface_create, (cairo_format_t a0, int a1, int a2), (a0, a1, a2))    \
    X(kCairo, cairo_surface_t *, cairo_image_surface_create_for_data,                                              \
      (unsigned char *a0, cairo_format_t a1, int a2, int a3, int a4),                                              \
      (a0, a1, a2, a3, a4))                                                                                        \
    X(kCairo, unsigned char *, cairo_image_surface_get_data, (cairo_surface_t *a0), (a0))                          \
    X(kCairo, int, cairo_image_surface_get_height, (cairo_surface_t *a0), (a0))                                    \
    X(kCairo, int, cairo_image_surface_get_stride, (cairo_surface_t *a0), (a0))                                    \
    X(kCairo, int, cairo_image_surface_get_width, (cairo_surface_t *a0), (a0))                                     \
    X(kCairo, void, cairo_line_to, (cairo_t *a0, double a1, double a2), (a0, a1, a2))                              \
    X(kCairo, void, cairo_matrix_init_identity, (cairo_matrix_t *a0), (a0))                                        \
    X(kCairo, void, cairo_matrix_init_scale, (cairo_matrix_t *a0, double a1, double a2), (a0, a1, a2))             \
    X(kCairo, void, cairo_matrix_init_translate, (cairo_matrix_t *a0, double a1, double a2), (a0, a1, a2))         \
    X(kCairo, void, cairo_mesh_pattern_begin_patch, (cairo_pattern_t *a0), (a0))                                   \
    X(kCairo, void, cairo_mesh_pattern_end_patch, (cairo_pattern_t *a0), (a0))                                     \
    X(kCairo, void, cairo_mesh_pattern_line_to, (cairo_pattern_t *a0, double a1, double a2), (a0, a1, a2))         \
    X(kCairo, void, cairo_mesh_pattern_move_to, (cairo_pattern_t *a0, double a1, double a2), (a0, a1, a2))         \
    X(kCairo, void, cairo_mesh_pattern_set_corner_color_rgb,                                                       \
      (cairo_pattern_t *a0, unsigned int a1, double a2, double a3, double a4),                                     \
      (a0, a1, a2, a3, a4))                                                                                        \
    X(kCairo, void, cairo_move_to, (cairo_t *a0, double a1, double a2), (a0, a1, a2))                              \
    X(kCairo, void, cairo_new_path, (cairo_t *a0), (a0))                                                           \
    X(kCairo, void, cairo_new_sub_path, (cairo_t *a0), (a0))                                                       \
    X(kCairo, void, cairo_pattern_add_color_stop_rgb,                                                              \
      (cairo_pattern_t *a0, double a1, double a2, double a3, double a4),                                           \
      (a0, a1, a2, a3, a4))                                                                                        \
    X(kCairo, cairo_pattern_t *, cairo_pattern_create_for_surface, (cairo_surface_t *a0), (a0))                    \
    X(kCairo, cairo_pattern_t *, cairo_pattern_create_linear,                                                      \
      (double a0, double a1, double a2, double a3),                                                                \
      (a0, a1, a2, a3))                                                                                            \
    X(kCairo, cairo_pattern_t *, cairo_pattern_create_mesh, (void), ())                                            \
    FREE(kCairo, void, cairo_pattern_destroy, (cairo_pattern_t *a0), (a0))                                         \
    X(kCairo, void, cairo_pattern_set_extend, (cairo_pattern_t *a0, cairo_extend_t a1), (a0, a1))                  \
    X(kCairo, void, cairo_pattern_set_filter, (cairo_pattern_t *a0, cairo_filter_t a1), (a0, a1))                  \
    X(kCairo, void, cairo_pattern_set_matrix, (cairo_pattern_t *a0, const cairo_matrix_t *a1), (a0, a1))           \
    X(kCairo, void, cairo_rectangle,                                                                               \
      (cairo_t *a0, double a1, double a2, double a3, double a4),                                                   \
      (a0, a1, a2, a3, a4))                                                                                        \
    X(kCairo, void, cairo_reset_clip, (cairo_t *a0), (a0))                                                         \
    X(kCairo, void, cairo_restore, (cairo_t *a0), (a0))                                                            \
    X(kCairo, void, cairo_rotate, (cairo_t *a0, double a1), (a0, a1))                                              \
    X(kCairo, void, cairo_save, (cairo_t *a0), (a0))                                                               \
    X(kCairo, void, cairo_scale, (cairo_t *a0, double a1, double a2), (a0, a1, a2))                                \
    X(kCairo, cairo_scaled_font_t *, cairo_scaled_font_create,                                                     \
      (cairo_font_face_t *a0, const cairo_matrix_t *a1, const cairo_matrix_t *a2, const cairo_font_options_t *a3), \
      (a0, a1, a2, a3))                                                                                            \
    FREE(kCairo, void, cairo_scaled_font_destroy, (cairo_scaled_font_t *a0), (a0))                                 \
    X(kCairo, void, cairo_scaled_font_glyph_extents,                                                               \
      (cairo_scaled_font_t *a0, const cairo_glyph_t *a1, int a2, cairo_text_extents_t *a3),                        \
      (a0, a1, a2, a3))                                                                                            \
    X(kCairo, void, cairo_scaled_font_text_extents,                                                                \
      (cairo_scaled_font_t *a0, const char *a1, cairo_text_extents_t *a2),                                         \
      (a0, a1, a2))                                                                                                \
    X(kCairo, cairo_status_t, cairo_scaled_font_text_to_glyphs,                                                    \
      (cairo_scaled_font_t *a0, double a1, double a2, const char *a3, int a4, cairo_glyph_t **a5, int *a6,         \
       cairo_text_cluster_t **a7, int *a8, cairo_text_cluster_flags_t *a9),                                        \
      (a0, a1, a2, a3, a4, a5, a6, a7, a8, a9))                                                                    \
    X(kCairo, void, cairo_set_antialias, (cairo_t *a0, cairo_antialias_t a1), (a0, a1))                            \
    X(kCairo, void, cairo_set_dash, (cairo_t *a0, const double *a1, int a2, double a3), (a0, a1, a2, a3))          \
    X(kCairo, void, cairo_set_fill_rule, (cairo_t *a0, cairo_fill_rule_t a1), (a0, a1))                            \
    X(kCairo, void, cairo_set_font_face, (cairo_t *a0, cairo_font_face_t *a1), (a0, a1))                           \
    X(kCairo, void, cairo_set_font_matrix, (cairo_t *a0, const cairo_matrix_t *a1), (a0, a1))                      \
    X(kCairo, void, cairo_set_font_options, (cairo_t *a0, const cairo_font_options_t *a1), (a0, a1))               \
    X(kCairo, void, cairo_set_line_cap, (cairo_t *a0, cairo_line_cap_t a1), (a0, a1))                              \
    X(kCairo, void, cairo_set_line_join, (cairo_t *a0, cairo_line_join_t a1), (a0, a1))                            \
    X(kCairo, void, cairo_set_line_width, (cairo_t *a0, double a1), (a0, a1))                                      \
    X(kCairo, void, cairo_set_operator, (cairo_t *a0, cairo_operator_t a1), (a0, a1))                              \
    X(kCairo, void, cairo_set_scaled_font, (cairo_t *a0, const cairo_scaled_font_t *a1), (a0, a1))                 \
    X(kCairo, void, cairo_set_source, (cairo_t *a0, cairo_pattern_t *a1), (a0, a1))                                \
    X(kCairo, void, cairo_set_source_rgb, (cairo_t *a0, double a1, double a2, double a3), (a0, a1, a2, a3))        \
    X(kCairo, void, cairo_set_source_rgba,                                                                         \
      (cairo_t *a0, double a1, double a2, double a3, double a4),                                                   \
      (a0, a1, a2, a3, a4))                                                                                        \
    X(kCairo, void, cairo_set_source_surface,                                                                      \
      (cairo_t *a0, cairo_surface_t *a1, double a2, double a3),                                                    \
      (a0, a1, a2, a3))                                                                                            \
    X(kCairo, void, cairo_show_glyphs, (cairo_t *a0, const cairo_glyph_t *a1, int a2), (a0, a1, a2))               \
    X(kCairo, void, cairo_show_text, (cairo_t *a0, const char *a1), (a0, a1))                                      \
    X(kCairo, const char *, cairo_status_to_string, (cairo_status_t a0), (a0))                                     \
    X(kCairo, void, cairo_stroke, (cairo_t *a0), (a0))                                                             \
    X(kCairo, void, cairo_stroke_preserve, (cairo_t *a0), (a0))                                                    \
    FREE(kCairo, void, cairo_surface_destroy, (cairo_surface_t *a0), (a0))                                         \
    X(kCairo, void, cairo_surface_flush, (cairo_surface_t *a0), (a0))                                              \
    X(kCairo, void, cairo_surface_mark_dirty, (cairo_surface_t *a0), (a0))                                         \
    X(kCairo, void, cairo_surface_mark_dirty_rectangle,                                                            \
      (cairo_surface_t *a0, int a1, int a2, int a3, int a4),                                                       \
      (a0, a1, a2, a3, a4))                                                                                        \
    X(kCairo, void, cairo_surface_set_device_offset, (cairo_surface_t *a0, double a1, double a2), (a0, a1, a2))    \
    X(kCairo, cairo_status_t, cairo_surface_set_user_data,                                                         \
      (cairo_surface_t *a0, const cairo_user_data_key_t *a1, void *a2, cairo_destroy_func_t a3),                   \
      (a0, a1, a2, a3))                                                                                            \
    X(kCairo, cairo_status_t, cairo_surface_status, (cairo_surface_t *a0), (a0))                                   \
    X(kCairo, cairo_font_face_t *, cairo_toy_font_face_create,                                                     \
      (const char *a0, cairo_font_slant_t a1, cairo_font_weight_t a2),                                             \
      (a0, a1, a2))                                                                                                \
    X(kCairo, void, cairo_translate, (cairo_t *a0, double a1, double a2), (a0, a1, a2))

namespace {

// One function pointer per entry point, all null until LoadDrawingEntries resolves them; the
// instance is published only once every pointer is set.
struct DrawingEntryPoints {
// The pointer's type comes from the header's declaration of the same name, so a stored pointer
// always has the prototype's exact signature.
#define PVX_DRAWING_POINTER(lib, ret, name, params, args) decltype(&::name) name = nullptr;
    PVX_DRAWING_ENTRIES(PVX_DRAWING_POINTER, PVX_DRAWING_POINTER)
#undef PVX_DRAWING_POINTER
};

// Set once the libraries are loaded and every entry point resolved.
std::atomic<const DrawingEntryPoints*> g_drawingLoaded{nullptr};
// Serialises loading only; threads reading the published pointer never take it.
std::mutex g_drawingLoading;

// The libraries with every entry point, loaded once; null, with why, when one is missing.
const DrawingEntryPoints* LoadDrawingEntries(std::string& why) {
    // Once loaded this returns without locking. The acquire load pairs with the release store
    // below, so a thread that sees the pointer also sees every resolved entry.
    if (const DrawingEntryPoints* e = g_drawingLoaded.load(std::memory_order_acquire)) return e;
    std::lock_guard<std::mutex> lock(g_drawingLoading);
    // Checked again under the lock: another thread may have finished loading while this one
    // waited, and loading twice would overwrite a published struct.
    if (const DrawingEntryPoints* e = g_drawingLoaded.load(std::memory_order_acquire)) return e;
    // Lives for the whole program, so the published pointer stays valid. After a failure it may
    // hold some resolved pointers, but it is not published, and the next call loads and resolves
    // again into it.
    static DrawingEntryPoints entries;
    // Handles indexed by DrawingLibrary; each stays null when its library was not reached.
    void* lib[kDrawingLibraryCount] = {};
    bool ok = true;
    // Loads in enum order and stops at the first failure, so why names the first library missing
    // and none after it is tried.
    for (int i = 0; ok && i < kDrawingLibraryCount; ++i) {
        // RTLD_NOW has the loader bind all of a library's symbols here rather than on first use,
        // and RTLD_LOCAL keeps its symbols out of the global scope searched for libraries loaded
        // later.
        lib[i] = loadedlib::Open(kDrawingLibraries[i].soname, RTLD_NOW | RTLD_LOCAL, "Drawing",
                                 kDrawingLibraries[i].package, why);
        // A null handle ends the loop, leaving why as the Open call set it.
        ok = lib[i] != nullptr;
    }
// One statement per entry, looking its name up in the library its tag selects. The ok && guard
// skips every lookup after the first failure, which keeps that first failure's reason in why.
#define PVX_DRAWING_RESOLVE(l, ret, name, params, args) \
    ok = ok && loadedlib::Resolve(lib[l], "Drawing", kDrawingLibraries[l].soname, #name, entries.name, why);
    PVX_DRAWING_ENTRIES(PVX_DRAWING_RESOLVE, PVX_DRAWING_RESOLVE)
#undef PVX_DRAWING_RESOLVE
    if (!ok) return nullptr;
    g_drawingLoaded.store(&entries, std::memory_order_release);
    return &entries;
}

// The libraries with every entry point, loaded by the first call. Without them nothing can be
// drawn: the run ends, naming the library and its package, as the dynamic loader would have at
// its start when the layer was linked against them, through the program's own end
// (loadedlib::ExitForMissingLibrary), which removes what the run was writing.
const DrawingEntryPoints& DrawingLibraries() {
    if (const DrawingEntryPoints* e = g_drawingLoaded.load(std::memory_order_acquire)) return *e;
    // The reason is built only on the slow path, when loading is still needed.
    std::string why;
    if (const DrawingEntryPoints* e = LoadDrawingEntries(why)) return *e;
    // Reported with the library's own reason before the run ends, whatever the cause.
    AfxDiagnostic("gdi", "%s; nothing can be drawn", why.c_str());
    // Without the memory to map them the command ends as on any shortage, its files removed.
    if (why.rfind("out of memory", 0) == 0) throw std::bad_alloc();
    loadedlib::ExitForMissingLibrary();
}

}  // namespace

#define PVX_DRAWING_VISIBILITY_kCairo __attribute__((visibility("hidden")))
#define PVX_DRAWING_VISIBILITY_kFontconfig __attribute__((visibility("hidden")))
#define PVX_DRAWING_VISIBILITY_kFreetype
#define PVX_DRAWING_STANDIN(lib, ret, name, params, args) \
    extern "C" PVX_DRAWING_VISIBILITY_##lib ret name params { return DrawingLibraries().name args; }
// Never loads: before the libraries are published this does nothing at all. The body has no return
// statement, so every entry listed with FREE has to return void.
#define PVX_DRAWING_FREE(lib, ret, name, params, args)                                           \
    extern "C" PVX_DRAWING_VISIBILITY_##lib ret name params {                                    \
        if (const DrawingEntryPoints* e = g_drawingLoaded.load(std::memory_order_acquire)) e->name args; \
    }
// Expands into one C-linkage definition per entry, each of which must match the prototype its
// header gives.
PVX_DRAWING_ENTRIES(PVX_DRAWING_STANDIN, PVX_DRAWING_FREE)
#undef PVX_DRAWING_STANDIN
#undef PVX_DRAWING_FREE
#undef PVX_DRAWING_VISIBILITY_kCairo
#undef PVX_DRAWING_VISIBILITY_kFontconfig
#undef PVX_DRAWING_VISIBILITY_kFreetype
#undef PVX_DRAWING_ENTRIES

bool LoadDrawingLibraries() {
    // The reason is dropped here. Since a failure publishes nothing, the first drawing call loads
    // again and reports the missing library itself.
    std::string why;
    return LoadDrawingEntries(why) != nullptr;
}

// The cairo functions (its FreeType and Xlib parts included) the editors and drix-host call, each opening
// libcairo.so.2 on its first call.

#include <cairo-ft.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include "platform/system/GraphicsLibraries.h"
#include "platform/system/OnDemand.h"

// clang-format off: a table, one function to an entry
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_arc,
               (cairo_t* cr, double xc, double yc, double radius, double angle1, double angle2),
               (cr, xc, yc, radius, angle1, angle2))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_clip, (cairo_t* cr), (cr))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_close_path, (cairo_t* cr), (cr))
DRIX_ON_DEMAND(drix::CairoLibrary(), cairo_t*, cairo_create, (cairo_surface_t* target), (target))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_destroy, (cairo_t* cr), (cr))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_fill, (cairo_t* cr), (cr))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_font_extents,
               (cairo_t* cr, cairo_font_extents_t* extents), (cr, extents))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_font_face_destroy, (cairo_font_face_t* font_face), (font_face))
DRIX_ON_DEMAND(drix::CairoLibrary(), cairo_status_t, cairo_font_face_set_user_data,
               (cairo_font_face_t* font_face, const cairo_user_data_key_t* key, void* user_data,
                cairo_destroy_func_t destroy),
               (font_face, key, user_data, destroy))
DRIX_ON_DEMAND(drix::CairoLibrary(), cairo_font_face_t*, cairo_ft_font_face_create_for_ft_face,
               (FT_Face face, int load_flags), (face, load_flags))
DRIX_ON_DEMAND(drix::CairoLibrary(), cairo_pattern_t*, cairo_get_source, (cairo_t* cr), (cr))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_identity_matrix, (cairo_t* cr), (cr))
DRIX_ON_DEMAND(drix::CairoLibrary(), cairo_surface_t*, cairo_image_surface_create,
               (cairo_format_t format, int width, int height), (format, width, height))
DRIX_ON_DEMAND(drix::CairoLibrary(), cairo_surface_t*, cairo_image_surface_create_for_data,
               (unsigned char* data, cairo_format_t format, int width, int height, int stride),
               (data, format, width, height, stride))
DRIX_ON_DEMAND(drix::CairoLibrary(), cairo_surface_t*, cairo_image_surface_create_from_png_stream,
               (cairo_read_func_t read_func, void* closure), (read_func, closure))
DRIX_ON_DEMAND(drix::CairoLibrary(), unsigned char*, cairo_image_surface_get_data,
               (cairo_surface_t* surface), (surface))
DRIX_ON_DEMAND(drix::CairoLibrary(), int, cairo_image_surface_get_height, (cairo_surface_t* surface), (surface))
DRIX_ON_DEMAND(drix::CairoLibrary(), int, cairo_image_surface_get_stride, (cairo_surface_t* surface), (surface))
DRIX_ON_DEMAND(drix::CairoLibrary(), int, cairo_image_surface_get_width, (cairo_surface_t* surface), (surface))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_line_to, (cairo_t* cr, double x, double y), (cr, x, y))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_move_to, (cairo_t* cr, double x, double y), (cr, x, y))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_new_path, (cairo_t* cr), (cr))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_paint, (cairo_t* cr), (cr))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_paint_with_alpha, (cairo_t* cr, double alpha), (cr, alpha))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_pattern_set_filter,
               (cairo_pattern_t* pattern, cairo_filter_t filter), (pattern, filter))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_pop_group_to_source, (cairo_t* cr), (cr))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_push_group, (cairo_t* cr), (cr))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_rectangle,
               (cairo_t* cr, double x, double y, double width, double height), (cr, x, y, width, height))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_restore, (cairo_t* cr), (cr))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_rotate, (cairo_t* cr, double angle), (cr, angle))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_save, (cairo_t* cr), (cr))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_scale, (cairo_t* cr, double sx, double sy), (cr, sx, sy))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_set_font_face,
               (cairo_t* cr, cairo_font_face_t* font_face), (cr, font_face))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_set_font_size, (cairo_t* cr, double size), (cr, size))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_set_line_cap, (cairo_t* cr, cairo_line_cap_t line_cap), (cr, line_cap))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_set_line_width, (cairo_t* cr, double width), (cr, width))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_set_operator, (cairo_t* cr, cairo_operator_t op), (cr, op))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_set_source_rgba,
               (cairo_t* cr, double red, double green, double blue, double alpha), (cr, red, green, blue, alpha))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_set_source_surface,
               (cairo_t* cr, cairo_surface_t* surface, double x, double y), (cr, surface, x, y))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_show_text, (cairo_t* cr, const char* utf8), (cr, utf8))
DRIX_ON_DEMAND(drix::CairoLibrary(), const char*, cairo_status_to_string, (cairo_status_t status), (status))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_stroke, (cairo_t* cr), (cr))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_surface_destroy, (cairo_surface_t* surface), (surface))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_surface_flush, (cairo_surface_t* surface), (surface))
DRIX_ON_DEMAND(drix::CairoLibrary(), cairo_status_t, cairo_surface_status, (cairo_surface_t* surface), (surface))
DRIX_ON_DEMAND(drix::CairoLibrary(), cairo_status_t, cairo_surface_write_to_png,
               (cairo_surface_t* surface, const char* filename), (surface, filename))
DRIX_ON_DEMAND(drix::CairoLibrary(), cairo_status_t, cairo_surface_write_to_png_stream,
               (cairo_surface_t* surface, cairo_write_func_t write_func, void* closure), (surface, write_func, closure))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_text_extents,
               (cairo_t* cr, const char* utf8, cairo_text_extents_t* extents), (cr, utf8, extents))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_translate, (cairo_t* cr, double tx, double ty), (cr, tx, ty))
DRIX_ON_DEMAND(drix::CairoLibrary(), cairo_surface_t*, cairo_xlib_surface_create,
               (Display* dpy, Drawable drawable, Visual* visual, int width, int height),
               (dpy, drawable, visual, width, height))
DRIX_ON_DEMAND(drix::CairoLibrary(), void, cairo_xlib_surface_set_size,
               (cairo_surface_t* surface, int width, int height), (surface, width, height))
// clang-format on

// drix_artwork: draws the editor's images at double resolution and writes them as PNG files.
// Run by hand when the artwork changes; its output is committed under resources/.
//   drix_artwork FONT.ttf OUTDIR
// Everything is drawn in editor points with a 2x device scale, so coordinates below match the layout.

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPixelsPerPoint = 2;
constexpr int kKnobFrames = 61;
constexpr double kKnobSweepDeg = 142.0;  // pointer travel each side of straight up

struct Rgb {
  double r, g, b;
};
Rgb FromBytes(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
void SetColor(cairo_t* cr, Rgb c, double a = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

const Rgb kPanel = FromBytes(172, 170, 166);
const Rgb kInk = FromBytes(12, 12, 12);
const Rgb kRedInk = FromBytes(196, 28, 22);

cairo_font_face_t* gFont = nullptr;

// Text whose ink box is centred on (cx, cy).
void TextCentred(cairo_t* cr, const char* text, double cx, double cy, double size, Rgb color, double angleRad = 0.0)
{
  cairo_save(cr);
  cairo_set_font_face(cr, gFont);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angleRad);
  cairo_move_to(cr, -(e.x_bearing + e.width / 2.0), -(e.y_bearing + e.height / 2.0));
  SetColor(cr, color);
  cairo_show_text(cr, text);
  cairo_restore(cr);
}

// Texts drawn as outlines with a thin stroke read a little bolder than the regular weight.
void TextCentredHeavy(cairo_t* cr, const char* text, double cx, double cy, double size, Rgb color, double stroke)
{
  cairo_save(cr);
  cairo_set_font_face(cr, gFont);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  cairo_move_to(cr, cx - (e.x_bearing + e.width / 2.0), cy - (e.y_bearing + e.height / 2.0));
  cairo_text_path(cr, text);
  SetColor(cr, color);
  cairo_set_line_width(cr, stroke);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_fill_preserve(cr);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Deterministic grain, a function of the absolute pixel so that crops of the panel match it exactly.
int Grain(int x, int y)
{
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<int>(h % 7) - 3;  // -3 .. 3 levels
}

void AddGrain(cairo_surface_t* s)
{
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s);
  const int h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const int g = Grain(x, y);
      uint32_t p = row[x];
      auto ch = [&](int shift) {
        const int v = static_cast<int>((p >> shift) & 0xFF) + g;
        return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)) << shift;
      };
      row[x] = (p & 0xFF000000u) | ch(16) | ch(8) | ch(0);
    }
  }
  cairo_surface_mark_dirty(s);
}

// The maker's logo, two letters, in the box (8, 10)-(29, 21) of the editor.
void DrawLogo(cairo_t* cr, Rgb color) { TextCentredHeavy(cr, "QM", 18.5, 15.5, 13.0, color, 0.45); }

void KnobShadow(cairo_t* cr, double cx, double cy, double radius)
{
  // a soft contact shadow a few points below the knob's centre, as if lit from above
  const double sy = cy + 4.0;
  cairo_save(cr);
  cairo_translate(cr, cx, sy);
  cairo_scale(cr, 1.0, 0.92);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, radius * 0.55, 0, 0, radius * 1.22);
  cairo_pattern_add_color_stop_rgba(p, 0.0, 0.05, 0.04, 0.03, 0.55);
  cairo_pattern_add_color_stop_rgba(p, 0.55, 0.05, 0.04, 0.03, 0.22);
  cairo_pattern_add_color_stop_rgba(p, 1.0, 0.05, 0.04, 0.03, 0.0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, radius * 1.22, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// "-", "0" and "+" over a large knob, and its two end values at its lower left and lower right.
void KnobLegends(cairo_t* cr, double cx, double marksY, const char* lowEnd, const char* highEnd, double endsY)
{
  if (marksY > 0) {
    TextCentred(cr, "\xE2\x88\x92", cx - 11.5, marksY, 11.0, kInk);  // U+2212 minus
    TextCentred(cr, "0", cx, marksY - 1.0, 9.0, kInk);
    TextCentred(cr, "+", cx + 12.5, marksY, 11.0, kInk);
  }
  TextCentred(cr, lowEnd, cx - 28.0, endsY, 8.5, kInk);
  TextCentred(cr, highEnd, cx + 28.0, endsY, 8.5, kInk);
}

void Disc(cairo_t* cr, double cx, double cy, double r, Rgb c)
{
  SetColor(cr, c);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_fill(cr);
}

void Rule(cairo_t* cr, double x0, double y0, double x1, double y1)
{
  SetColor(cr, kInk);
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  cairo_fill(cr);
}

void DrawMeterFace(cairo_t* cr)
{
  // dark frame around a lighter, slightly warm face
  cairo_pattern_t* frame = cairo_pattern_create_linear(0, 384.5, 0, 417);
  cairo_pattern_add_color_stop_rgb(frame, 0, 0.10, 0.10, 0.10);
  cairo_pattern_add_color_stop_rgb(frame, 1, 0.20, 0.19, 0.18);
  cairo_set_source(cr, frame);
  cairo_rectangle(cr, 17, 384.5, 154 - 17, 417 - 384.5);
  cairo_fill(cr);
  cairo_pattern_destroy(frame);

  cairo_pattern_t* face = cairo_pattern_create_linear(0, 386.5, 0, 415);
  cairo_pattern_add_color_stop_rgb(face, 0, 0.93, 0.91, 0.84);
  cairo_pattern_add_color_stop_rgb(face, 1, 0.84, 0.82, 0.75);
  cairo_set_source(cr, face);
  cairo_rectangle(cr, 19, 386.5, 154 - 19 - 2, 415 - 386.5);
  cairo_fill(cr);
  cairo_pattern_destroy(face);
  // inner shadow along the face's top edge
  cairo_pattern_t* inner = cairo_pattern_create_linear(0, 386.5, 0, 389.5);
  cairo_pattern_add_color_stop_rgba(inner, 0, 0, 0, 0, 0.35);
  cairo_pattern_add_color_stop_rgba(inner, 1, 0, 0, 0, 0.0);
  cairo_set_source(cr, inner);
  cairo_rectangle(cr, 19, 386.5, 154 - 19 - 2, 3);
  cairo_fill(cr);
  cairo_pattern_destroy(inner);

  struct Mark {
    double x;
    const char* label;
    bool red;
  };
  const Mark marks[] = {{32.75, "-20", true},  {57.75, "-10", true}, {88.75, "-5", false}, {105.75, "-3", false},
                        {116.75, "-2", false}, {129.0, "-1", false}, {140.5, "0", false}};
  // baseline, with the deep-reduction end in red below it
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 0.7);
  cairo_move_to(cr, 32.75, 407.0);
  cairo_line_to(cr, 140.5, 407.0);
  cairo_stroke(cr);
  SetColor(cr, kRedInk);
  cairo_rectangle(cr, 32.75, 407.35, 57.75 - 32.75, 1.3);
  cairo_fill(cr);
  // minor ticks half way between the marks
  for (size_t i = 0; i + 1 < sizeof(marks) / sizeof(marks[0]); ++i) {
    const double x = (marks[i].x + marks[i + 1].x) / 2.0;
    SetColor(cr, marks[i].red ? kRedInk : kInk);
    cairo_set_line_width(cr, 0.5);
    cairo_move_to(cr, x, 403.5);
    cairo_line_to(cr, x, 407.0);
    cairo_stroke(cr);
  }
  for (const Mark& m : marks) {
    const Rgb c = m.red ? kRedInk : kInk;
    SetColor(cr, c);
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, m.x, 400.0);
    cairo_line_to(cr, m.x, 407.0);
    cairo_stroke(cr);
    // a typographic minus reads better than a hyphen on a scale
    std::string label = m.label;
    if (label[0] == '-') label = "\xE2\x88\x92" + label.substr(1);
    TextCentred(cr, label.c_str(), m.x, 394.5, 6.2, c);
  }
  TextCentred(cr, "GR", 162.5, 401.0, 8.0, kInk, -kPi / 2.0);
}

// The whole background in editor points; the logo colour differs between the panel and the lit switch.
cairo_surface_t* RenderPanel(Rgb logoColor)
{
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 342, 1193);
  cairo_t* cr = cairo_create(s);
  cairo_scale(cr, kPixelsPerPoint, kPixelsPerPoint);

  // warm light grey, a touch lighter at the top as if lit from above
  cairo_pattern_t* base = cairo_pattern_create_linear(0, 0, 0, 596.5);
  cairo_pattern_add_color_stop_rgb(base, 0.0, 176 / 255.0, 174 / 255.0, 170 / 255.0);
  cairo_pattern_add_color_stop_rgb(base, 0.5, kPanel.r, kPanel.g, kPanel.b);
  cairo_pattern_add_color_stop_rgb(base, 1.0, 167 / 255.0, 165 / 255.0, 161 / 255.0);
  cairo_set_source(cr, base);
  cairo_paint(cr);
  cairo_pattern_destroy(base);
  // darker edges give the panel some depth
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
  cairo_rectangle(cr, 0.5, 0.5, 170, 595.5);
  cairo_stroke(cr);
  cairo_destroy(cr);
  AddGrain(s);

  cr = cairo_create(s);
  cairo_scale(cr, kPixelsPerPoint, kPixelsPerPoint);
  Rule(cr, 0, 0, 171, 1.5);  // black line along the top edge
  DrawLogo(cr, logoColor);

  const double knobX = 85.5;
  // shadows first: the knobs sit over them
  for (double cy : {51.5, 140.5, 232.5, 322.5, 478.5}) KnobShadow(cr, knobX, cy, 32.0);
  KnobShadow(cr, 41.0, 560.0, 25.0);
  KnobShadow(cr, 130.0, 560.0, 25.0);

  // equaliser: mid gain, mid frequency, high gain, low gain
  KnobLegends(cr, knobX, 11.5, "12", "12", 81.0);
  TextCentred(cr, "MID", 35.5, 98.0, 12.5, kInk);
  KnobLegends(cr, knobX, -1, "150", "7K", 170.0);
  KnobLegends(cr, knobX, 191.5, "15", "15", 264.0);
  TextCentred(cr, "HIGH", 26.0, 204.0, 12.5, kInk);
  KnobLegends(cr, knobX, 281.5, "15", "15", 354.0);
  TextCentred(cr, "LOW", 28.0, 293.5, 12.5, kInk);

  Disc(cr, 15.5, 360.5, 11.0, kInk);  // socket of the equaliser lamp
  Rule(cr, 4.5, 376.5, 166, 380);

  DrawMeterFace(cr);

  TextCentred(cr, "OPTO-COMP", knobX, 427.0, 12.5, kInk);
  Disc(cr, knobX, 440.5, 2.5, kInk);
  TextCentred(cr, "OFF", knobX - 28.0, 509.0, 8.5, kInk);
  TextCentred(cr, "MAX.", knobX + 28.0, 509.0, 8.5, kInk);

  Disc(cr, 15.5, 503.0, 11.0, kInk);  // socket of the compressor lamp
  Rule(cr, 4.5, 519, 166, 522.5);

  // input and output: a letter and a dot marking the knob's centre position
  TextCentred(cr, "I", 30.0, 529.5, 9.5, kInk);
  Disc(cr, 41.0, 529.5, 1.8, kInk);
  Disc(cr, 130.0, 529.5, 1.8, kInk);
  TextCentred(cr, "O", 141.0, 529.5, 9.5, kInk);
  for (double cx : {41.0, 130.0}) {
    TextCentred(cr,
                "\xE2\x88\x92"
                "24",
                cx - 21.0, 585.5, 8.0, kInk);
    TextCentred(cr, "+24", cx + 21.0, 585.5, 8.0, kInk);
  }
  cairo_destroy(cr);
  return s;
}

// A ribbed black knob of the given radius (points) at (cx, cy), its pointer turned angleDeg clockwise from up.
void DrawKnob(cairo_t* cr, double cx, double cy, double radius, double angleDeg)
{
  const double a = angleDeg * kPi / 180.0;
  const double lightDir = -kPi * 0.75;  // light from the upper left (cairo angles: 0 = +x, clockwise)
  cairo_save(cr);
  cairo_translate(cr, cx, cy);

  // ribbed rim: the ribs turn with the knob, the light stays put
  const int ribs = radius > 30 ? 44 : 36;
  const double rOuter = radius;
  const double rInner = radius * 0.80;
  SetColor(cr, FromBytes(22, 22, 22));
  cairo_arc(cr, 0, 0, rOuter, 0, 2 * kPi);
  cairo_fill(cr);
  for (int i = 0; i < ribs; ++i) {
    const double a0 = a + 2 * kPi * i / ribs;
    const double a1 = a0 + 2 * kPi / ribs * 0.55;
    const double mid = (a0 + a1) / 2.0 - kPi / 2.0;
    const double lit = 0.5 + 0.5 * std::cos(mid - lightDir);
    const double v = (48 + 50 * lit) / 255.0;
    cairo_set_source_rgb(cr, v, v, v * 0.98);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, rOuter - 0.6, a0 - kPi / 2.0, a1 - kPi / 2.0);
    cairo_arc_negative(cr, 0, 0, rInner, a1 - kPi / 2.0, a0 - kPi / 2.0);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  // the rim is a cylinder: lighter towards the light, darker away from it
  cairo_pattern_t* shade = cairo_pattern_create_linear(-rOuter, -rOuter, rOuter, rOuter);
  cairo_pattern_add_color_stop_rgba(shade, 0.0, 1, 1, 1, 0.22);
  cairo_pattern_add_color_stop_rgba(shade, 0.45, 1, 1, 1, 0.0);
  cairo_pattern_add_color_stop_rgba(shade, 1.0, 0, 0, 0, 0.45);
  cairo_set_source(cr, shade);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, rOuter, 0, 2 * kPi);
  cairo_arc_negative(cr, 0, 0, rInner, 2 * kPi, 0);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
  // outer edge
  cairo_set_line_width(cr, 0.8);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.9);
  cairo_arc(cr, 0, 0, rOuter - 0.4, 0, 2 * kPi);
  cairo_stroke(cr);

  // bevel between rim and cap: light at the upper left, dark at the lower right
  const double rBevel = rInner + 0.2;
  cairo_pattern_t* bevel = cairo_pattern_create_linear(-rBevel, -rBevel, rBevel, rBevel);
  cairo_pattern_add_color_stop_rgb(bevel, 0.0, 0.50, 0.50, 0.50);
  cairo_pattern_add_color_stop_rgb(bevel, 0.5, 0.12, 0.12, 0.12);
  cairo_pattern_add_color_stop_rgb(bevel, 1.0, 0.02, 0.02, 0.02);
  cairo_set_source(cr, bevel);
  cairo_arc(cr, 0, 0, rBevel, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(bevel);

  // the cap: black with a soft sheen towards the light
  const double rCap = rInner - radius * 0.045;
  cairo_pattern_t* cap = cairo_pattern_create_radial(-rCap * 0.35, -rCap * 0.45, rCap * 0.05, 0, 0, rCap * 1.05);
  cairo_pattern_add_color_stop_rgb(cap, 0.0, 0.22, 0.22, 0.23);
  cairo_pattern_add_color_stop_rgb(cap, 0.55, 0.08, 0.08, 0.085);
  cairo_pattern_add_color_stop_rgb(cap, 1.0, 0.02, 0.02, 0.02);
  cairo_set_source(cr, cap);
  cairo_arc(cr, 0, 0, rCap, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(cap);

  // pointer line from near the centre towards the rim, with a faint shadow below it
  const double dx = std::sin(a), dy = -std::cos(a);
  const double p0 = radius * 0.22, p1 = radius * 0.74;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, radius * 0.085);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_move_to(cr, dx * p0 + 0.35, dy * p0 + 0.6);
  cairo_line_to(cr, dx * p1 + 0.35, dy * p1 + 0.6);
  cairo_stroke(cr);
  SetColor(cr, FromBytes(214, 213, 208));
  cairo_move_to(cr, dx * p0, dy * p0);
  cairo_line_to(cr, dx * p1, dy * p1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

cairo_surface_t* RenderKnobStrip(int framePixels, double radius)
{
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, framePixels, framePixels * kKnobFrames);
  cairo_t* cr = cairo_create(s);
  const double framePoints = framePixels / static_cast<double>(kPixelsPerPoint);
  for (int k = 0; k < kKnobFrames; ++k) {
    cairo_save(cr);
    cairo_translate(cr, 0, k * framePixels);
    cairo_scale(cr, kPixelsPerPoint, kPixelsPerPoint);
    cairo_rectangle(cr, 0, 0, framePoints, framePoints);
    cairo_clip(cr);
    // equal steps from -142 degrees (frame 0) through straight up (frame 30) to +142 degrees (frame 60)
    const double angle = -kKnobSweepDeg + 2.0 * kKnobSweepDeg * k / (kKnobFrames - 1);
    DrawKnob(cr, framePoints / 2.0, framePoints / 2.0, radius, angle);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  return s;
}

cairo_surface_t* RenderNeedleStrip()
{
  const int frameW = 240, frameH = 66;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frameW, frameH * kKnobFrames);
  cairo_t* cr = cairo_create(s);
  for (int k = 0; k < kKnobFrames; ++k) {
    cairo_save(cr);
    cairo_translate(cr, 0, k * frameH);
    cairo_scale(cr, kPixelsPerPoint, kPixelsPerPoint);
    cairo_rectangle(cr, 0, 0, frameW / 2.0, frameH / 2.0);
    cairo_clip(cr);
    const double x = 115.0 - 1.8 * k;  // on the 0 mark at frame 0, the -20 mark at frame 60
    const double top = 5.5, bottom = 23.5, width = 2.5;
    // soft shadow to the left: the bar's shape smeared out in a few passes
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 4; ++pass) {
      cairo_set_source_rgba(cr, 0.05, 0.03, 0.02, 0.10);
      cairo_set_line_width(cr, width + 0.9 * pass);
      cairo_move_to(cr, x - 1.6, top + 1.2);
      cairo_line_to(cr, x - 1.6, bottom - width / 2.0 + 0.6);
      cairo_stroke(cr);
    }
    // the bar: square at the top, rounded at its lower end
    cairo_new_path(cr);
    cairo_move_to(cr, x - width / 2.0, top);
    cairo_line_to(cr, x + width / 2.0, top);
    cairo_line_to(cr, x + width / 2.0, bottom - width / 2.0);
    cairo_arc(cr, x, bottom - width / 2.0, width / 2.0, 0, kPi);
    cairo_close_path(cr);
    cairo_pattern_t* bar = cairo_pattern_create_linear(x - width / 2.0, 0, x + width / 2.0, 0);
    cairo_pattern_add_color_stop_rgb(bar, 0.0, 0.95, 0.20, 0.15);
    cairo_pattern_add_color_stop_rgb(bar, 1.0, 0.70, 0.06, 0.04);
    cairo_set_source(cr, bar);
    cairo_fill(cr);
    cairo_pattern_destroy(bar);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  return s;
}

void DrawLamp(cairo_t* cr, bool lit)
{
  const double cx = 12.5, cy = 12.5;
  if (lit) {
    // glow spilling over the black socket
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 6.0, cx, cy, 12.5);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, 1.0, 0.25, 0.12, 0.65);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, 1.0, 0.15, 0.05, 0.0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, cx, cy, 12.5, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
  }
  // bezel ring
  cairo_pattern_t* bezel = cairo_pattern_create_linear(cx - 9, cy - 9, cx + 9, cy + 9);
  cairo_pattern_add_color_stop_rgb(bezel, 0.0, 0.80, 0.80, 0.78);
  cairo_pattern_add_color_stop_rgb(bezel, 0.5, 0.38, 0.38, 0.37);
  cairo_pattern_add_color_stop_rgb(bezel, 1.0, 0.12, 0.12, 0.12);
  cairo_set_source(cr, bezel);
  cairo_arc(cr, cx, cy, 8.6, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(bezel);
  cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
  cairo_arc(cr, cx, cy, 7.2, 0, 2 * kPi);
  cairo_fill(cr);
  // lens
  cairo_pattern_t* lens = cairo_pattern_create_radial(cx - 1.2, cy - 1.5, 0.5, cx, cy, 6.8);
  if (lit) {
    cairo_pattern_add_color_stop_rgb(lens, 0.0, 1.0, 0.92, 0.80);
    cairo_pattern_add_color_stop_rgb(lens, 0.35, 1.0, 0.30, 0.16);
    cairo_pattern_add_color_stop_rgb(lens, 1.0, 0.78, 0.05, 0.03);
  } else {
    cairo_pattern_add_color_stop_rgb(lens, 0.0, 0.42, 0.10, 0.08);
    cairo_pattern_add_color_stop_rgb(lens, 0.6, 0.24, 0.04, 0.03);
    cairo_pattern_add_color_stop_rgb(lens, 1.0, 0.12, 0.02, 0.02);
  }
  cairo_set_source(cr, lens);
  cairo_arc(cr, cx, cy, 6.6, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(lens);
  // specular highlight
  cairo_save(cr);
  cairo_translate(cr, cx - 2.2, cy - 2.6);
  cairo_scale(cr, 1.0, 0.65);
  cairo_pattern_t* sheen = cairo_pattern_create_radial(0, 0, 0, 0, 0, 2.6);
  cairo_pattern_add_color_stop_rgba(sheen, 0.0, 1, 1, 1, lit ? 0.75 : 0.45);
  cairo_pattern_add_color_stop_rgba(sheen, 1.0, 1, 1, 1, 0.0);
  cairo_set_source(cr, sheen);
  cairo_arc(cr, 0, 0, 2.6, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(sheen);
  cairo_restore(cr);
}

cairo_surface_t* RenderLampStrip()
{
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 50, 100);
  cairo_t* cr = cairo_create(s);
  for (int k = 0; k < 2; ++k) {
    cairo_save(cr);
    cairo_translate(cr, 0, k * 50);
    cairo_scale(cr, kPixelsPerPoint, kPixelsPerPoint);
    cairo_rectangle(cr, 0, 0, 25, 25);
    cairo_clip(cr);
    DrawLamp(cr, k == 1);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  return s;
}

// The oversampling switch: the panel under the switch's rectangle (6, 7)-(31, 24), logo black then red.
cairo_surface_t* RenderOversamplingStrip(cairo_surface_t* panelBlack, cairo_surface_t* panelRed)
{
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 50, 68);
  cairo_t* cr = cairo_create(s);
  cairo_surface_t* frames[] = {panelBlack, panelRed};
  for (int k = 0; k < 2; ++k) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, k * 34, 50, 34);
    cairo_clip(cr);
    cairo_set_source_surface(cr, frames[k], -6 * kPixelsPerPoint, k * 34 - 7 * kPixelsPerPoint);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  return s;
}

// 8-bit RGBA without interlacing, also for opaque images (cairo's own writer drops the alpha channel of
// those). cairo keeps premultiplied alpha; PNG wants it straight.
bool WritePngRgba(cairo_surface_t* s, const std::string& path)
{
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s);
  const int h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<unsigned char> rows(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const auto* in = reinterpret_cast<const uint32_t*>(data + y * stride);
    unsigned char* out = &rows[static_cast<size_t>(y) * w * 4];
    for (int x = 0; x < w; ++x) {
      const uint32_t p = in[x];
      const unsigned a = p >> 24;
      auto straight = [a](unsigned c) { return a == 0 ? 0u : (c * 255u + a / 2u) / a; };
      out[4 * x + 0] = static_cast<unsigned char>(straight((p >> 16) & 0xFF));
      out[4 * x + 1] = static_cast<unsigned char>(straight((p >> 8) & 0xFF));
      out[4 * x + 2] = static_cast<unsigned char>(straight(p & 0xFF));
      out[4 * x + 3] = static_cast<unsigned char>(a);
    }
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool ok = png && info;  // volatile: it lives across the setjmp
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, &rows[static_cast<size_t>(y) * w * 4]);
    png_write_end(png, info);
  } else {
    ok = false;
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && ok;
}

bool Write(cairo_surface_t* s, const std::string& dir, const char* name)
{
  const std::string path = dir + "/" + name;
  if (!WritePngRgba(s, path)) {
    std::fprintf(stderr, "drix_artwork: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s %dx%d\n", path.c_str(), cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
  return true;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 3) {
    std::fprintf(stderr, "usage: drix_artwork FONT.ttf OUTDIR\n");
    return 2;
  }
  FT_Library ft = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&ft) != 0 || FT_New_Face(ft, argv[1], 0, &face) != 0) {
    std::fprintf(stderr, "drix_artwork: cannot load the font %s\n", argv[1]);
    return 2;
  }
  gFont = cairo_ft_font_face_create_for_ft_face(face, 0);
  const std::string out = argv[2];

  cairo_surface_t* panel = RenderPanel(kInk);
  cairo_surface_t* panelRed = RenderPanel(FromBytes(214, 30, 24));
  cairo_surface_t* bigKnob = RenderKnobStrip(142, 32.0);
  cairo_surface_t* smallKnob = RenderKnobStrip(116, 25.0);
  cairo_surface_t* needle = RenderNeedleStrip();
  cairo_surface_t* lamp = RenderLampStrip();
  cairo_surface_t* over = RenderOversamplingStrip(panel, panelRed);

  bool ok = Write(panel, out, "BG@2x.png");
  ok = Write(bigKnob, out, "BKNOB@2x.png") && ok;
  ok = Write(smallKnob, out, "SKNOB@2x.png") && ok;
  ok = Write(needle, out, "NEEDLE@2x.png") && ok;
  ok = Write(lamp, out, "BY@2x.png") && ok;
  ok = Write(over, out, "OVER@2x.png") && ok;

  for (cairo_surface_t* s : {panel, panelRed, bigKnob, smallKnob, needle, lamp, over}) cairo_surface_destroy(s);
  cairo_font_face_destroy(gFont);
  FT_Done_Face(face);
  FT_Done_FreeType(ft);
  return ok ? 0 : 1;
}

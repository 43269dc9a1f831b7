// HL_GRAPH.h -- OpenGL for the whole program: the capability probe with its
// report and default state, the cached state switch, the 2-D drawing calls of
// the interface (primitives, palette, text and numbers), the viewport, the
// buffer swap, screenshots, printing and the window background.
// Runs: main thread, with the window's context current, outside any
// begin/end pair unless a call says otherwise. Only the text layout
// (OGL_layout_string, OGL_layout_number) and chr_dx make no OpenGL call.
// Files: HL_GRAPH.cpp (probe), HL_GRAPH_draw.cpp (switch, palette,
// primitives, viewport, swap), HL_GRAPH_text.cpp (fonts, strings, numbers),
// HL_GRAPH_shot.cpp (screenshots, printing, background).
// Writes (probe): the capability flags (tex_clamp_avail ... vbo_avail,
// pbuffer_avail, var_avail, vshader_avail, fshader_avail), ren.num_tex_units,
// ren.max_iso, the extension entry points (SYS_gl) and the log xer.
// Reads (drawing): col_rgb, the manual lighting colours, ren.current_alpha,
// ren.night_vision_on, ren.num_tex_units, mnw (window origin, canvas, scale),
// lookup_sin, lookup_cos, ins_size, zoom.Pscroll_pix. Writes: col_rgb
// (OGL_assigncolor), num_units, shot, scratch_array (captures), xcam.
#pragma once

#include <cstdint>
#include <string>

// ---------------------------------------------------------------------------
// Capability probe
// ---------------------------------------------------------------------------

constexpr int OGL_NAME_CHARS = 500;   // vendor, renderer and version fields
constexpr int OGL_EXT_CHARS  = 5000;  // the extension field; longer lists are searched in place

// What the driver's version and extension strings offer. Each found_ is 0
// or 1. Safe on a worker: reads only its arguments.
struct OGL_found {
  int opengl_12;  // the version is 1.2 or later
  int opengl_13;  // the version is 1.3 or later
  int clamp_SGI;  // "GL_SGI_texture_edge_clamp" or "GL_SGIS_texture_edge_clamp"
  int clamp_ARB;  // "GL_ARB_texture_edge_clamp" or "GL_EXT_texture_edge_clamp"
  int comb_ARB;   // "GL_ARB_texture_env_combine" or "GL_EXT_texture_env_combine"
  int mul_tex;    // "GL_ARB_multitexture"
  int env_add;    // "GL_ARB_texture_env_add" or "GL_EXT_texture_env_add"
  int dis_fog;    // "GL_NV_fog_distance"
  int vbo;        // "GL_ARB_vertex_buffer_object"
  int var;        // "GL_APPLE_vertex_array_range"
  int vshader;    // "GL_ARB_vertex_program"
  int fshader;    // "GL_ARB_fragment_program"
};
// Reads the version as a number ("4.5 (Compatibility Profile) Mesa ..." is
// 4.5, above 1.5) and seeks each extension name anywhere in the list. Null
// strings count as empty.
OGL_found OGL_find_caps(const char* version, const char* extensions);
// The availability flags that follow from what was found: tex_clamp_avail,
// add_env_avail, dis_fog_avail, combine_avail and vbo_avail (from the
// extension alone; the probe clears it again when an entry point is missing).
void OGL_set_avail(const OGL_found& f);

// The probe, run once right after the context exists: reads the driver's
// strings and limits, writes the capability report to "Error.out", warns
// when only a software renderer is present, sets the default OpenGL state
// and fills the extension entry points.
void OGL_probe_capabilities();

// At the program's shut-down: every flag the probe set goes back to "not
// offered", as before the first probe (the extension entry points go with
// the window).
void OGL_forget_capabilities();

// A software rasterizer filters a surface seen edge-on (the runway under the
// trainer at the runway's start) with many samples a pixel, each costing CPU
// time: Mesa's llvmpipe took over four minutes for one such frame with any
// anisotropy above 1 (at 2 as at 16), 0.05 s without. On such a renderer the probe
// keeps ren.max_iso at most OGL_SOFTWARE_MAX_ISO and says so once in the
// log; a hardware renderer keeps the driver's maximum.
constexpr float OGL_SOFTWARE_MAX_ISO = 1.0f;
// True when a GL_RENDERER string names a software rasterizer: Mesa's
// llvmpipe, softpipe, swrast ("Software Rasterizer"), or the system's own
// "GENERIC". Case does not count; a null string is no software renderer.
// Safe on a worker: reads only its argument.
bool OGL_is_software_renderer(const char* renderer);

// The driver's strings as the probe stored them (empty before it ran).
extern char ogl_vendor[OGL_NAME_CHARS];
extern char ogl_renderer[OGL_NAME_CHARS];
extern char ogl_version[OGL_NAME_CHARS];
extern char ogl_extensions[OGL_EXT_CHARS];  // as much of the list as fits

// ---------------------------------------------------------------------------
// Cached state switch
// ---------------------------------------------------------------------------

// Puts OpenGL into a state, issuing an enable or disable only where the
// request differs from the state OpenGL reports (texture units: from what
// this switch last set, num_units). Codes:
// - fog: 0 on, anything else off
// - texture units: how many units texture in two dimensions (clamped to
//   0 .. ren.num_tex_units)
// - lighting: 2 lighting and light 0 on, anything else both off
// - blending: 4 none, 5 blend, 6 alpha test, 7 both; other values leave both
// - depth test: 8 on, anything else off
// - depth writes: 10 on, anything else off (set on every call)
// Ends on palette colour 44 at alpha 1; leaves texture unit 0 active.
void OGL_setstate(int fog, int tex_units, int lighting, int blending, int depth_test, int depth_write);
// Enables and disables the switch has issued since the process started: a
// measure of what it skips (tests and statistics).
int OGL_setstate_switches();

// ---------------------------------------------------------------------------
// Palette and colours
// ---------------------------------------------------------------------------
// Palette entries 0 to 39 take the manual lighting colours, every alpha is
// multiplied by ren.current_alpha, and night vision turns colours green.

// Stores red, green and blue (0 to 1) into palette entry 'index' (0 to 91).
void OGL_assigncolor(int index, float r, float g, float b);
// A colour given directly: the manual lighting applies only when 'unlit' is
// 0; always goes to OpenGL with four components.
void OGL_setcolorRGBA(float r, float g, float b, float a, int unlit);
// Makes palette entry 'index' (0 to 91) with 'alpha' the current OpenGL
// colour: entries 0 to 39 take the manual lighting tint, alpha takes
// ren.current_alpha, night vision turns the colour green. An index outside
// the palette sets nothing.
void OGL_setcolorINDEX(int index, float alpha);
// The colour OGL_setcolorINDEX sets, without setting it: 3 when it goes to
// OpenGL as three components (the alpha is above 0.99, and rgba[3] is then
// 1), 4 when with its alpha, 0 (rgba untouched) for an index outside the
// palette.
int OGL_colorINDEX_rgba(int index, float alpha, float rgba[4]);

// ---------------------------------------------------------------------------
// 2-D primitives (canvas units, y upwards, relative to mnw.win_x, mnw.win_y)
// ---------------------------------------------------------------------------
// Each is complete in itself: state switch, colour, one begin/end sequence.
// Lines and outlines run through pixel centres (+0.5); fills do not. 'color'
// is a palette index 0 to 91; nothing is checked.

void OGL_line(int color, float alpha, float x1, float y1, float x2, float y2);
// Filled rectangle from its lower-left corner and size.
void OGL_fillrect(int color, float alpha, float x, float y, float dx, float dy);
// One-unit outline of exactly the pixels OGL_fillrect fills.
void OGL_framerect(int color, float alpha, float x, float y, float dx, float dy);
// Circle outline, opaque: 73 points every 5 degrees, from the top clockwise.
void OGL_framecircle(int color, float x, float y, float radius);
// Black box at 'alpha' between two corners given in any order.
void OGL_grayrect(float x1, float y1, float x2, float y2, float alpha);
// A quad through four corners (x, y, s, t) in the given order, textured with
// 'tex_slot' on unit 0 when it is above 0 (otherwise the binding stays),
// with 'tex_units' units and blending code 'blending' of OGL_setstate.
void OGL_2dquad(int tex_slot, int color, float alpha, float x1, float y1, float s1, float t1, float x2, float y2,
                float s2, float t2, float x3, float y3, float s3, float t3, float x4, float y4, float s4, float t4,
                int tex_units, int blending);
// Quads of one texture, colour and state in one primitive: OGL_2dquads_begin
// with OGL_2dquad's arguments, OGL_2dquads_add with each quad's corners,
// OGL_2dquads_end. The same vertices in the same order as an OGL_2dquad call
// for each, so the same pixels and the same state after, in one draw of the
// driver instead of one a quad. Between begin and end only OGL_2dquads_add.
void OGL_2dquads_begin(int tex_slot, int color, float alpha, int tex_units, int blending);
void OGL_2dquads_add(float x1, float y1, float s1, float t1, float x2, float y2, float s2, float t2, float x3,
                     float y3, float s3, float t3, float x4, float y4, float s4, float t4);
void OGL_2dquads_end();

// Drawing is cut to a window-local rectangle until OGL_scissors_end; a new
// call replaces the rectangle.
void OGL_scissors(float x, float y, float dx, float dy);
void OGL_scissors_end();
// A floor under all drawing: window pixel row 'row_px' (from the bottom)
// and above only. While it is set every OGL_scissors rectangle is cut at
// it and OGL_scissors_end leaves the floor's own cut on; a row that is not
// above 0 (or not a number) clears it and ends any cut.
void OGL_scissors_floor(float row_px);
// Polygon offset of decals: 0 off, 1 to 3 ever stronger.
void OGL_poly_offset(int level);

// Display lists. Every list the program compiles is opened here, so that
// one count tells a test or a benchmark whether a frame compiled any (the
// OpenGL 1.1 calls go straight to the library, past the counting entry
// table). 'execute' 1 compiles and executes at once, 0 only compiles.
void OGL_list_begin(uint32_t name, int execute);
void OGL_list_end();
// Lists opened through OGL_list_begin since the process started.
long OGL_lists_compiled();

// ---------------------------------------------------------------------------
// Viewport and frame
// ---------------------------------------------------------------------------

// Viewport and projection through the camera xcam:
// - mode 2, the interface: the rectangle arguments are ignored (pass zeros,
//   near and far 0, zoom 1); the canvas mnw.x1_pix .. mnw.y2_pix fills the
//   window.
// - mode 3, a 3-D view: the view's edges at unit distance (x1_rat .. y2_rat;
//   the vertical ones follow the viewport's aspect), the viewport in canvas
//   units, the clip distances and the zoom.
// - any other mode: the given rectangle as the viewport, in pixels, and the
//   camera's unchanged projection.
// A window of zero width or height (minimised) changes nothing.
// Leaves the model-view matrix selected, loaded with the camera's identity.
void OGL_viewport(int mode, float x1_rat, float y1_rat, float x2_rat, float y2_rat, float x1_pix, float y1_pix,
                  float x2_pix, float y2_pix, float near_clip, float far_clip, float zoom);
// Presents the finished frame (white at ren.current_alpha current, green
// with night vision). Screenshots and print jobs asked for during the frame
// read the frame here, just before the swap. A progress frame ('loading':
// the program goes on loading, no frame follows at once) is drawn by the
// driver while the load goes on.
void OGL_sbuf(bool loading = false);

// ---------------------------------------------------------------------------
// 3-D helpers of the world drawing
// ---------------------------------------------------------------------------

// Specular strength of light 0 and of front materials (shininess 128).
void OGL_setspec(float level);
// Vertices only: the caller opens and closes the line or quad sequence.
void OGL_3dline(float x1, float y1, float z1, float x2, float y2, float z2);
// The normal and four corners (each three floats) with the whole texture:
// (1, 1), (1, 0), (0, 0), (0, 1). The normal of a degenerate quad is up.
void OGL_3dquad(const float* p1, const float* p2, const float* p3, const float* p4);
// The same with a texture rectangle: (s1, t1), (s1, t2), (s2, t2), (s2, t1).
void OGL_3dquad_st(const float* p1, const float* p2, const float* p3, const float* p4, float s1, float t1, float s2,
                   float t2);
// The same with the texture projected from above onto the x-z rectangle from
// (x0, z0) with extents dx, dz (either may be negative): each corner gets
// s = s0 + (s1 - s0)(x - x0)/dx, t = t0 + (t1 - t0)(z - z0)/dz; a zero
// extent gives s0 or t0.
void OGL_3dquad_range(const float* p1, const float* p2, const float* p3, const float* p4, float x0, float z0, float dx,
                      float dz, float s0, float t0, float s1, float t1);
// A textured box standing on (x, y, z), turned by -heading degrees about y.
void OGL_cube(float x, float y, float z, float dx, float dy, float dz, float s1, float s2, float t1, float t2,
              float heading);

// ---------------------------------------------------------------------------
// Text and numbers
// ---------------------------------------------------------------------------
// Fonts: 100 proportional (advance chr_dx), 101 and 102 one mono-spaced
// sheet at advances 6 and 10, all three from the interface image (texture
// slot 329, cells 8 x 11 texels, 21 a row); 103 the Korean menu glyphs
// (slot 330, cells 13 x 13, 40 a row, advance 15, two bytes a glyph). Text
// sits with its baseline on y: a glyph cell starts 2 units below it.

constexpr int FONT_PROP  = 100;
constexpr int FONT_MONO6 = 101;
constexpr int FONT_MONO  = 102;
constexpr int FONT_KOREA = 103;
constexpr int FONT_GLYPHS = 91;  // glyphs of fonts 100 to 102

// Width of a character for font 100 and for layout; 0 for a byte without a
// glyph (the double quote, braces, tilde, control bytes, bytes above 126).
// Safe on a worker.
float chr_dx(const char& c);
// Glyph number of a byte in fonts 100 to 102 (0 space, 1 to 10 the digits,
// 11 to 62 A a B b .. Z z, 63 to 90 the signs), -1 for none. Safe on a worker.
int OGL_glyph_of(unsigned char c);

// Prepares a font: the text state (fog off, one unit, unlit, blending, no
// depth), palette colour 'color', the font's texture on unit 0; fills the
// sheet origin and cell size in texels and returns the advance (0 for the
// proportional font). A font code outside 100 to 103 is fatal.
int OGL_strtex(int font, int color, float* s0, float* t0, float* cell_dx, float* cell_dy);

// Text from (x, y). With 'wrap' below 9999 a line breaks after a blank,
// "-", "/" or ":" when the next word would end past x + wrap (words are
// estimated at 6 units a byte), and at each line feed; lines are 10 units
// apart. Carriage returns, line feeds and tabs draw nothing.
void OGL_string(int color, float x, float y, const std::string& text, float wrap, int font);
// The same for a C string (nullptr draws nothing): fixed texts and numbers
// formatted into a stack buffer draw without building a std::string, as the
// per-frame overlay needs.
void OGL_string(int color, float x, float y, const char* text, float wrap, int font);
// Text centred on x over a translucent dark box, font 100.
void gray_string(int color, float x, float y, const std::string& text);
// A value in a field of 'digits' positions (at most 11), 'decimals' of them
// after the point, zero-padded, with separators between thousands; a value
// needing more positions shows as d.ddxe (d.dd times ten to the e). A value
// that is not a number or infinite shows a dash in every position. Fonts 101
// and 102 only: any other is fatal.
void OGL_number(int color, float x, float y, float value, int digits, int decimals, int font);

// The layout alone: calls 'sink' for each glyph with its number in the
// font's sheet and the lower-left corner of its cell in canvas units (window
// origin included), in drawing order. 'advance' is the font's (0 for the
// proportional font). OGL_string and OGL_number draw exactly these glyphs.
// Safe on a worker; allocates nothing.
using OGL_glyph_sink = void (*)(void* context, int glyph, float x, float y);
void OGL_layout_string(float x, float y, const std::string& text, float wrap, int font, int advance,
                       OGL_glyph_sink sink, void* context);
void OGL_layout_number(float x, float y, float value, int digits, int decimals, int advance, OGL_glyph_sink sink,
                       void* context);

// ---------------------------------------------------------------------------
// Screenshots, printing and the window background
// ---------------------------------------------------------------------------

// Number of the last screenshot of this run, -1 before the first; each
// capture (a print's too) takes the next.
extern int32_t shot;

// Takes the next screenshot number and reads the middle 1024 columns by up
// to 1024 rows of the frame into scratch_array (RGB, bottom row first) just
// before this frame's swap (OGL_sbuf); with 'write' the picture then goes to
// "screenshot_<n>.bmp" in the program's folder. A file that cannot be
// written is reported with an informing alert.
void OGL_screenshot(int write);
// Captures the frame as OGL_screenshot(0) does and, after the swap, prints
// it as one page through the system's print command, at the screen's size,
// centred. Failures are reported with informing alerts.
void OGL_printer();
// The window background behind the current screen: texture slot 352 (the
// screen switcher's 1024 x 1024 picture, moved down by the panel scroll
// while flying) and, on screens, palette colour 29 where the window exceeds
// the canvas.
void OGL_plot_background();

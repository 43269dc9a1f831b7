// p_inline.h -- the drawing and hit primitives every panel and glass drawer
// shares: overlay layers, needle angles, digit and glyph strips, hit boxes,
// knobs and two-state buttons.
// Runs: main thread, inside the panel pass or a drawer a command runs. All
// positions are instrument pixels from the slot centre (x right, y up),
// scaled by ins_size and offset by mnw.win_x, mnw.win_y; they read the
// instrument context and keep no state.
#pragma once

#include <string_view>

// Cells of a digit strip: 0 to 9 the digits, then these.
constexpr int NUM_DIM        = 16;
constexpr int NUM_period     = 10;
constexpr int NUM_underscore = 11;
constexpr int NUM_dash       = 12;
constexpr int NUM_colon      = 13;
constexpr int NUM_lead_zero  = 14;  // the glyph of a leading zero
constexpr int NUM_tick       = 15;
// Cells of a glyph strip (TEXT_plot_string).
constexpr int TXT_DIM = 53;

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

// The texture slot of layer 0 to 3 of the current instrument: the layer's
// overlay base plus ins_index; 0 for another layer. Every drawer names the
// layer it binds through this call.
int ins_ref(int layer);
// Tests only: while bound, every ins_ref call reports its layer first.
void PANEL_test_ins_ref_note(void (*note)(int layer));

// Layer 'layer' (0 to 3; another draws nothing) of the current instrument as
// one quad centred on (x, y): frame 'frame' of a strip of 'frames' equal
// frames (0 of 1 for a plain image; limited to the strip), turned clockwise
// by 'angle' degrees only with 'rotate' (else snapped to whole pixels), in
// the lit tint (palette 43) with 'lit', else the day tint (palette 0).
void plot_ins_overlay(float x, float y, float angle, int frame, float frames, int lit, int rotate, int layer);

// The needle angle of 'value' on a scale showing lo_val at lo_ang and hi_val
// at hi_ang, limited to the scale. 'index' (0 to 49, negative none) names
// the aircraft's calibration slot whose expanded band and mirror apply;
// 'mirror_key' is the engine shown (odd engines mirror).
float val_to_ang(int index, float lo_val, float lo_ang, float hi_val, float hi_ang, int mirror_key, float value);

// Emits the four vertices of digit cell 'cell' (0 to 15), glyph row 'row' of
// 'rows', with its left edge at screen x and its baseline 6 instrument
// pixels under screen y. The caller has bound layer 'layer' (0 to 3; another
// is the fatal "Out of range layer!"), set the colour and opened GL_QUADS.
void NUM_plot_dig_INLOOP(float x, float y, int cell, int row, int layer, float rows);

// Writes 'text' left to right from (x, y), the bottom-left of its first
// glyph, with glyph row 'row' of 'rows' from the glyph strip (layer 3,
// layer 2 for type 230). Lower case draws as upper case; a character
// outside the strip repeats the glyph before it (the first draws blank).
void TEXT_plot_string(float x, float y, std::string_view text, float row, float rows);

// The glyph cell of a character, -1 for one outside the strip.
int TEXT_glyph_cell(char c);

// The needle angle of the preset airspeed dial ins_type (505 to 511) at a
// speed in the displayed unit: three power-law pieces of the printed scale,
// 0 to 360. Another type is the fatal "Bad asi_to_ang ins_type!".
float asi_to_ang(float speed);

// Tests only: while bound, every plot_ins_overlay call reports its
// arguments (after the frame is limited to the strip) before drawing.
struct PanelOverlayCall {
  float x, y, angle;
  int   frame;
  float frames;
  int   lit, rotate, layer;
};
void PANEL_test_overlay_bind(void (*note)(const PanelOverlayCall& call));
// Tests only: while bound, every frame of a strip (plot_ins_overlay and
// layer_bool), digit cell, glyph string and drum group drawn reports the
// layer, how its image is cut: 'across' cells side by side (the strip's
// frames, NUM_DIM digits, TXT_DIM glyphs, 1 for a drum) by 'rows' rows (a
// drum's 14 glyph cells), and which kind it is. panel_strip_noted passes
// one cut on to the bound recorder.
enum PanelStripKind { PANEL_STRIP_FRAMES, PANEL_STRIP_DIGITS, PANEL_STRIP_GLYPHS, PANEL_STRIP_DRUM };
void PANEL_test_strip_bind(void (*note)(int layer, PanelStripKind kind, int across, float rows));
void panel_strip_noted(int layer, PanelStripKind kind, int across, float rows);

// ---------------------------------------------------------------------------
// Hit tests: none answers while is_3dc is set or a menu is open; edges
// belong to the box; msc.show_hotspots outlines each box.
// ---------------------------------------------------------------------------

// The box test under every hit primitive, the legacy panel's too: outlines
// the box while msc.show_hotspots is set (menu or not), then 1 when no menu
// is open and the mouse lies in the box. Knows nothing of the 3-D cockpit.
int box_holds_mouse(float x1, float y1, float x2, float y2);
// 1 when the mouse is in the box (no button needed).
int in_ins_box(float x1, float y1, float x2, float y2);
// 1 when the mouse is in the box and, with 'drag' 0, a press happened this
// frame, or, with 'drag', the button is held. In the box the cursor is the
// hand (11 over levers and handles, types 133 to 151; else 10).
int but_mouse_region(float x1, float y1, float x2, float y2, int drag);
// The signed change a knob centred at (x, y) of half-size r asks for: 'step'
// on a click, 'rate' per second while held past the drag delay with 'hold';
// the sign by the half of the knob (kind 0 the diagonal, 1 lower/upper,
// 2 left/right). Sets the knob's cursor (2 to 9) over it, the up or right
// one on the dividing line, where the change is 0; 0 outside.
float but_scroll(int kind, float x, float y, float r, float step, float rate, int hold);
// A push-on, push-off button centred at (x, y) drawn from frame
// first_frame + *state of 'layer'; a click toggles *state (0 to 1, any
// other to 0). 1 in the frame of the toggle.
int layer_bool(float x, float y, int layer, int first_frame, int frames, int* state);

// HL_BTN.h -- the immediate-mode widgets of the interface: frames cut from
// the interface atlas, value widgets, lists and text entry.
// Runs: main thread, inside a frame, context current. Every screen calls its
// widgets anew each frame; a widget draws, looks at this frame's mouse state
// in mnw, edits the value it is bound to in place and returns 1 when the
// user acted on it in this frame.
// Reads: mnw (mouse, focus, open menu, window), C_s_input. Writes: the bound
// values, stl.help_message, mnw.entry_field, mnw.menu_up, the pop-up menu
// slot 1519 and the pop-up codes.
//
// Coordinates are canvas units in the current screen's window: origin at its
// lower-left corner, y upwards. The window origin mnw.win_x, mnw.win_y is
// added by the drawing primitives, never here. Hit rectangles are closed (a
// point on the edge is inside).
//
// Labels: "line 1|line 2{ help". Line 1 is drawn left of the control, line 2
// right of it, the help text (from two characters after the "{") goes to
// stl.help_message while the mouse is over the control. Without "|" and "{"
// the whole label is line 1.
//
// Wrong calls (a frame type outside its table, a "|" in a choice list, a
// name list of unknown kind) are fatal alerts from "HL_BTN".
#pragma once

#include <string>
#include <string_view>

// Texture slot of the interface atlas ("interface.png"), addressed in texels
// of a 512 x 512 grid, t counted from the bottom row.
constexpr int   BTN_ATLAS_SLOT   = 329;
constexpr float BTN_ATLAS_TEXELS = 512.0f;

// ---------------------------------------------------------------------------
// Labels and atlas cells
// ---------------------------------------------------------------------------

// Splits a label at its last "|" and last "{" (see above). The parts view
// into 'label'. Without "{" its place is the label's end; without "|" its
// place is the "{"'s.
void label0to12h(std::string_view label, std::string_view* line1, std::string_view* line2, std::string_view* help);
// One label in colour 38, font 100. Alignment 0 right-aligned ending at x,
// 1 left-aligned one line, 2 left-aligned; with 0 and 2 a text of more than
// 12 characters is split in two at the break character (" ", "-", "/")
// nearest its middle, line 1 then 5 units higher and line 2 10 below it. A
// first character "-" is not drawn and stops the split.
void BTN_util_draw_label(float x, float y, int align, std::string_view text);
// Width of a text in the proportional font: the sum of chr_dx.
float BTN_text_width(std::string_view text);
// The atlas cell centred on texel (s, t) drawn onto the same size centred on
// (x, y), tinted with palette colour 'colour' (0 untinted).
void BTN_util_element(float x, float y, float s, float t, float half_width, float half_height, int colour);

// ---------------------------------------------------------------------------
// Frames
// ---------------------------------------------------------------------------

// The vertical track of the vertical slider (type 6 only), 2 x round(length
// / 2) + 8 long. Centres must be whole numbers. A wrong type or centre is
// fatal.
void BTN_frame0(int type, float x_centre, float y_centre, float length);
// A horizontal strip 2 x round(width / 2) wide (4 more for types 9 and 10),
// one atlas element high, tinted with 'colour'. Types 0 bar, 1 tab strip,
// 2 and 3 push button up and down, 4 and 5 progress bar empty and filled,
// 7 slider trough, 8 slider fill, 9 entry box, 10 choice box, 11. Any
// other type is fatal.
void BTN_frame1(int type, float x_centre, float y_centre, float width, int colour);
// A frame round the rectangle (x, y, dx, dy) grown by the type's margins,
// with 'title' centred on its top. Types 11 screen with close boxes, 12
// screen, 13 sub-panel, 14 help box, 15 sub-panel with a bright title, 16
// list box, 17 pull-down, 18. Any other type is fatal.
void BTN_frame2(int type, float x, float y, float dx, float dy, const std::string& title);
// The frame of the whole current screen titled stl.win_name: title style 0
// without close boxes, any other with. Inner style 1 a tab strip, 19
// nothing, any other s a frame of type s 10 units inside the window.
void BTN_fillwin(int title_style, int inner_style);
// A screen whose content is not built yet: the frame of the whole screen
// with its close boxes, and in its middle the one line (language text
// TEXT_SCREEN_NOT_BUILT) that says so. The close boxes, Escape and Return
// leave it.
constexpr int TEXT_SCREEN_NOT_BUILT = 1399;
void          BTN_screen_not_built();
// A sub-panel frame. Negative x or y become 10, a negative dx reaches to 10
// units from the right edge, a negative dy to 28 + top_reserve units from
// the top. Gives the corner for the next panel: (x + dx + 10, y + dy + 10).
void BTN_subwin(float top_reserve, int type, float x, float y, float dx, float dy, const std::string& title,
                float* next_x, float* next_y);
// The two close boxes in the screen's top corners, drawn up (0) or pressed
// (1). Clicks on them are the menu layer's.
void BTN_zap_boxes(int pressed);
// A tab of the tab strip in 'column', 'row'. A click on it (menus open or
// not) sets *selection to 'value' and returns 1 in that frame.
int BTN_tab(int column, int row, int* selection, int value, std::string_view name);
// The compass disc and the two zoom buttons of the 2-D maps centred on
// (x, y): a click on a zoom button zooms the map view, a click on the disc
// pans it towards the click, farther for a click farther from the centre.
void BTN_pan_zoom(float x, float y);

// ---------------------------------------------------------------------------
// Value widgets
// ---------------------------------------------------------------------------

// Check box (style 0) or radio look (any other) at (x, y).
//   frame          menu closed           menu open
//   mouse over     help text             nothing
//   press on box   *value 0 <-> 1, 1     nothing, 0
int BTN_bool(float x, float y, int* value, std::string_view label, int style);
// Radio item: chosen while *value == choice. A press sets *value = choice
// and returns 1, also on the item already chosen.
int BTN_is_int(float x, float y, int* value, int choice, std::string_view label);
// Push button centred on (x, y), as wide as its label + 21. 'active' draws it
// pressed. A press (menus closed) returns 1; with 'active' 0 and 'flash' set
// the pressed look is shown at once, before the caller's action runs.
int BTN_action(float x, float y, int active, int flash, std::string_view label);
// Number field of 'digits' digit wheels from x, 'decimals' of them after
// the point, stepped by clicks (no typing): a press above a digit's middle
// (mnw.my >= y + 3) adds one unit of that digit's place, below subtracts it.
//   frame          menu closed                menu open
//   mouse on row   help text                  nothing
//   press          step digit, 1              nothing, 0
//   every frame    *value clamped to low .. high
// Only digits 0 to 9 react; a press on the border of two digits steps both.
int BTN_flt_range(float x, float y, float* value, int digits, int decimals, float low, float high,
                  std::string_view label);
// The same bounded by what the field shows: +-(10^digits - 1) / 10^decimals
// (signed), or 0 up to that. 1 to 10 digits.
int BTN_flt(float x, float y, float* value, int digits, int decimals, int is_signed, std::string_view label);
// An integer field: the value steps as a float and is stored back rounded
// half away from zero.
int BTN_int_range(float x, float y, int* value, int digits, float low, float high, std::string_view label);
// A number shown in a box, not editable.
void BTN_display_number(float x, float y, float value, int digits, int decimals, std::string_view label);
// The number box of width 'width' centred on (x, y) with n pairs of digit
// arrows, 10 units apart, shifted by 'offset'.
void BTN_util_draw_boxed_button(float x_centre, float y_centre, float width, float offset, int n);
// Horizontal slider over x .. x + dx: low at the left (a reversed range
// keeps its fill from low). Fill colour 11 draws no fill; 'text' is shown
// above the right end (numbers) or centred (anything else).
//   frame                 draggable                       not draggable
//   button up             releases every slider's grab    nothing
//   drag in its band      *value follows mnw.mx, 1        nothing
// The band is 10 units above and below y, 20 while a slider is grabbed, so a
// drag that wanders off keeps its slider.
int BTN_horz_slider(float x, float y, float dx, int fill_colour, float low, float high, float* value, int draggable,
                    std::string_view label, std::string_view text);
// Vertical scroll bar from y_bottom to y_top, low at the top. A press on
// the top arrow steps *value down by 1, on the bottom arrow up by 1 (both
// return 0); a drag on the track sets it and returns 1. low >= high draws
// only the track.
int BTN_vert_slider(float x, float y_bottom, float y_top, int low, int high, int* value);

// ---------------------------------------------------------------------------
// Lists and text entry
// ---------------------------------------------------------------------------

// Choice list at (x, y) over 'items' joined by "-" (two dashes in a row make
// an empty item, which cannot be chosen). Its code is trunc(1024 y + x).
//   frame                         result
//   press on the box              opens its pop-up (menu slot 1519), 0
//   pop-up open                   fills the pop-up each frame (the menu
//                                 layer draws it and takes the choice), 0
//   a choice arrived              *selection = the item, 1
// The pop-up moves a row a frame (with the selection) until it fits the
// screen. A "|" in the items or more than 300 items is fatal.
int BTN_textlist(float x, float y, int* selection, std::string_view items, std::string_view label);
// Scrolling list of entries first .. last, one per 10-unit row, *top on the
// row at y. Kinds: 992 names from name_source, 993 navaids, 994 airports
// (both with a name search field, code 0, and an identifier search field,
// code 1, typed into 'search', which should be C_s_input), 995, 998 and
// 999 the file dialog's entries. A press on a row brings that entry to the
// middle row; a press on a search field takes the keyboard; either returns 1.
// dx <= 0 takes io_dx; dy <= 0 takes io_dy centred on y.
int BTN_big_name_list(int kind, float x, float y, float dx, float dy, int* top, int* hover, int first, int last,
                      char* search, std::string (*name_source)(int));
// File field: a folder button at x - 17 that runs the file dialog
// 'dialog' (998 open) for 'file_kind', then the name in a 300-unit box.
// Returns 1 when the dialog was opened; a choice fills *name and *path.
int BTN_select_file(float x, float y, std::string* name, std::string* path, int file_kind, int dialog,
                    std::string_view label);
// The same on two 500-character fields (guarded copies both ways).
int BTN_select_file(float x, float y, char* name, char* path, int file_kind, int dialog, std::string_view label);
// One-line text entry of at most size - 1 characters (1 <= size <= 500).
//   frame                       result
//   press on the field          takes the keyboard (mnw.entry_field =
//                               'field'), C_s_input = *text, 1
//   field has the keyboard      *text = C_s_input cut to size - 1, cursor
//   flying (mnw.top_win 0)      as above, every frame, without a click
// Any press ends the entry (the frame sets entry_field -1), as do the keys
// "+", "=", "-", "_", the arrows and Tab, and a change of screen.
int BTN_enterstring(float x, float y, std::string* text, int size, int field, std::string_view label);
// The same on a char field of 'size' bytes (guarded copies).
int BTN_enterstring(float x, float y, char* text, int size, int field, std::string_view label);

// Tests only: forgets the horizontal sliders' grab.
void BTN_test_reset();

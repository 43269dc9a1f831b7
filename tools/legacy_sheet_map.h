// legacy_sheet_map.h -- where the legacy panel primitives read their art:
// every region of the five default legacy sheets, with the primitive that
// reads it. Regions are texels of a 512 x 512 grid, s from the left, t from
// the bottom, spanning [s0, s1) x [t0, t1). Used by gen_legacy_sheets (it
// draws each region's art, or a flat colour for the probe set) and by the
// tests that check the sheets.
#pragma once

#include <cstddef>

enum LegacySheet { LS_NEAR, LS_LIN, LS_BLEND, LS_COMPASS, LS_HSI, LS_SHEETS };

// What is drawn in a region.
enum LegacyArt {
  LA_FONT,      // a glyph block: font number in 'arg'
  LA_DRUM,      // digit drum: digits 9 rows apart, 0 centred on row 271 and 361
  LA_COMPASS,   // compass strip: 0.4 column a degree leftward, N at columns 164 and 20
  LA_HEADING,   // heading strip: 1.2 columns a degree rightward, 0 at column 41
  LA_MINUS,     // the drum counter's minus
  LA_NEEDLE,    // needle kind 'arg'
  LA_CARD,      // compass card drawn to fill the region
  LA_SWITCH,    // a switch or button cell
  LA_SELECTOR,  // a row of selector knobs 'arg' texels apart
  LA_LAMP,      // self-lit cells (lights, annunciators, lit read-outs)
  LA_LEVER,     // lever knobs
  LA_WINDOW,    // the blend sheet's window: a frame with a clear middle
  LA_PITCH,     // horizon pitch card: sky above row 384, ground below, 'arg' tenths of a texel a degree
  LA_BANK,      // horizon bank scale: ticks round the top, clear elsewhere
  LA_BEZEL,     // horizon bezel: a frame round a clear window, 'arg' 1 square (electronic), 0 round
  LA_SHADOW,    // the bezel's shadow: clear in the middle, darkening toward the rim
  LA_SYMBOL,    // director cells: 'arg' 0 the aircraft symbol, 1 the single-cue V-bar
  LA_SOLID,     // plain ink, tinted by the primitive's colour (tick bars, the tape bar's texel)
  LA_PATCH,     // the airspeed dials' unit patch: "KNOTS" in small letters on the face
  LA_GEAR_LAMP, // gear lamps, two states 7 rows apart from the top: red, green, red, green
  LA_MAGNETO,   // magneto and starter key: one 16 x 16 cell a state, 15 texels apart
  LA_ANNUNCIATOR,  // annunciator lights, 10 rows a type from type 377 at the top, each its legend
  LA_MAP_SYMBOL,   // a moving-map symbol: 'arg' 0 NDB, 1 VOR, 2 fix, 3 airport
  LA_MAP_MARK,     // the selection mark of the map option buttons and the HITS page keys
};

struct LegacyRegion {
  LegacySheet sheet;
  LegacyArt   art;
  int         arg;
  int         s0, s1, t0, t1;
  const char* what;  // the primitive and use that read it
};

// Regions of the sheets. The control-image cells stand for every state a
// row of the cell table can reach in use (a selector's positions, a
// read-out's digits).
inline const LegacyRegion LEGACY_REGIONS[] = {
    // Fonts of the nearest sheet (the legacy fonts).
    {LS_NEAR, LA_FONT, 109, 1, 127, 450, 505, "font 109"},
    {LS_NEAR, LA_FONT, 110, 1, 127, 387, 442, "font 110"},
    {LS_NEAR, LA_FONT, 111, 1, 127, 324, 379, "font 111"},
    {LS_NEAR, LA_FONT, 114, 1, 127, 261, 316, "font 114"},
    {LS_NEAR, LA_FONT, 112, 1, 91, 178, 189, "font 112, numeric set"},
    {LS_NEAR, LA_FONT, 113, 1, 91, 158, 169, "font 113, numeric set"},
    {LS_NEAR, LA_FONT, 115, 1, 85, 138, 149, "font 115, temperature set"},
    {LS_NEAR, LA_FONT, 118, 0, 252, 0, 110, "font 118 (under the switch cells)"},
    // Control images of the nearest sheet.
    {LS_NEAR, LA_SWITCH, 0, 0, 512, 0, 30, "switches and buttons, first row (types 1-3, 30-33, 67-70, 76, 90-95, 616)"},
    {LS_NEAR, LA_SWITCH, 0, 0, 446, 44, 74, "switches and buttons, second row (types 4-5, 11-12, 21, 36-44, 60-65, 74, 94)"},
    {LS_NEAR, LA_SELECTOR, 21, 168, 337, 307, 329, "selector knobs (types 6-7, 16-27, 34-35, 46-59)"},
    {LS_NEAR, LA_SWITCH, 0, 130, 160, 308, 368, "gear handle GA (type 13)"},
    {LS_NEAR, LA_SWITCH, 0, 130, 168, 369, 512, "gear handle HM (type 15)"},
    {LS_NEAR, LA_GEAR_LAMP, 0, 160, 168, 331, 368, "gear and clutch lights (types 81, 82, 84)"},
    {LS_NEAR, LA_MAGNETO, 0, 0, 76, 197, 213, "starters (types 87, 88)"},
    {LS_NEAR, LA_SWITCH, 0, 502, 512, 383, 507, "trim wheels (types 158, 161)"},
    {LS_NEAR, LA_SWITCH, 0, 452, 512, 363, 383, "trim wheels (types 159, 160)"},
    {LS_NEAR, LA_LAMP, 0, 130, 384, 230, 246, "audio panel GA (type 173)"},
    {LS_NEAR, LA_LAMP, 0, 130, 384, 209, 225, "audio panel BC (type 174)"},
    {LS_NEAR, LA_LAMP, 0, 390, 444, 208, 220, "marker lights (types 175, 176)"},
    {LS_NEAR, LA_SWITCH, 0, 426, 446, 225, 241, "DME knob (types 193, 195, 197)"},
    {LS_NEAR, LA_LAMP, 0, 1, 37, 190, 254, "DME digits (types 193-197)"},
    {LS_NEAR, LA_SWITCH, 0, 130, 448, 257, 271, "radio heads (types 198, 199); the display mode (268-272) and map mode (219-227) cells share it"},
    {LS_NEAR, LA_LAMP, 0, 130, 448, 271, 277, "radio heads, lit row (types 198, 199)"},
    {LS_NEAR, LA_LAMP, 0, 129, 384, 284, 300, "GPS keys (types 204, 205)"},
    {LS_NEAR, LA_LAMP, 0, 1, 128, 95, 118, "DME source lights (types 256, 257)"},
    {LS_NEAR, LA_LAMP, 0, 420, 508, 351, 363, "localizer scale (type 259)"},
    {LS_NEAR, LA_LAMP, 0, 496, 508, 263, 351, "glide-slope scale (type 260)"},
    {LS_NEAR, LA_LAMP, 0, 0, 105, 119, 129, "gear lights (type 264)"},
    {LS_NEAR, LA_ANNUNCIATOR, 0, 449, 489, 171, 351, "annunciators (types 377-394)"},
    {LS_NEAR, LA_LAMP, 0, 97, 351, 92, 206, "autopilot annunciators and engage buttons, modes -1 to 6"},
    {LS_NEAR, LA_LAMP, 0, 385, 415, 92, 206, "autopilot annunciators and engage buttons, mode 8"},
    {LS_NEAR, LA_LAMP, 0, 481, 511, 92, 206, "autopilot annunciators and engage buttons, mode 11"},
    {LS_NEAR, LA_LAMP, 0, 99, 125, 204, 254, "angle-of-attack cue (type 519)"},
    {LS_NEAR, LA_SWITCH, 0, 63, 94, 107, 135, "course deviation pieces (types 581-588)"},
    {LS_NEAR, LA_SWITCH, 0, 386, 448, 308, 338, "RMI selectors, states 0 and 1 (types 611-613)"},
    {LS_NEAR, LA_SWITCH, 0, 472, 502, 385, 510, "RMI selectors, states 2 to 5 (types 611-613)"},
    {LS_NEAR, LA_LAMP, 0, 449, 473, 207, 221, "stall light (type 621)"},
    {LS_NEAR, LA_SWITCH, 0, 233, 313, 330, 346, "transponder mode selector GA (type 200)"},
    {LS_NEAR, LA_SWITCH, 0, 297, 392, 328, 346, "transponder mode selector BC (type 201)"},
    {LS_NEAR, LA_SWITCH, 0, 168, 248, 330, 346, "transponder mode selector HM (type 202)"},
    {LS_NEAR, LA_SWITCH, 0, 315, 365, 317, 327, "transponder mode selector HMs (type 203)"},
    {LS_NEAR, LA_LAMP, 0, 160, 168, 325, 333, "transponder reply lamp (types 200-203)"},
    // The linear sheet: strips, drums, needles, cards, levers.
    {LS_LIN, LA_DRUM, 0, 246, 252, 257, 375, "solid tape kind 0, the digit drum"},
    {LS_LIN, LA_COMPASS, 0, 0, 184, 231, 241, "solid tape kind 1, the compass strip"},
    {LS_LIN, LA_HEADING, 0, 0, 512, 242, 256, "solid tape kind 2, the heading strip"},
    {LS_LIN, LA_MINUS, 0, 81, 84, 124, 129, "the drum counter's minus"},
    {LS_LIN, LA_FONT, 116, 25, 92, 148, 159, "font 116, digit set"},
    {LS_LIN, LA_FONT, 117, 25, 92, 130, 141, "font 117, digit set"},
    {LS_LIN, LA_CARD, 1, 1, 119, 258, 376, "compass card, other kinds"},
    {LS_LIN, LA_CARD, 2, 122, 240, 258, 376, "compass card kind 2"},
    {LS_LIN, LA_LEVER, 0, 187, 410, 169, 234, "lever knobs (types 133-151)"},
    {LS_LIN, LA_LEVER, 0, 424, 436, 147, 159, "lever knob, second state (types 145-147)"},
    {LS_LIN, LA_SWITCH, 0, 175, 185, 209, 230, "trim and flap indices (types 153, 162-165)"},
    {LS_LIN, LA_SWITCH, 0, 8, 22, 74, 88, "horizon and slip symbols (types 520-522, 546-550)"},
    // The horizons: pitch cards (row 384 the horizon; the electronic card travels 1.6 texels a
    // degree, and the sheet holds it from 39 degrees down to 40 up, below the heading strip; the
    // mechanical card 0.9 a degree, 60 each way), bank scales, bezels and the director cells.
    {LS_LIN, LA_PITCH, 16, 384, 512, 257, 512, "pitch card, electronic horizons"},
    {LS_LIN, LA_PITCH, 9, 256, 384, 266, 502, "pitch card, mechanical horizons"},
    {LS_LIN, LA_BANK, 0, 128, 256, 384, 512, "bank scale, electronic horizons"},
    {LS_LIN, LA_BANK, 0, 0, 128, 384, 512, "bank scale, mechanical horizons"},
    {LS_LIN, LA_SYMBOL, 0, 0, 77, 169, 185, "aircraft symbol, electronic"},
    {LS_LIN, LA_SYMBOL, 0, 80, 156, 169, 180, "aircraft symbol, electronic single cue"},
    {LS_LIN, LA_SYMBOL, 1, 80, 156, 181, 191, "director V-bar, electronic"},
    {LS_LIN, LA_SYMBOL, 0, 0, 77, 193, 224, "aircraft symbol, mechanical"},
    {LS_LIN, LA_SYMBOL, 0, 80, 156, 200, 211, "aircraft symbol, mechanical single cue"},
    {LS_LIN, LA_SYMBOL, 1, 80, 156, 212, 223, "director V-bar, mechanical"},
    {LS_NEAR, LA_BEZEL, 1, 342, 470, 385, 512, "horizon bezel, electronic"},
    {LS_NEAR, LA_BEZEL, 0, 170, 338, 349, 511, "horizon bezel, mechanical"},
    {LS_BLEND, LA_SHADOW, 0, 0, 512, 40, 512, "horizon bezel shadow"},
    // The blend sheet: a window frame with a clear middle.
    {LS_BLEND, LA_WINDOW, 0, 176, 336, 0, 40, "blend window"},
    // The roses: the whole images.
    {LS_COMPASS, LA_CARD, 3, 0, 128, 0, 128, "compass rose, card kind 3"},
    {LS_HSI, LA_CARD, 4, 0, 128, 0, 128, "HSI rose, card kind 4"},
    // The engine and airspeed dials' pieces.
    {LS_LIN, LA_SOLID, 0, 330, 333, 98, 108, "scale tick bar, major (engine and airspeed dials)"},
    {LS_LIN, LA_SOLID, 0, 338, 341, 98, 108, "scale tick bar, minor (engine and airspeed dials)"},
    {LS_LIN, LA_PATCH, 0, 26, 46, 114, 122, "airspeed unit patch (types 499-510)"},
    {LS_NEAR, LA_SOLID, 0, 84, 86, 102, 104, "engine tape bar texel (85, 103)"},
    // The moving map's symbols, 14 texels square, and the selection mark (types 218 to 227).
    {LS_NEAR, LA_MAP_SYMBOL, 0, 56, 70, 231, 245, "map symbol NDB"},
    {LS_NEAR, LA_MAP_SYMBOL, 1, 41, 55, 215, 229, "map symbol VOR"},
    {LS_NEAR, LA_MAP_SYMBOL, 2, 41, 55, 231, 245, "map symbol fix"},
    {LS_NEAR, LA_MAP_SYMBOL, 3, 56, 70, 215, 229, "map symbol airport"},
    {LS_NEAR, LA_MAP_MARK, 0, 385, 415, 222, 242, "selection mark (types 218-227)"},
};
inline constexpr size_t LEGACY_REGION_COUNT = sizeof(LEGACY_REGIONS) / sizeof(LEGACY_REGIONS[0]);

// The needle kinds' regions of the linear sheet (s0, s1, t0, t1), pivot
// fraction and whether the needle is self-lit: kinds 0 to 68.
struct LegacyNeedle {
  int   s0, s1, t0, t1;
  float pivot;
  bool  lit;
};
inline const LegacyNeedle LEGACY_NEEDLES[69] = {
    {88, 99, 0, 98, .3333f, 0},     {101, 110, 0, 98, .3333f, 0},   {112, 121, 0, 98, .3333f, 0},
    {123, 132, 0, 98, .3333f, 0},   {134, 145, 0, 98, .3333f, 0},   {147, 158, 0, 98, .3333f, 0},
    {160, 169, 0, 98, .3333f, 0},   {171, 180, 0, 98, .3333f, 0},   {182, 191, 0, 98, .3333f, 0},
    {193, 220, 0, 88, .5f, 0},      {193, 204, 90, 133, 0, 0},      {222, 233, 0, 98, .3333f, 0},
    {235, 244, 0, 98, .3333f, 0},   {246, 255, 0, 98, .3333f, 0},   {257, 266, 0, 98, .3333f, 0},
    {367, 373, 84, 135, 0, 1},      {268, 283, 0, 98, .5f, 0},      {285, 300, 0, 98, .5f, 0},
    {302, 317, 0, 98, .5f, 0},      {438, 451, 146, 161, .5f, 0},   {438, 451, 129, 144, .5f, 1},
    {453, 466, 146, 161, .5f, 0},   {453, 466, 129, 144, .5f, 1},   {468, 481, 146, 161, .5f, 0},
    {468, 481, 129, 144, .5f, 1},   {483, 496, 146, 161, .5f, 0},   {484, 497, 129, 144, .5f, 1},
    {498, 511, 146, 161, .5f, 0},   {499, 512, 129, 144, .5f, 1},   {381, 438, 0, 121, .5f, 0},
    {447, 504, 0, 121, .5f, 1},     {440, 445, 0, 121, .5f, 0},     {506, 512, 0, 121, .5f, 1},
    {410, 420, 169, 241, .5f, 0},   {421, 430, 169, 241, .5f, 1},   {319, 326, 0, 47, .3333f, 0},
    {328, 335, 0, 47, .3333f, 0},   {337, 343, 0, 47, .3333f, 0},   {175, 183, 187, 196, .5f, 1},
    {375, 379, 84, 135, .3333f, 1}, {6, 22, 1, 16, .5f, 1},         {6, 22, 19, 34, .5f, 1},
    {6, 22, 37, 52, .5f, 1},        {6, 22, 55, 70, .5f, 1},        {402, 421, 129, 161, .5f, 1},
    {381, 400, 129, 161, .5f, 1},   {50, 66, 97, 113, .5f, 1},      {66, 78, 97, 113, .5f, 1},
    {319, 326, 84, 152, 0, 0},      {423, 436, 128, 144, .5f, 1},   {175, 183, 199, 208, .5f, 1},
    {352, 357, 84, 117, .3333f, 0}, {359, 365, 84, 117, .3333f, 0}, {206, 213, 90, 133, .3333f, 0},
    {213, 220, 90, 133, .3333f, 0}, {344, 350, 84, 135, 0, 0},      {345, 352, 0, 47, 0, 0},
    {354, 360, 0, 47, 0, 0},        {362, 369, 0, 47, 0, 0},        {371, 378, 0, 47, .3333f, 0},
    {431, 450, 177, 233, 0, 0},     {24, 40, 0, 36, 1, 0},          {40, 56, 0, 36, 0, 0},
    {56, 72, 0, 36, 1, 0},          {72, 88, 0, 36, 0, 0},          {24, 40, 44, 80, 1, 0},
    {40, 56, 44, 80, 0, 0},         {56, 72, 44, 80, 1, 0},         {72, 88, 44, 80, 0, 0},
};

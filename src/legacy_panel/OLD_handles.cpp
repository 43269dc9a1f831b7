// OLD_handles.cpp -- the legacy control images (one sheet cell per
// instrument type and state) and the lever slider.
// Runs: main thread, in the legacy panel pass, once per slot and frame.
// Reads: skyc (lit sheets), ren.trans_panel, ins_type, ins_size, mnw
// (origin, mouse, menu, drag), msc.show_hotspots.
// Writes: the OpenGL state and colour, mnw.cursor_type, the lever's value.
#include "OLD_prims.h"

#include <cmath>

#include "core/hl_types.h"
#include "shell/HL_GRAPH.h"

namespace {

// A cell of the legacy sheets: region in texels (s0..s1, t0..t1), colour
// (0 the panel's manual lighting, 44 self-lit, 46 and 45 the engage
// buttons' two lit colours), the sheet, whether it scales with ins_size,
// and a shift of its centre in y (unscaled units).
struct old_cell {
  double s0 = 0, s1 = 0, t0 = 0, t1 = 0;
  int    colour = 0;
  bool   linear = false;
  bool   scaled = true;
  float  dy     = 0;
};

old_cell box(double s0, double s1, double t0, double t1) {
  old_cell c;
  c.s0 = s0, c.s1 = s1, c.t0 = t0, c.t1 = t1;
  return c;
}
old_cell lit(old_cell c) {
  c.colour = 44;
  return c;
}
old_cell lin(old_cell c, bool scaled) {
  c.linear = true;
  c.scaled = scaled;
  return c;
}
// A row of 21-texel selector cells at t 307-329 from s0.
old_cell selector(double s0, double c) { return box(s0 + 21 * c, s0 + 22 + 21 * c, 307, 329); }
// The four-tank selectors: state to cell.
int tank_cell(int type, int n) {
  switch (type) {
    case 16: return n == 0 ? 1 : (n == 4 ? 3 : 0);
    case 17: return n == 1 ? 1 : (n == 2 ? 3 : 0);
    case 18: return n == 1 ? 1 : (n == 2 ? 3 : (n == 4 ? 2 : 0));
    case 19:
    case 22: return n >= 1 && n <= 3 ? n : 0;
    case 20: return n >= 1 && n <= 4 ? n : 0;
  }
  return 0;
}

// The autopilot modes' columns: (129 + 32c) to (159 + 32c).
old_cell ap_column(int c, double t0, double t1) { return box(129 + 32 * c, 159 + 32 * c, t0, t1); }
// Annunciators 419 to 429 and engage buttons 446 to 478 by mode.
constexpr int ANN_COLUMN[] = {-1, 1, 2, 3, 4, 5, 6, 2, 8, 0, 11};                // 419 to 429
constexpr int ENGAGE_COLUMN[] = {-1, 1, 2, 3, 4, 5, 6, 2, 8, 11, 0};              // 446 to 478, three a mode
static_assert(sizeof(ANN_COLUMN) / sizeof(int) == 11 && sizeof(ENGAGE_COLUMN) / sizeof(int) == 11, "modes");

// The cell of instrument type 'type' in state 'n'; false: nothing drawn.
bool cell_of(int type, int n, old_cell* out) {
  const double N = n;  // states may be any int: the arithmetic stays in double
  old_cell     c;
  switch (type) {
    case 1: c = box(256, 286, 0, 30); break;
    case 2: c = box(288, 318, 0, 30); break;
    case 3: c = box(384, 414, 0, 30); break;
    case 4: case 5: c = box(0, 30, 44, 74); break;
    case 6: case 7: case 34: case 35: case 46: case 47: case 48: case 49: case 50: case 51:
      c = selector(210, N); break;
    case 11: c = box(384, 414, 44, 74); break;
    case 12: c = box(416, 446, 44, 74); break;
    case 13: c = box(130, 160, 308, 368); break;
    case 15: c = box(130, 168, 369, 513); break;
    case 16: case 17: case 18: case 19: case 20: case 22: c = selector(189, tank_cell(type, n)); break;
    case 21: c = box(288, 318, 44, 74); break;
    case 23: case 24: case 25: case 26: c = selector(231, N); break;
    case 27: c = selector(168, N); break;
    case 29: case 45: case 395: c = box(210 + 42 * N, 232 + 42 * N, 307, 329); break;
    case 30: c = box(448, 478, 0, 30); break;
    case 31: c = box(480, 510, 0, 30); break;
    case 32: case 33: c = box(192 + 32 * N, 222 + 32 * N, 0, 30); break;
    case 36: c = box(96, 126, 44, 74); break;
    case 37: case 38: case 39: case 40: case 41: case 42: case 43: case 44: c = box(64, 94, 44, 74); break;
    case 52: case 53: case 54: case 55: case 56: case 58: case 59: c = selector(189, N); break;
    case 60: c = box(32, 62, 44, 74); break;
    case 61: c = box(128, 158, 44, 74); break;
    case 62: c = box(224, 254, 44, 74); break;
    case 63: c = box(256, 286, 44, 74); break;
    case 64: c = box(320, 350, 44, 74); break;
    case 65: c = box(352, 382, 44, 74); break;
    case 66: c = box(448, 492, 221, 231); break;
    case 67: c = box(32, 62, 0, 30); break;
    case 68: c = box(0, 30, 0, 30); break;
    case 69: c = box(320, 350, 0, 30); break;
    case 70: case 72: c = box(480, 510, 0, 30); break;
    case 74: c = box(160, 190, 44, 74); break;
    case 76: c = box(416, 446, 0, 30); break;
    case 81: case 82: c = lit(box(160, 168, 360 - 7 * N, 368 - 7 * N)); break;
    case 84: c = lit(box(160, 168, 345 - 7 * N, 353 - 7 * N)); break;
    case 87: case 88: c = box(15 * N, 16 + 15 * N, 197, 213); break;
    case 90: c = box(128, 158, 0, 30); break;
    case 91: c = box(448, 478, 0, 30); break;
    case 92: c = box(64, 94, 0, 30); break;
    case 93: c = box(96, 126, 0, 30); break;
    case 94: c = box(192, 222, 44, 74); break;
    case 95: c = box(352, 382, 0, 30); break;
    // The levers keep their texel size at every scale.
    case 133: c = lin(box(187, 219, 202, 234), false); break;
    case 134: c = lin(box(187, 219, 169, 195), false); break;
    case 135: c = lin(box(219, 251, 202, 234), false); break;
    case 136: c = lin(box(219, 251, 169, 195), false); break;
    case 137: c = lin(box(251, 283, 202, 234), false); break;
    case 138: c = lin(box(251, 283, 169, 195), false); break;
    case 139: c = lin(box(283, 315, 202, 234), false); break;
    case 140: c = lin(box(283, 315, 169, 195), false); break;
    case 141: c = lin(box(315, 347, 202, 234), false); break;
    case 142: case 143: c = lin(box(347, 379, 202, 234), false); break;
    case 144: c = lin(box(315, 347, 169, 195), false); break;
    case 145: case 146: case 147:
      if (n == 0) c = lin(box(380, 410, 202, 234), false);
      else if (n == 1) c = lin(box(424, 436, 147, 159), false);
      else return false;
      break;
    case 148: c = lin(box(347, 379, 169, 195), false); break;
    case 149: case 150: case 151: c = lin(box(380, 410, 169, 195), false); break;
    case 153: c = lin(box(175, 185, 222, 230), false); break;
    case 158: case 161: c = box(502, 512, 383 + 64 * N, 443 + 64 * N); break;
    case 159: case 160: c = box(452, 512, 363 + 10 * N, 373 + 10 * N); break;
    case 162: case 165: c = lin(box(175, 185, 216, 224), true); break;
    case 163: case 164: c = lin(box(175, 185, 209, 217), true); break;
    case 173: c = lit(box(130 + 32 * N, 160 + 32 * N, 230, 246)); break;
    case 174: c = lit(box(130 + 32 * N, 160 + 32 * N, 209, 225)); break;
    case 175: case 176: c = lit(box(390 + 18 * N, 408 + 18 * N, 208, 220)); break;
    case 193: case 195: case 197:
      if (n == 0) c = box(426, 446, 225, 241);
      else if (n >= 1) c = lit(box(1, 17, 246 - 8 * N, 254 - 8 * N));
      else return false;
      break;
    case 194: case 196:
      if (n < 1) return false;
      c = lit(box(21, 37, 246 - 8 * N, 254 - 8 * N));
      break;
    case 198: case 199:
      if (n >= 0 && n <= 9) c = box(130 + 32 * N, 160 + 32 * N, 257, 273);
      else if (n >= 10) c = lit(box(130 + 32 * (N - 10), 160 + 32 * (N - 10), 271, 277));
      else return false;
      break;
    case 200: c = box(233 + 16 * N, 249 + 16 * N, 330, 346); break;
    case 201: c = box(297 + 19 * N, 315 + 19 * N, 328, 346); break;
    case 202: c = box(168 + 16 * N, 184 + 16 * N, 330, 346); break;
    case 203: c = box(315 + 10 * N, 325 + 10 * N, 317, 327); break;
    case 204: c = lit(box(129 + 32 * N, 159 + 32 * N, 284, 300)); break;
    case 205: c = lit(box(258 + 32 * N, 288 + 32 * N, 284, 300)); break;
    case 206: c = lit(box(354, 384, 275 - 8 * N, 283 - 8 * N)); break;
    // The map's heading read-out box (kind 1 of the map screens and the HITS display), and the
    // selection mark of the map option buttons and the HITS page buttons for every other kind;
    // the map screens and the HITS display draw both at scale 1.
    case 218: case 219: case 220: case 221: case 222: case 223: case 224: case 225: case 226: case 227:
      c        = n == 1 && type != 218 && type != 225 && type != 226 ? lit(box(390, 448, 257, 277)) : lit(box(385, 415, 222, 242));
      c.scaled = type == 218 || type == 225 || type == 226;
      break;
    case 256: c = box(1 + 33 * N, 29 + 33 * N, 106, 118); break;
    case 257: c = box(1 + 33 * N, 29 + 33 * N, 95, 107); break;
    case 259: c = lit(box(420, 508, 351, 363)); break;
    case 260: c = lit(box(496, 508, 263, 351)); break;
    case 264: c = lit(box(27 * N, 24 + 27 * N, 119, 129)); break;
    case 268: case 269: case 270: case 271: case 272: c = lit(box(322, 352, 255, 277)); break;
    case 519:
      if (n == 0) c = lit(box(99, 125, 240, 254));
      else if (n == 1) c = lit(box(99, 125, 219, 239));
      else if (n == 2) c = lit(box(99, 125, 204, 218));
      else return false;
      break;
    case 520: case 521: case 522: case 546: case 547: case 548: case 549: case 550:
      c = lin(box(8, 22, 74, 88), true);
      break;
    case 581: case 582: case 583: case 584: case 585: case 586: case 587: case 588:
      switch (n) {
        case 0: c = box(63, 75, 118, 128); break;
        case 1: c = box(63, 75, 109, 119); break;
        case 2: c = box(77, 85, 115, 135); break;
        case 3: c = box(86, 94, 115, 135); break;
        case 4: c = box(77, 93, 107, 115); break;
        default: return false;
      }
      break;
    case 611: case 612: case 613:
      switch (n) {
        case 0: c = box(386, 416, 308, 338); break;
        case 1: c = box(418, 448, 308, 338); break;
        case 2: c = box(472, 502, 418, 448); break;
        case 3: c = box(472, 502, 385, 415); break;
        case 4: c = box(472, 502, 480, 510); break;
        case 5: c = box(472, 502, 450, 480); break;
        default: return false;
      }
      break;
    case 616: case 617: c = box(160, 190, 0, 30); break;
    case 621: c = lit(box(449, 473, 207, 221)); break;
    default:
      if (type >= 377 && type <= 394) {  // annunciators, ten rows apart
        const double i = type - 377;
        c              = lit(box(449, 489, 341 - 10 * i, 351 - 10 * i));
      } else if (type >= 419 && type <= 429) {
        c = lit(ap_column(ANN_COLUMN[type - 419], 197, 205));
      } else if (type >= 446 && type <= 478) {
        // Engage buttons: GA, BC and HM styles in turn; 442 to 445 lie in
        // the range but are no engage button and draw nothing.
        const int col = ENGAGE_COLUMN[(type - 446) / 3], style = (type - 446) % 3;
        if (n < 0 || n > 2) return false;
        static constexpr double T[3][2][2] = {{{171, 189}, {188, 196}}, {{139, 155}, {153, 169}},
                                              {{92, 122}, {123, 141}}};
        static constexpr float  DY[3][2]   = {{-3, 9}, {1, 0}, {1, 1}};
        const int row = n == 0 ? 0 : 1;
        c             = ap_column(col, T[style][row][0], T[style][row][1]);
        c.colour      = n == 0 ? 0 : (n == 1 ? 46 : 45);
        c.dy          = DY[style][row];
      } else {
        return false;
      }
  }
  *out = c;
  return true;
}

}  // namespace

bool OLD_handle_cell(int type, int state, float* s0, float* s1, float* t0, float* t1, int* colour, int* slot) {
  old_cell c;
  if (!cell_of(type, state, &c)) return false;
  *s0 = (float)c.s0, *s1 = (float)c.s1, *t0 = (float)c.t0, *t1 = (float)c.t1;
  *colour = c.colour;
  *slot   = c.linear ? lin_tex() : near_tex();
  return true;
}

void OLD_plot_INS_handle(float x, float y, int32_t state) {
  old_cell c;
  if (!cell_of(ins_type, state, &c)) return;
  const float k  = c.scaled ? ins_size : 1.0f;
  const float W  = (float)(c.s1 - c.s0) * 0.5f * k, H = (float)(c.t1 - c.t0) * 0.5f * k;
  const float cy = y + c.dy;
  const float s0 = (float)(c.s0 / OLD_SHEET_TEXELS), s1 = (float)(c.s1 / OLD_SHEET_TEXELS);
  const float t0 = (float)(c.t0 / OLD_SHEET_TEXELS), t1 = (float)(c.t1 / OLD_SHEET_TEXELS);
  OGL_2dquad(c.linear ? lin_tex() : near_tex(), c.colour, ren.trans_panel ? 0.4f : 1.0f, x - W, cy - H, s0, t0,
             x - W, cy + H, s0, t1, x + W, cy + H, s1, t1, x + W, cy - H, s1, t0, 1, 5);
}

int32_t OLD_plot_econ(float va, float vb, float* value, float ya, float yb, float half_w, int32_t follow) {
  const float lo_y = ya < yb ? ya : yb, hi_y = ya < yb ? yb : ya;
  float       h;
  if (va == vb) {
    h = (ya + yb) * 0.5f;
  } else {
    h = ya + (yb - ya) / (vb - va) * (*value - va);
    h = h < lo_y ? lo_y : (h > hi_y ? hi_y : h);
  }
  OLD_plot_INS_handle(0, h, 0);

  // The box reaches 10 units beyond each end of the travel.
  const float bx0 = -half_w * ins_size, bx1 = half_w * ins_size;
  const float by0 = yb - 10 * ins_size, by1 = ya + 10 * ins_size;
  if (msc.show_hotspots) OGL_framerect(53, 0.5f, bx0, by0, bx1 - bx0, by1 - by0);

  const float mx = mnw.mx - mnw.win_x, my = mnw.my - mnw.win_y;
  const bool  hover = mnw.menu_up == -1 && mx >= bx0 && mx <= bx1 && my >= by0 && my <= by1;
  if (hover) mnw.cursor_type = ins_type >= 133 && ins_type <= 151 ? 11 : 10;
  if (!((hover && mnw.now_dragging) || follow)) return 0;

  const float lo_v = va < vb ? va : vb, hi_v = va < vb ? vb : va;
  float       v;
  if (ya == yb) {
    v = (va + vb) * 0.5f;
  } else {
    v = va + (vb - va) / (yb - ya) * (my - ya);
    v = v < lo_v ? lo_v : (v > hi_v ? hi_v : v);
  }
  *value = v;
  return 1;
}

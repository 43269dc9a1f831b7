// MENUS.cpp -- the menu bar: its records and layout, the menu and text files
// of the language, clicks on the bar and its drawing.
// Runs: main thread. The files are read at start-up and on a language
// change; clicks from the window procedure; drawing once a frame after the
// application frame.
// Reads: mnw (language, canvas, mouse, screen), net.use_ip, env.planet, ren,
// msc, stl, flt[0]. Writes: menu, stl.text, mnw.menu_up, mnw.mouse_clicked,
// the choice-list globals, the error log.
//
// Index
//   [Menu file]   MACIBM_clear_menus, MACIBM_read_menus, create and append
//   [Language]    MACIBM_setupforlang, MACIBM_read_text
//   [Clicks]      MACIBM_handleclick
//   [Drawing]     MACIBM_draw_menus

#include "shell/MENUS.h"

#include <cstring>

#include "aircraft/INITPLN.h"
#include "core/IO_UTILS.h"
#include "core/hl_gl.h"
#include "devices/HL_NET.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "platform/sys_platform.h"
#include "pluginhost/TolvPluginGlue.h"
#include "scenery/INITNAV.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "core/hl_alert.h"
#include "shell/hl_mnw.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"
#include "sim/init_flt.h"

static constexpr int LANG_KOREAN      = 5;
static constexpr int KOREAN_CELL      = 13;   // texels of one glyph cell, square
static constexpr int KOREAN_PER_ROW   = 40;   // glyph cells per row of the sheet
static constexpr int KOREAN_SHEET     = 512;  // texels of the sheet's side
static constexpr int KOREAN_ADVANCE   = 15;   // canvas units from one glyph to the next
static constexpr int KOREAN_BASE      = 127;  // glyph n is stored as n / 127 + 1, n % 127 + 1
static constexpr int ITEM_WIDTH       = 180;  // width of the items of menus 7 and up
static constexpr int ITEMS_PER_COLUMN = 60;   // menus 7 and up start a new column every 60 items
static constexpr int BAR_BOTTOM       = 750;  // the bar's band, above extra_ty
static constexpr int BAR_TOP          = 768;
static constexpr int MAP_SCREEN       = 18;

static const char* const LANG_FOLDERS[LANG_COUNT] = {"english:", "french:", "german:", "italian:",
                                                      "spanish:", "korean:", "portugese:"};

const char* MENU_lang_folder(int lang) { return lang >= 0 && lang < LANG_COUNT ? LANG_FOLDERS[lang] : ""; }

// ===========================================================================
// [Menu file]
// ===========================================================================

static void reset_menu(menu_struct& m) {
  m.menu_name.clear();
  m.menu_prnt = -1;
  m.menux1 = m.menuy1 = m.menux2 = m.menuy2 = 0;
  m.item.clear();
}

void MACIBM_clear_menus(int mode) {
  if (mode < 1 || mode > 3) return;
  if (mode == 1) menu.clear();
  if ((int)menu.size() < MENU_COUNT) menu.resize(MENU_COUNT);
  const int first = mode == 3 ? MENU_AIRPORT_FIRST : 0;
  const int last  = mode == 1 ? MENU_COUNT - 1 : MENU_PLUGIN_FIRST - 1;
  for (int i = first; i <= last; i++) reset_menu(menu[i]);
  if (mode == 3)
    for (int i = 7; i <= 13; i++) menu[i].item.clear();
}

int MENU_line_number(const std::string& token) {
  const size_t n = token.size();
  if (n < 1 || n > 9) return -1;
  int value = 0, place = 1;
  for (size_t i = n; i-- > 0;) {
    const char c = token[i];
    int        v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c == '+') v = 1;
    else if (c == '-') v = -1;
    else return -1;
    value += v * place;
    place *= 10;
  }
  return value;
}

bool MENU_korean_pairs(const std::string& numbers, std::string* pairs) {
  pairs->clear();
  if (numbers.empty() || numbers[0] == '-' || numbers[0] == '=') {
    *pairs = numbers;
    return true;
  }
  size_t i = 0;
  while (i < numbers.size()) {
    if (numbers[i] == ' ') {
      i++;
      continue;
    }
    int n = 0, digits = 0;
    while (i < numbers.size() && numbers[i] != ' ') {
      const char c = numbers[i++];
      if (c < '0' || c > '9' || ++digits > 3) return false;
      n = n * 10 + (c - '0');
    }
    pairs->push_back((char)(n / KOREAN_BASE + 1));
    pairs->push_back((char)(n % KOREAN_BASE + 1));
  }
  return true;
}

// Width of a title or label on the bar in canvas units.
// A position on the canvas as a menu rectangle holds it: a bar of many
// menus (the plug-ins' pool has 300) runs past what 16 bits hold, and is
// stopped at the end of the range.
static int16_t menu_i16(float v) {
  if (!(v > -32768.0f)) return -32768;
  if (v > 32767.0f) return 32767;
  return (int16_t)v;
}

static float text_width(const std::string& s) {
  float w = 0.0f;
  for (const char& c : s) w += chr_dx(c);
  return w;
}

// The bar's running position: the right edge of the last bar title.
static float s_bar_x = 0.0f;

void MACIBM_create_menu(int m, int parent, const std::string& title_in) {
  if (m < 0 || m >= MENU_COUNT)
    return __MACIBM_alert(0, "Menu index out of range in create_menu!", "", "", title_in, ALERT_FATAL, "MENUS",
                          __LINE__);
  if ((int)menu.size() < MENU_COUNT) menu.resize(MENU_COUNT);
  menu_struct& me = menu[m];
  me.menu_name    = title_in.substr(0, MENU_TITLE_CHARS);

  if (parent == 0) {
    me.menu_prnt = -1;
    if (m == 0) s_bar_x = mnw.extra_sx;
    const float w = mnw.lang == LANG_KOREAN ? 16.0f * (float)(me.menu_name.size() / 2) : text_width(me.menu_name);
    me.menux1     = menu_i16(s_bar_x);
    me.menux2     = menu_i16(s_bar_x + w + 30.0f);
    me.menuy1     = menu_i16(mnw.extra_ty + BAR_BOTTOM);
    me.menuy2     = menu_i16(mnw.extra_ty + BAR_TOP);
    s_bar_x       = s_bar_x + w + 30.0f;
    return;
  }

  // A submenu takes its parent item's rectangle, so it opens in place of
  // the parent's pull-down at the row of that item.
  const int pm = parent / MENU_ITEMS, pk = parent % MENU_ITEMS;
  if (parent < 0 || pm >= MENU_COUNT || pk >= (int)menu[pm].item.size())
    return __MACIBM_alert(0, "Parent item does not exist in create_menu!", "", "", title_in, ALERT_FATAL, "MENUS",
                          __LINE__);
  const item_struct& it = menu[pm].item[pk];
  me.menu_prnt          = pm;
  me.menux1             = it.itemx1;
  me.menuy1             = it.itemy1;
  me.menux2             = it.itemx2;
  me.menuy2             = it.itemy2;
}

// Width an item's label needs in a fitted pull-down. Korean labels are
// glyph pairs, each glyph one advance of the glyph font wide (the byte
// widths of the interface font would give nonsense).
static float label_width(const item_struct& it) {
  if (it.is_korean) return (float)(KOREAN_ADVANCE * (int)(it.item_name.size() / 2));
  return text_width(it.item_name);
}

void MACIBM_append_menu(int m, int k, int code, const std::string& label, int plain) {
  if (m < 0 || k < 0) return;
  if (m >= MENU_COUNT)
    return __MACIBM_alert(0, "Menu index out of range in append_menu!", "", "", label, ALERT_FATAL, "MENUS", __LINE__);
  if (k >= MENU_ITEMS)
    return __MACIBM_alert(0, "Item index out of range in append_menu!", "", "", label, ALERT_FATAL, "MENUS", __LINE__);
  if (label.size() >= (size_t)MENU_TITLE_CHARS)
    return __MACIBM_alert(0, "Menu name too long in append_menu!", "", "", label, ALERT_FATAL, "MENUS", __LINE__);
  if ((int)menu.size() < MENU_COUNT) menu.resize(MENU_COUNT);

  menu_struct& me = menu[m];
  if ((int)me.item.size() < k + 1) me.item.resize(k + 1);
  item_struct& it = me.item[k];
  it.item_name    = label;
  it.item_code    = code;
  it.is_korean    = mnw.lang == LANG_KOREAN && !plain ? 1 : 0;

  float h = it.is_korean ? 14.0f : 12.0f;
  if (!label.empty() && label[0] == '-') h = 2.0f;
  if (!label.empty() && label[0] == '=') h = 0.0f;

  if (k == 0) {
    if (me.menu_prnt == -1) {
      it.itemy2 = me.menuy1;
      it.itemy1 = menu_i16(me.menuy1 - h);
    } else {
      it.itemy1 = me.menuy1;
      it.itemy2 = me.menuy2;
    }
    it.itemx1 = me.menux1;
    it.itemx2 = menu_i16(me.menux1 + ITEM_WIDTH);
  } else {
    const item_struct& prev = me.item[k - 1];
    it.itemy2               = prev.itemy1;
    it.itemy1               = menu_i16(prev.itemy1 - h);
    it.itemx1               = prev.itemx1;
    it.itemx2               = prev.itemx2;
  }

  if (m < MENU_FITTED) {
    float w = 0.0f;
    for (int i = 0; i <= k; i++) {
      const float wi = label_width(me.item[i]) + 30.0f;
      if (wi > w) w = wi;
    }
    for (int i = 0; i <= k; i++) {
      me.item[i].itemx1 = me.menux1;
      me.item[i].itemx2 = menu_i16(me.menux1 + w);
    }
    return;
  }

  // Fixed width: long lists run in columns of 60 and stay on the canvas.
  if (k > 0 && k % ITEMS_PER_COLUMN == 0) {
    it.itemx1 = menu_i16(me.item[k - 1].itemx1 + ITEM_WIDTH);
    it.itemx2 = menu_i16(me.item[k - 1].itemx2 + ITEM_WIDTH);
    it.itemy1 = me.item[0].itemy1;
    it.itemy2 = me.item[0].itemy2;
  }
  if (it.itemx2 + 5 > 1024) {
    const int16_t dx = (int16_t)(it.itemx2 + 5 - 1024);
    for (int i = 0; i <= k; i++) {
      me.item[i].itemx1 = (int16_t)(me.item[i].itemx1 - dx);
      me.item[i].itemx2 = (int16_t)(me.item[i].itemx2 - dx);
    }
  }
  if (it.itemy1 < 5) {
    const int16_t dy = (int16_t)(5 - it.itemy1);
    for (int i = 0; i <= k; i++) {
      me.item[i].itemy1 = (int16_t)(me.item[i].itemy1 + dy);
      me.item[i].itemy2 = (int16_t)(me.item[i].itemy2 + dy);
    }
  }
}

// Splits a menu or item line into its number and the text after the
// spaces that follow it. False when the line holds no space.
static bool split_line(const char* line, int* number, std::string* text) {
  const char* sp = strchr(line, ' ');
  if (!sp) return false;
  *number = MENU_line_number(std::string(line, (size_t)(sp - line)));
  while (*sp == ' ') sp++;
  *text = sp;
  return true;
}

// One line of the menu file: at most 499 characters, without its line end.
static void read_line(char (&line)[MENU_LINE_CHARS + 1]) { str_scan(line, MENU_LINE_CHARS + 1, 0); }

// A fault of the menu file's own making: the line cannot be taken. Fatal,
// like every other fault of the file.
static void bad_line(const char* what, const std::string& path, const char* line, int src_line) {
  __MACIBM_alert(0, what, path, line, "Trash this copy and re-install Tolvik.", ALERT_FATAL, "MENUS", src_line);
}

// A menu file: a notes line, then 20 menus of a title, at most 300 items
// and an empty line, each line under 500 characters: about 3 MB at the
// very most. A text file: 1400 strings of under 500 characters with their
// numbers, about 0.7 MB. Files larger than these caps are refused from
// their size before they are read.
constexpr long long MENU_FILE_MAX_BYTES = 16ll << 20;
constexpr long long TEXT_FILE_MAX_BYTES = 8ll << 20;

// The file a menu read could not open, as the system names it, and why.
static std::string why_not_opened(const std::string& path) {
  std::string sys = path;
  set_dir_chars(sys);
  sys = SYS_map_path(sys.c_str());
  const char* why = "it cannot be read, or its first line is not I or A";
  if (inf_too_large())
    why = "it is larger than a menu file can be";
  else if (!SYS_path_exists(sys.c_str()))
    why = "there is no such file";
  else if (SYS_is_dir(sys.c_str()))
    why = "it is a folder, not a file";
  return sys + ": " + why;
}

void MACIBM_read_menus(const std::string& name) {
  MACIBM_clear_menus(2);
  const std::string path = men_path + MENU_lang_folder(mnw.lang) + name;
  if (!inf_open(path, FTYPE_ANY, 1, 1, MENU_FILE_MAX_BYTES))
    return __MACIBM_alert(0, "Cannot open file!", path, "Trash this copy and re-install Tolvik.", why_not_opened(path),
                          ALERT_FATAL, "MENUS", __LINE__);

  char line[MENU_LINE_CHARS + 1];
  read_line(line);  // a line of notes

  const bool  korean = mnw.lang == LANG_KOREAN;
  std::string text, pairs;
  for (int m = 0;; m++) {
    read_line(line);
    if (!line[0]) break;
    if (m >= MENU_FILE_MENUS) {
      // Menus past the 20th would land on the airport submenus.
      xer << "MACIBM_read_menus: " << path << " holds more than " << MENU_FILE_MENUS
          << " menus; the menus from \"" << line << "\" on are ignored\n";
      break;
    }
    int number = 0;
    if (!split_line(line, &number, &text)) return bad_line("Menu line without a title!", path, line, __LINE__);
    if (korean && !MENU_korean_pairs(text, &pairs))
      return bad_line("Bad glyph numbers in menu title!", path, line, __LINE__);
    MACIBM_create_menu(m, number, korean ? pairs : text);
    for (int k = 0;; k++) {
      read_line(line);
      if (!line[0]) break;
      if (!split_line(line, &number, &text)) return bad_line("Menu item without a label!", path, line, __LINE__);
      if (korean && !MENU_korean_pairs(text, &pairs))
        return bad_line("Bad glyph numbers in menu item!", path, line, __LINE__);
      MACIBM_append_menu(m, k, number, korean ? pairs : text, 0);
    }
  }
  inf[inf_use].close();
}

// ===========================================================================
// [Language]
// ===========================================================================

void MACIBM_read_text(const std::string& path) {
  for (std::string& s : stl.text) s.clear();
  if (!inf_open(path, FTYPE_ANY, 1, 1, TEXT_FILE_MAX_BYTES))
    return __MACIBM_alert(0, "Could not open text file!", path, "", "", ALERT_FATAL, "MENUS", __LINE__);

  char buf[TEXT_LINE_CHARS + 1];
  for (;;) {
    const int n = int_scan(path);
    if (n < 0) break;
    if (n >= STL_TEXTS) return __MACIBM_alert(0, "Too many text strings!", "", "", path, ALERT_FATAL, "MENUS", __LINE__);
    if (!stl.text[n].empty())
      return __MACIBM_alert(0, "Trying to read a text string we already have!", stl.text[n], "", path, ALERT_FATAL, "MENUS",
                     __LINE__);
    str_scan(buf, TEXT_LINE_CHARS + 1, 0);
    stl.text[n] = buf;
  }
  inf[inf_use].close();

  int lowest = 9999;
  for (int i = STL_TEXTS - 1; i >= 0; i--)
    if (stl.text[i].empty()) lowest = i;
  xer << path << " lowest free text index=" << lowest << "\n";
}

void MACIBM_setupforlang(int reload) {
  if (reload) {
    veh[0].path[0] = 0;
    veh[0].name[0] = 0;
    load_plane(0, 0);
  }
  if (mnw.lang == LANG_KOREAN)
    tman.load_texture(1, TEX_LOAD_TEXTURE, KOREAN_GLYPH_SLOT, TEX_FORMAT_RGBA, men_path + "Korean:menu_text.png");
  MACIBM_read_menus("Tolvik.txt");
  MACIBM_read_text(txt_path + MENU_lang_folder(mnw.lang) + "Tolvik.txt");
  if (reload) {
    load_region(1);
    init_flt_0(608, 601);
  }
}

// ===========================================================================
// [Clicks]
// ===========================================================================

static bool in_rect(float x, float y, int x1, int y1, int x2, int y2) {
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

static bool title_hit(const menu_struct& m, float x, float y) {
  // A free slot has no rectangle and is never hit.
  if (!m.menux1 && !m.menuy1 && !m.menux2 && !m.menuy2) return false;
  return in_rect(x, y, m.menux1, m.menuy1, m.menux2, m.menuy2);
}

static bool choosable(const item_struct& it) {
  return !it.item_name.empty() && it.item_name[0] != '-' && it.item_name[0] != '=';
}

// A settings screen (or the about screen): not flying, not a modal screen.
static bool closable_screen(int tw) { return tw > 0 && !(tw >= 996 && tw <= 999); }

// The screen closes: the boxes show pressed for a frame, then the flight
// (or the instructor map) comes back.
static void close_screen(const char* reason) {
  BTN_zap_boxes(1);
  OGL_sbuf();
  const int next = net.use_ip[NET_SLOT_INSTRUCTED] && mnw.top_win != MAP_SCREEN ? MAP_SCREEN : 0;
  MACIBM_startwind(next, reason);
}

void MACIBM_handleclick(int close_request) {
  const int   tw = mnw.top_win;
  const float x = mnw.mx, y = mnw.my;

  // A settings screen: its close boxes in the top corners.
  if (closable_screen(tw)) {
    const bool top   = y >= mnw.win_dy - 20.0f && y <= mnw.win_dy;
    const bool boxes = top && ((x >= 0.0f && x <= 25.0f) || (x >= mnw.win_dx - 25.0f && x <= mnw.win_dx));
    if (boxes || close_request) {
      close_screen(tw == 2 && close_request ? "select airport" : "MACIBM_handleclick, close the window");
      return;
    }
  }

  // Flying: bar titles and the titles of the open menu's submenus.
  if (tw == 0) {
    const int n = (int)menu.size() < MENU_POPUP ? (int)menu.size() : MENU_POPUP;
    for (int i = 0; i < n; i++) {
      const menu_struct& m = menu[i];
      if (m.menu_prnt != -1 && m.menu_prnt != mnw.menu_up) continue;
      if (!title_hit(m, x, y)) continue;
      mnw.menu_up       = mnw.menu_up == i ? -1 : i;
      mnw.mouse_clicked = 0;
      return;
    }
  }

  const int up = mnw.menu_up;
  if (up < 0 || up >= (int)menu.size()) return;

  const std::vector<item_struct>& items = menu[up].item;
  for (int k = 0; k < (int)items.size(); k++) {
    const item_struct& it = items[k];
    if (!choosable(it) || !in_rect(x, y, it.itemx1, it.itemy1, it.itemx2, it.itemy2)) continue;
    // The command may rebuild the menus (a language change): keep the id.
    const int code    = it.item_code;
    mnw.menu_up       = -1;
    mnw.mouse_clicked = 0;
    if (TolvPHandleMenu(code) == 0) return;  // a plug-in took it
    if (up == MENU_POPUP) {
      popup_menu_select = k;
      select_popup_code = active_popup_code;
      active_popup_code = 0;
    } else {
      APP_handlemenu(code);
    }
    return;
  }

  // Nothing hit: the menu closes and the click goes to what lies below.
  mnw.menu_up = -1;
}

int MACIBM_escape() {
  if (!closable_screen(mnw.top_win)) return 0;
  close_screen("MACIBM_handleclick, close the window");
  return 1;
}

// ===========================================================================
// [Drawing]
// ===========================================================================

// Bounding box of the open pull-down, recomputed each frame it is drawn.
float m_x1, m_y1, m_x2, m_y2;

void MENU_korean_cell(int glyph, float st[4]) {
  if (glyph < 0) glyph = 0;
  const int s1 = (glyph % KOREAN_PER_ROW) * KOREAN_CELL;
  const int t1 = (glyph / KOREAN_PER_ROW) * KOREAN_CELL;
  const int s2 = s1 + KOREAN_CELL > KOREAN_SHEET ? KOREAN_SHEET : s1 + KOREAN_CELL;
  const int t2 = t1 + KOREAN_CELL > KOREAN_SHEET ? KOREAN_SHEET : t1 + KOREAN_CELL;
  st[0]        = (float)s1 / KOREAN_SHEET;
  st[1]        = (float)t1 / KOREAN_SHEET;
  st[2]        = (float)s2 / KOREAN_SHEET;
  st[3]        = (float)t2 / KOREAN_SHEET;
}

// Glyph pairs in the Korean glyph font from (x, y), one advance per glyph.
static void draw_korean(int colour, float x, float y, const std::string& pairs) {
  const float X = x + mnw.win_x, Y = y + mnw.win_y - 2.0f;
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const int g = ((unsigned char)pairs[i] - 1) * KOREAN_BASE + ((unsigned char)pairs[i + 1] - 1);
    float     st[4];
    MENU_korean_cell(g, st);
    // A cell cut at the sheet's edge is drawn as narrow as what is left.
    const float w = (st[2] - st[0]) * KOREAN_SHEET, h = (st[3] - st[1]) * KOREAN_SHEET;
    const float x0 = X + (float)(KOREAN_ADVANCE * (int)(i / 2));
    OGL_2dquad(KOREAN_GLYPH_SLOT, colour, 1.0f, x0, Y, st[0], st[1], x0, Y + h, st[0], st[3], x0 + w, Y + h, st[2],
               st[3], x0 + w, Y, st[2], st[1], 1, 5);
  }
}

static void draw_label(int colour, float x, float y, const std::string& text, bool korean) {
  if (korean) draw_korean(colour, x, y, text);
  else OGL_string(colour, x, y, text, 9999.0f, 100);
}

// The check state of an item: -1 no box, 0 empty, else ticked.
static int check_state(int up, int k, int code) {
  int state = -1;
  if (TolvPCheckMenu(up, k, &state) != 0) {
    switch (code) {
    case 616: state = env.planet == 0; break;
    case 617: state = env.planet == 1; break;
    case 1541:
    case 1542: state = ren.view_type_act == code; break;
    case 1801: state = msc.show_hotspots; break;
    case 1802: state = msc.show_descrips; break;
    case 1811: state = stl.show_text_disp; break;
    case 1814: state = stl.show_checklist; break;
    case 1816: state = msc.ai_opens; break;
    case 1817: state = msc.ai_flys; break;
    case 1818: state = msc.ai_views; break;
    default: break;
    }
  }
  // These follow the simulator's own state whatever a plug-in says.
  if (code >= 1500 && code <= 1526) state = ren.view_type_act == code;
  switch (code) {
  case 1531: state = ren.mouse_look; break;
  case 1532: state = ren.trans_panel; break;
  case 1533: state = flt[0].smoking; break;
  case 1534: state = ren.sunglasses_on; break;
  case 1535: state = ren.night_vision_on; break;
  case 1536: state = mnw.replay_mode != 0; break;
  case 1537: state = ren.show_path > 0; break;
  default: break;
  }
  return state;
}

// Label halves, kept between frames so that drawing allocates nothing.
static std::string s_left, s_right;

static void draw_open_menu(int up) {
  const menu_struct&              me    = menu[up];
  const std::vector<item_struct>& items = me.item;
  const bool                      popup = up == MENU_POPUP;

  // The pull-down box around every item with a label.
  bool any = false;
  m_x1 = m_y1 = m_x2 = m_y2 = 0.0f;
  for (const item_struct& it : items) {
    if (it.item_name.empty()) continue;
    if (!any || it.itemx1 < m_x1) m_x1 = it.itemx1;
    if (!any || it.itemy1 < m_y1) m_y1 = it.itemy1;
    if (!any || it.itemx2 > m_x2) m_x2 = it.itemx2;
    if (!any || it.itemy2 > m_y2) m_y2 = it.itemy2;
    any = true;
  }
  BTN_frame2(17, m_x1, m_y1, m_x2 - m_x1, m_y2 - m_y1, "");

  if (me.menu_prnt == -1)
    OGL_fillrect(31, 0.25f, me.menux1, me.menuy1, me.menux2 - me.menux1, me.menuy2 - me.menuy1);

  // The item under the mouse (its top row excluded), the last that matches.
  int hot = -1;
  for (int k = 0; k < (int)items.size(); k++) {
    const item_struct& it = items[k];
    if (!choosable(it) || !TolvPMenuItemEnabled(up, k)) continue;
    if (mnw.mx >= it.itemx1 && mnw.mx <= it.itemx2 && mnw.my >= it.itemy1 && mnw.my <= it.itemy2 - 1) hot = k;
  }
  if (hot >= 0) {
    const item_struct& it = items[hot];
    OGL_fillrect(31, 0.25f, it.itemx1, it.itemy1, it.itemx2 - it.itemx1, it.itemy2 - it.itemy1);
  }

  glLineWidth(1.0f);
  for (int k = 0; k < (int)items.size(); k++) {
    const item_struct& it = items[k];
    // A new column: two grooves down the whole pull-down.
    if (k > 0 && it.itemx1 != items[k - 1].itemx1) {
      OGL_line(30, 1.0f, it.itemx1 - 1, m_y1, it.itemx1 - 1, m_y2);
      OGL_line(32, 1.0f, it.itemx1, m_y1, it.itemx1, m_y2);
    }
    if (it.item_name.empty() || it.item_name[0] == '=') continue;
    if (it.item_name[0] == '-') {
      OGL_line(30, 1.0f, it.itemx1, it.itemy1 + 1, it.itemx2 - 1, it.itemy1 + 1);
      OGL_line(32, 1.0f, it.itemx1, it.itemy1, it.itemx2 - 1, it.itemy1);
      continue;
    }
    const int colour = TolvPMenuItemEnabled(up, k) ? 33 : 34;
    const float x    = it.itemx1 + (popup ? 3.0f : 18.0f), y = it.itemy1 + 3.0f;
    // The key hint after the last "[" goes to the right edge. Glyph pairs
    // may hold the byte of "[" and are never split.
    const size_t cut = it.is_korean ? std::string::npos : it.item_name.rfind('[');
    if (cut != std::string::npos && cut > 0) {
      s_left.assign(it.item_name, 0, cut);
      s_right.assign(it.item_name, cut, std::string::npos);
      draw_label(colour, x, y, s_left, false);
      draw_label(colour, it.itemx2 - 10.0f - text_width(s_right), y, s_right, false);
    } else {
      draw_label(colour, x, y, it.item_name, it.is_korean);
    }
    const int state = popup ? -1 : check_state(up, k, it.item_code);
    if (state != -1) BTN_util_element(it.itemx1 + 8, it.itemy1 + 6, 109, state ? 206 : 187, 4.5f, 4.5f, 0);
  }

  // An arrow at the right end of every item that opens a submenu.
  for (const menu_struct& sub : menu)
    if (sub.menu_prnt == up) BTN_util_element(sub.menux2 - 8, sub.menuy1 + 6, 167, 187, 4.5f, 4.5f, 0);
}

void MACIBM_draw_menus() {
  if ((int)menu.size() < MENU_COUNT) return;

  // Moving along the bar with a menu open opens the menu under the mouse.
  if (mnw.top_win == 0 && mnw.menu_up >= 0) {
    for (int i = 0; i < MENU_POPUP; i++) {
      const menu_struct& m = menu[i];
      if (m.menu_prnt == -1 && i != mnw.menu_up && title_hit(m, mnw.mx, mnw.my)) {
        MACIBM_handleclick(0);
        break;
      }
    }
  }

  const int up       = mnw.menu_up;
  const bool bar_up  = (mnw.top_win == 0 && mnw.my > BAR_BOTTOM + mnw.extra_ty) || (up >= 0 && up != MENU_POPUP);
  if (bar_up) {
    BTN_frame1(0, mnw.x_res_now / 2.0f, BAR_TOP + mnw.extra_ty - 9.0f, (float)mnw.x_res_now, 0);
    for (int i = 0; i < MENU_POPUP; i++) {
      const menu_struct& m = menu[i];
      if (m.menu_prnt != -1 || m.menu_name.empty()) continue;
      draw_label(33, m.menux1 + 10.0f, m.menuy1 + 6.0f, m.menu_name, mnw.lang == LANG_KOREAN);
    }
  }
  if (up >= 0 && up < MENU_COUNT) draw_open_menu(up);
}

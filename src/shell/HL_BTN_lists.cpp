// HL_BTN_lists.cpp -- choosing from lists and typing text: the choice list
// with its pop-up, the scrolling name list with its search fields, the
// file-name field and the one-line text entry.
// Runs: main thread, inside a frame, from the screen functions.
// Reads: mnw (mouse, keys, focus), C_s_input, the navigation lists, the file
// dialog's listing. Writes: the bound values, mnw.entry_field,
// mnw.menu_up, menu slot 1519, the pop-up codes, C_s_input,
// stl.help_message.
//
// Typed text reaches a field through C_s_input: the key handler appends to
// it and ends any entry on "+", "=", "-", "_", the arrows and Tab; the field
// that owns it (mnw.entry_field) copies it into its own text each frame.

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/IO_UTILS.h"
#include "core/hl_string.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "nav/hl_least_nav.h"
#include "nav/io_apt_nav.h"
#include "shell/HL_BTN.h"
#include "shell/HL_BTN_local.h"
#include "shell/HL_GRAPH.h"
#include "shell/MENUS.h"
#include "core/hl_alert.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_opensave.h"

// ---------------------------------------------------------------------------
// Choice list
// ---------------------------------------------------------------------------

constexpr int TEXTLIST_ITEMS = 300;  // items a choice list holds (299 dashes)

int btn_list_last(std::string_view items) {
  int n = 0;
  for (const char c : items) n += c == '-';
  return n;
}

std::string_view btn_list_item(std::string_view items, int i) {
  size_t start = 0;
  for (; i > 0; i--) {
    const size_t dash = items.find('-', start);
    if (dash == std::string_view::npos) return {};
    start = dash + 1;
  }
  const size_t end = items.find('-', start);
  return items.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

int BTN_textlist(float x, float y, int* selection, std::string_view items, std::string_view label) {
  std::string_view l1, l2, help;
  label0to12h(label, &l1, &l2, &help);
  if (items.find('|') != std::string_view::npos) {
    __MACIBM_alert(0, "Found | char in text string!", std::string(items), "", std::string(label), ALERT_FATAL,
                   "HL_BTN", 1043);
    return 0;
  }
  const int n = btn_list_last(items);
  if (n >= TEXTLIST_ITEMS) {
    __MACIBM_alert(0, "BTN_text_list overflow!", std::string(items), "", std::string(label), ALERT_FATAL, "HL_BTN",
                   1047);
    return 0;
  }
  if (*selection < 0) *selection = 0;
  if (*selection > n) *selection = n;

  // The widest item, each width rounded to a whole unit.
  int W = 0;
  for (int i = 0; i <= n; i++) {
    const int w = (int)btn_round(BTN_text_width(btn_list_item(items, i)));
    if (w > W) W = w;
  }
  const float half = W / 2.0f;

  BTN_frame1(10, x + 10.0f, y + 5.0f, W + 28.0f, 44);
  BTN_util_draw_label(x - half - 5.0f, y, 0, l1);
  BTN_util_draw_label(x + half + 25.0f, y, 2, l2);

  const int  code = (int)(1024.0f * y + x);
  const bool over = btn_mouse_in(x + 10.0f - half - 15.0f, x + 10.0f + half + 15.0f, y - 2.0f, y + 8.0f);
  if (mnw.mouse_clicked && active_popup_code != code && over) active_popup_code = code;

  int result = 0;
  if (select_popup_code == code) {
    *selection        = popup_menu_select;
    select_popup_code = 0;
    result            = 1;
  }

  if (active_popup_code != code || (int)menu.size() <= MENU_POPUP) {
    const std::string_view shown = btn_list_item(items, *selection);
    btn_string(33, x - BTN_text_width(shown) / 2.0f, y, shown, 9999.0f, 100);
    if (over) btn_help(help);
    return result;
  }

  // Open: the list fills the pop-up slot, which the menu layer draws and
  // clicks. The chosen item sits on the list's own row, the others 12 units
  // apart above and below.
  menu_struct& m = menu[MENU_POPUP];
  mnw.menu_up    = MENU_POPUP;
  m.menu_prnt    = -1;
  const int sel  = *selection;
  m.menux1       = (int16_t)(x - half - 3.0f);
  m.menuy1       = (int16_t)(y - 12.0f * (n - sel) - 4.0f);
  m.menux2       = (int16_t)(m.menux1 + W + 8);
  m.menuy2       = (int16_t)(m.menuy1 + 12 * (n + 1) + 2);
  m.item.resize(n + 1);  // keeps the strings' storage from frame to frame
  int lowest = 384, highest = 384;
  for (int i = 0; i <= n; i++) {
    item_struct&           it = m.item[i];
    const std::string_view t  = btn_list_item(items, i);
    it.item_name.assign(t.data(), t.size());
    it.item_code = 0;
    it.is_korean = 0;
    it.itemx1    = m.menux1;
    it.itemx2    = m.menux2;
    it.itemy1    = (int16_t)(y - 12.0f * (i - sel));
    it.itemy2    = (int16_t)(y - 12.0f * (i - sel) + 12.0f);
    if (it.itemy1 < lowest) lowest = it.itemy1;
    if (it.itemy2 > highest) highest = it.itemy2;
  }
  // Off the screen: move one row this frame (the selection moves with it and
  // is clamped again on the next call).
  if (lowest < 0) *selection += 1;
  if (highest > mnw.y_res_now) *selection -= 1;
  return result;
}

// ---------------------------------------------------------------------------
// Name list
// ---------------------------------------------------------------------------

// Icons of the file dialog's entries by g_file_type: atlas columns, rows t
// 57 to 69.
struct FileIcon {
  int   type;
  float s1;
};
static const FileIcon FILE_ICONS[] = {{1, 34}, {2, 48}, {3, 62}, {18, 76}, {4, 90},
                                      {8, 104}, {9, 118}, {11, 132}, {5, 146}};

static bool name_list_kind(int kind) { return (kind >= 992 && kind <= 995) || kind == 998 || kind == 999; }

// The name of entry i of a list; false for a kind without names.
static bool row_name(int kind, int i, std::string (*name_source)(int), std::string* name, const char** id) {
  *id = nullptr;
  switch (kind) {
  case 992: *name = name_source ? name_source(i) : std::string(); return true;
  case 993:
    name->assign(vec_nav[i].nav_name);
    *id = vec_nav[i].nav_id;
    return true;
  case 994:
    name->assign(vec_apt[i].apt_name);
    *id = vec_apt[i].apt_id;
    return true;
  case 995:
  case 998:
  case 999: name->assign(g_file[i]); return true;
  default: return false;
  }
}

// Byte order of two texts in lower case: <0, 0, >0 as strcmp.
static int compare_lower(const std::string& a, const char* b) {
  for (size_t i = 0;; i++) {
    unsigned char ca = i < a.size() ? (unsigned char)a[i] : 0;
    unsigned char cb = (unsigned char)b[i];
    if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
    if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
    if (ca != cb || ca == 0) return (int)ca - (int)cb;
  }
}

// Entries in the list of 'kind' (0 for the kinds without a list of their own).
static int list_size(int kind) {
  switch (kind) {
  case 993: return (int)vec_nav.size();
  case 994: return (int)vec_apt.size();
  case 995:
  case 998:
  case 999: return G_FILE_ENTRIES;
  default: return 0x7FFFFFFF;
  }
}

int BTN_big_name_list(int kind, float x, float y, float dx, float dy, int* top, int* hover, int first, int last,
                      char* search, std::string (*name_source)(int)) {
  x = btn_round(x);
  y = btn_round(y);
  if (dx <= 0.0f) dx = io_dx;
  float b, t;
  if (dy > 0.0f) {
    b = -dy / 2.0f, t = dy / 2.0f;
  } else {
    dy = io_dy, b = io_y_bot, t = io_y_top;
  }
  static const std::string no_title;
  BTN_frame2(16, x, y + b, dx, dy, no_title);
  if (first > last) return 0;
  // The callers' entries must exist; a list shorter than 'last' shows what
  // it has.
  if (last >= list_size(kind) && name_list_kind(kind) && kind != 992) last = list_size(kind) - 1;
  if (first > last) return 0;

  int result = 0;
  if (first < last) BTN_vert_slider(x + dx + 16.0f, y + b, y + t, first, last, top);

  if (btn_mouse_in(x, x + dx, y + b, y + t)) {
    const int r = (int)btn_round((mnw.my - y) / 10.0f);
    // The list's first entry may be any stored number (an index kept from
    // another planet, a preference): sums are taken in 64 bits.
    *hover = (int)std::clamp((long long)*top - r, (long long)INT_MIN, (long long)INT_MAX);
    if (mnw.mouse_clicked) {
      *top   = *hover;  // the clicked entry comes to the middle row
      result = 1;
    }
  }

  if (kind == 993 || kind == 994) {
    BTN_frame1(9, x + 116.0f, y - 128.0f, 232.0f, 0);
    BTN_frame1(9, x + 260.0f, y - 128.0f, 40.0f, 0);
    if (mnw.mouse_clicked && btn_mouse_in(x, x + 232.0f, y - 138.0f, y - 118.0f)) {
      mnw.entry_field = 0;
      search[0]       = 0;
      result          = 1;
    }
    if (mnw.mouse_clicked && btn_mouse_in(x + 240.0f, x + 280.0f, y - 138.0f, y - 118.0f)) {
      mnw.entry_field = 1;
      search[0]       = 0;
      result          = 1;
    }
    if (mnw.entry_field == 0 || mnw.entry_field == 1) {
      if (mnw.entry_field == 1) {
        // Identifiers: four characters, upper case.
        if (strlen(search) > 4) search[4] = 0;
        for (char* c = search; *c; c++)
          if (*c >= 'a' && *c <= 'z') *c -= 'a' - 'A';
      }
      if (mnw.key_hit) {
        *top = 0;
        if (mnw.entry_field == 1) {
          get_index_from_id(search, mnw.search_type, top, 0.0f, 0.0f);
        } else {
          // The lists are sorted by name: the first name at or after the
          // typed text, or the last entry.
          static std::string name;
          const char*        id;
          while (*top < last) {
            row_name(kind, *top, name_source, &name, &id);
            if (compare_lower(name, search) >= 0) break;
            ++*top;
          }
        }
      }
      const float sx = mnw.entry_field == 0 ? x + 6.0f : x + 246.0f;
      static std::string typed;
      typed.assign(search);
      OGL_string(39, sx, y - 132.0f, typed, 9999.0f, 100);
      const float cx = sx + BTN_text_width(typed) + 1.0f;
      OGL_line(39, mnw.pulse_alpha, cx, y - 126.0f, cx, y - 132.0f);
    }
  }

  // Rows: the entry top on the row at y, the others 10 units apart.
  const int   n = (int)(dy / 20.0f - 1.0f);
  static std::string name;
  for (int k = -n; k <= n; k++) {
    const long long row = (long long)*top + k;
    if (row < first || row > last) continue;
    const int i = (int)row;
    const float ry = y - 10.0f * k;
    const char* id;
    if (!row_name(kind, i, name_source, &name, &id)) {
      __MACIBM_alert(0, "Bad big_name_list type!", "", "", "", ALERT_FATAL, "HL_BTN", 1490);
      return result;
    }
    OGL_string(39, x + 20.0f, ry - 3.0f, name, 9999.0f, 100);
    if (id) btn_string(39, x + 242.0f, ry - 3.0f, std::string_view(id, strnlen(id, 5)), 9999.0f, 100);
    if (kind == 995 || kind == 998 || kind == 999) {
      for (const FileIcon& ic : FILE_ICONS)
        if (ic.type == g_file_type[i])
          btn_atlas_quad(x + 4.0f, ry - 6.0f, x + 16.0f, ry + 6.0f, ic.s1, 57.0f, ic.s1 + 12.0f, 69.0f, 44);
    }
    if (i == *hover) OGL_fillrect(11, 0.25f, x + 18.0f, ry - 5.0f, dx - 22.0f, 10.0f);
  }

  OGL_framerect(39, 1.0f, x + 18.0f, y - 5.0f, dx - 22.0f, 11.0f);
  if (*top < first) *top = first;
  if (*top > last) *top = last;
  if (*hover < first) *hover = first;
  if (*hover > last) *hover = last;
  return result;
}

// ---------------------------------------------------------------------------
// File field
// ---------------------------------------------------------------------------

int BTN_select_file(float x, float y, std::string* name, std::string* path, int file_kind, int dialog,
                    std::string_view label) {
  std::string_view l1, l2, help;
  label0to12h(label, &l1, &l2, &help);
  BTN_util_draw_label(x - 28.0f, y, 0, l1);
  btn_atlas_quad(x - 30.0f, y - 10.0f, x - 4.0f, y + 16.0f, 208.0f, 133.0f, 234.0f, 159.0f, 0);
  BTN_frame1(9, x + 142.0f, y + 3.0f, 300.0f, 0);

  int result = 0;
  if (btn_mouse_in(x - 28.0f, x - 6.0f, y - 8.0f, y + 12.0f)) {
    btn_help(help);
    if (mnw.mouse_clicked) {
      // A modal loop of its own frames; returns chosen or cancelled.
      dialog_opensave(dialog, file_kind, name, path);
      result = 1;
    }
  }
  OGL_string(39, x, y, *name, 9999.0f, 100);
  BTN_util_draw_label(x + 300.0f, y, 1, l2);
  return result;
}

int BTN_select_file(float x, float y, char* name, char* path, int file_kind, int dialog, std::string_view label) {
  std::string n = name, p = path;
  const int   r = BTN_select_file(x, y, &n, &p, file_kind, dialog, label);
  C_to_C(n, name);
  C_to_C(p, path);
  return r;
}

// ---------------------------------------------------------------------------
// Text entry
// ---------------------------------------------------------------------------

int BTN_enterstring(float x, float y, std::string* text, int size, int field, std::string_view label) {
  const bool flying = mnw.top_win == 0;
  int        colour = 39;
  if (flying) {
    OGL_grayrect(x - 2.0f, y - 3.0f, x + 6.0f * size + 2.0f, y + 8.0f, 0.5f);
    colour = 41;
  } else {
    BTN_frame1(9, x + 3.0f * size - 2.0f, y + 3.0f, 6.0f * size + 10.0f, 0);
    btn_string(39, x + 6.0f * size + 6.0f, y, label, 9999.0f, 100);
  }
  OGL_string(colour, x, y, *text, 9999.0f, 100);

  // A press takes the keyboard with the field's text; nothing else this frame.
  if (mnw.mouse_clicked && mnw.entry_field != field && btn_mouse_in(x, x + 6.0f * size, y, y + 8.0f)) {
    mnw.entry_field = field;
    C_to_C(*text, C_s_input);
    return 1;
  }
  if (mnw.entry_field == field || flying) {
    const float cx = x + BTN_text_width(*text) + 1.0f;
    OGL_line(colour, mnw.pulse_alpha, cx, y + 6.5f, cx, y - 0.5f);
    // The field holds size - 1 characters; C_s_input holds at most 499.
    const int keep = size - 1 < C_S_CHARS - 1 ? size - 1 : C_S_CHARS - 1;
    if (keep >= 0 && (int)strnlen(C_s_input, C_S_CHARS) > keep) C_s_input[keep] = 0;
    text->assign(C_s_input, strnlen(C_s_input, C_S_CHARS));
  }
  return 0;
}

int BTN_enterstring(float x, float y, char* text, int size, int field, std::string_view label) {
  if (size < 1) return 0;
  static std::string s;  // reused: keeps its capacity from frame to frame
  s.assign(text, strnlen(text, (size_t)size));
  const int r = BTN_enterstring(x, y, &s, size, field, label);
  // Back into the field, never past its size (at most 500, so within the
  // guarded copy's limit).
  TEXT_copy(text, (size_t)size, s.data(), s.size());
  return r;
}

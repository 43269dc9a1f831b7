// hl_least_menus.cpp -- the least menu bar: the 1520 empty menus, the close
// boxes and Return on a settings screen, and a click on an item of an open
// menu (the pop-up of a choice list hands its choice back to the list).
// No menu file is read, no bar is drawn, no bar title opens a menu.
// Replaced when the menu bar and language files land.
// Runs: main thread. Writes menu, mnw (open menu, click), the pop-up codes.

#include "core/hl_types.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "shell/MENUS.h"
#include "shell/hl_mnw.h"

void MACIBM_clear_menus(int mode) {
  if (mode == 1) menu.assign(MENU_COUNT, menu_struct{});
}
void MACIBM_setupforlang(int) {}
void MACIBM_draw_menus() {}

void MACIBM_handleclick(int close_request) {
  const int tw = mnw.top_win;
  // A settings screen closes on its close boxes or on Return.
  if (tw != 0 && !(tw >= 996 && tw <= 999)) {
    const bool on_box = (mnw.mx >= 0 && mnw.mx <= 25) || (mnw.mx >= mnw.win_dx - 25 && mnw.mx <= mnw.win_dx);
    if (close_request || (on_box && mnw.my >= mnw.win_dy - 20 && mnw.my <= mnw.win_dy)) {
      BTN_zap_boxes(1);
      OGL_sbuf();
      const int next = net.use_ip[17] && tw != 18 ? 18 : 0;
      MACIBM_startwind(next, tw == 2 && close_request ? "select airport" : "MACIBM_handleclick, close the window");
      return;
    }
  }
  if (mnw.menu_up < 0 || mnw.menu_up >= (int)menu.size()) return;

  // An item of the open menu.
  const std::vector<item_struct>& items = menu[mnw.menu_up].item;
  for (int k = 0; k < (int)items.size(); k++) {
    const item_struct& it = items[k];
    if (it.item_name.empty() || it.item_name[0] == '-' || it.item_name[0] == '=') continue;
    if (mnw.mx < it.itemx1 || mnw.mx > it.itemx2 || mnw.my < it.itemy1 || mnw.my > it.itemy2) continue;
    if (mnw.menu_up == MENU_POPUP) {
      select_popup_code = active_popup_code;
      active_popup_code = 0;
      popup_menu_select = k;
    } else {
      APP_handlemenu(it.item_code);
    }
    mnw.menu_up       = -1;
    mnw.mouse_clicked = 0;
    return;
  }
  // Anywhere else: the menu closes and the click goes on to what lies below.
  mnw.menu_up = -1;
}

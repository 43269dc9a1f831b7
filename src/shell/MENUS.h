// MENUS.h -- the menu bar: the menus of the global vector menu, the menu and
// language files that fill it, clicks on the bar, its drawing, and the
// dispatcher of every command id.
// Runs: main thread only; no locks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

constexpr int MENU_COUNT         = 1520;  // menus of the vector menu, all present after MACIBM_clear_menus(1)
constexpr int MENU_ITEMS         = 300;   // item indices 0 .. 299 of one menu
constexpr int MENU_FILE_MENUS    = 20;    // a menu file fills menus 0 .. 19
constexpr int MENU_FITTED        = 7;     // menus 0 .. 6 get items fitted to their widest label
constexpr int MENU_AIRPORT_FIRST = 20;    // airport submenus 20 .. 1219
constexpr int MENU_PLUGIN_FIRST  = 1220;  // plug-in menus 1220 .. 1519
constexpr int MENU_POPUP         = 1519;  // the pull-down of an open choice list
constexpr int MENU_TITLE_CHARS   = 40;    // a title is cut to this many characters; a label must be shorter
constexpr int MENU_LINE_CHARS    = 500;   // longest line of a menu or text file, terminator included
constexpr int LANG_COUNT         = 7;     // mnw.lang 0 .. 6
constexpr int TEXT_LINE_CHARS    = 500;   // longest text of the text file, terminator included
constexpr int KOREAN_GLYPH_SLOT  = 330;   // texture slot of the Korean glyph image

// One item of a menu. Rectangles are interface canvas units, y upwards:
// left, bottom, right, top.
struct item_struct {
  std::string item_name;  // label as drawn (glyph pairs when is_korean); empty for a free slot; "-" separator, "=" hidden
  int32_t     item_code = 0;  // command id given to APP_handlemenu (negative: a plug-in item)
  uint8_t     is_korean = 0;  // 1: the label is glyph pairs of the Korean glyph font
  int16_t     itemx1 = 0, itemy1 = 0, itemx2 = 0, itemy2 = 0;
};

// One menu. A bar menu has menu_prnt -1 and its title's rectangle on the
// bar; a submenu has the index of the menu holding its parent item and a
// copy of that item's rectangle. Cleared by MACIBM_clear_menus; filled by
// the menu file, the scenery loader (airport lists) and the plug-in host.
struct menu_struct {
  std::string              menu_name;        // title, at most 40 characters; empty for a free slot and for airport submenus
  int32_t                  menu_prnt = -1;   // -1 on the bar, else the parent menu's index
  int16_t                  menux1 = 0, menuy1 = 0, menux2 = 0, menuy2 = 0;
  std::vector<item_struct> item;             // the items; the vector index is the item index
};

// ---------------------------------------------------------------------------
// Building the bar
// ---------------------------------------------------------------------------

// Mode 1 gives the bar its 1520 fresh, empty menus (once at start-up); 2
// resets menus 0 to 1219; 3 resets 20 to 1219 and empties the items of 7 to
// 13, which keep their titles and rectangles. Other modes do nothing.
void MACIBM_clear_menus(int mode);
// Reads the menu file 'name' of the language mnw.lang into menus 0 .. 19
// (after MACIBM_clear_menus(2)). Any fault of the file is a fatal alert;
// menus past the 20th are ignored with a line in the error log.
void MACIBM_read_menus(const std::string& name);
// Makes 'menu' a bar menu (parent 0) or the submenu of the item whose
// conventional id is 'parent' (300 x menu + item; the item must exist).
void MACIBM_create_menu(int menu, int parent, const std::string& title);
// Sets item 'item' of 'menu' to command 'code' and lays it out; 'plain' 1
// keeps the label ordinary text in the Korean language. A negative menu or
// item does nothing.
void MACIBM_append_menu(int menu, int item, int code, const std::string& label, int plain);

// The folder of a language below the menus and text folders ("english:" ..
// "portugese:"); empty for any other value.
const char* MENU_lang_folder(int lang);
// The value of the number at the start of a menu line: in a token of one to
// nine digits, '+' and '-', each character counts its decimal place value
// times itself, '+' as 1 and '-' as -1 ("-15" is -100 + 10 + 5 = -85); any
// other token gives -1.
int MENU_line_number(const std::string& token);
// A Korean title or label written as glyph numbers of one to three digits
// ("300 5") turned into the byte pairs the glyph font draws (glyph n is
// n / 127 + 1, n % 127 + 1: "\x03\x2F\x01\x06"); "-", "=" and empty labels
// stay as they are. False when the text holds anything but such numbers
// and spaces.
bool MENU_korean_pairs(const std::string& numbers, std::string* pairs);

// ---------------------------------------------------------------------------
// Language
// ---------------------------------------------------------------------------

// Loads the menus and the text table stl.text of mnw.lang (and, for Korean,
// the glyph image into slot 330). 'reload' 1 (a language change) also
// reloads the user's aircraft, the scenery region and restarts the flight.
void MACIBM_setupforlang(int reload);
// Reads the text file at 'path' into stl.text (emptied first). Fatal
// alerts for a file that cannot be opened, a number of 1400 or more and a
// number given twice; a file without its closing negative number ends in
// the scanners' "File-scanning error!".
void MACIBM_read_text(const std::string& path);

// ---------------------------------------------------------------------------
// Clicks and drawing
// ---------------------------------------------------------------------------

// The bar's click handler: on a settings screen its close boxes (or
// 'close_request' 1) close the screen; while flying a bar title opens or
// closes its menu; a click on an item of the open menu runs its command (a
// plug-in item through the plug-in manager, a choice-list entry back to its
// widget). A click that hits nothing closes the open menu and leaves
// mnw.mouse_clicked set for what lies below.
void MACIBM_handleclick(int close_request);
// The Escape key: a settings screen (or the about screen) closes as by its
// close boxes, back to the flight (or to the instructor map); on the airport
// screen nothing is started. Returns 1 when a screen closed, 0 on any other
// screen (flying, an alert, a file dialog).
int MACIBM_escape();
// Each frame after the application frame: switches menus as the mouse
// moves along the bar, then draws the bar and the open pull-down.
void MACIBM_draw_menus();

// The texture rectangle of glyph 'glyph' of the Korean glyph font, as
// ratios of the 512-texel sheet: s1, t1, s2, t2. Column 39 of the 40 is cut
// at the sheet's right edge (its cell would reach to texel 520).
void MENU_korean_cell(int glyph, float st[4]);

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

// Ranges of the airport starts of the airport submenus.
constexpr int ram1 = 6000, ram2 = 95999;     // ramp starts: menus 20 .. 319
constexpr int tak1 = 96000, tak2 = 185999;   // take-offs: menus 320 .. 619
constexpr int vfr1 = 186000, vfr2 = 275999;  // visual approaches: menus 620 .. 919
constexpr int ifr1 = 276000, ifr2 = 365999;  // instrument approaches: menus 920 .. 1219

// Runs one command of the program by its id (menus, keys, joystick buttons,
// the screen switcher). An id that matches nothing, negative ids included,
// does nothing; so does an id whose table index lies outside its table.
// File pickers and alerts run their own frames inside the call.
void APP_handlemenu(int id);
// The text display (1810) and the checklist (1813) from a plain text file
// at a system path: the display takes every character; the checklist takes
// each non-empty line into the next of its 200 lines (the 200th line takes
// every line after it) and sets msc.checklist_max to the index after the
// last line stored.
void APP_load_text_display(const std::string& sys_path);
void APP_load_checklist(const std::string& sys_path);
// APP_handlemenu for an id received in a network "MENU" packet (the network
// layer's entry): the airport starts refuse, with a line in the error log,
// what would end the program when the menus and the navigation data
// disagree, and the command is not forwarded to the peers again.
void APP_handlemenu_net(int id);

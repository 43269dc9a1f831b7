// EVENT_keys.cpp -- key translation (MACIBM_handlekey) and the key commands
// (APP_handlekey): the function keys, Ctrl with a character, the arrows,
// Tab and keypad, and the 98 command slots of mnw.key.
// Runs: main thread, from the window procedure inside the frame's message
// pump, and from controllers, panels, the network and plug-ins.
// Reads: mnw (keys, screen, language, equipment), veh[0], net, atc.
// Writes: C_s_input, return_hit, mnw (typing, pause, yoke, time), stg
// (switches, starters, brakes), nav (radios, autopilot modes), flt[0]
// (levers, lights, speed brake), ren (brightness), zoom, atc selection.
//
// Index
//   [Translation]     virtual key -> program code and character
//   [Function keys]   kind 4
//   [Ctrl commands]   kind 3
//   [Program codes]   kind 1
//   [Slot commands]   kinds 0 and 2

#include <cstring>

#include "aircraft/FUNCT.h"
#include "avionics/p_radios.h"
#include "avionics/p_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "devices/HL_MOVIE.h"
#include "flightmodel/hl_inline.h"
#include "devices/HL_NET.h"
#include "devices/hl_least_devices.h"
#include "nav/DO_ATC.h"
#include "nav/hl_least_nav.h"
#include "panel/p_update.h"
#include "platform/sys_window.h"
#include "pluginhost/TolvPluginGlue.h"
#include "render/zoom.h"
#include "shell/EVENT.h"
#include "shell/MENUS.h"
#include "shell/hl_flap.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"

// Program codes of the keys that are not characters.
enum : int {
  // The plain arrows are consecutive multiples of 256, with LEFT lowest and UP highest.
  // code_command tests exactly that range and that divisibility before handing a code to zoom, so
  // new values or a new order here would change which keys reach the view.
  PK_LEFT = 0x7B00, PK_RIGHT = 0x7C00, PK_DOWN = 0x7D00, PK_UP = 0x7E00,
  PK_KP1 = 0x5300, PK_KP2 = 0x5400, PK_KP3 = 0x5500, PK_KP4 = 0x5600, PK_KP5 = 0x5700, PK_KP6 = 0x5800,
  PK_KP8 = 0x5B00, PK_TAB = 0x3000, PK_RETURN = 0x2400, PK_SHIFT = -999, PK_DELETE = 0x752F, PK_NONE = -9999,
  PK_S_UP = 50000, PK_S_LEFT = 50001, PK_S_DOWN = 50002, PK_S_RIGHT = 50003,
};

static constexpr int KIND_CHAR = 0, KIND_CODE = 1, KIND_SLOT = 2, KIND_CTRL = 3, KIND_FKEY = 4;
static constexpr int RETURN_CHAR      = 13;
static constexpr int TYPED_MAX        = 498;  // characters C_s_input keeps
static constexpr int FAIL_REVERSER_0  = 408;  // reverser of engine e fails as 408 + e
static constexpr int MAP_SCREEN_1     = 16;
static constexpr int MAP_SCREEN_2     = 18;
static constexpr int ZULU_STEP_SEC    = 240;
static constexpr float DAY_SEC        = 86400.0f;
static constexpr int MESSAGE_PEERS    = 9;    // chat goes to peer slots 0 to 8

// ===========================================================================
// [Translation]
// ===========================================================================

int KEY_program_code(int vk, bool shift) {
  // F10 has no case, and Insert stands in its place between VK_F1 + 8 and VK_F1 + 10. Windows
  // reports F10 as WM_SYSKEYDOWN, which IBM_handlewin leaves to the default procedure.
  switch (vk) {
  case VK_LEFT: return shift ? PK_S_LEFT : PK_LEFT;
  case VK_UP: return shift ? PK_S_UP : PK_UP;
  case VK_RIGHT: return shift ? PK_S_RIGHT : PK_RIGHT;
  case VK_DOWN: return shift ? PK_S_DOWN : PK_DOWN;
  case VK_NUMPAD0 + 1: return PK_KP1;
  case VK_NUMPAD0 + 2: return PK_KP2;
  case VK_NUMPAD0 + 3: return PK_KP3;
  case VK_NUMPAD0 + 4: return PK_KP4;
  case VK_NUMPAD0 + 5: return PK_KP5;
  case VK_NUMPAD0 + 6: return PK_KP6;
  case VK_NUMPAD0 + 8: return PK_KP8;
  case VK_F1: return 0x7A00;
  case VK_F1 + 1: return 0x7800;
  case VK_F1 + 2: return 0x6300;
  case VK_F1 + 3: return 0x7600;
  case VK_F1 + 4: return 0x6000;
  case VK_F1 + 5: return 0x6100;
  case VK_F1 + 6: return 0x6200;
  case VK_F1 + 7: return 0x6400;
  case VK_F1 + 8: return 0x6500;
  case VK_INSERT: return 0x6D00;
  case VK_F1 + 10: return 0x6700;
  case VK_F12: return 0x6F00;
  case VK_RETURN: return PK_RETURN;
  case VK_SHIFT: return PK_SHIFT;
  case VK_DELETE:
  case VK_BACK: return PK_DELETE;
  case VK_TAB: return PK_TAB;
  default: return PK_NONE;
  }
}

// Works in two steps: the punctuation keys first get one base character, mostly the shifted one,
// and the Shift state then decides whether it stays. VK_OEM_MINUS starts as '_'; with Shift it
// stays '_', without it the UNSHIFT table turns it into '-'. Letter and digit keys need no case,
// since their virtual keys equal the ASCII capitals and digits.
int KEY_character(int vk, bool shift, int lang) {
  int c = vk & 0xFF;
  switch (vk) {
  case VK_OEM_MINUS: c = '_'; break;
  case VK_OEM_PLUS: c = '+'; break;
  case VK_OEM_4: c = '{'; break;
  case VK_OEM_6: c = '}'; break;
  case VK_OEM_1: c = ':'; break;
  case VK_OEM_COMMA: c = '<'; break;
  case VK_OEM_PERIOD: c = '>'; break;
  case VK_OEM_2: c = '?'; break;
  case VK_OEM_3: c = '`'; break;
  case VK_OEM_5: c = '\\'; break;
  default: break;
  }
  // This comes before the Shift step, so the key then behaves like the '_' key: it ends as '-'
  // without Shift and as '_' with it, never as '6' or '^'.
  if (lang == 1 && vk == '6') c = '_';
  if (shift) {
    static const char SHIFTED_DIGITS[] = ")!@#$%^&*(";
    if (c >= '0' && c <= '9') c = SHIFTED_DIGITS[c - '0'];
    else if (c == '`') c = '~';
    else if (c == '\\') c = '|';
  } else {
    // The two strings pair up by position, so they must keep equal length and order: '?' at index
    // 7 becomes '/'. strchr also finds the terminating zero, which is why c is tested for 0 first.
    // The grave accent and the backslash are already unshifted and pass through.
    static const char PLAIN[]   = "_+{}:<>?~|";
    static const char UNSHIFT[] = "-=[];,./`\\";
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    else if (const char* p = c ? strchr(PLAIN, c) : nullptr) c = UNSHIFT[p - PLAIN];
  }
  return c;
}

// F1 to F9 give 50 to 58, Insert 59, F11 60 and F12 61. Shift adds 12, so Shift + F3 is 52 + 12 =
// 64. Zero tells MACIBM_handlekey to carry on with the ordinary translation.
int KEY_function_number(int vk, bool shift) {
  int n;
  if (vk >= VK_F1 && vk <= VK_F1 + 8) n = 50 + (vk - VK_F1);
  else if (vk == VK_INSERT) n = 59;
  else if (vk == VK_F1 + 10) n = 60;
  else if (vk == VK_F12) n = 61;
  else return 0;
  return shift ? n + 12 : n;
}

// Keys that type their character into a text field: the space, digits,
// letters and the punctuation keys, without Ctrl. Arrows, Home, Insert and
// the keypad carry bytes that look printable but type nothing.
static bool types_text(int vk, int c, bool ctrl) {
  if (ctrl || c < 0x20 || c > 0x7E) return false;
  // The range test on c is not enough: VK_LEFT is 0x25, the code of '%', and keypad 1 is 0x61, the
  // code of 'a'. Only the virtual key tells these from real text.
  return vk == VK_SPACE || (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || (vk >= VK_OEM_1 && vk <= VK_OEM_3) ||
         (vk >= VK_OEM_4 && vk <= VK_OEM_7) || vk == VK_OEM_102;
}

// Order matters here: Escape first, then function keys, then the command, then the typing buffer,
// and last the click that Return stands for. A command can therefore clear C_s_input or return_hit
// before the later steps look at them.
void MACIBM_handlekey(int vk) {
  // Escape leaves a screen, whatever has the keyboard on it.
  if (vk == VK_ESCAPE && MACIBM_escape()) return;

  const bool shift = (SYS_key_state(VK_SHIFT) & 0x8000) != 0;
  const bool ctrl  = (SYS_key_state(VK_CONTROL) & 0x8000) != 0;
  const int  code  = KEY_program_code(vk, shift);
  const int  c     = KEY_character(vk, shift, mnw.lang);

  // Function keys leave here, so they are not held back by the screen and text field tests below,
  // ignore Ctrl, and neither change key_pressed nor type anything.
  if (const int fn = KEY_function_number(vk, shift)) return APP_handlekey(KIND_FKEY, fn);

  const bool arrow = vk == VK_LEFT || vk == VK_UP || vk == VK_RIGHT || vk == VK_DOWN;
  int        kind  = ctrl ? KIND_CTRL : KIND_CHAR;
  // This overrides the Ctrl choice above, so Ctrl + Tab or Ctrl + arrow still runs as a program
  // code. Keypad 0, 7 and 9 are not in the list and go on as characters.
  if (vk == VK_TAB || arrow || (vk >= VK_NUMPAD0 + 1 && vk <= VK_NUMPAD0 + 6) || vk == VK_NUMPAD0 + 8) kind = KIND_CODE;

  if (vk == VK_RETURN) return_hit = 1;
  // These keys take the keyboard away from a text field. It must happen before the test below, so
  // that the same press already runs its command instead of needing a second one.
  if (c == '+' || c == '=' || c == '-' || c == '_' || arrow || vk == VK_TAB) mnw.entry_field = -1;
  mnw.key_pressed = c;

  if (mnw.top_win != 999 && mnw.entry_field < 0) APP_handlekey(kind, kind == KIND_CODE ? code : c);

  // The typing buffer of the text fields.
  size_t n = strlen(C_s_input);
  // The writes below touch n and n + 1, so with n held to 498 the highest index is 499 and
  // C_s_input must have at least 500 bytes. Once it is full, a further character replaces the last
  // one.
  if (n > TYPED_MAX) n = TYPED_MAX;
  if (code == PK_DELETE) {
    if (n > 0) C_s_input[n - 1] = 0;
  } else if (code != PK_SHIFT && code != PK_RETURN && types_text(vk, c, ctrl)) {
    C_s_input[n]     = (char)c;
    C_s_input[n + 1] = 0;
  }

  // Return also acts as a click, unless slot_commands has used it to choose an ATC option and
  // cleared return_hit.
  if (return_hit) MACIBM_handleclick(1);
}

// ===========================================================================
// [Function keys]
// ===========================================================================

static float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// One key press moves the propeller command by a twentieth of the span from the lowest governed
// speed to the redline: with 100 between them, by 5.
static float governed_step(float sign) {
  return sign * 0.05f * (veh[0].RSC_redline_PROP - veh[0].RSC_mingreen_PROP);
}

// Serves two layouts. With the throttle quadrant each key moves one lever of one engine; without
// it a few keys move the levers of all engines, and the Shift numbers 62 to 73 do nothing.
static void function_key(int n) {
  std::vector<flt_engn_struct>& en = flt[0].engn;
  if (mnw.eq_FLthroquad) {
    // One lever of one engine per key.
    if (n >= 50 && n <= 53) set_thro(n - 50, en[n - 50].thro_ref - 0.05f);
    // Shift added 12 to the key's number, so the key that lowers a lever raises it with Shift: F2
    // is 51 and lowers throttle 1, Shift + F2 is 63 and raises it. The index runs from 0 to 3, so
    // flt[0].engn needs four entries in this layout.
    if (n >= 62 && n <= 65) set_thro(n - 62, en[n - 62].thro_ref + 0.05f);
    if (n >= 54 && n <= 57) set_prop(n - 54, en[n - 54].prop_rsc + governed_step(-1));
    if (n >= 66 && n <= 69) set_prop(n - 66, en[n - 66].prop_rsc + governed_step(1));
    if (n >= 58 && n <= 61) set_mixt(n - 58, en[n - 58].mixt - 0.05f);
    if (n >= 70 && n <= 73) set_mixt(n - 70, en[n - 70].mixt + 0.05f);
    return;
  }
  // All engines together.
  for (int e = 0; e < veh[0].num_thrustpoints; e++) {
    if (n == 50 || n == 51 || n == 58 || n == 59) {
      if (!has_this_engn(0, e)) continue;
      if (n == 50) set_thro(e, en[e].thro_ref - 0.05f);
      if (n == 51) set_thro(e, en[e].thro_ref + 0.05f);
      if (n == 58) set_mixt(e, en[e].mixt - 0.05f);
      if (n == 59) set_mixt(e, en[e].mixt + 0.05f);
    } else if ((n == 54 || n == 55) && e < (int)en.size()) {
      const int t = veh[0].engn[e].prop_type;
      if (t == 1 || t == 4 || t == 7) set_prop(e, en[e].prop_rsc + governed_step(n == 54 ? -1.0f : 1.0f));
      // The sign is opposite to the line above: key 54 lowers the commanded speed of a governed
      // propeller but adds a degree of pitch here, because a coarser blade turns slower. Propeller
      // types in neither list ignore both keys.
      if (t == 2 || t == 3) set_ptch(e, en[e].pitch_deg_ref + (n == 54 ? 1.0f : -1.0f));
    }
  }
}

// ===========================================================================
// [Ctrl commands]
// ===========================================================================

static void swap(int32_t& a, int32_t& b) {
  const int32_t t = a;
  a               = b;
  b               = t;
}

// 'c' arrives with Shift already applied, so a capital means Ctrl + Shift + letter and a small
// letter Ctrl alone. Ctrl + Shift + Q lowers an ignition switch, while Ctrl + Q runs menu command
// 1512.
static void ctrl_command(int c) {
  std::vector<flt_engn_struct>& en = flt[0].engn;
  // The position in each string is the engine or pump index: 'Q' and 'A' work engine 0, 'I' and
  // 'K' engine 7. The last pump key is the comma without Shift, because with Shift that key gives
  // '<', which dims the panel.
  static const char IGN_DOWN[] = "QWERTYUI", IGN_UP[] = "ASDFGHJK", PUMPS[] = "ZXCVBNM,";
  if (c >= '1' && c <= '8') stg.start_time[c - '1'] = mnw.totl_time + 0.2f;
  // strchr finds the terminating zero of a string, so a code of 0 would count as position 8 and
  // toggle a ninth fuel pump.
  if (c == 0) return;
  const char* down = strchr(IGN_DOWN, c);
  const char* up   = strchr(IGN_UP, c);
  if (down || up) {
    const size_t e = down ? (size_t)(down - IGN_DOWN) : (size_t)(up - IGN_UP);
    if (e < en.size()) {
      // The switch moves one position per press and stops at 0 and 3 instead of wrapping.
      const int32_t ig = en[e].ignition + (down ? -1 : 1);
      en[e].ignition   = ig < 0 ? 0 : (ig > 3 ? 3 : ig);
    }
  }
  if (const char* p = strchr(PUMPS, c)) stg.fuel_pump[p - PUMPS] = !stg.fuel_pump[p - PUMPS];
  switch (c) {
  case 'O': stg.battery = !stg.battery; break;
  case 'P': stg.avionics = !stg.avionics; break;
  case 'L':
    // Each generator is inverted by itself, so generators in different positions stay different.
    for (int32_t& g : stg.generator) g = !g;
    break;
  case 'u':
    // Slot 5 makes the same call without a condition. Here 'u' acts only while the handle is
    // nonzero and 'd' only while it is zero, so each key has one direction.
    if (flt[0].gear_handle) update_dashbool(13, 0);
    break;
  case 'd':
    if (!flt[0].gear_handle) update_dashbool(13, 0);
    break;
  case '/': APP_handlemenu(1805); break;
  case 'n': APP_handlemenu(1821); break;
  case 'm': APP_handlemenu(1820); break;
  case '.': APP_handlemenu(1807); break;
  case 'q': APP_handlemenu(1512); break;
  case 'e': APP_handlemenu(1513); break;
  // Only a request: check_failures, run on the one-second pulse, fails every item set to
  // FAIL_STAT_KEY and then clears the flag, so the effect can come up to about a second later.
  case 'f': stg.fail_key_hit = 1; break;
  case 'c': update_dashbool(76, 0); break;
  case '\'':
    for (int e = 0; e < veh[0].num_engines && e < 8; e++)
      if (eng_has_helo_fadec(0, e)) stg.fadec_on[e] = !stg.fadec_on[e];
    break;
  case '?': flt[0].lan_lite = !flt[0].lan_lite; break;
  // The tab is stored before the menu command runs, so the command already finds the new choice.
  // The next four cases do the same.
  case 'w': stg.mapW_tab = 0; APP_handlemenu(1200); break;
  case 'r': stg.mapW_tab = 1; APP_handlemenu(1200); break;
  case 't': stg.mapW_tab = 2; APP_handlemenu(1200); break;
  case 'y': stg.mapW_tab = 3; APP_handlemenu(1200); break;
  case 'i': stg.mapW_tab = 4; APP_handlemenu(1200); break;
  case 'p': update_GPS(10); break;
  case 'a': update_GPS(11); break;
  case 's': update_GPS(12); break;
  case 'g': update_GPS(13); break;
  case 'h': update_GPS(-1); break;
  case 'j': update_GPS(1); break;
  case 'k': update_GPS(-2); break;
  case 'l': update_GPS(2); break;
  case 'z': update_GPS(-3); break;
  case 'x': update_GPS(3); break;
  case 'v': nav.baro_setting_HG[0] = clampf(nav.baro_setting_HG[0] - 0.01f, 0.0f, 35.0f); break;
  case 'b': nav.baro_setting_HG[0] = clampf(nav.baro_setting_HG[0] + 0.01f, 0.0f, 35.0f); break;
  // Digits 1 to 8 belong to the starters above, so the swaps use 9, 0 and the two keys after them.
  // A second press restores the first pair.
  case '9': swap(nav.Nfreq[0], nav.NfreqSTDBY[0]); break;
  case '0': swap(nav.Nfreq[1], nav.NfreqSTDBY[1]); break;
  case '_': swap(nav.Cfreq[0], nav.CfreqSTDBY[0]); break;
  case '=': swap(nav.Cfreq[1], nav.CfreqSTDBY[1]); break;
  case ' ': MOV_toggle(); break;
  case '-': OGL_screenshot(1); break;
  case '{': nav.audio_sel = 0; break;
  case '}': nav.audio_sel = 1; break;
  case '[': nav.audio_sel = 2; break;
  case ']': nav.audio_sel = 3; break;
  case '<': ren.pan_brt = clampf(ren.pan_brt - 0.1f, 0.0f, 1.0f); break;
  case '>': ren.pan_brt = clampf(ren.pan_brt + 0.1f, 0.0f, 1.0f); break;
  case '`': APP_handlemenu(1534); break;
  case 'o': APP_handlemenu(1531); break;
  case ';': APP_handlemenu(1542); break;
  case '\\': APP_handlemenu(1521); break;
  default: break;
  }
}

// ===========================================================================
// [Program codes]
// ===========================================================================

static void code_command(int code) {
  // Handled before the screen is looked at, so Tab works on settings screens as well. Both flags
  // are inverted separately and stay different if they differed before.
  if (code == PK_TAB) {
    stl.show_text_disp = !stl.show_text_disp;
    stl.show_checklist = !stl.show_checklist;
    return;
  }
  const bool flying = mnw.top_win == 0;
  if (flying) {
    switch (code) {
    // Centres roll and heading but leaves pitch where it is. The other keypad keys move an axis by
    // 0.05, so full deflection from the centre takes 20 presses, and clampf holds it there.
    case PK_KP5: mnw.YK_hdng = mnw.YK_roll = 0.0f; return;
    case PK_KP2: mnw.YK_ptch = clampf(mnw.YK_ptch + 0.05f, -1.0f, 1.0f); return;
    case PK_KP8: mnw.YK_ptch = clampf(mnw.YK_ptch - 0.05f, -1.0f, 1.0f); return;
    case PK_KP4: mnw.YK_roll = clampf(mnw.YK_roll - 0.05f, -1.0f, 1.0f); return;
    case PK_KP6: mnw.YK_roll = clampf(mnw.YK_roll + 0.05f, -1.0f, 1.0f); return;
    case PK_KP1: mnw.YK_hdng = clampf(mnw.YK_hdng - 0.05f, -1.0f, 1.0f); return;
    case PK_KP3: mnw.YK_hdng = clampf(mnw.YK_hdng + 0.05f, -1.0f, 1.0f); return;
    default: break;
    }
  }
  // An open ATC menu takes the plain arrows away from the view. The Shift arrows have other codes
  // and still reach zoom.
  if (flying && atc.menu_up) {
    switch (code) {
    case PK_UP: atc.sel_j--; return;
    case PK_DOWN: atc.sel_j++; return;
    case PK_LEFT: atc.sel_i--; return;
    case PK_RIGHT: atc.sel_i++; return;
    default: break;
    }
  }
  // Lets only the plain and the Shift arrows through. Keypad codes such as 0x5700 lie below the
  // range, and a code such as 0x7C01 fails the test for multiples of 256.
  if ((code >= PK_LEFT && code <= PK_UP && code % 256 == 0) || (code >= PK_S_UP && code <= PK_S_RIGHT))
    zoom.poke_zoom(code);
}

// ===========================================================================
// [Slot commands]
// ===========================================================================

// The time of day, brought back into 0 .. 86400 s.
static void step_zulu(float dt) {
  // Works across midnight in both directions: 86300 + 240 = 86540 becomes 140, and 100 - 240 =
  // -140 becomes 86260.
  mnw.zulu_time += dt;
  while (mnw.zulu_time < 0.0f) mnw.zulu_time += DAY_SEC;
  while (mnw.zulu_time > DAY_SEC) mnw.zulu_time -= DAY_SEC;
}

static void wrap_360(float& deg) {
  deg = fltwrap(deg, 0.0f, 360.0f);
}

// 'a' and 'b' are the armed and the engaged form of one mode, and either one counts as on.
// Pressing altitude hold while it is armed or holding switches it off; from any other mode it
// replaces that mode with 'on'. Modes with a single form pass the same value twice.
static void toggle_mode(int32_t& mode, int a, int b, int on) { mode = (mode == a || mode == b) ? AP_OFF : on; }

// The next and previous views of the cockpit view cycle.
static int next_view(int v) {
  // The cycle runs 1505, 1507, 1509, 1511, 1510, 1508, 1506, 1500 and back to 1505. A view outside
  // it enters at 1505. prev_view walks the same ring backwards, so a change to one needs the
  // matching change in the other.
  switch (v) {
  case 1505: return 1507;
  case 1507: return 1509;
  case 1509: return 1511;
  case 1511: return 1510;
  case 1510: return 1508;
  case 1508: return 1506;
  case 1506: return 1500;
  default: return 1505;
  }
}
static int prev_view(int v) {
  switch (v) {
  case 1506: return 1508;
  case 1508: return 1510;
  case 1510: return 1511;
  case 1511: return 1509;
  case 1509: return 1507;
  case 1507: return 1505;
  case 1505: return 1500;
  default: return 1506;
  }
}

// Step and digit of each radio slot key, in slot order.
struct RadioStep {
  int step, digit;
};
static constexpr RadioStep COM_NAV_STEPS[4] = {{-1, 1}, {1, 1}, {-5, 2}, {5, 2}};
// Even entries step down and odd ones up, two for each digit. The ADF uses the first six, for
// three digits, and the transponder all eight.
static constexpr RadioStep ADF_XPN_STEPS[8] = {{-1, 1}, {1, 1}, {-1, 2}, {1, 2}, {-1, 3}, {1, 3}, {-1, 4}, {1, 4}};

// Runs every command slot whose key is 'code'; with 'only' 0 or more, that
// slot alone (a slot without a key, run by a controller button).
static void slot_commands(int code, int only = -1) {
  // While a message is being typed, letters must not work switches, so only Return gets through.
  // This also stops a controller slot without a key, whose code is 0.
  if (mnw.typing_message && code != RETURN_CHAR) return;
  const char* k   = mnw.key;
  // Tells whether slot i is to run. Several slots may share a key and all of them then answer. An
  // empty slot never matches a code, not even 0, and the cast keeps keys above 127 from comparing
  // as negative numbers.
  auto        hit = [&](int i) {
    if (only >= 0) return i == only;
    return k[i] != 0 && (unsigned char)k[i] == (unsigned)code;
  };
  const int   tw  = mnw.top_win;

  // Placed before the screen tests below, because pausing has to work on map screen 18 as well as
  // in flight.
  if (hit(0) && (tw == 0 || tw == MAP_SCREEN_2)) mnw.paused = !mnw.paused;
  if (hit(92)) zoom.poke_zoom(0x7C01);
  if (hit(93)) zoom.poke_zoom(0x7C02);
  // The return matters: without it slots 7 and 8 would be tested again further down and, in
  // flight, step the clock a second time, by 480 s in all.
  if ((hit(7) || hit(8)) && ren.view_type_act == 1542) {
    step_zulu(hit(7) ? -ZULU_STEP_SEC : ZULU_STEP_SEC);
    zoom.poke_zoom(code);
    return;
  }
  // In the free camera every typed character goes to the view. Its letters
  // (a, d, w, s, r, f) move the camera and run no slot: the shipped keys
  // give several of them view commands that would leave the free camera.
  if (only < 0 && code != 0 && tw == 0 && ren.view_type_act == 1542) {
    // The view gets the character in either case; the test after it only decides whether the slots
    // see it too.
    zoom.poke_zoom(code);
    if (zoom_is_free_camera_key(code)) return;
  }
  if (tw == MAP_SCREEN_1 || tw == MAP_SCREEN_2) {
    if (code == ' ') {
      zoom.Pmap_osx_mtr = (float)flt[0].dob_x;
      zoom.Pmap_osz_mtr = (float)flt[0].dob_z;
    }
    return;
  }
  // The commands from here on run in flight only. On other screens just the pause, the two zoom
  // slots and the cases above have had their chance.
  if (tw != 0) return;

  // The space bar ends one running operation per press, in this order, and fires only when none is
  // running. Releasing a key stops the fire, in IBM_handlewin.
  if (code == ' ') {
    if (stg.car_inprog) stg.car_inprog = 0;
    else if (stg.tow_inprog) stg.tow_inprog = 0;
    else if (stg.win_inprog) stg.win_inprog = 0;
    else start_fire();
  }
  if (code == RETURN_CHAR) {
    if (has_multiplayer()) {
      // In multiplayer the first Return opens the message line and the second sends it. The + 1
      // includes the terminating zero in the packet.
      if (mnw.typing_message) {
        mnw.typing_message = 0;
        for (int s = 0; s < MESSAGE_PEERS; s++)
          NET_send("MESS", net.str_mess_snd, (int)strnlen(net.str_mess_snd, sizeof net.str_mess_snd) + 1, s);
      } else {
        mnw.typing_message = 1;
      }
      // Runs after the sending and also when typing begins, so each message starts empty and an
      // old one is not sent twice.
      net.str_mess_snd[0] = 0;
      C_s_input[0]        = 0;
    } else if (!atc.menu_up) {
      atc.menu_up    = 1;
      atc.menu_level = 0;
    } else {
      plot_atc_options(1);
      // Without this MACIBM_handlekey would go on to treat the same Return as a click.
      return_hit = 0;
    }
  }

  std::vector<flt_engn_struct>& en = flt[0].engn;
  // The smaller of the two counts, so the loop below cannot index past either the engines the
  // aircraft has or the entries that exist.
  const int engines = veh[0].num_engines < (int)en.size() ? veh[0].num_engines : (int)en.size();
  if (hit(1) && veh[0].rev_thrust_EQ) {
    // Engine 0 decides the direction for all, which brings engines in different modes back
    // together. An engine with a failed reverser keeps both its mode and its throttle.
    const int mode = en[0].prop_mode == 3 ? 1 : 3;
    for (int e = 0; e < engines; e++) {
      if (FAIL_is_failed(flt[0], FAIL_REVERSER_0 + e)) continue;
      en[e].thro_ref  = 0.01f;
      en[e].prop_mode = mode;
    }
  }
  if (hit(6)) update_XPNDR(1);
  if (hit(2)) update_dashbool(63, 0);
  if (hit(5)) update_dashbool(13, 0);
  // Slot 3 sets half braking and slot 4 full, but either one releases a brake that is already set:
  // slot 4 pressed at 0.5 gives 0, not 1.
  if (hit(3)) stg.parkbrake = stg.parkbrake < 0.01f ? 0.5f : 0.0f;
  if (hit(4)) stg.parkbrake = stg.parkbrake < 0.01f ? 1.0f : 0.0f;
  if (hit(7)) step_zulu(-ZULU_STEP_SEC);
  if (hit(8)) step_zulu(ZULU_STEP_SEC);
  if (hit(25) || hit(26)) {
    const int top = TolvPGetNumberPlanesToHandle(stg.num_acf, 0) - 1;
    // The target runs through 1 to top and leaves out 0, the user's own aircraft. With four
    // aircraft top is 3: up from 3 gives 4 and wraps to 1, down from 1 gives 0 and wraps to 3.
    stg.p_targ += hit(25) ? -1 : 1;
    if (top > 0) {
      if (stg.p_targ < 1) stg.p_targ = top;
      if (stg.p_targ > top) stg.p_targ = 1;
    }
  }
  if (hit(27)) nav.hdg_hold_mag[0] -= 1.0f, wrap_360(nav.hdg_hold_mag[0]);
  if (hit(28)) nav.hdg_hold_mag[0] += 1.0f, wrap_360(nav.hdg_hold_mag[0]);
  const int side = ins_copi01 ? 1 : 0;
  // i / 2 picks the receiver and i % 2 the direction: slots 31 and 32 turn the first one down and
  // up, 33 and 34 the second.
  for (int i = 0; i < 4; i++)
    if (hit(31 + i)) {
      float& obs = nav.OBS_mag[i / 2][side];
      obs += i % 2 ? 1.0f : -1.0f;
      wrap_360(obs);
    }
  // Each radio has four slots in a row: 35 to 38, 39 to 42, 43 to 46 and 47 to 50. Slot 45 is i =
  // 2 of the third group, so it applies step -5 on digit 2 to Cfreq[1].
  for (int i = 0; i < 4; i++) {
    const RadioStep s = COM_NAV_STEPS[i];
    if (hit(35 + i)) COMinc(&nav.Cfreq[0], s.step, s.digit);
    if (hit(39 + i)) NAVinc(&nav.Nfreq[0], s.step, s.digit);
    if (hit(43 + i)) COMinc(&nav.Cfreq[1], s.step, s.digit);
    if (hit(47 + i)) NAVinc(&nav.Nfreq[1], s.step, s.digit);
  }
  for (int i = 0; i < 6; i++)
    if (hit(51 + i)) ADFinc(&nav.Nfreq[2], ADF_XPN_STEPS[i].step, ADF_XPN_STEPS[i].digit);
  for (int i = 0; i < 8; i++)
    if (hit(57 + i)) XPNinc(&nav.transponder, ADF_XPN_STEPS[i].step, ADF_XPN_STEPS[i].digit);
  if (hit(65)) update_flap_slat_rqst_with_hand(0, -1, 0);
  if (hit(66)) update_flap_slat_rqst_with_hand(0, 1, 0);
  if (hit(67) || hit(68))
    for (flt_engn_struct& e : en) e.heat = hit(67) ? 0.0f : 1.0f;
  if (hit(69) || hit(70)) {
    // Aircraft with sbrk_on_td_EQ have one more position below zero: from 0, slot 69 goes to -0.5
    // there and stays at 0 on the others.
    const float least = veh[0].sbrk_on_td_EQ ? -0.5f : 0.0f;
    flt[0].sbrk_rqst  = clampf(flt[0].sbrk_rqst + (hit(69) ? -0.5f : 0.5f), least, 1.0f);
  }
  static constexpr int TRIM_CODES[6] = {32, 34, 29, 31, 26, 24};
  // IBM_handlewin sets any_key_is_down only after this call, so the first press from rest passes 0
  // and the repeats of a held key pass 1.
  for (int i = 0; i < 6; i++)
    if (hit(71 + i)) update_trims(TRIM_CODES[i], mnw.any_key_is_down);
  if (hit(79)) APP_handlemenu(next_view(ren.view_type_act));
  if (hit(80)) APP_handlemenu(prev_view(ren.view_type_act));
  if (hit(29)) APP_handlemenu(1535);
  if (hit(30)) APP_handlemenu(1537);
  struct SlotView {
    int slot, id;
  };
  static constexpr SlotView SLOT_COMMANDS[] = {{77, 1500}, {78, 1501}, {81, 1511}, {82, 1514}, {83, 1516},
                                               {84, 1517}, {85, 1519}, {86, 1520}, {87, 1522}, {89, 1525},
                                               {88, 1526}, {90, 1532}, {91, 1533}, {94, 1804}, {95, 1536},
                                               {96, 1523}};
  // Each pair is tested by itself, so a key shared by several slots runs several menu commands, in
  // the order of the table.
  for (const SlotView& s : SLOT_COMMANDS)
    if (hit(s.slot)) APP_handlemenu(s.id);
  // The limit lies between the two levels, so a brightness set elsewhere also snaps to one of
  // them: 0.6 goes to 1.0 and 0.8 to 0.5.
  if (hit(97)) ren.hud_brt = ren.hud_brt < 0.75f ? 1.0f : 0.5f;

  // The autopilot: each mode's key command slot has the mode's number.
  if (hit(AP_OFF)) {
    nav.mode_fdir = AP_FDIR_OFF;
    nav.mode_thro = nav.mode_hdng = nav.mode_alt_ = nav.mode_hnav = nav.mode_gls_ = AP_OFF;
    nav.loc_is_back = 0;
  }
  if (hit(AP_THRO_SPEED)) toggle_mode(nav.mode_thro, AP_THRO_SPEED, AP_THRO_SPEED, AP_THRO_SPEED);
  for (int m : {AP_HDG_SELECT, AP_WING_LEVEL})
    if (hit(m)) {
      toggle_mode(nav.mode_hdng, m, m, m);
      // Cleared when the heading mode goes off as well as on. The pitch modes below treat
      // mode_gls_ in the same way.
      nav.mode_hnav = AP_OFF;
    }
  for (int m : {AP_PITCH_SPEED, AP_VVI, AP_FLCH, AP_PITCH_SYNC})
    if (hit(m)) {
      toggle_mode(nav.mode_alt_, m, m, m);
      nav.mode_gls_ = AP_OFF;
    }
  if (hit(AP_ALT_ARMED)) toggle_mode(nav.mode_alt_, AP_ALT_ARMED, AP_ALT_HOLD, AP_ALT_ARMED), nav.mode_gls_ = AP_OFF;
  if (hit(AP_VNAV_ARMED))
    toggle_mode(nav.mode_alt_, AP_VNAV_ARMED, AP_VNAV_HOLD, AP_VNAV_ARMED), nav.mode_gls_ = AP_OFF;
  // Unlike the modes above, arming navigation or the glideslope leaves the heading and pitch modes
  // as they are.
  if (hit(AP_HNAV_ARMED)) toggle_mode(nav.mode_hnav, AP_HNAV_ARMED, AP_HNAV_CAPTURED, AP_HNAV_ARMED);
  if (hit(AP_GLS_ARMED)) toggle_mode(nav.mode_gls_, AP_GLS_ARMED, AP_GLS_CAPTURED, AP_GLS_ARMED);
}

void APP_handlekey_slot(int slot) {
  if (slot < 0 || slot >= (int)sizeof(mnw.key)) return;
  // Read as unsigned, so a key above 127 reaches slot_commands as the positive code that hit
  // compares with.
  const unsigned char key = (unsigned char)mnw.key[slot];
  if (key)
    APP_handlekey(KIND_SLOT, key);
  else
    slot_commands(0, slot);
}

void APP_handlekey(int kind, int code) {
  // Kinds 0 and 2 end in the same function, and an unknown kind is dropped silently.
  switch (kind) {
  case KIND_FKEY: return function_key(code);
  case KIND_CTRL: return ctrl_command(code);
  case KIND_CODE: return code_command(code);
  case KIND_CHAR:
  case KIND_SLOT: return slot_commands(code);
  default: return;
  }
}

// MENUS_commands.cpp -- APP_handlemenu, the dispatcher of every command id
// that menus, keys, joystick buttons, network peers and the screens send.
// Runs: main thread, from a click, a key, a packet or a screen; file
// pickers and alerts run their own frames inside a command.
// Reads: the local-to-world tables, vec_apt, vec_nav, env, veh[0], net.use_ip.
// Writes: msc (start place, toggles, checklist), stg (custom start), ren and
// flt[0] toggles, stl (text display and checklist), atm (planet weather),
// env.planet, mnw.replay_mode, mnw.cyc_out, g_done.
//
// Index
//   [Helpers]         forwarding to peers, toggles, the text and checklist files
//   [Starts]          airport, beacon, random starts and the planet switch
//   [APP_handlemenu]  the table of commands

#include <cstdio>
#include <cstring>

#include "aircraft/INITPLN.h"
#include "core/IO_PRF.h"
#include "core/IO_UTILS.h"
#include "core/hl_string.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "devices/HL_MOVIE.h"
#include "devices/HL_NET.h"
#include "devices/hl_least_devices.h"
#include "nav/hl_least_nav.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"
#include "pluginhost/TolvPluginGlue.h"
#include "render/zoom.h"
#include "shell/MENUS.h"
#include "shell/hl_about.h"
#include "core/hl_alert.h"
#include "shell/hl_mnw.h"
#include "shell/hl_opensave.h"
#include "shell/hl_sitmov.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "sim/init_flt.h"
#include "sim/logbook.h"
#include "sim/snapshots.h"

// Peer slots a forwarded command goes to, in this order.
static constexpr int FORWARD_SLOTS[]    = {NET_SLOT_INSTRUCTED, 9, 10, 11, 12, 13};  // the instructed master, the monitors
static constexpr int PLANET_PEER_SLOTS[] = {NET_SLOT_MASTER_VIEW, NET_SLOT_MASTER_COCKPIT, NET_SLOT_MASTER_DISPLAY};  // with any in use the planet switch explains nothing
static constexpr int LOCAL_LIST          = 300;           // entries of each local-to-world table

// Set while a command received from the network runs.
static bool s_from_net = false;

// ===========================================================================
// [Helpers]
// ===========================================================================

static bool forwarded(int id) {
  return (id >= 4200 && id <= 4205) || (id >= 4500 && id <= 4503) || (id >= 4800 && id <= 4809);
}

// The id in decimal digits, no sign, no terminator, as a "MENU" packet.
static void forward_to_peers(int id) {
  char text[16];
  const int n = snprintf(text, sizeof text, "%d", id);
  for (int slot : FORWARD_SLOTS)
    if (net.use_ip[slot]) NET_send("MENU", text, n, slot);
}

template <typename T> static void toggle(T& v) { v = v == 0 ? 1 : 0; }

// A checklist holds 200 lines of under 500 characters (some 100 kB), and a
// text for the display is read to be shown on one screen: 4 MiB is far more
// than either holds. A larger file is refused from its size before it is
// read, with a line in the log, and the display stays empty.
constexpr long long TEXT_DISPLAY_MAX_BYTES = 4ll << 20;

static void open_text_display(TolvInStream& in, const std::string& sys_path) {
  in.open(sys_path, false, TEXT_DISPLAY_MAX_BYTES);
  if (in.buf().refused_bytes() >= 0)
    IO_log_too_large("APP_load_text", sys_path, in.buf().refused_bytes(), TEXT_DISPLAY_MAX_BYTES);
}

void APP_load_text_display(const std::string& sys_path) {
  TolvInStream& in = inf[inf_use];
  open_text_display(in, sys_path);
  char c;
  while (in.get(c)) stl.buff_text_disp.push_back(c);
  in.close();
  stl.has_checklist  = 0;
  stl.has_text_disp  = 1;
  stl.show_text_disp = 1;
}

void APP_load_checklist(const std::string& sys_path) {
  TolvInStream& in = inf[inf_use];
  open_text_display(in, sys_path);
  inf_is_bin[inf_use] = 0;
  char line[MENU_LINE_CHARS + 1];
  int  next = 0;
  while (in && in.peek() != std::char_traits<char>::eof()) {
    str_scan(line, MENU_LINE_CHARS + 1, 0);
    if (!line[0]) continue;
    stl.buff_checklist[next] = line;
    // Line 199 is the last: every later line replaces it.
    if (next < STL_CHECKLIST - 1) next++;
  }
  in.close();
  msc.checklist_max  = next;
  stl.has_text_disp  = 0;
  stl.has_checklist  = 1;
  stl.show_checklist = 1;
}

// 1810 and 1813: the display is emptied whether or not a file is chosen.
static void choose_text_file(bool checklist) {
  msc.checklist_now = 0;
  msc.checklist_max = 0;
  stl.buff_text_disp.clear();
  for (std::string& s : stl.buff_checklist) s.clear();
  std::string name, path;
  if (!dialog_opensave(998, 0, &name, &path)) return;
  if (checklist) APP_load_checklist(path);
  else APP_load_text_display(path);
}

// 300: pick an aircraft, load it and start again where the user starts.
static void open_aircraft() {
  std::string name = veh[0].name, path = veh[0].path;
  if (!dialog_opensave(998, FTYPE_ACF, &name, &path)) return;
  TEXT_copy(veh[0].name, name.c_str());
  TEXT_copy(veh[0].path, path.c_str());
  load_plane(0, 0);
  init_flt_0(608, stg.start_ramp ? 600 : 601);
}

// ===========================================================================
// [Starts]
// ===========================================================================

// A start check that failed: the menus and the navigation data disagree.
// Fatal from the program's own menus; from the network the command is
// refused, since a peer must not be able to end the program.
static void start_check_failed(const char* what, int id) {
  if (s_from_net) {
    xer << "APP_handlemenu: " << what << " (command " << id << " from the network refused)\n";
    return;
  }
  __MACIBM_alert(0, what, "", "", "", ALERT_FATAL, "MENUS", __LINE__);
}

static void start_at_airport(int id) {
  int kind, base;
  if (id <= ram2) kind = 600, base = 20;
  else if (id <= tak2) kind = 601, base = 320;
  else if (id <= vfr2) kind = 602, base = 620;
  else kind = 603, base = 920;

  const int a = id / MENU_ITEMS - base;
  if (a < 0 || a > apt_lcl_max) return start_check_failed("apt sel out of local range!", id);
  if (a >= LOCAL_LIST) return start_check_failed("apt sel out of item range!", id);
  const int apt = apt_lcl_to_wrl[a];
  if (apt < 0 || apt >= (int)vec_apt.size()) return start_check_failed("loc_apt_wrl out of range!", id);

  const int  r     = id % MENU_ITEMS;
  const int  place = kind == 600 ? r : r / 2;
  const auto count = kind == 600 ? vec_apt[apt].sta.size() : vec_apt[apt].rwy.size();
  if (place >= (int)count) return start_check_failed("lcl_rwy_ram out of range!", id);

  msc.loc_apt_wrl = apt;
  msc.lcl_rwy_ram = place;
  if (kind != 600) msc.backwards = r % 2;
  init_flt_0(608, kind);
}

// A custom start 1000 m above a beacon, heading north at 1.5 x the
// reference speed. A list index or beacon outside its table does nothing.
static void start_at_beacon(const int32_t* table, int max_index, int k) {
  if (k < 0 || k > max_index || k >= LOCAL_LIST) return;
  const int b = table[k];
  if (b < 0 || b >= (int)vec_nav.size()) return;
  const vec_nav_struct& n = vec_nav[b];
  stg.cus_lat             = n.lat;
  stg.cus_lon             = n.lon;
  stg.cus_alt_mtrs        = n.ele_mtrs + 1000.0f;
  stg.cus_psi_true        = 0.0f;
  stg.cus_v_msc           = 1.5f * veh[0].V_ref_ms;
  stg.cus_pwr             = 0.65f;
  init_flt_0(1200, 0);
}

// Half a degree inside the loaded region, 2000 to 4000 m up, any heading.
static void start_random() {
  const int   p   = env.planet == 1 ? 1 : 0;
  const float lo1 = env.lat_sou + 0.5f, hi1 = env.lat_sou + lat_secs[p] - 0.5f;
  stg.cus_lat     = lo1 + SYS_rand() * (hi1 - lo1) / (float)SYS_RAND_MAX;
  const float lo2 = env.lon_wes + 0.5f, hi2 = env.lon_wes + lon_secs[p] - 0.5f;
  float       lon = lo2 + SYS_rand() * (hi2 - lo2) / (float)SYS_RAND_MAX;
  if (lon > 180.0f) lon -= 360.0f;
  if (lon < -180.0f) lon += 360.0f;
  stg.cus_lon      = lon;
  stg.cus_alt_mtrs = 2000.0f + SYS_rand() * 2000.0f / (float)SYS_RAND_MAX;
  stg.cus_psi_true = SYS_rand() * 360.0f / (float)SYS_RAND_MAX;
  stg.cus_v_msc    = 1.5f * veh[0].V_ref_ms;
  stg.cus_pwr      = 0.65f;
  init_flt_0(1200, 0);
}

static void switch_planet(int to) {
  if (env.planet == to) {
    if (to == 0)
      __MACIBM_alert(0, "You are already flying on Earth!", "I cannot switch to Earth since you are already here!", "",
                     "", ALERT_INFORM2, "MENUS", __LINE__);
    else
      __MACIBM_alert(0, "You are already flying on Mars!", "I cannot switch to Mars since you are already here!", "",
                     "", ALERT_INFORM2, "MENUS", __LINE__);
    return;
  }
  bool quiet = false;
  for (int s : PLANET_PEER_SLOTS) quiet = quiet || net.use_ip[s];
  if (!quiet && to == 0)
    __MACIBM_alert(0, "I shall now return you to flying in the standard Earth atmosphere and gravity.",
                   "You should switch to an Earth plane for flight on Earth, since the excessive lift and thrust "
                   "needed on Mars could tear any Mars plane apart in Earth's thick atmosphere!",
                   "You can still TRY flying a Mars plane back here on Earth, but expect the ride to be really 'iffy' "
                   "below 80,000 feet in the thick air and high gravity!",
                   "Remember, you are moving to air that is almost 100 times denser, and gravity almost 3 times higher "
                   "than back on Mars!",
                   ALERT_INFORM2, "MENUS", __LINE__);
  if (!quiet && to == 1)
    __MACIBM_alert(0,
                   "I shall now switch to the Martian standard atmosphere, temperature, density, pressure, and gravity "
                   "profiles, accurate from the surface up to orbit.",
                   "This data is accurate and obtained from NASA probes, and will give air density that is just over "
                   "ONE PERCENT that of Earth's, and gravity that is just over ONE THIRD Earth's!!!",
                   "Topography is only available for PART of Mars for now, but Tolvik will soon have accurate digital "
                   "elevation data for ALL of Mars from https://pds-geosciences.wustl.edu/missions/mgs/mola.html.",
                   "NO EARTH PLANE HAS MUCH OF A CHANCE OF FLYING IN THIS THIN AIR, SO SWITCH TO A PLANE IN THE 'MARS "
                   "PLANES' FOLDER and select a LONG runway! Get ready to fly in some really thin air!",
                   ALERT_INFORM2, "MENUS", __LINE__);

  TEXT_copy(msc.apt_id_str_NOW, to == 0 ? "KSBD" : "MAR1");
  set_planet_specs(to);
  env.planet = to;
  read_planet_nav();
  init_flt_0(608, 601);

  if (to == 0) {
    atm.vis_rep = max_vis_ter_mtrs[0] * 0.5f;
  } else {
    atm.cld_type[0] = 0;
    atm.cld_type[1] = 0;
    atm.vis_rep     = max_vis_ter_mtrs[1];
    atm.rain_set    = 0.0f;
    atm.tstm_set    = 0.0f;
    atm.use_rwx     = 0;
    if (!has_multiplayer()) stg.num_acf = 1;
  }
}

// ===========================================================================
// [APP_handlemenu]
// ===========================================================================

// The replay switch keeps the state it left here.
static snap_struct s_replay_snap;

// Screens opened by a command, and the view commands with fixed actions.
struct ScreenCommand {
  int id, screen;
};
static constexpr ScreenCommand SCREEN_COMMANDS[] = {
    {608, 2},   {900, 3},   {902, 4},   {903, 5},   {905, 6},   {906, 7},   {908, 8},   {909, 9},
    {911, 10},  {912, 11},  {913, 12},  {914, 13},  {916, 14},  {917, 15},  {1200, 16}, {1201, 17},
    {1202, 18}, {1204, 19}, {1800, 20}, {1823, 21}, {1824, 22},
};

static void view_command(int id) {
  switch (id) {
  case 1502: zoom.poke_zoom(32256); break;
  case 1503: zoom.poke_zoom(32000); break;
  case 1528: zoom.poke_zoom(31745); break;
  case 1529: zoom.poke_zoom(31746); break;
  case 1531: {
    // Mouse look toggles and always comes back to the forward view.
    const int was = ren.mouse_look;
    zoom.poke_view(1500);
    if (!was) ren.mouse_look = 1;
    break;
  }
  case 1532: toggle(ren.trans_panel); break;
  case 1533: toggle(flt[0].smoking); break;
  case 1534: toggle(ren.sunglasses_on); break;
  case 1535: toggle(ren.night_vision_on); break;
  case 1536:
    if (mnw.replay_mode == 0) {
      mnw.replay_mode = 5;
      snap_save(&s_replay_snap, 0);
    } else {
      mnw.replay_mode = 0;
      snap_recall(s_replay_snap, s_replay_snap, 0.5f);
    }
    break;
  case 1537: ren.show_path = ren.show_path >= 7 ? 0 : ren.show_path + 1; break;
  case 1539: zero_path(); break;
  default: zoom.poke_view(id); break;
  }
  TolvPEventHook(1, mnw.real_time, 0.0f, 0, 0);
}

static void tool_command(int id) {
  switch (id) {
  case 1801: toggle(msc.show_hotspots); break;
  case 1802: toggle(msc.show_descrips); break;
  case 1804: scn.vis_math_level = scn.vis_math_level >= 2 ? 0 : scn.vis_math_level + 1; break;
  case 1805:
    __MACIBM_alert(0, "I will dump all the data for the next cycle of Tolvik to the file 'Tolvik.out'.",
                   "This will include all the angles of attack, forces, velocities, etc. for this instant in time.",
                   "Quit Tolvik and open the file Tolvik.out' with a word processor to read the resultant file.",
                   "Be sure to turn off text-wrapping in your word processor or allow very wide text area for the "
                   "file to look right.",
                   ALERT_INFORM2, "MENUS", __LINE__);
    mnw.cyc_out = 1;
    break;
  case 1807: OGL_screenshot(1); break;
  case 1808: MOV_toggle(); break;
  case 1810: choose_text_file(false); break;
  case 1811: toggle(stl.show_text_disp); break;
  case 1813: choose_text_file(true); break;
  case 1814: toggle(stl.show_checklist); break;
  case 1816: toggle(msc.ai_opens); break;
  case 1817:
    toggle(msc.ai_flys);
    if (!msc.ai_flys) nav.mode_thro = nav.mode_hdng = nav.mode_alt_ = nav.mode_hnav = nav.mode_gls_ = AP_OFF;
    break;
  case 1818: toggle(msc.ai_views); break;
  case 1820:
  case 1821:
    if (id == 1820) msc.stab_ptch_test = 2;
    else msc.stab_hdng_test = 2;
    __MACIBM_alert(0,
                   "The aircraft must now be in trimmed, level flight. It must be in trimmed, level, un-accelerated "
                   "flight BEFORE you select this menu-option.",
                   "The controls should be centered, with the exception of any trim needed to hold level, "
                   "un-accelerated flight. The autopilot MAY be on, since it will not have time to affect the test "
                   "results.",
                   "I shall now instantly displace the nose exactly 1 degree, and look at the instantaneous "
                   "acceleration back to trim of the craft, before the autopilot can respond.",
                   "By looking at that acceleration, I will know the stability derivative. I will output my findings "
                   "to the end of the text file 'Tolvik.out' for you to see.",
                   ALERT_INFORM2, "MENUS", __LINE__);
    break;
  default: break;
  }
}

void APP_handlemenu(int id) {
  if (id < 0) return;  // plug-in items belong to the plug-in manager

  // A received command is not sent on: two simulators forwarding to each
  // other would pass it back and forth for ever.
  if (forwarded(id) && !s_from_net) forward_to_peers(id);

  switch (id) {
  case 0: MACIBM_about(); return;
  case 300: open_aircraft(); return;
  case 302:
  case 303:
  case 305:
  case 306: APP_sitmov_command(id); return;
  case 308:
    logbook_write();
    g_done = 1;
    return;
  case 614: start_random(); return;
  case 616: switch_planet(0); return;
  case 617: switch_planet(1); return;
  default: break;
  }

  for (const ScreenCommand& c : SCREEN_COMMANDS)
    if (c.id == id) return MACIBM_startwind(c.screen, "from APP_handlemenu");

  // The map of local airport i.
  if (id >= 2100 && id < 2100 + LOCAL_LIST) {
    const int i = id - 2100;
    if (i > apt_lcl_max || apt_lcl_to_wrl[i] < 0 || apt_lcl_to_wrl[i] >= (int)vec_apt.size()) return;
    msc.plt_apt_wrl = apt_lcl_to_wrl[i];
    return MACIBM_startwind(23, "from APP_handlemenu");
  }

  if (id >= 1500 && id <= 1542) return view_command(id);
  if (id >= 1801 && id <= 1821) return tool_command(id);

  if (id >= ram1 && id <= ifr2) return start_at_airport(id);
  if (id >= 3600 && id <= 3899) return start_at_beacon(vor_lcl_to_wrl, vor_lcl_max, id - 3600);
  if (id >= 3900 && id <= 4199) return start_at_beacon(ndb_lcl_to_wrl, ndb_lcl_max, id - 3900);
  if ((id >= 4200 && id <= 4207) || (id >= 4500 && id <= 4503) || (id >= 4800 && id <= 4809 && id != 4805))
    return init_flt_0(id, 0);
}

void APP_handlemenu_net(int id) {
  const bool was = s_from_net;
  s_from_net     = true;
  APP_handlemenu(id);
  s_from_net = was;
}

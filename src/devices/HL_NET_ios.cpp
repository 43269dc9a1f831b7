// HL_NET_ios.cpp -- the messages by which an instructor station, a master
// machine or any other program drives this one: data group choices,
// settings, peer slots, restarts at an airport or a map point, situations,
// failures, menu commands, keys, clicks, spoken messages, sounds and quit;
// and the automatic multiplayer set-up's "PING" and "ECHO".
// Runs: main thread, inside NET_listen.
// Reads: the received payloads and records (net_gset, net_iset, net_papt,
// net_soun), net (slots), vec_apt, flt[0].  Writes: mnw (Binet, Breal, the
// resolution requests, mx, my, mouse_clicked), stg (drawing settings, custom
// start), ren (view settings), net (slots), msc (start airport and runway),
// flt[0].fail_stat, the sound slots 121 to 221.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "devices/sound.h"
#include "nav/io_apt_nav.h"
#include "scenery/INITNAV.h"
#include "shell/EVENT.h"
#include "shell/MENUS.h"
#include "shell/hl_mnw.h"
#include "shell/hl_sitmov.h"
#include "sim/init_flt.h"

gset_struct net_gset;
iset_struct net_iset;
soun_struct net_soun;

static char sound_string[NET_SOUNDS][SOUN_PATH_CHARS + 1];  // path per network sound entry, "" free
static bool sound_loaded[NET_SOUNDS];                        // the entry's file loaded and playable

static constexpr int MENU_QUIT       = 308;   // the quit command: logbook entry, then the main loop ends
static constexpr int INIT_AT_AIRPORT = 608;   // flight start at msc.loc_apt_wrl
static constexpr int INIT_AT_CUSTOM  = 1200;  // flight start at the custom position in stg
static constexpr int DAT_GROUP_SLOTS = 200;   // Binet, Breal
static constexpr int DAT_GROUPS_TOP  = 199;   // highest group a selection may name

static void trace(const std::string& line) {
  xer << line;
  xer.flush();
}

const char* NET_sound_string(int k) { return k >= 0 && k < NET_SOUNDS ? sound_string[k] : ""; }

void NET_test_reset_ios() {
  memset(sound_string, 0, sizeof sound_string);
  memset(sound_loaded, 0, sizeof sound_loaded);
}

// ---------------------------------------------------------------------------
// Who may drive us
// ---------------------------------------------------------------------------
bool NET_label_needs_trust(const char* label) {
  static constexpr const char* TRUSTED_ONLY[] = {"QUIT", "MENU", "CHAR", "MOUS", "FAIL", "RECO", "PAPT",
                                                 "PMAP", "LSIT", "ISET", "GSET", "DSEL", "USEL"};
  for (const char* t : TRUSTED_ONLY)
    if (memcmp(label, t, 4) == 0) return true;
  return false;
}

// ---------------------------------------------------------------------------
// "GSET"
// ---------------------------------------------------------------------------
// Each setting with the range its screen gives it (the rendering options).
struct gset_row {
  int32_t* i;  // integer target, or
  float*   f;  // float target
  float    lo, hi;
};
static gset_row gset_target(int index) {
  switch (index) {
    case 0: return {&mnw.tex_res, nullptr, 0, 5};  // the texture manager's six steps
    case 1: return {&mnw.x_res_req, nullptr, 1024, 9999};
    case 2: return {&mnw.y_res_req, nullptr, 768, 9999};
    case 3: return {&mnw.col_res_req, nullptr, 16, 32};
    case 4: return {&mnw.set_res_req, nullptr, 0, 1};
    case 5: return {&stg.num_acf, nullptr, 1, VEH_SLOTS};
    case 6: return {&stg.draw_reso_04, nullptr, 0, 4};
    case 7: return {&stg.draw_objs_06, nullptr, 0, 6};
    case 8: return {&stg.draw_vecs_03, nullptr, 0, 3};
    case 9: return {&stg.draw_boats, nullptr, 0, 1};
    case 10: return {&stg.draw_misc, nullptr, 0, 1};
    case 11: return {&stg.draw_fires, nullptr, 0, 1};
    case 12: return {&stg.draw_texlites, nullptr, 0, 1};
    case 13: return {&ren.draw_shadows, nullptr, 0, 1};
    case 14: return {&stg.draw_gload, nullptr, 0, 1};
    case 15: return {nullptr, &ren.off_lat_deg, -180, 180};
    case 16: return {nullptr, &ren.off_lat_rat, -9.9f, 9.9f};
    case 17: return {nullptr, &ren.off_vrt_deg, -180, 180};
    case 18: return {nullptr, &ren.off_vrt_rat, -9.9f, 9.9f};
    case 19: return {nullptr, &ren.FOV, 15, 160};
    case 20: return {&ren.vert1, nullptr, 0, 1};
    case 21: return {&ren.vert2, nullptr, 0, 1};
    default: return {nullptr, nullptr, 0, 0};
  }
}

void handle_GSET() {
  const float v = net_gset.change_it_to;
  if (!std::isfinite(v)) return;
  const gset_row r = gset_target(net_gset.index);
  const float    c = std::clamp(v, r.lo, r.hi);
  if (r.i) *r.i = (int32_t)std::trunc(c);
  if (r.f) *r.f = c;
}

// ---------------------------------------------------------------------------
// "ISET"
// ---------------------------------------------------------------------------
void handle_ISET() {
  const iset_struct& s = net_iset;
  if (s.index < 0 || s.index >= NET_PEERS) return;
  const int k = s.index;
  memcpy(net.their_ip_str[k], s.their_ip_str, NET_IP_CHARS);
  net.their_ip_str[k][NET_IP_CHARS - 1] = 0;
  memcpy(net.their_port_str[k], s.their_port_str, NET_PORT_CHARS);
  net.their_port_str[k][NET_PORT_CHARS - 1] = 0;
  net.use_ip[k] = s.use_ip;
}

// ---------------------------------------------------------------------------
// "PAPT"
// ---------------------------------------------------------------------------
static void apt_out_of_range() { trace("HL_NET: Out of range APT data!\n"); }

void handle_PAPT() {
  const papt_struct& a = net_papt;
  char               id[sizeof a.apt_ID + 1];
  memcpy(id, a.apt_ID, sizeof a.apt_ID);
  id[sizeof a.apt_ID] = 0;

  // 1, 2. A record that fails a condition is reported and never applied.
  int apt = -1;
  if (!get_index_from_id(id, FMS_TYPE_AIRPORT, &apt, (float)flt[0].dob_lat, (float)flt[0].dob_lon)) apt = -1;
  const bool apt_ok  = apt >= 0 && apt < (int)vec_apt.size();
  const bool type_ok = a.type_start >= 601 && a.type_start <= 603;
  const bool rwy_ok  = apt_ok && a.lcl_rwy_ram >= 0 && a.lcl_rwy_ram < (int)vec_apt[(size_t)apt].rwy.size();
  const bool back_ok = a.backwards == 0 || a.backwards == 1;
  const int  faults  = !apt_ok + !type_ok + !rwy_ok + !back_ok;
  for (int k = 0; k < faults; k++) apt_out_of_range();
  if (faults) return;

  // 3.
  msc.loc_apt_wrl = apt;
  msc.lcl_rwy_ram = a.lcl_rwy_ram;
  msc.backwards   = a.backwards;
  // 4.
  if (mnw.top_win != 0)
    MACIBM_startwind(0, "So we initflt to window 0 as needed for flying, not init with a subwindow up, which would set "
                        "our background and stuff up for the in-cockpit view with a sub-window still in place!");
  // 5, 6.
  const vec_rwy_struct& r = vec_apt[(size_t)apt].rwy[0];
  check_for_shift(r.lat, r.lon);
  init_flt_0(INIT_AT_AIRPORT, a.type_start);
}

// ---------------------------------------------------------------------------
// "PMAP"
// ---------------------------------------------------------------------------
static void run_PMAP(const uint8_t* payload, int len) {
  constexpr int PMAP_CHARS = 33;
  if (len < PMAP_CHARS) return;
  char t[PMAP_CHARS + 1];
  memcpy(t, payload, PMAP_CHARS);
  // The fields right to left, each cut off where the next begins.
  static constexpr int cut[] = {33, 31, 28, 23, 17, 14, 7, 0};
  int                  v[7];  // aircraft, power, speed, altitude, heading, latitude, longitude
  for (int k = 0; k < 7; k++) {
    t[cut[k]] = 0;
    v[k]      = NET_decimal(t + cut[k + 1]);
  }
  const int    p   = v[0];
  const double lat = v[5] / 10000.0 - 500.0, lon = v[6] / 10000.0 - 500.0;
  // Aircraft p must be flown here; a point off the planet goes nowhere.
  if (p < 0 || p >= VEH_SLOTS || (p != 0 && p >= stg.num_acf) || std::fabs(lat) > 90.0 || std::fabs(lon) > 180.0) {
    xer << "PMAP: not applied (aircraft " << p << ", lat " << lat << ", lon " << lon << ")\n";
    xer.flush();
    return;
  }
  stg.cus_lon      = (float)lon;
  stg.cus_lat      = (float)lat;
  stg.cus_psi_true = (float)v[4];
  stg.cus_alt_mtrs = (float)v[3];
  stg.cus_v_msc    = (float)v[2];
  stg.cus_pwr      = (float)v[1];
  if (p == 0) {
    init_flt_0(INIT_AT_CUSTOM, 0);
    MACIBM_startwind(0, "from net str_map_placement");
    return;
  }
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, stg.cus_lat, stg.cus_lon, stg.cus_alt_mtrs);
  init_flt_p(p, 0.0f, stg.cus_psi_true, 0.0f, (float)x, (float)y, (float)z, stg.cus_v_msc, 0);
}

// ---------------------------------------------------------------------------
// "DSEL", "USEL", "DCOC", "UCOC"
// ---------------------------------------------------------------------------
static void run_selection(int32_t* flags, int32_t value, const uint8_t* payload, int len) {
  const int n = len / 4;
  if (mnw.track_net)
    xer << "\tOK we will now handle the DSEL message. len=" << len + NET_HEAD_BYTES << ", and sizeof(xint)=" << 4
        << ", so we have " << n << " selections in this message.\n";
  if (n > DAT_GROUPS_TOP) {
    trace("HL_NET: Too many inet data output selections requested!\n");
    return;
  }
  for (int k = 0; k < n; k++) {
    int32_t raw;
    memcpy(&raw, payload + 4 * k, 4);
    const int g = raw & 0xFF;
    if (mnw.track_net) xer << "\t\tDSEL #" << k << "=" << g << "\n";
    if (g > DAT_GROUPS_TOP) {
      trace("HL_NET: You requested a data inet output value that is greater than max!\n");
      continue;
    }
    static_assert(DAT_GROUPS_TOP < DAT_GROUP_SLOTS && std::size(mnw.Binet) == DAT_GROUP_SLOTS &&
                  std::size(mnw.Breal) == DAT_GROUP_SLOTS);
    flags[g] = value;
  }
  xer.flush();
}

// ---------------------------------------------------------------------------
// "SOUN"
// ---------------------------------------------------------------------------
void handle_SOUN() {
  char path[SOUN_PATH_CHARS + 1];
  memcpy(path, net_soun.path, SOUN_PATH_CHARS);
  path[SOUN_PATH_CHARS] = 0;
  if (mnw.track_net) xer << "OK we have received a request to play the following sound: " << path << "\n";

  // 2. The last entry holding the path.
  int k = -1;
  for (int i = 0; i < NET_SOUNDS; i++)
    if (sound_string[i][0] && strcmp(sound_string[i], path) == 0) k = i;
  if (mnw.track_net) xer << "OK the index that already holds this sound is: " << k << "\n";

  // 3. A new path takes the first free entry; with none free nothing plays.
  if (k < 0) {
    for (int i = 0; i < NET_SOUNDS && k < 0; i++)
      if (!sound_string[i][0]) k = i;
    if (k < 0 || !path[0]) {
      xer.flush();
      return;
    }
    memcpy(sound_string[k], path, sizeof path);
    if (mnw.track_net) xer << "OK we will load this sound: " << path << " into index: " << k << "\n";
    sound_loaded[k] = soun.SOUND_fill_buffer_refusing(NET_SOUND_SLOT + k, path);
  }
  // 4. An entry whose file could not be loaded stays taken and plays nothing.
  if (sound_loaded[k]) {
    soun.SOUND_set(NET_SOUND_SLOT + k, 1.0f, 1.0f);
    if (mnw.track_net) xer << "OK playing net sound #" << k << "\n\n";
  }
  xer.flush();
}

// ---------------------------------------------------------------------------
// Automatic multiplayer set-up
// ---------------------------------------------------------------------------
static void take_peer(int slot, uint32_t sender) {
  net.use_ip[slot] = 1;
  ip_int_to_str((int32_t)sender, net.their_ip_str[slot]);
  update_ip_with_str(slot);
}

static void run_PING(uint32_t sender) {
  if (!net.auto_set_mp || (int32_t)sender == net.our_ip_int) return;
  take_peer(NET_SLOT_SCAN, sender);
  NET_send("ECHO", nullptr, 0, NET_SLOT_SCAN);
}

static void run_ECHO(uint32_t sender) {
  if (!net.auto_set_mp) return;
  char text[NET_IP_CHARS];
  ip_int_to_str((int32_t)sender, text);
  for (int k = NET_SLOT_MP_FIRST; k <= NET_SLOT_MP_LAST; k++)
    if (net.use_ip[k] && strncmp(net.their_ip_str[k], text, NET_IP_CHARS) == 0) return;
  int slot = NET_SLOT_MP_LAST;  // all in use: the last one changes peer
  for (int k = NET_SLOT_MP_LAST; k >= NET_SLOT_MP_FIRST; k--)
    if (!net.use_ip[k]) slot = k;
  take_peer(slot, sender);
}

// ---------------------------------------------------------------------------
// The text messages
// ---------------------------------------------------------------------------
// A failure number by the decimal text rule, held to the failure ids.
static int failure_of(const uint8_t* payload) {
  return std::clamp(NET_decimal((const char*)payload), 0, FLT_FAIL_IDS - 1);
}

// A decimal text of up to four characters at 'at', bytes past the payload 0.
static float mouse_field(const uint8_t* payload, int len, int at) {
  char t[5] = {0, 0, 0, 0, 0};
  for (int k = 0; k < 4; k++)
    if (at + k < len) t[k] = (char)payload[at + k];
  return (float)NET_decimal(t);
}

static void run_QUIT() {
  // The relay: one "QUIT" stops a whole group of linked machines.
  for (int k = 0; k < NET_PEERS; k++)
    if (net.use_ip[k] && net.got_ip[k]) NET_send("QUIT", nullptr, 0, k);
  APP_handlemenu(MENU_QUIT);
}

bool NET_run_control(const char* label, int, uint32_t sender, uint8_t* payload, int len) {
  auto is = [label](const char* name) { return memcmp(label, name, 4) == 0; };
  if (is("PMAP")) run_PMAP(payload, len);
  else if (is("LSIT")) load_net_situation((const char*)payload);
  else if (is("DSEL")) run_selection(mnw.Binet, 1, payload, len);
  else if (is("USEL")) run_selection(mnw.Binet, 0, payload, len);
  else if (is("DCOC")) run_selection(mnw.Breal, 1, payload, len);
  else if (is("UCOC")) run_selection(mnw.Breal, 0, payload, len);
  else if (is("FAIL")) flt[0].fail_stat[failure_of(payload)] = FAIL_STAT_FAILED;
  else if (is("RECO")) flt[0].fail_stat[failure_of(payload)] = FAIL_STAT_MTBF;
  else if (is("MENU")) APP_handlemenu_net(NET_decimal((const char*)payload));
  else if (is("CHAR")) {
    if (len > 0) APP_handlekey(0, payload[0]);
  } else if (is("MOUS")) {
    mnw.mx            = mouse_field(payload, len, 0);
    mnw.my            = mouse_field(payload, len, 4);
    mnw.mouse_clicked = 1;
    MACIBM_handleclick(0);
  } else if (is("MESS")) soun.SPEECH_speakstring((const char*)payload, 1);
  else if (is("QUIT")) run_QUIT();
  else if (is("PING")) run_PING(sender);
  else if (is("ECHO")) run_ECHO(sender);
  else return false;
  return true;
}

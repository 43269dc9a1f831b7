// hl_datascreen_net.cpp -- tabs 2 and 3 of screen 3: the network peers.
// Tab 2 holds the nine multiplayer slots and the automatic multiplayer
// set-up, tab 3 the external visuals, the master machine, the instructor
// station, the data receiver and any other sender, with the data rate. Both
// show this computer's address and, per slot, when it was last heard.
// Runs: from manage_dat every frame while tab 2 or 3 is open.
// Reads: mnw.real_time, flt[1..9] (ip_from_int, last_time_rcvd), stl.text.
// Writes: net (slot texts, use_ip, auto_set_mp, mp_dig, data_rate, the
// addresses through NET_re_init), flt[0].update_type.

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "screens/WINDOWS.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"

namespace {

constexpr int COL_HEADING = 53;  // slot headings, the heard lines
constexpr int COL_NOTE    = 45;  // second lines, the explanations
constexpr int COL_ADDRESS = 44;  // this computer's address

constexpr float HEARD_S = 30.0f;  // a slot's heard line shows this long after its last packet

// One slot's labels and how its senders are described in the heard lines.
struct peer_row {
  int         heading;  // language text
  int         second;   // language text of the second line, 0 none
  const char* sender;
};
constexpr peer_row PEER_ROWS[] = {
    {266, 0, "a multiplayer in your multiplayer airplane 1"},
    {266, 0, "a multiplayer in your multiplayer airplane 2"},
    {266, 0, "a multiplayer in your multiplayer airplane 3"},
    {266, 0, "a multiplayer in your multiplayer airplane 4"},
    {266, 0, "a multiplayer in your multiplayer airplane 5"},
    {266, 0, "a multiplayer in your multiplayer airplane 6"},
    {266, 0, "a multiplayer in your multiplayer airplane 7"},
    {266, 0, "a multiplayer in your multiplayer airplane 8"},
    {266, 700, "a multiplayer in your multiplayer airplane 9"},
    {267, 0, "someone talking to an external monitor 1"},
    {268, 0, "someone talking to an external monitor 2"},
    {269, 0, "someone talking to an external monitor 3"},
    {270, 0, "someone talking to an external monitor 4"},
    {271, 701, "someone talking to an external monitor 5"},
    {272, 702, "someone talking to a master machine, is external view"},
    {273, 703, "someone talking to a master machine, is external cockpit"},
    {274, 704, "someone talking to a master machine, is external anything"},
    {275, 705, "someone talking to a master machine, is external IOS"},
    {276, 706, "someone talking to an IOS"},
    {278, 708, "someone talking to a data output sender"},
    {15, 925, "someone sending some sort of UDP data"},
};
static_assert(std::size(PEER_ROWS) == NET_SLOT_OBJECTS + 1, "one row per slot shown, 0 to 20");

bool is_master_slot(int i) { return i >= NET_SLOT_MASTER_VIEW && i <= NET_SLOT_INSTRUCTED; }

// A click on a check box of a master role, or of a role a master gives out:
// a computer is either a master (with visuals and an instructor station)
// or the visual of one master in one role.
void exclude_roles(int clicked) {
  if ((clicked >= NET_SLOT_MONITOR_FIRST && clicked <= NET_SLOT_MONITOR_LAST) || clicked == NET_SLOT_INSTRUCTOR)
    for (int k = NET_SLOT_MASTER_VIEW; k <= NET_SLOT_INSTRUCTED; k++) net.use_ip[k] = 0;
  if (is_master_slot(clicked)) {
    for (int k = NET_SLOT_MONITOR_FIRST; k <= NET_SLOT_MONITOR_LAST; k++) net.use_ip[k] = 0;
    net.use_ip[NET_SLOT_INSTRUCTOR] = 0;
    for (int k = NET_SLOT_MASTER_VIEW; k <= NET_SLOT_INSTRUCTED; k++)
      if (k != clicked) net.use_ip[k] = 0;
  }
}

// Every character of the address text that is no digit, '.' or the end
// becomes '.'; the last byte ends it.
void clean_address(char* text) {
  for (int c = 0; c < NET_IP_CHARS; c++)
    if (!((text[c] >= '0' && text[c] <= '9') || text[c] == '.' || text[c] == 0)) text[c] = '.';
  text[NET_IP_CHARS - 1] = 0;
}

// Row y of slot i on its tab: 20 apart up to slot 13, 40 apart from 14.
float row_y(int i, int first) {
  float y = 600.0f;
  for (int k = first + 1; k <= i; k++) y -= k >= NET_SLOT_MASTER_VIEW ? 40.0f : 20.0f;
  return y;
}

}  // namespace

void util_inet_string(float y, const std::string& heading, const std::string& second) {
  OGL_string(COL_HEADING, 215.0f, y, heading, 600.0f, FONT_PROP);
  OGL_string(COL_NOTE, 233.0f, y - 10.0f, second, 600.0f, FONT_PROP);
}

void manage_dat_net(int tab) {
  const int first = tab == 2 ? NET_SLOT_MP_FIRST : NET_SLOT_MONITOR_FIRST;
  const int last  = tab == 2 ? NET_SLOT_MP_LAST : NET_SLOT_OBJECTS;

  // 1, 2. The two panels, the explanations and our own address.
  float nx, ny;
  BTN_subwin(34.0f, 15, 200.0f, 10.0f, -1.0f, 612.0f, "", &nx, &ny);
  BTN_subwin(34.0f, 15, 10.0f, 632.0f, -1.0f, mnw.win_dy - 694.0f, "", &nx, &ny);
  OGL_string(COL_NOTE, 20.0f, 680.0f, stl.text[256], 900.0f, FONT_PROP);
  OGL_string(COL_NOTE, 20.0f, 670.0f, stl.text[257], 900.0f, FONT_PROP);
  OGL_string(COL_NOTE, 20.0f, 660.0f, stl.text[258], 900.0f, FONT_PROP);
  char own[NET_IP_CHARS];
  ip_int_to_str(net.our_ip_int, own);
  OGL_string(COL_ADDRESS, 290.0f, 660.0f, own, 900.0f, FONT_PROP);

  // 3. One row per slot.
  for (int i = first; i <= last; i++) {
    const float     y = row_y(i, first);
    const peer_row& r = PEER_ROWS[i];
    util_inet_string(y, stl.text[r.heading], r.second ? stl.text[r.second] : std::string());
    if (net.use_ip[i]) {
      BTN_enterstring(20.0f, y, net.their_ip_str[i], NET_IP_CHARS, i, "");
      BTN_enterstring(130.0f, y, net.their_port_str[i], NET_PORT_CHARS, i + NET_PEERS, "");
    }
    if (BTN_bool(185.0f, y, &net.use_ip[i], stl.text[709], 0)) exclude_roles(i);
    clean_address(net.their_ip_str[i]);
  }

  // 4. The automatic multiplayer set-up.
  if (tab == 2) {
    BTN_bool(185.0f, 50.0f, &net.auto_set_mp, "auto-set multiplayer IP addresses|", 0);
    if (net.auto_set_mp) {
      static constexpr float x[NET_MP_DIGITS] = {14.0f, 60.0f, 106.0f, 152.0f};
      for (int k = 0; k < NET_MP_DIGITS; k++) BTN_int_range(x[k], 20.0f, &net.mp_dig[k], 3, 0.0f, 255.0f, "");
    }
  }
  // 5. The data rate, while a receiver is set.
  if (tab == 3 && net.use_ip[NET_SLOT_DATA]) BTN_flt_range(100.0f, 50.0f, &net.data_rate, 2, 0, 1.0f, 50.0f, stl.text[116]);

  // 6. Who was heard from, within the last 30 s.
  for (int i = first; i <= last; i++) {
    const bool  mp      = tab == 2;
    const float when    = mp ? flt[i + 1].last_time_rcvd : net.con_time[i];
    const float elapsed = mnw.real_time - when;
    if (!(when > 0.0f) || !(elapsed < HEARD_S)) continue;
    char address[NET_IP_CHARS];
    ip_int_to_str(mp ? flt[i + 1].ip_from_int : net.con_ip_int[i], address);
    char line[256];
    snprintf(line, sizeof line, "Got a transmission from %s from IP address %s  %4.1f seconds ago.", PEER_ROWS[i].sender,
             address, (double)elapsed);
    OGL_string(COL_HEADING, 215.0f, 140.0f - 10.0f * (float)(i - first), line, 900.0f, FONT_PROP);
  }

  // 7. Edits take effect at once.
  NET_re_init();

  // 8. No longer the visual of a master: the user's aircraft flies again.
  bool visual = false;
  for (int k = NET_SLOT_MASTER_VIEW; k <= NET_SLOT_INSTRUCTED; k++) visual = visual || net.use_ip[k];
  if (!visual && flt[0].update_type == 2) flt[0].update_type = 0;
}

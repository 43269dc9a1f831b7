// HL_NET.cpp -- the transport of the peer network: the socket's start and
// stop, the receive ring filled from the window procedure and drained once a
// frame, the send path with its ring, the byte-order rule, and the address
// and decimal text helpers.
// Runs: main thread (net_interrupt from the window procedure, NET_listen
// after the window messages, NET_send from the senders); rev_bytes and the
// text helpers touch only their arguments.
// Reads: net (slots), mnw (real_time, top_win, track_net, puff1).
// Writes: net (addresses, contacts, our_ip_int), mnw.bps_snd/bps_rcv,
// net_data and the payload records of the handlers.

#include "devices/HL_NET.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/hl_alert.h"
#include "core/hl_types.h"
#include "platform/sys_net.h"
#include "platform/sys_window.h"
#include "screens/hl_dataout.h"

// ---------------------------------------------------------------------------
// Module state, for the whole run
// ---------------------------------------------------------------------------
static int      my_socket    = SYS_NET_NO_SOCKET;
static uint16_t receive_port = NET_RECEIVE_PORT;
static uint16_t bound_port   = 0;
static uint32_t their_address[NET_PEERS];  // per slot, network order; NET_ADDR_NONE when the text is none

// Receive ring: a slot is full while its first byte is nonzero. The drain
// zeroes four bytes after a payload, which the largest datagram (2799
// bytes, payload 2794) leaves inside the slot.
static uint8_t  data_read[NET_RING_SLOTS][NET_PACKET_BYTES];
static int      data_size[NET_RING_SLOTS];
static uint32_t data_ip[NET_RING_SLOTS];
static int      buffer_filled = -1;  // the first datagram goes to slot 0

// Send ring: each packet is built in the next slot, so the last 100 sent
// stay readable.
static uint8_t data_send[NET_RING_SLOTS][NET_PACKET_BYTES];
static int     data_send_len[NET_RING_SLOTS];
static int     buff_sent = -1;

// Tests only.
static constexpr size_t            NET_TEST_SENT_MAX = 256;
static bool                        net_record_on      = false;
static std::vector<NetSentPacket>  net_sent;

static void net_fatal(const std::string& l1, const std::string& l2 = "", const std::string& l3 = "",
                      const std::string& l4 = "", int line = 0) {
  __MACIBM_alert(0, l1, l2, l3, l4, ALERT_FATAL, "HL_NET", line);
}

// ---------------------------------------------------------------------------
// [SECTION] Addresses
// ---------------------------------------------------------------------------
uint16_t NET_port_of_text(const char* text) { return (uint16_t)(uint32_t)NET_decimal(text); }

void ip_str_to_int(int32_t* number, const char* text) {
  uint32_t parts[4] = {0, 0, 0, 0};
  int      part = 0, digits = 0;
  bool     ok = text != nullptr;
  for (const char* c = text; ok && *c; c++) {
    if (*c >= '0' && *c <= '9') {
      parts[part] = parts[part] * 10 + (uint32_t)(*c - '0');
      ok          = ++digits <= 3 && parts[part] <= 255;
    } else if (*c == '.') {
      ok     = digits > 0 && part < 3;
      digits = 0;
      part++;
    } else {
      ok = false;
    }
  }
  ok = ok && part == 3 && digits > 0;
  // Network order: the first part is the first byte in memory.
  uint8_t  b[4] = {(uint8_t)parts[0], (uint8_t)parts[1], (uint8_t)parts[2], (uint8_t)parts[3]};
  uint32_t addr = NET_ADDR_NONE;
  if (ok) memcpy(&addr, b, 4);
  memcpy(number, &addr, 4);
}

void ip_int_to_str(int32_t address, char* text) {
  uint8_t b[4];
  memcpy(b, &address, 4);
  snprintf(text, NET_IP_CHARS, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
}

void update_ip_with_str(int slot) {
  if (slot < 0 || slot >= NET_PEERS || !net.use_ip[slot]) return;
  char text[NET_IP_CHARS];
  memcpy(text, net.their_ip_str[slot], NET_IP_CHARS);
  text[NET_IP_CHARS - 1] = 0;
  int32_t a;
  ip_str_to_int(&a, text);
  their_address[slot] = (uint32_t)a;
  net.got_ip[slot]    = (text[0] && (uint32_t)a != NET_ADDR_NONE) ? 1 : 0;
  // Rewritten in canonical form only while no screen is up: on the data
  // screen the user's typing stays as typed.
  if (mnw.top_win == 0 && net.got_ip[slot]) ip_int_to_str(a, net.their_ip_str[slot]);
}

// ---------------------------------------------------------------------------
// [SECTION] Start and stop
// ---------------------------------------------------------------------------
void     NET_set_receive_port(uint16_t port) { receive_port = port; }
uint16_t NET_receive_port() { return receive_port; }

uint16_t NET_port_from_command_line(const char* cmd_line) {
  if (!cmd_line) return 0;
  const char* at = strstr(cmd_line, "-port");
  while (at && at != cmd_line && at[-1] != ' ') at = strstr(at + 1, "-port");
  if (!at) return 0;
  at += 5;
  if (*at != ' ' && *at != '=') return 0;
  while (*at == ' ' || *at == '=') at++;
  long value = 0;
  int  n     = 0;
  for (; *at >= '0' && *at <= '9' && n < 6; at++, n++) value = value * 10 + (*at - '0');
  if (n == 0 || (*at && *at != ' ') || value < 1 || value > 65535) return 0;
  return (uint16_t)value;
}

static void net_start() {
  g_NET_inited = 1;
  NET_objects_clear();

  // Our own address. A host name that does not resolve (common in
  // containers) leaves it 0: peers still reach us by the address they hold.
  char host[500];
  net.our_ip_int = 0;
  if (SYS_host_name(host, (int)sizeof host)) net.our_ip_int = (int32_t)SYS_host_ipv4(host);
  if (net.our_ip_int == 0) {
    xer << "Could not get our host!\n";
    xer.flush();
  }

  my_socket = SYS_udp_open();
  if (my_socket == SYS_NET_NO_SOCKET) net_fatal("Can not create socket!", "", "", "", __LINE__);
  if (!SYS_udp_buffers(my_socket, NET_SOCKET_BUFFER_BYTES) || !SYS_udp_reuse(my_socket))
    net_fatal("Cannot set socket buffer size!", "", "", "", __LINE__);
  // Tests (recording) never take the program's port: ctest runs entries
  // side by side, and sockets sharing a port with address reuse share its
  // datagrams.
  const uint16_t port = net_record_on && receive_port == NET_RECEIVE_PORT ? 0 : receive_port;
  if (!SYS_udp_bind_any(my_socket, port)) net_fatal("Could not bind socket to port!", "", "", "", __LINE__);
  bound_port = SYS_udp_port(my_socket);
  if (!SYS_watch_socket(my_socket, WM_USER)) net_fatal("Could not install notifier!", "", "", "", __LINE__);
}

void NET_re_init() {
  if (!g_NET_inited) net_start();
  for (int i = 0; i < NET_PEERS; i++) update_ip_with_str(i);
}

void NET_close() {
  if (!g_NET_inited || my_socket == SYS_NET_NO_SOCKET) return;
  SYS_watch_socket(-1, WM_USER);
  SYS_udp_close(my_socket);
  my_socket = SYS_NET_NO_SOCKET;
}

// ---------------------------------------------------------------------------
// [SECTION] Byte order
// ---------------------------------------------------------------------------
// Per label: the bytes never touched (a text) and the bytes reversed as
// 8-byte units (doubles); offsets in the payload, end exclusive.
struct rev_window {
  char label[5];
  int  text_first, text_end;
  int  dbl_first, dbl_end;
};
static constexpr rev_window REV_WINDOWS[] = {
    {"ISET", 4, 26, 0, 0},   {"OBJN", 4, 504, 0, 0}, {"VEHN", 4, 154, 0, 0},
    {"SOUN", 0, 500, 0, 0},  {"PAPT", 0, 5, 0, 0},   {"STAT", 0, 30, 0, 0},
    {"SNAP", 144, 266, 8, 32}, {"OBJL", 0, 0, 4, 28}, {"VEH1", 0, 0, 4, 28},
    {"VEHA", 0, 0, 4, 244},
};
static_assert(std::size(REV_WINDOWS) == 10);
// The snapshot's row follows its record: the bytes and the doubles.
static_assert(REV_WINDOWS[6].text_first == SNAP_FIELDS[7].offset_bytes &&
              REV_WINDOWS[6].text_end == SNAP_FIELDS[7].offset_bytes + SNAP_BYTES &&
              REV_WINDOWS[6].dbl_first == SNAP_FIELDS[1].offset_bytes &&
              REV_WINDOWS[6].dbl_end == SNAP_FIELDS[1].offset_bytes + 8 * SNAP_FIELDS[1].count);
static_assert(REV_WINDOWS[7].dbl_end == offsetof(objL_struct, psi_the_phi) &&
              REV_WINDOWS[8].dbl_end == offsetof(veh1_struct, psi_the_phi) &&
              REV_WINDOWS[9].dbl_end == offsetof(vehA_struct, psi_the_phi) &&
              REV_WINDOWS[5].text_end == STAT_BYTES && REV_WINDOWS[2].text_end == 4 + VEHN_PATH_CHARS &&
              REV_WINDOWS[1].text_end == 4 + OBJN_PATH_CHARS);

static bool net_label_is(const char* label, const char* name) { return memcmp(label, name, 4) == 0; }

void rev_bytes(const char* label, void* data, int length) {
  if (!label || !data) return;
  if (net_label_is(label, "PMAP") || net_label_is(label, "MESS") || net_label_is(label, "LSIT") || net_label_is(label, "MENU"))
    return;
  rev_window w = {"", 0, 0, 0, 0};
  for (const rev_window& r : REV_WINDOWS)
    if (net_label_is(label, r.label)) w = r;
  uint8_t* b = static_cast<uint8_t*>(data);
  auto     overlaps = [](int at, int first, int end) { return first < end && at + 4 > first && at < end; };
  for (int at = 0; at < length; at += 4)
    if (!overlaps(at, w.text_first, w.text_end) && !overlaps(at, w.dbl_first, w.dbl_end))
      std::reverse(b + at, b + at + 4);
  for (int at = w.dbl_first; at + 8 <= w.dbl_end; at += 8) std::reverse(b + at, b + at + 8);
}

bool util_load_struct(const char* label, int received, int size, void* dest, const void* src) {
  if (received == size) {
    memcpy(dest, src, (size_t)size);
    return true;
  }
  xer << "I could not apply the " << std::string(label, strnlen(label, 4)) << " message! I recieved " << received
      << " bytes but needed " << size << " bytes!\n";
  xer.flush();
  return false;
}

// ---------------------------------------------------------------------------
// [SECTION] Receiving
// ---------------------------------------------------------------------------
void net_interrupt(int event) {
  if (event != 1 || my_socket == SYS_NET_NO_SOCKET) return;
  for (;;) {
    const int n  = buffer_filled = buffer_filled >= NET_RING_SLOTS - 1 ? 0 : buffer_filled + 1;
    uint32_t  from = 0;
    const long r   = SYS_udp_recvfrom(my_socket, data_read[n], NET_PACKET_BYTES, &from);
    data_size[n]   = (int)r;
    data_ip[n]     = from;
    if (r < 0) {
      data_read[n][0] = 0;
      break;
    }
    // 2800 bytes and longer (cut to 2800 by the receive) are dropped; an
    // empty datagram has no label and leaves the slot empty too.
    if (r >= NET_PACKET_BYTES || r == 0) data_read[n][0] = 0;
  }
}

static constexpr int DAT_GROUP_POSITION = 18;  // latitude, longitude, elevation and the region's corner

// "DATA": whole 36-byte records, each applied to its data group.
static void handle_DATA(const uint8_t* payload, int len) {
  const int records = std::min(len / (int)sizeof(data_struct), DAT_MAX_RECORDS_PER_PACKET);
  memcpy(net_data, payload, (size_t)records * sizeof(data_struct));
  for (int k = 0; k < records; k++) {
    const data_struct& d = net_data[k];
    v1_global_rcv        = d.data[0];
    v2_global_rcv        = d.data[1];
    v3_global_rcv        = d.data[2];
    v4_global_rcv        = d.data[3];
    v5_global_rcv        = d.data[4];
    v6_global_rcv        = d.data[5];
    v7_global_rcv        = d.data[6];
    v8_global_rcv        = d.data[7];
    // The region's corner (group 18, cells 7 and 8) turns into whole
    // degrees wherever the region is used: a corner off the planet is
    // refused here rather than met by each of them.
    if (d.index == DAT_GROUP_POSITION) {
      if (!(std::fabs(v7_global_rcv) <= 90.0f)) v7_global_rcv = DAT_NO_APPLY;
      if (!(std::fabs(v8_global_rcv) <= 180.0f)) v8_global_rcv = DAT_NO_APPLY;
    }
    if (mnw.track_net) {
      xer << "We have received net UDP input, and will apply the data to index #" << d.index << ".\n"
          << "The data is (looked at as floats): ";
      for (int c = 0; c < DAT_CELLS; c++) xer << d.data[c] << (c + 1 < DAT_CELLS ? " " : "\n");
    }
    in_out_dat(0, d.index, 0);
  }
}

static void run_VEHN(int index, uint32_t from, const uint8_t*, int) { handle_VEHN(index, from); }
static void run_VEH1(int, uint32_t, const uint8_t*, int) { handle_VEH1(); }
static void run_VEHA(int, uint32_t, const uint8_t*, int) { handle_VEHA(); }
static void run_STAT(int index, uint32_t, const uint8_t*, int) { handle_STAT(index); }
static void run_SNAP(int index, uint32_t from, const uint8_t*, int) { handle_SNAP(index, from); }
static void run_DATA(int, uint32_t, const uint8_t* payload, int len) { handle_DATA(payload, len); }
static void run_GSET(int, uint32_t, const uint8_t*, int) { handle_GSET(); }
static void run_ISET(int, uint32_t, const uint8_t*, int) { handle_ISET(); }
static void run_PAPT(int, uint32_t, const uint8_t*, int) { handle_PAPT(); }
static void run_SOUN(int, uint32_t, const uint8_t*, int) { handle_SOUN(); }
static void run_OBJN(int, uint32_t, const uint8_t*, int) { handle_OBJN(); }
static void run_OBJL(int, uint32_t, const uint8_t*, int) { handle_OBJL(); }

// The labels of a fixed record or of a handler of this file, in their
// dispatch order. A fixed record is loaded first and its handler runs only
// when the size matched. The text messages go to NET_run_control; an
// unknown label ("TEST") leaves only the contact record.
struct net_handler {
  char  label[5];
  int   size;  // fixed record size, 0 for a free payload
  void* dest;
  void (*run)(int index, uint32_t sender, const uint8_t* payload, int len);
};
static const net_handler HANDLERS[] = {
    {"DATA", 0, nullptr, run_DATA},
    {"VEHN", (int)sizeof(vehN_struct), &net_vehN, run_VEHN},
    {"VEH1", (int)sizeof(veh1_struct), &net_veh1, run_VEH1},
    {"VEHA", (int)sizeof(vehA_struct), &net_vehA, run_VEHA},
    {"STAT", (int)sizeof(stat_struct), &net_stat, run_STAT},
    {"SNAP", (int)sizeof(snap_struct), &net_snap, run_SNAP},
    {"GSET", (int)sizeof(gset_struct), &net_gset, run_GSET},
    {"ISET", (int)sizeof(iset_struct), &net_iset, run_ISET},
    {"PAPT", (int)sizeof(papt_struct), &net_papt, run_PAPT},
    {"SOUN", (int)sizeof(soun_struct), &net_soun, run_SOUN},
    {"OBJN", (int)sizeof(objN_struct), &net_objN, run_OBJN},
    {"OBJL", (int)sizeof(objL_struct), &net_objL, run_OBJL},
};

bool NET_sender_trusted(uint32_t sender) {
  uint8_t first;
  memcpy(&first, &sender, 1);  // network order: the first part first
  if (first == 127) return true;
  for (int k = 0; k < NET_PEERS; k++)
    if (net.use_ip[k] && net.got_ip[k] && their_address[k] == sender) return true;
  return false;
}

// A driving message from an address we do not know is dropped; a burst of
// them is logged at most once a second, with the count since the last line.
static float net_untrusted_logged_at = -1.0f;
static int   net_untrusted_dropped   = 0;
static void net_untrusted(const char* label, uint32_t from) {
  net_untrusted_dropped++;
  if (net_untrusted_logged_at >= 0.0f && mnw.real_time - net_untrusted_logged_at < 1.0f) return;
  char text[NET_IP_CHARS];
  ip_int_to_str((int32_t)from, text);
  xer << "NET_listen: dropped " << net_untrusted_dropped << " message(s) from unknown senders, the last "
      << std::string(label, 4) << " from " << text << " (no peer slot in use holds that address)\n";
  xer.flush();
  net_untrusted_logged_at = mnw.real_time;
  net_untrusted_dropped   = 0;
}

static void net_bad_packet(const uint8_t* p, int len) {
  xer << "\nWarning! Bad UDP data! Remember, the length must be the size of your data structure or message, plus 5 "
         "for packaging\n"
      << "This length is " << len - NET_HEAD_BYTES << " (in bytes, NOT including the 4-byte label and 1-byte index.\n"
      << "label\t [0->3]=" << std::string((const char*)p, (size_t)std::max(0, std::min(len, 4)))
      << " (4-digit label to be used by Tolvik)\n"
      << "index\t [4   ]=" << (len > 4 ? (int)p[4] : 0)
      << " (may be a 1-byte value 0 to 255, indicating the type of net connector that sent the data)\n\n";
  xer.flush();
}

void NET_listen() {
  if (mnw.top_win == 996) return;
  // In the order of arrival: from the slot after the last one filled (the
  // oldest a wrapped ring still holds) round to that one. Walked from slot 0,
  // a frame whose datagrams wrapped the ring applied its older snapshots of
  // an aircraft after the newer ones, setting it back.
  const int first = buffer_filled + 1;
  for (int k = 0; k < NET_RING_SLOTS; k++) {
    const int n = (first + k) % NET_RING_SLOTS;
    uint8_t*  p = data_read[n];
    if (!p[0]) continue;
    const int len = data_size[n];
    // Counted modulo 2^32: the counter is reset only while tracing.
    mnw.bps_rcv = (int32_t)((uint32_t)mnw.bps_rcv + (uint32_t)len);
    char label[5];
    memcpy(label, p, 4);
    label[4] = 0;
    if (len < NET_HEAD_BYTES) {
      net_bad_packet(p, len);
      p[0] = 0;
      continue;
    }
    const int index = p[4];
    const int plen  = len - NET_HEAD_BYTES;
    memmove(p, p + NET_HEAD_BYTES, (size_t)plen);
    memset(p + plen, 0, 4);  // terminates a text; a reversed partial word moves the one zero
    rev_bytes(label, p, plen);

    const uint32_t from = data_ip[n];
    if (index < NET_PEERS) {  // index bytes 40..255 name no slot: no contact record
      net.con_ip_int[index] = (int32_t)from;
      net.con_time[index]   = mnw.real_time;
    }
    if (mnw.track_net) {
      char from_text[NET_IP_CHARS];
      ip_int_to_str((int32_t)from, from_text);
      xer << "\nRECEIVE: time=" << mnw.real_time << ". Recieving label " << label << ". The length is " << len
          << ", and char-4 is " << index << ", ip_from_str=" << from_text << ", going into buffer=" << n
          << ". (ip int=" << (int32_t)from << ", our ip int=" << net.our_ip_int << ")\n";
    }

    if (NET_label_needs_trust(label) && !NET_sender_trusted(from)) {
      net_untrusted(label, from);
      p[0] = 0;
      continue;
    }
    bool handled = false;
    for (const net_handler& h : HANDLERS) {
      if (!net_label_is(label, h.label)) continue;
      handled = true;
      if (h.size && !util_load_struct(label, plen, h.size, h.dest, p)) continue;
      h.run(index, from, p, plen);
    }
    if (!handled) NET_run_control(label, index, from, p, plen);
    p[0] = 0;
  }
  if (mnw.track_net && mnw.puff1) {
    xer << "WE ARE SENDING   " << mnw.bps_snd / 1000 << " kilo-bytes per second\n"
        << "WE ARE RECEIVING " << mnw.bps_rcv / 1000 << " kilo-bytes per second\n";
    xer.flush();
    mnw.bps_snd = mnw.bps_rcv = 0;
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Sending
// ---------------------------------------------------------------------------
static std::string net_payload_text(const void* data, int length) {
  if (!data || length <= 0) return std::string();
  const char* c = (const char*)data;
  return std::string(c, strnlen(c, (size_t)length));
}

void NET_send(const char* label, void* data, int length, int slot) {
  if (slot < 0 || slot >= NET_PEERS) net_fatal("Trying to send on too high an IP index!", "", "", "", __LINE__);
  if (!net.use_ip[slot]) return;
  if (length < 0 || (length > 0 && !data)) length = 0;
  if (net_record_on) {
    if (net_sent.size() >= NET_TEST_SENT_MAX) net_sent.erase(net_sent.begin());
    NetSentPacket k;
    k.label.assign(label, strnlen(label, 4));
    if (length > 0) k.data.assign((const uint8_t*)data, (const uint8_t*)data + length);
    k.slot = slot;
    net_sent.push_back(std::move(k));
    return;  // the senders' tests: kept, never on the wire
  }
  if (!net.got_ip[slot]) return;
  const std::string l4(label, strnlen(label, 4));
  if (length + NET_HEAD_BYTES >= NET_PACKET_BYTES)
    net_fatal("Trying to send too LARGE a buffer!", l4, net_payload_text(data, length), "", __LINE__);
  if (!g_NET_inited || my_socket == SYS_NET_NO_SOCKET)
    net_fatal("Trying to send when not yet initedd!", l4, net_payload_text(data, length), "", __LINE__);

  // Built in the ring, where the rule may touch up to 3 bytes past the
  // payload and the double window; the caller's record then takes the
  // reversed bytes, as the rule works in place.
  buff_sent    = buff_sent >= NET_RING_SLOTS - 1 ? 0 : buff_sent + 1;
  uint8_t* pk  = data_send[buff_sent];
  memset(pk, 0, NET_PACKET_BYTES);
  memcpy(pk, label, 4);
  pk[4] = (uint8_t)slot;
  if (length > 0) memcpy(pk + NET_HEAD_BYTES, data, (size_t)length);
  rev_bytes(label, pk + NET_HEAD_BYTES, length);
  if (length > 0) memcpy(data, pk + NET_HEAD_BYTES, (size_t)length);
  data_send_len[buff_sent] = length + NET_HEAD_BYTES;
  mnw.bps_snd              = (int32_t)((uint32_t)mnw.bps_snd + (uint32_t)(length + NET_HEAD_BYTES));

  const uint16_t port   = NET_port_of_text(net.their_port_str[slot]);
  const long     r      = SYS_udp_sendto(my_socket, pk, length + NET_HEAD_BYTES, their_address[slot], port);
  const int      failed = r != length + NET_HEAD_BYTES;
  if (mnw.track_net) {
    xer << "SEND: time=" << mnw.real_time << ", label=" << l4 << " to IP " << net.their_ip_str[slot]
        << ". The length is " << length + NET_HEAD_BYTES << " and net.use_ip=" << net.use_ip[slot]
        << ", net.got_ip=" << net.got_ip[slot] << ". send failed=" << failed
        << " (0=not failed, 1=failed).\n\n";
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Tests only
// ---------------------------------------------------------------------------
void NET_test_record(bool on) {
  net_record_on = on;
  net_sent.clear();
}
const std::vector<NetSentPacket>& NET_test_sent() { return net_sent; }

const uint8_t* NET_test_last_built(int* length) {
  if (buff_sent < 0) {
    *length = 0;
    return nullptr;
  }
  *length = data_send_len[buff_sent];
  return data_send[buff_sent];
}

void NET_test_receive(const void* datagram, int length, uint32_t from) {
  const int n = buffer_filled = buffer_filled >= NET_RING_SLOTS - 1 ? 0 : buffer_filled + 1;
  length      = std::clamp(length, 0, NET_PACKET_BYTES);
  memcpy(data_read[n], datagram, (size_t)length);
  data_size[n] = length;
  data_ip[n]   = from;
  if (length >= NET_PACKET_BYTES || length == 0) data_read[n][0] = 0;
}

uint16_t NET_test_bound_port() { return my_socket == SYS_NET_NO_SOCKET ? 0 : bound_port; }

void NET_test_reset_acf();  // HL_NET_acf.cpp
void NET_test_reset_ios();  // HL_NET_ios.cpp
void NET_test_reset() {
  NET_close();
  g_NET_inited  = 0;
  bound_port    = 0;
  buffer_filled = buff_sent = -1;
  for (auto& s : data_read) s[0] = 0;
  std::fill(std::begin(their_address), std::end(their_address), 0u);
  net_record_on = false;
  net_sent.clear();
  NET_test_reset_acf();
  NET_test_reset_ios();
  NET_objects_clear();
  net_untrusted_logged_at = -1.0f;
  net_untrusted_dropped   = 0;
}

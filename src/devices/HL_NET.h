// HL_NET.h -- the peer network over one UDP socket: the peer slots' roles,
// the payload records, the transport (receive ring drained once a frame,
// send path with its own ring, the byte-order rule), the aircraft and state
// messages, and the decimal text and address helpers.
// Runs: main thread (the drain after the window messages, the senders in
// the frame); rev_bytes and the text helpers touch only their arguments and
// are safe anywhere.
// Reads and writes: net, flt, veh, stg, atm, con, clou, ren, mnw (bps_*),
// the payload records net_*.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/hl_types_net.h"

// ---------------------------------------------------------------------------
// Peer slots
// ---------------------------------------------------------------------------
// The slot number travels as a packet's index byte, so both ends read it as
// the role in which the sender addresses the receiver.
constexpr int NET_SLOT_MP_FIRST    = 0;   // 0..8: multiplayer aircraft 1 to 9
constexpr int NET_SLOT_MP_LAST     = 8;
constexpr int NET_SLOT_MONITOR_FIRST = 9;  // 9..13: external monitors 1 to 5
constexpr int NET_SLOT_MONITOR_LAST  = 13;
constexpr int NET_SLOT_MASTER_VIEW = 14;  // the master machine; this one is its external view
constexpr int NET_SLOT_MASTER_COCKPIT = 15;  // ... its external cockpit
constexpr int NET_SLOT_MASTER_DISPLAY = 16;  // ... another external display
constexpr int NET_SLOT_INSTRUCTED  = 17;  // the master machine; this one is its instructor station
constexpr int NET_SLOT_INSTRUCTOR  = 18;  // the instructor station
constexpr int NET_SLOT_DATA        = 19;  // the receiver of the data-group output ("DATA")
constexpr int NET_SLOT_OBJECTS     = 20;  // the receiver of the object packets ("OBJN", "OBJL")
constexpr int NET_SLOT_SCAN        = 21;  // the probe of the automatic multiplayer set-up

// The transport's sizes.
constexpr int      NET_PACKET_BYTES = 2800;  // a datagram is shorter than this, label and index byte included
constexpr int      NET_HEAD_BYTES   = 5;     // 4-character label and the index byte
constexpr int      NET_RING_SLOTS   = 100;   // received (and sent) packets kept
constexpr int      NET_SOCKET_BUFFER_BYTES = 280000;
constexpr uint16_t NET_RECEIVE_PORT = 49000;  // the receive port unless the command line names another
constexpr uint32_t NET_ADDR_NONE    = 0xFFFFFFFFu;  // an address text that is no address

// Payload records; the network protocol gives them their layouts. The
// data-group record, data_struct, is the data output's (screens/hl_dataout.h).

// "VEH1": one aircraft placed, to be dead-reckoned until the next. The
// doubles sit at offset 4: the record is packed to 4 bytes as it travels.
#pragma pack(push, 4)
struct veh1_struct {
  int32_t p;                  // local aircraft 0 to 9
  double  lat_lon_ele[3];     // degrees, degrees, m above the planet's radius
  float   psi_the_phi[3];     // degrees: heading, pitch, roll
  float   gear_flap_vect[3];  // ratios 0 to 1: gear deployment, flaps, thrust vector
};
#pragma pack(pop)
static_assert(sizeof(veh1_struct) == 52 && offsetof(veh1_struct, lat_lon_ele) == 4 &&
                  offsetof(veh1_struct, psi_the_phi) == 28 && offsetof(veh1_struct, gear_flap_vect) == 40,
              "VEH1 payload");

// "VEHA": every aircraft placed at once, and the camera of an external
// visual. The camera's doubles lie outside the double window of the byte
// order: they travel with each 4-byte half reversed in place.
constexpr int VEHA_AIRCRAFT = 10;
#pragma pack(push, 4)
struct vehA_struct {
  int32_t num_p;                              // aircraft described
  double  lat_lon_ele[VEHA_AIRCRAFT][3];      // per aircraft: degrees, degrees, m
  float   psi_the_phi[VEHA_AIRCRAFT][3];      // per aircraft, degrees
  float   gear_flap_vect[VEHA_AIRCRAFT][3];   // per aircraft, ratios
  double  lat_view;                           // degrees; 0 (or lon_view 0) leaves the camera alone
  double  lon_view;                           // degrees
  double  ele_view;                           // m
  float   psi_view, the_view, phi_view;       // degrees
};
#pragma pack(pop)
static_assert(sizeof(vehA_struct) == 520 && offsetof(vehA_struct, lat_lon_ele) == 4 &&
                  offsetof(vehA_struct, psi_the_phi) == 244 && offsetof(vehA_struct, gear_flap_vect) == 364 &&
                  offsetof(vehA_struct, lat_view) == 484 && offsetof(vehA_struct, lon_view) == 492 &&
                  offsetof(vehA_struct, ele_view) == 500 && offsetof(vehA_struct, psi_view) == 508 &&
                  offsetof(vehA_struct, the_view) == 512 && offsetof(vehA_struct, phi_view) == 516,
              "VEHA payload");

// "PAPT": an airport start for the simulator in peer slot 17.
struct papt_struct {
  char    apt_ID[5];    // airport identifier, zero-terminated
  uint8_t pad[3];
  int32_t type_start;   // start kind: 600 ramp, 601 take-off, 602 visual, 603 instrument approach
  int32_t lcl_rwy_ram;  // runway record (or ramp) of the airport
  int32_t backwards;    // 1: from the runway's second end
};
static_assert(sizeof(papt_struct) == 20 && offsetof(papt_struct, type_start) == 8 &&
                  offsetof(papt_struct, lcl_rwy_ram) == 12 && offsetof(papt_struct, backwards) == 16,
              "PAPT payload");

// "VEHN": which aircraft file an aircraft slot holds.
constexpr int VEHN_PATH_CHARS = 150;
struct vehN_struct {
  int32_t p;                      // aircraft slot 0 to 9, in the sender's numbering
  char    path[VEHN_PATH_CHARS];  // aircraft file relative to the program's folder, zero-terminated
  uint8_t pad[2];
};
static_assert(sizeof(vehN_struct) == 156 && offsetof(vehN_struct, path) == 4, "VEHN payload");

// "STAT": pause, weather, time, loading and failures, so that other
// simulators keep in step. The first 30 bytes are quantised values 0 to 255.
constexpr int STAT_BYTES      = 30;
constexpr int STAT_FAIL_WORDS = 19;  // 608 failure bits; 590 are used
struct stat_struct {
  uint8_t  stat_byt_dat[STAT_BYTES];
  uint8_t  pad[2];
  uint32_t fail_int_dat[STAT_FAIL_WORDS];  // bit i % 32 of word i / 32: failure i has failed
  float    tops_h_MSL[2];                  // m, tops of the two cloud layers
  float    base_h_MSL[2];                  // m, bases of the two cloud layers
  float    wind_h_MSL[3];                  // m, altitudes of the three wind layers
  float    m_payloads[5];                  // kg: fuel tanks 0 to 2 (-999.9 when not sent), fixed payload, jettisonable load
  float    cld_buc00_origin_x;             // m, origin of the cloud density grid
  float    cld_buc00_origin_z;
};
static_assert(sizeof(stat_struct) == 164, "STAT payload");
static_assert(offsetof(stat_struct, fail_int_dat) == 32 && offsetof(stat_struct, tops_h_MSL) == 108 &&
                  offsetof(stat_struct, base_h_MSL) == 116 && offsetof(stat_struct, wind_h_MSL) == 124 &&
                  offsetof(stat_struct, m_payloads) == 136 && offsetof(stat_struct, cld_buc00_origin_x) == 156 &&
                  offsetof(stat_struct, cld_buc00_origin_z) == 160,
              "STAT payload offsets");

// "OBJN": load an object model into a network object slot.
constexpr int OBJN_PATH_CHARS = 500;
struct objN_struct {
  int32_t index;                  // object slot 0 to 199
  char    path[OBJN_PATH_CHARS];  // object file relative to the program's folder, ':' between folders
};
static_assert(sizeof(objN_struct) == 504 && offsetof(objN_struct, path) == 4, "OBJN payload");

// "OBJL": place a network object. The doubles sit at offset 4: the record
// is packed to 4 bytes as it travels.
#pragma pack(push, 4)
struct objL_struct {
  int32_t index;           // object slot 0 to 199
  double  lat_lon_ele[3];  // degrees, degrees, metres
  float   psi_the_phi[3];  // degrees: heading, pitch, roll
  int32_t on_ground;       // non-zero: the object sits on the terrain
  float   smoke_size;      // above 0: the object trails smoke puffs of this size
};
#pragma pack(pop)
static_assert(sizeof(objL_struct) == 48 && offsetof(objL_struct, lat_lon_ele) == 4 &&
                  offsetof(objL_struct, psi_the_phi) == 28 && offsetof(objL_struct, on_ground) == 40 &&
                  offsetof(objL_struct, smoke_size) == 44,
              "OBJL payload");

// "GSET": one display or view setting (the table in HL_NET_ios.cpp).
struct gset_struct {
  int32_t index;         // which setting, 0 to 21
  float   change_it_to;  // the new value; integer settings truncate it toward zero
};
static_assert(sizeof(gset_struct) == 8 && offsetof(gset_struct, change_it_to) == 4, "GSET payload");

// "ISET": one peer slot set from outside.
struct iset_struct {
  int32_t index;                           // peer slot 0 to 39
  char    their_ip_str[NET_IP_CHARS];      // dotted address, zero-terminated
  char    their_port_str[NET_PORT_CHARS];  // decimal port, zero-terminated
  uint8_t pad[2];
  int32_t use_ip;                          // the slot is in use
};
static_assert(sizeof(iset_struct) == 32 && offsetof(iset_struct, their_ip_str) == 4 &&
                  offsetof(iset_struct, their_port_str) == 20 && offsetof(iset_struct, use_ip) == 28,
              "ISET payload");

// "SOUN": a sound file to play, relative to the program's folder.
constexpr int SOUN_PATH_CHARS = 500;
struct soun_struct {
  char path[SOUN_PATH_CHARS];  // zero-terminated, ':' between folders
};
static_assert(sizeof(soun_struct) == 500, "SOUN payload");

// One object slot of the objects placed over the network. Zeroed at the
// network's start; written by "OBJN" (M) and "OBJL" (the rest), advanced
// by plot_objects.
constexpr int NET_OBJECTS = 200;
struct obj7_struct {
  int32_t inited;         // the slot has been placed
  int32_t M;              // model index from the object loader; drawn while above 0 (-1 not found)
  float   last_rec_time;  // mnw.totl_time of the last "OBJL"
  float   vx, vy, vz;     // m/s, local frame
  float   x, y, z;        // m, local frame
  float   P, Q, R;        // deg/s: roll, pitch and yaw rates
  float   psi, the, phi;  // degrees
  float   q[4];           // attitude quaternion
  int32_t on_ground;      // follows the terrain height
  float   smoke_size;     // above 0: trails smoke puffs this size
};
extern obj7_struct arr_obj7[NET_OBJECTS];
extern objN_struct net_objN;
extern objL_struct net_objL;
extern gset_struct net_gset;
extern iset_struct net_iset;
extern soun_struct net_soun;

// Network sounds: the path loaded into each of sound slots 121 to 221, for
// the run; empty at start.
constexpr int NET_SOUNDS     = 101;
constexpr int NET_SOUND_SLOT = 121;  // sound slot of entry 0

// ---------------------------------------------------------------------------
// Start and stop
// ---------------------------------------------------------------------------
// Opens the socket on the first call (UDP, non-blocking, 280000-byte
// buffers, address reuse, bound to every local address at the receive
// port, watched by the window's notifier); a failing step is a fatal alert.
// Every call then refreshes the addresses of the slots in use.
void NET_re_init();
// At shut-down: closes the socket. Nothing is sent afterwards.
void NET_close();
// The receive port of the next NET_re_init (host order); from the command
// line (-port N) so that two copies run on one computer, and from tests,
// which never take the default.
void     NET_set_receive_port(uint16_t port);
uint16_t NET_receive_port();
// The command line's "-port N" (1 to 65535), or 0 when it names none.
uint16_t NET_port_from_command_line(const char* cmd_line);

// ---------------------------------------------------------------------------
// Sending and receiving
// ---------------------------------------------------------------------------
// From the window procedure on the socket notification: 1 reads every
// waiting datagram into the receive ring (more than 100 between two frames
// overwrite the oldest; 2800 bytes and longer are dropped); 2 does nothing.
void net_interrupt(int event);
// Once per frame, after the window messages: every packet in the receive
// ring, in ring order, each handed to the handlers of its label. Nothing
// while the alert screen (996) is up.
void NET_listen();
// One packet with a 4-character label and 'length' bytes of payload to peer
// slot 0 to 39; sends nothing unless that slot is in use and has an address.
// The payload is put into network byte order in place: rebuild it before
// each send. Fatal: a slot outside 0..39, a packet of 2800 bytes or more, a
// send before NET_re_init.
void NET_send(const char* label, void* data, int length, int slot);
// Turns a payload between host and network byte order in place (the same
// call both ways), by its label's windows: each 4-byte word that overlaps
// neither the label's text window nor its double window is reversed, and
// each 8-byte unit of the double window. A partial last word is reversed
// whole and every double of the window whatever 'length' is: the buffer
// must hold length rounded up to 4 bytes, and the double window. "PMAP",
// "MESS", "LSIT" and "MENU" are left as they are. Safe on any thread.
void rev_bytes(const char* label, void* data, int length);
// Copies a received payload into its record when 'received' equals 'size'
// and returns true; otherwise one line to "Error.out", the record kept.
bool util_load_struct(const char* label, int received, int size, void* dest, const void* src);

// ---------------------------------------------------------------------------
// Addresses
// ---------------------------------------------------------------------------
// Re-reads the address text of peer 'slot' (0 to 39): its address, its
// got_ip flag, and the text in canonical form while no screen is up.
void update_ip_with_str(int slot);
// The dotted text of an address (network order) into 'text' (16 bytes).
void ip_int_to_str(int32_t address, char* text);
// Parses an address text: four decimal parts 0 to 255 separated by dots,
// leading zeros allowed ("010" is ten); anything else gives NET_ADDR_NONE.
void ip_str_to_int(int32_t* number, const char* text);
// A port text by the decimal text rule, as an unsigned 16-bit number: "abc"
// and "" give 65535.
uint16_t NET_port_of_text(const char* text);

// ---------------------------------------------------------------------------
// Aircraft and state messages
// ---------------------------------------------------------------------------
// The local aircraft slot for aircraft p of the peer at address 'sender'
// that addresses us in role 'index', or -1: multiplayer peers (0..8) own a
// slot of 1..9 by address; other roles name the slot, p 0..9. Fills the
// slots up to it with traffic.
int p_them_to_p_us(int index, uint32_t sender, int p);
// 1 while a multiplayer peer in use (slots 0..8) has been heard within 30 s.
int has_multiplayer();
// The handlers, after the record was loaded into net_vehN, net_veh1,
// net_vehA, net_snap or net_stat.
void handle_VEHN(int index, uint32_t sender);
void handle_VEH1();
void handle_VEHA();
void handle_SNAP(int index, uint32_t sender);
void handle_STAT(int index);
// Packs the user's state into net_stat: the pair of handle_STAT.
void STAT_pack();
// The quantised byte of "STAT": v x 255 rounded half away from zero, held to
// 0 .. 255; a value that is not a number gives 0.
uint8_t STAT_byte(float v);

// ---------------------------------------------------------------------------
// Objects (HL_NET_obj.cpp)
// ---------------------------------------------------------------------------
// After the record was loaded into net_objN: loads the model into the slot
// (a path outside the program's folder, a missing or malformed file: M -1).
void handle_OBJN();
// After the record was loaded into net_objL: places the slot or steers it
// towards the new point. A position off the planet or not a number is refused.
void handle_OBJL();
// Inside the terrain pass, last: advances (unless paused) and draws every
// slot whose model index is above 0, with its smoke on the 0.1-s pulse.
void plot_objects();
// The network start's empty slots.
void NET_objects_clear();

// ---------------------------------------------------------------------------
// Instructor and control messages (HL_NET_ios.cpp)
// ---------------------------------------------------------------------------
// The labels that drive this program (restart, fail, quit, click, type,
// settings) and are taken only from a trusted sender (NET_sender_trusted).
bool NET_label_needs_trust(const char* label);
// True for a loopback address (127.x.x.x) or the address of a peer slot in
// use with a valid address.
bool NET_sender_trusted(uint32_t sender);
// One received message of the labels below, its payload (len bytes, then
// zeros) turned to host order; false for a label it does not handle.
// "GSET", "ISET", "PAPT", "SOUN" arrive loaded into their records.
bool NET_run_control(const char* label, int index, uint32_t sender, uint8_t* payload, int len);
void handle_GSET();
void handle_ISET();
void handle_PAPT();
void handle_SOUN();
// The path held in each network sound entry.
const char* NET_sound_string(int k);

// ---------------------------------------------------------------------------
// Decimal text rule
// ---------------------------------------------------------------------------
// A text of 1 to 9 characters for which str_is_int holds: the sum of
// chr_to_int of each character times its power of ten; any other text -1.
int NET_decimal(const char* text);
// True when every character is a digit '0'-'9', '+' or '-' (signs in any
// place); true for the empty text.
bool str_is_int(const std::string& text);
// '0'-'9' give their value, '+' gives 1, '-' gives -1, anything else 0.
int chr_to_int(const char& c);

// ---------------------------------------------------------------------------
// Tests only
// ---------------------------------------------------------------------------
// While recording is on, NET_send keeps each packet for a slot in use
// (label, payload as the sender built it, slot), oldest first, at most 256,
// and sends nothing, so that the senders are checked without a socket (and
// without an address); a socket opened meanwhile binds a port the system
// chooses in place of 49000. On also forgets what
// was kept. The program never turns it on.
struct NetSentPacket {
  std::string          label;
  std::vector<uint8_t> data;
  int                  slot;
};
void                              NET_test_record(bool on);
const std::vector<NetSentPacket>& NET_test_sent();
// has_multiplayer() answers 1 while 'on', as if a peer were being heard.
void NET_test_peer_heard(bool on);
// The last packet built in the send ring (label, index byte, payload in
// network order) and its length.
const uint8_t* NET_test_last_built(int* length);
// Stores one datagram in the receive ring as net_interrupt does, without a
// socket (the benchmark's drain).
void NET_test_receive(const void* datagram, int length, uint32_t from);
// The receive port the socket is bound to, 0 before NET_re_init.
uint16_t NET_test_bound_port();
// The start state: socket closed, rings empty, cursors and the VEH1
// history back to their first values, recording off, object slots and
// network sounds empty.
void NET_test_reset();

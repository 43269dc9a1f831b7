// HL_NET.h -- the network layer: payload records of the global send buffers,
// and the two helpers of the decimal text rule, which the network, the serial
// devices and the mapped header checks share.
// Runs: main thread; the two helpers touch no global and are safe anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Payload records; the network protocol gives them their layouts. The
// data-group record, data_struct, is the data output's (screens/hl_dataout.h).
struct veh1_struct {};  // aircraft state packet
struct vehA_struct {};  // all-aircraft state packet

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

// ---------------------------------------------------------------------------
// Sending and receiving
// ---------------------------------------------------------------------------

// One packet with a 4-character label and 'length' bytes of payload to peer
// slot 0 to 39; sends nothing unless that slot is in use and has an address.
// The payload is put into network byte order in place: rebuild it before
// each send.
void NET_send(const char* label, void* data, int length, int slot);
// Turns a payload between host and network byte order in place (the same
// call both ways), by its label. "SNAP": each 4-byte field of the snapshot
// record at 0..7 and 32..143 and each float64 at 8..31 reversed, 144..267 as
// they are; only whole units inside 'length' bytes are touched. Other labels
// are left as they are here. Safe on any thread: touches only 'data'.
void rev_bytes(const char* label, void* data, int length);
// Non-zero while network peers are in use.
int has_multiplayer();
// Handles every packet received since the previous frame; once per frame,
// after the window messages.
void NET_listen();
// Inside the terrain pass, last: the objects placed over the network. The
// least form draws nothing.
void plot_objects();
// From the window procedure on the socket notification: 1 read every
// pending datagram, 2 ready to write.
void net_interrupt(int event);
// (Re)opens the network socket; g_NET_inited tells whether it is open.
void NET_re_init();
void NET_close();
// Takes the address text of peer 'slot' into the network's address of it.
void update_ip_with_str(int slot);
// Parses an address text into its 32-bit number.
void ip_str_to_int(int32_t* number, const char* text);

// True when every character is a digit '0'-'9', '+' or '-' (signs in any
// place); true for the empty text.
bool str_is_int(const std::string& text);
// '0'-'9' give their value, '+' gives 1, '-' gives -1, anything else 0.
int chr_to_int(const char& c);

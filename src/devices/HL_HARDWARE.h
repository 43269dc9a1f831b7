// HL_HARDWARE.h -- the serial devices (flight console, NMEA position output,
// GPS/COM unit) and the head tracker: the ports, their per-frame pass and
// their closing.
// Runs: main thread.
#pragma once

#include <cstdint>

// Closes the head tracker and every open serial port (at shut-down, and once
// a second while the equipment tab is up). The handles stay in
// win_port_file; the next 1-second pulse of the pass reopens enabled devices.
void close_hardware_out();
// The serial devices' pass, once a frame from the controller step, before
// the controller buttons become commands (so console buttons act in the same
// frame): opens enabled devices at the 1-second pulse, works out the shared
// date, time and position, advances the ADF timer and serves the live
// devices.
void update_hardware_out();
// The head tracker's look offsets (degrees): 1 with both written from one
// valid frame, 0 with both untouched. The first call starts the tracker
// (once a run; hl_track_ir.h).
int track_ir_per_frame(float* psi, float* the);
// Stops the tracker's data and unregisters the window; nothing before a
// start. The tracker is not started again in the run.
void track_ir_close();

// The serial flight console's altitude-arm flag (1 armed): set by its
// altitude-arm button, cleared by altitude select and by turning the flight
// director off; the panel reads it.
extern int ARM_alt;

// ---------------------------------------------------------------------------
// Devices and ports
// ---------------------------------------------------------------------------

enum HwDevice { HW_PFC = 0, HW_NMEA = 1, HW_G430 = 2, HW_DEVICES = 3 };
constexpr int HW_BUF = 200;   // bytes in each device message buffer
constexpr int HW_OV_RING = 100;  // I/O records shared by every read and write

// The last open attempt's handle per device (kept after a close; counts only
// while serial_open is 1) and whether the port is open (1) or not (0).
// Zero at start, changed only by the pass's opening and close_hardware_out.
extern int     win_port_file[HW_DEVICES];
extern int32_t serial_open[HW_DEVICES];

// One I/O record of the ring: cleared before each read or write takes it.
struct HwIoRecord {
  uint64_t internal;
  uint64_t internal_high;
  uint32_t offset;
  uint32_t offset_high;
  uint64_t event;
};
static_assert(sizeof(HwIoRecord) == 32, "HwIoRecord");
extern HwIoRecord ov_struct[HW_OV_RING];
// Index of the record taken last; advanced before each use (the first
// operation after start takes record 1, record 0 follows 99).
extern int32_t ov_use;

// Message buffers, whole-run lifetime.
extern uint8_t XBYT_PFC_in[HW_BUF], XBYT_PFC_new[HW_BUF], XBYT_PFC_old[HW_BUF], XBYT_PFC_res[HW_BUF];
extern uint8_t XBYT_NMEA_out[HW_BUF];
extern uint8_t XBYT_G430_in[HW_BUF], XBYT_G430_use[HW_BUF], XBYT_G430_out[HW_BUF];

// The console's ADF elapsed timer: set by the console's keys, shown in its
// ADF standby window, advanced by the pass while running (kept in
// 0 .. 99999 s).
extern int32_t adf_timer_running;
extern float   adf_timer_sec;
extern int32_t adf_timer_showing;

// The date, time of day and position of the user's aircraft, worked out
// afresh by each pass for the NMEA and GPS/COM steps.
struct HwFixFields {
  int32_t year, month, day;        // calendar date
  int32_t hours, minutes, seconds;  // UTC, 0..24, 0..60, 0..60
  int32_t lat_deg, lon_deg;        // whole degrees of |latitude|, |longitude|
  float   lat_min, lon_min;        // the minutes beyond them
};
extern HwFixFields hw_fix;

// True when the device is switched on in mnw's equipment fields.
bool HW_device_enabled(int device);
// The port name of a port choice: 0..8 name "COM1".."COM9", anything else
// "COM1". 'name' holds 5 characters.
void HW_port_name(int32_t choice, char name[5]);

// Starts one non-blocking write of 'length' bytes of a device's buffer; its
// result is not examined.
void write_to_com(int device, const uint8_t* buffer, int length);
// Drains what the device's port has received into 'buf' from *pos on, at
// most the room left before the 200-byte end (what does not fit stays
// queued for the next call), advancing *pos. 1 when *pos ends above 0.
int read_from_com(uint8_t* buf, int* pos, int device);
// The low n bits (1..8) of a byte.
int byt_to_int(uint8_t byte, int n);

// ---------------------------------------------------------------------------
// The device steps the pass serves (each device's exchange)
// ---------------------------------------------------------------------------

// The console's exchange, every frame while it is live.
void UTIL_cirrus_update();
// One NMEA sentence, at the half-second pulse while the output is live:
// RMC and GGA alternate, RMC first after start.
void NMEA_send_sentence();
// The GPS/COM unit's input, every frame, and its output, at the 1-second
// pulse, while it is live.
void G430_read_input();
void G430_send_output();

// ---------------------------------------------------------------------------
// NMEA output and the GPS/COM unit (HL_HARDWARE_gps.cpp)
// ---------------------------------------------------------------------------

// The alternation switch: flipped by each sentence, 1 RMC, 0 GGA. 0 at
// start; kept while the port is closed.
extern int32_t nmea_RMC;

// Room for any sentence or unit frame the builders make, whatever the
// records hold (every number is at most 11 characters).
constexpr int NMEA_BUILD_CHARS = 256;
constexpr int G430_BUILD_BYTES = 512;

// The sentence for the present hw_fix and records: "$GPRMC" when 'rmc' is
// non-zero, else "$GPGGA", with "*hh" and CR LF, terminated. Returns its
// length without the zero. Changes nothing else.
int NMEA_build(int rmc, char out[NMEA_BUILD_CHARS]);
// The unit's frame for the present hw_fix and records: STX, items a to r
// (n, o, p left out) each ending CR LF, ETX. Returns its length; 145 bytes
// with the fields in their ordinary ranges. Changes nothing else.
int G430_build_output(uint8_t out[G430_BUILD_BYTES]);

// Framing bytes of the unit, both ways.
constexpr uint8_t G430_STX = 0x02;
constexpr uint8_t G430_ETX = 0x03;
// The input framing, whole-run state (kept while the port is closed):
// bin_level 0..3 and bin_remain, the detector that keeps a waypoint item's
// binary bytes from reading as STX or ETX; buff_filling 1 while a body
// is collected into XBYT_G430_use, buff_siz bytes so far.
constexpr int32_t G430_BIN_LEVEL_START  = 3;
constexpr int32_t G430_BIN_REMAIN_START = 17;
extern int32_t    bin_level, bin_remain, buff_filling, buff_siz;
// Back to the start state, body buffer zeroed (tests and fresh starts).
void G430_reset_input();
// The detector and framing over bytes received: each complete body is
// decoded at its ETX; a body over 200 bytes is dropped and logged once.
void G430_frame_bytes(const uint8_t* bytes, int count);
// Decodes the body in XBYT_G430_use into the radios, the HSI's GPS row and
// the flight plan; stops at the first byte that is no item letter and at
// an item that would reach past the buffer. 'count' is the body's length.
void UTIL_decode_garmin_buffer(int count);

// sys_serial.h -- serial ports: the names "COM1" .. "COM9" mapped onto device
// paths by the port table, an exclusive non-blocking open, the line settings,
// purges, and reads and writes that never wait.
// Runs: main thread (the serial pass); the layer keeps no state between calls.
//
// A port is the system's descriptor (an int, SYS_SERIAL_NO_PORT when none).
#pragma once

#include <cstdint>
#include <string>

constexpr int SYS_SERIAL_NO_PORT = -1;
constexpr int SYS_SERIAL_PORTS   = 9;  // "COM1" .. "COM9"

// The port table's file, beside the two preference files. Plain lines
// "COMk <path>" (k 1..9) replace the default /dev/ttyS(k-1); any other line
// is skipped. A missing file means the defaults.
constexpr const char* SYS_SERIAL_TABLE_FILE = "Resources:Preferences:Kavrel 8 Devices.txt";

// The line settings a mode text asks for.
struct SysSerialMode {
  int32_t baud;       // bits per second
  int32_t data_bits;  // 5..8
  int32_t stop_bits;  // 1 or 2
  char    parity;     // 'N', 'E' or 'O'
};

// Parses a mode text of "key=value" words split by spaces: baud (one of the
// standard rates 110 .. 115200), parity (N, E, O; either case), data (5..8),
// stop (1, 2). Words may come in any order; a word given twice takes its last
// value. Fills 'out' (defaults 9600, 8, 1, N for words not given) and
// returns true; an unknown word, a bad value or a text over 255 characters
// returns false and leaves 'out' as it was.
bool SYS_serial_parse_mode(const char* text, SysSerialMode* out);

// The device path that port k (1..9) names in the table text: the last line
// "COMk <path>" (the path runs to the end of the line, trailing spaces and a
// carriage return dropped), else "/dev/ttyS<k-1>". A k outside 1..9 gives "".
std::string SYS_serial_path_in_table(const std::string& table, int k);

// The device path for a port name "COM1" .. "COM9", the table read from
// SYS_SERIAL_TABLE_FILE (relative to the current folder) at each call. Any
// other name gives "".
std::string SYS_serial_path(const char* port_name);

// Opens a port for reading and writing without waiting and without taking
// it as the controlling terminal, then takes an exclusive lock on it, so a
// port held by another descriptor (of this process or another, root
// included) fails at once. SYS_SERIAL_NO_PORT when the port is absent or
// busy.
int SYS_serial_open(const char* port_name);

// Sets raw 8-bit lines at the mode's rate, parity and stop bits, with no
// flow control and no modem control. False when the port is no terminal or
// refuses the settings.
bool SYS_serial_set_mode(int port, const SysSerialMode& mode);

// Makes reads return at once with what has arrived, none included.
bool SYS_serial_set_no_wait(int port);

// Discards pending output (SYS_SERIAL_PURGE_TX*) or input (*_RX*). The abort
// kinds discard the same queue as the clear kinds: nothing here is left
// running in the background to abort.
enum SysSerialPurge { SYS_SERIAL_PURGE_TXABORT = 1, SYS_SERIAL_PURGE_RXABORT = 2, SYS_SERIAL_PURGE_TXCLEAR = 4, SYS_SERIAL_PURGE_RXCLEAR = 8 };
bool SYS_serial_purge(int port, int kind);

// One non-blocking read of up to 'room' bytes. The count read (> 0); 0 when
// nothing has arrived (a terminal set by SYS_serial_set_no_wait also answers
// 0 at its end); SYS_SERIAL_READ_END when the device is gone (hung up);
// SYS_SERIAL_READ_ERR on any other failure. Every answer but a count ends a
// caller's read loop.
constexpr int SYS_SERIAL_READ_END = -1;
constexpr int SYS_SERIAL_READ_ERR = -2;
int SYS_serial_read(int port, uint8_t* buf, int room);

// One non-blocking write; the system copies the bytes, so the buffer may be
// rebuilt at once. What was written is not reported.
void SYS_serial_write(int port, const uint8_t* buf, int length);

// Releases the lock and closes the port.
void SYS_serial_close(int port);

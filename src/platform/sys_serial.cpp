// sys_serial.cpp -- serial ports over termios, named through the port table.
// Runs: main thread (the serial pass). Reads the port table's file at each
// open; keeps nothing between calls.

#include "platform/sys_serial.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include "platform/sys_platform.h"

// ---------------------------------------------------------------------------
// The mode text
// ---------------------------------------------------------------------------

static bool parse_int(const char* s, size_t n, int* out) {
  // Six digits at most keep v under 1,000,000, so it cannot overflow. An empty value, a sign or a
  // space fails too.
  if (n == 0 || n > 6) return false;
  int v = 0;
  for (size_t i = 0; i < n; i++) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  *out = v;
  return true;
}

// The rates here and the cases in speed_of go together: a rate added only here would parse, then
// run the line at 9600 through the default there.
static bool is_standard_baud(int b) {
  static const int rates[] = {110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  for (int r : rates)
    if (r == b) return true;
  return false;
}

bool SYS_serial_parse_mode(const char* text, SysSerialMode* out) {
  if (!text) return false;
  // The count stops at 256, so an overlong text is refused without being read to its end.
  const size_t len = strnlen(text, 256);
  if (len > 255) return false;
  SysSerialMode m{9600, 8, 1, 'N'};
  size_t i = 0;
  while (i < len) {
    while (i < len && text[i] == ' ') i++;
    if (i >= len) break;
    size_t end = i;
    while (end < len && text[end] != ' ') end++;
    const char* word = text + i;
    const size_t n   = end - i;
    // The search stays inside the word: in "baud data=8" the first word has no '=' of its own and
    // the whole text is refused.
    const char*  eq  = (const char*)memchr(word, '=', n);
    if (!eq) return false;
    const size_t klen = (size_t)(eq - word);
    const char*  val  = eq + 1;
    // For "parity=e", n is 8 and klen 6, which leaves vlen 1.
    const size_t vlen = n - klen - 1;
    int v = 0;
    if (klen == 4 && !strncasecmp(word, "baud", 4)) {
      if (!parse_int(val, vlen, &v) || !is_standard_baud(v)) return false;
      m.baud = v;
    } else if (klen == 4 && !strncasecmp(word, "data", 4)) {
      if (!parse_int(val, vlen, &v) || v < 5 || v > 8) return false;
      m.data_bits = v;
    } else if (klen == 4 && !strncasecmp(word, "stop", 4)) {
      if (!parse_int(val, vlen, &v) || (v != 1 && v != 2)) return false;
      m.stop_bits = v;
    } else if (klen == 6 && !strncasecmp(word, "parity", 6)) {
      if (vlen != 1) return false;
      // Clearing bit 0x20 turns a lower-case letter into its capital: 'e' (0x65) becomes 'E'
      // (0x45).
      const char p = (char)(val[0] & ~0x20);
      if (p != 'N' && p != 'E' && p != 'O') return false;
      m.parity = p;
    } else {
      return false;
    }
    i = end;
  }
  *out = m;
  return true;
}

// ---------------------------------------------------------------------------
// The port table
// ---------------------------------------------------------------------------

std::string SYS_serial_path_in_table(const std::string& table, int k) {
  if (k < 1 || k > SYS_SERIAL_PORTS) return std::string();
  std::string path = "/dev/ttyS" + std::to_string(k - 1);
  // One character holds the number, which works because k is at most 9.
  const char  key[5] = {'C', 'O', 'M', (char)('0' + k), 0};
  size_t      pos    = 0;
  // The loop runs on after a match, so a later line for the same port replaces an earlier one.
  while (pos < table.size()) {
    size_t eol = table.find('\n', pos);
    if (eol == std::string::npos) eol = table.size();
    // "COMk" then at least one space, then the path to the end of the line.
    if (eol - pos > 5 && table.compare(pos, 4, key) == 0 && (table[pos + 4] == ' ' || table[pos + 4] == '\t')) {
      size_t b = pos + 5;
      while (b < eol && (table[b] == ' ' || table[b] == '\t')) b++;
      size_t e = eol;
      while (e > b && (table[e - 1] == ' ' || table[e - 1] == '\t' || table[e - 1] == '\r')) e--;
      // A line with only blanks after the key leaves the path found so far, or the default.
      if (e > b) path.assign(table, b, e - b);
    }
    pos = eol + 1;
  }
  return path;
}

std::string SYS_serial_path(const char* port_name) {
  // The tests run left to right, so a name shorter than four characters is refused before anything
  // past its terminator is read.
  if (!port_name || strncmp(port_name, "COM", 3) != 0 || port_name[3] < '1' || port_name[3] > '9' || port_name[4] != 0)
    return std::string();
  std::string table;
  const std::string file = SYS_map_path(SYS_SERIAL_TABLE_FILE);
  if (FILE* f = fopen(file.c_str(), "rb")) {
    char   buf[4096];
    size_t n;
    // A table is a few lines; a huge file is read only as far as 64 KiB.
    while (table.size() < 65536 && (n = fread(buf, 1, sizeof buf, f)) > 0) table.append(buf, n);
    fclose(f);
  }
  return SYS_serial_path_in_table(table, port_name[3] - '0');
}

// ---------------------------------------------------------------------------
// The port
// ---------------------------------------------------------------------------

int SYS_serial_open(const char* port_name) {
  const std::string path = SYS_serial_path(port_name);
  if (path.empty()) return SYS_SERIAL_NO_PORT;
  // O_NONBLOCK also keeps the open itself from waiting for a carrier; O_CLOEXEC keeps the
  // descriptor, and the lock that goes with it, out of programs started later.
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return SYS_SERIAL_NO_PORT;
  // TIOCEXCL does not bind root, and a second open by this process would
  // pass it: the lock refuses both at once.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return SYS_SERIAL_NO_PORT;
  }
  return fd;
}

static speed_t speed_of(int baud) {
  switch (baud) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
  }
}

bool SYS_serial_set_mode(int port, const SysSerialMode& mode) {
  termios t;
  if (tcgetattr(port, &t) != 0) return false;
  // This has to come before the mode's own bits, because it sets eight data bits and turns parity
  // off. In glibc it also sets VMIN to 1, so SYS_serial_set_no_wait belongs after this call.
  cfmakeraw(&t);
  // The size is a field of several bits, so it is emptied before one is chosen: on Linux, CS7
  // or-ed onto CS8 would still read as CS8.
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  t.c_cflag |= CLOCAL | CREAD;
  switch (mode.data_bits) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    default: t.c_cflag |= CS8; break;
  }
  if (mode.parity == 'E') t.c_cflag |= PARENB;
  // PARODD only picks the kind of parity; PARENB is what turns it on.
  if (mode.parity == 'O') t.c_cflag |= PARENB | PARODD;
  if (mode.stop_bits == 2) t.c_cflag |= CSTOPB;
  // With these on, the bytes 0x11 and 0x13 could be taken as start and stop signals instead of
  // data.
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  const speed_t s = speed_of(mode.baud);
  cfsetispeed(&t, s);
  cfsetospeed(&t, s);
  return tcsetattr(port, TCSANOW, &t) == 0;
}

// Changes only the two read limits and writes the other settings back as they were read.
bool SYS_serial_set_no_wait(int port) {
  termios t;
  if (tcgetattr(port, &t) != 0) return false;
  t.c_cc[VMIN]  = 0;
  t.c_cc[VTIME] = 0;
  return tcsetattr(port, TCSANOW, &t) == 0;
}

bool SYS_serial_purge(int port, int kind) {
  // The kind is compared as a whole, not as a bit mask: 1 | 4 gives 5, which matches none and
  // returns false.
  const bool tx = kind == SYS_SERIAL_PURGE_TXABORT || kind == SYS_SERIAL_PURGE_TXCLEAR;
  const bool rx = kind == SYS_SERIAL_PURGE_RXABORT || kind == SYS_SERIAL_PURGE_RXCLEAR;
  if (!tx && !rx) return false;
  return tcflush(port, tx ? TCOFLUSH : TCIFLUSH) == 0;
}

int SYS_serial_read(int port, uint8_t* buf, int room) {
  if (room <= 0) return 0;
  const ssize_t n = read(port, buf, (size_t)room);
  if (n > 0) return (int)n;
  // With VMIN and VTIME 0 a terminal answers 0 when nothing has arrived,
  // O_NONBLOCK or not: no end can be told from an empty queue here.
  if (n == 0) return 0;
  // An interrupted read counts as an empty one; the bytes stay queued for the next call.
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
  if (errno == EIO) return SYS_SERIAL_READ_END;
  return SYS_SERIAL_READ_ERR;
}

void SYS_serial_write(int port, const uint8_t* buf, int length) {
  if (length <= 0) return;
  // The descriptor was opened non-blocking, so a full output queue takes only part of the bytes or
  // none, and the rest is not retried.
  const ssize_t n = write(port, buf, (size_t)length);
  (void)n;  // a lost write is not reported: the device simply misses it
}

void SYS_serial_close(int port) {
  // Lets a caller pass the SYS_SERIAL_NO_PORT of a failed open.
  if (port < 0) return;
  // An explicit unlock frees the port even while a forked child still holds a copy of the
  // descriptor; close alone would wait for the last copy.
  flock(port, LOCK_UN);
  close(port);
}

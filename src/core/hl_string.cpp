// hl_string.cpp -- token scanners, character tests and the guarded copy.
// Runs: the scanners on the main thread (the shared input stream); the
// character tests and C_to_C anywhere. No scratch state of their own: every
// buffer is the caller's or a local.
// Reads: inf, inf_use, inf_is_bin, rev_inf_bin.

#include "core/hl_string.h"

#include <charconv>
#include <cstdint>
#include <type_traits>
#include <cstring>

#include "core/hl_types.h"
#include "core/hl_alert.h"

static inline TolvInStream& string_cur_in() { return inf[inf_use]; }
static inline bool          cur_failed() { return string_cur_in().fail(); }  // fail or bad
static inline bool          cur_is_bin() { return inf_is_bin[inf_use] != 0; }

static inline bool is_line_end(char c) { return c == '\n' || c == '\r'; }
static inline bool is_word_end(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ','; }

// ---------------------------------------------------------------------------
// Character tests
// ---------------------------------------------------------------------------
int eoln(char c) { return (is_line_end(c) || cur_failed()) ? 1 : 0; }

int eowd(char c) { return (is_word_end(c) || cur_failed()) ? 1 : 0; }

char chr_is_int(char c) { return (c >= '0' && c <= '9') ? 1 : 0; }

// ---------------------------------------------------------------------------
// Value scanners
// ---------------------------------------------------------------------------
void check_scan(std::string_view label) {
  if (!cur_failed()) return;
  __MACIBM_alert(0, "File-scanning error!", "", "file:", std::string(label), ALERT_FATAL, "hl_string", 506);
}

// Reads a value of N bytes as stored; reversed end to end for a file whose
// header said big-endian.
template <typename T> static T scan_binary(std::string_view label) {
  unsigned char b[sizeof(T)] = {};
  string_cur_in().read((char*)b, sizeof(T));
  if (rev_inf_bin && sizeof(T) > 1)
    for (size_t i = 0; i < sizeof(T) / 2; ++i) {
      unsigned char t        = b[i];
      b[i]                   = b[sizeof(T) - 1 - i];
      b[sizeof(T) - 1 - i]   = t;
    }
  check_scan(label);
  T v;
  memcpy(&v, b, sizeof(T));
  return v;
}

// The usual text token read in place: blanks and line ends (the stream's
// own white space), then -?digits(.digits)? ended by a blank, a line end or
// a comma, short enough that it can neither overflow nor underflow. Gives
// what the stream's extraction gives for it, correctly rounded as strtof
// rounds, and leaves the stream where that would. False, with nothing read,
// for any other token, a failed stream or one that would reach its end:
// the stream's own extraction reads those.
template <typename T> static bool scan_in_place(TolvInStream& in, T& v) {
  if (in.rdstate() != std::ios_base::goodbit || !(in.flags() & std::ios_base::skipws) || in.rdbuf() != &in.buf())
    return false;
  const char* p = in.buf().cur();
  const char* e = in.buf().end();
  if (!p) return false;
  while (p < e && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
  const char* s = p;
  if (p < e && *p == '-') ++p;
  const char* d = p;
  while (p < e && (unsigned)(*p - '0') <= 9u) ++p;
  if (p == d) return false;
  if constexpr (std::is_floating_point_v<T>) {
    if (p < e && *p == '.') {
      const char* f = ++p;
      while (p < e && (unsigned)(*p - '0') <= 9u) ++p;
      if (p == f) return false;
    }
    if (p - s > 30) return false;  // within 1e-30 .. 1e30: a float holds it
  } else {
    if (p - d > 9) return false;  // within 32 bits
  }
  if (p >= e || !(*p == ' ' || *p == ',' || (*p >= '\t' && *p <= '\r'))) return false;
  if constexpr (std::is_same_v<T, float>) {
    // At most 2^24 in all its digits and at most ten decimals: the digits
    // and the power of ten are both exact floats, so one division rounds
    // the value correctly, as strtof does. Leading zeros ("0.00195") add
    // nothing to the digits.
    static constexpr float kPow10[11] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    uint32_t m = 0;
    int      decimals = -1, digits = 0;
    for (const char* q = d; q < p; ++q) {
      if (*q == '.') {
        decimals = 0;
        continue;
      }
      if (m == 0 && *q == '0') {
        if (decimals >= 0) ++decimals;
        continue;
      }
      if (++digits > 8) break;
      m = m * 10u + (uint32_t)(*q - '0');
      if (decimals >= 0) ++decimals;
    }
    if (digits <= 8 && m <= (1u << 24) && decimals <= 10) {
      const float x = (float)m / kPow10[decimals < 0 ? 0 : decimals];
      in.buf().skip((size_t)(p - in.buf().cur()));
      v = s < d ? -x : x;
      return true;
    }
  }
  T                            x{};
  const std::from_chars_result r = std::from_chars(s, p, x);
  if (r.ec != std::errc() || r.ptr != p) return false;
  in.buf().skip((size_t)(p - in.buf().cur()));
  v = x;
  return true;
}

template <typename T> static T scan_text(std::string_view label) {
  T v{};
  if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, int32_t>) {
    if (scan_in_place(string_cur_in(), v)) return v;
  }
  string_cur_in() >> v;
  check_scan(label);
  return v;
}

template <typename T> static T scan_value(std::string_view label) {
  return cur_is_bin() ? scan_binary<T>(label) : scan_text<T>(label);
}

int          int_scan(std::string_view label) { return scan_value<int32_t>(label); }
unsigned int uin_scan(std::string_view label) { return scan_value<uint32_t>(label); }
float        flt_scan(std::string_view label) { return scan_value<float>(label); }
double       dob_scan(std::string_view label) { return scan_value<double>(label); }

char chr_scan(std::string_view label) {
  if (!cur_is_bin()) return scan_text<char>(label);
  char c = 0;
  string_cur_in().get(c);
  check_scan(label);
  return c;
}

void lin_scan(std::string_view label) {
  char c;
  while (string_cur_in().get(c))
    if (is_line_end(c)) break;
  check_scan(label);
}

// ---------------------------------------------------------------------------
// Text scanners
// ---------------------------------------------------------------------------
void str_scan(char* buf, size_t buf_size, int length, int comma_flag) {
  if (!buf || buf_size == 0 || length <= 0) return;
  TolvInStream& in = string_cur_in();

  if (cur_is_bin()) {
    // The stored field carries its own zero; a field cut short by the end of
    // the file, or one whose zero is missing, still ends inside the buffer.
    // A field wider than the buffer is read whole, so the next value starts
    // where the file has it, and kept as far as the buffer goes.
    const size_t keep = (size_t)length < buf_size ? (size_t)length : buf_size;
    memset(buf, 0, keep);
    in.read(buf, (std::streamsize)keep);
    if ((size_t)length > keep && in) {
      const std::streamsize rest = (std::streamsize)((size_t)length - keep);
      in.ignore(rest);
      if (in.gcount() < rest) in.setstate(std::ios_base::failbit);  // short file: failed, as read() would be
    }
    buf[keep - 1] = 0;
    return;
  }

  if ((size_t)length > buf_size) length = (int)buf_size;

  const int keep    = length >= 2 ? length - 2 : 0;
  int       stored  = 0;
  bool      started = false;
  char      c;
  while (in.get(c)) {
    if (is_line_end(c) || (comma_flag && c == ',')) break;
    if (!started && (c == ' ' || c == '\t')) continue;
    started = true;
    if (stored < keep) buf[stored++] = c;
  }
  buf[stored] = 0;
}

int wrd_scan(char* buf, size_t buf_size, int length, int fixed_flag) {
  TolvInStream& in = string_cur_in();
  if (!buf || buf_size == 0) return in.good() ? 1 : 0;
  int  stored = 0;
  char c;

  if (!fixed_flag) {
    // At most length - 1 characters and the zero: 'length' bytes.
    if ((size_t)length > buf_size) length = (int)buf_size;
    const int keep = length >= 1 ? length - 1 : 0;
    while (in.get(c)) {
      if (is_word_end(c)) {
        if (stored == 0) continue;
        break;
      }
      if (stored < keep) buf[stored++] = c;
    }
  } else {
    // A key of 'length' characters and the zero: length + 1 bytes.
    if (length >= 0 && (size_t)length + 1 > buf_size) length = (int)buf_size - 1;
    if (length > 0) {
      while (in.get(c)) {
        if (stored == length - 1) {
          // The last read: a word end here ends the key one short.
          if (!is_word_end(c)) buf[stored++] = c;
          break;
        }
        if (is_word_end(c)) continue;
        buf[stored++] = c;
      }
    }
  }
  buf[stored] = 0;
  return in.good() ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Guarded copy
// ---------------------------------------------------------------------------
// True when the text fits the field; else the fatal alert, given the whole text (its own
// storage is a string).
static bool string_fits(const char* src, size_t n) {
  if (n < (size_t)C_TO_C_FIELD) return true;
  __MACIBM_alert(0, "String too long!", "I can not repeat this entire string or I will overflow the alert procedure!",
                 "Here is the first part of the string, though:", std::string(src, n), ALERT_FATAL, "hl_string", 45);
  return false;
}

void checklen(const char* text) {
  if (text) string_fits(text, strlen(text));
}

static void C_to_C_n(const char* src, size_t n, char* dst) {
  if (!string_fits(src, n)) return;
  memcpy(dst, src, n);
  dst[n] = 0;
}

void C_to_C(const char* src, char* dst) {
  if (!src) {
    dst[0] = 0;  // an absent text gives an empty field, as an empty one does
    return;
  }
  C_to_C_n(src, strlen(src), dst);
}

void C_to_C(const std::string& src, char* dst) {
  // A text is counted up to its first zero, as the C form is.
  C_to_C_n(src.c_str(), strnlen(src.c_str(), src.size()), dst);
}

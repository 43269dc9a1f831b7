// nmea_checker.h -- our own reader of NMEA 0183 sentences, written from the
// public sentence layout (not from the program's builder): "$", the body,
// "*", two upper-case hexadecimal digits of the exclusive-or of the body's
// characters, CR LF; RMC with 12 comma-separated fields, GGA with 15.
// Decodes the position back (ddmm.mm: degrees = whole part of value / 100).
// Runs: the test's thread; used by the tests and the fuzz target.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace nmea_test {

struct Sentence {
  std::string              kind;    // "GPRMC" or "GPGGA"
  std::vector<std::string> fields;  // the body's fields, the address first
  double                   lat = 0, lon = 0;  // degrees, north and east positive
};

// A ddmm.mmm text and its hemisphere letter as signed degrees.
inline bool nmea_angle(const std::string& text, const std::string& letter, char plus, char minus, double* deg) {
  if (text.empty() || letter.size() != 1 || (letter[0] != plus && letter[0] != minus)) return false;
  for (char ch : text)
    if (!(ch >= '0' && ch <= '9') && ch != '.') return false;
  const double v     = strtod(text.c_str(), nullptr);
  const double whole = (double)(int64_t)(v / 100.0);
  const double d     = whole + (v - whole * 100.0) / 60.0;
  *deg               = letter[0] == plus ? d : -d;
  return true;
}

// True when 's' is one whole sentence of the layout above; 'why' says what
// failed.
inline bool nmea_check(const std::string& s, Sentence* out, std::string* why) {
  auto fail = [&](const char* w) {
    if (why) *why = std::string(w) + " in: " + s;
    return false;
  };
  if (s.size() < 11 || s[0] != '$') return fail("no leading $");
  if (s.compare(s.size() - 2, 2, "\r\n") != 0) return fail("no CR LF at the end");
  const size_t star = s.size() - 5;
  if (s[star] != '*') return fail("no * before the checksum");
  auto hex = [](char c) { return c >= '0' && c <= '9' ? c - '0' : (c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1); };
  const int hi = hex(s[star + 1]), lo = hex(s[star + 2]);
  if (hi < 0 || lo < 0) return fail("checksum is not two upper-case hex digits");
  uint8_t sum = 0;
  for (size_t i = 1; i < star; i++) {
    if (s[i] == '$' || s[i] == '*' || s[i] == '\r' || s[i] == '\n') return fail("reserved character in the body");
    sum ^= (uint8_t)s[i];
  }
  if (sum != hi * 16 + lo) return fail("checksum does not match");
  Sentence    r;
  std::string body = s.substr(1, star - 1);
  size_t      from = 0;
  for (;;) {
    const size_t comma = body.find(',', from);
    r.fields.push_back(body.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  r.kind = r.fields[0];
  if (r.kind == "GPRMC") {
    if (r.fields.size() != 12) return fail("RMC without 12 fields");
    if (!nmea_angle(r.fields[3], r.fields[4], 'N', 'S', &r.lat)) return fail("RMC latitude");
    if (!nmea_angle(r.fields[5], r.fields[6], 'E', 'W', &r.lon)) return fail("RMC longitude");
  } else if (r.kind == "GPGGA") {
    if (r.fields.size() != 15) return fail("GGA without 15 fields");
    if (!nmea_angle(r.fields[2], r.fields[3], 'N', 'S', &r.lat)) return fail("GGA latitude");
    if (!nmea_angle(r.fields[4], r.fields[5], 'E', 'W', &r.lon)) return fail("GGA longitude");
  } else {
    return fail("neither RMC nor GGA");
  }
  if (out) *out = r;
  return true;
}

// Cuts a byte stream into sentences at each CR LF (a trailing piece is
// left out).
inline std::vector<std::string> nmea_split(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> out;
  std::string              cur;
  for (uint8_t b : bytes) {
    cur.push_back((char)b);
    if (cur.size() >= 2 && cur.compare(cur.size() - 2, 2, "\r\n") == 0) {
      out.push_back(cur);
      cur.clear();
    }
  }
  return out;
}

}  // namespace nmea_test

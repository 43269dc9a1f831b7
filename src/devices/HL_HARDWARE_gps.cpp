// HL_HARDWARE_gps.cpp -- the two position devices of the serial pass: NMEA
// 0183 sentences to a GPS reader, and the exchange with the GPS/COM unit
// (its framed input decoded into the radios, the HSI's GPS row and the
// flight plan; its once-a-second frame of position, speeds, fuel and time).
// Runs: main thread, inside update_hardware_out. Reads hw_fix, flt[0],
// veh[0], env, con, nav, mnw. Writes the NMEA and unit buffers, nav
// (frequencies, HSI source, GPS course and deviations, flight plan) and
// net.getting_nav_GPS.
//
// Every number goes out through int_to_str, written straight into a fixed
// build buffer: no heap, no shared scratch text. Values come from records
// plug-ins and peers may write, so every float-to-int step saturates
// (inttrunc, intround): a NaN reads 0 and a huge value the int limit, and
// the longest NMEA sentence such values make stays far below 200 bytes.

#include <cmath>
#include <cstring>

#include "avionics/p_radios.h"
#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"

int32_t nmea_RMC;
int32_t bin_level  = G430_BIN_LEVEL_START;
int32_t bin_remain = G430_BIN_REMAIN_START;
int32_t buff_filling;
int32_t buff_siz;

// Navaid type the GPS row reports while the unit feeds it.
static constexpr int NAV_TYPE_UNIT_GPS = 21;
// Receiver row of the GPS in the nav records.
static constexpr int NAV_ROW_GPS = 4;
// Full course deviation the unit reports, in dots of the HSI.
static constexpr float UNIT_FULL_SCALE_DOTS = 2.5f;

// 1 while the body being collected overflowed and its drop was logged.
static bool s_body_dropped;

// ---------------------------------------------------------------------------
// Number fields
// ---------------------------------------------------------------------------

// The value's text with at least 'digits' digits, at c; returns the end.
static char* put_int(char* c, int value, int digits) {
  int_to_str(value, c, digits, 0);
  while (*c) c++;
  return c;
}

static char* put_text(char* c, const char* text) {
  while (*text) *c++ = *text++;
  return c;
}

// The w.d layout: the whole part with at least w digits, ".", then d
// decimals truncated (never rounded). A negative value is "-" and the
// magnitude's layout, so the decimals carry no second sign.
static char* put_decimal(char* c, float v, int w, int d) {
  if (v < 0.0f) {
    *c++ = '-';
    v    = -v;
  }
  c    = put_int(c, inttrunc(v), w);
  *c++ = '.';
  // truncf keeps huge values exact (fraction 0); NaN and inf give NaN: 0.
  return put_int(c, inttrunc((v - std::trunc(v)) * xpow(10.0f, (float)d)), d);
}

// a x 10000 + b x 100 + c, held to the int range (wild dates from plug-ins).
static int pack3(int a, int b, int c) {
  const int64_t v = (int64_t)a * 10000 + (int64_t)b * 100 + c;
  return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : (int)v);
}

// v held to lo .. hi; a NaN passes (the saturating cut reads it as 0).
static float held(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

static const char HEX_DIGITS[] = "0123456789ABCDEF";

// The receiver row a HSI source shows: 0 NAV1, 1 NAV2, 2 the GPS (row 4).
// Anything else a plug-in or peer left there reads as NAV1.
static int hsi_row(int32_t sel) { return sel == 1 ? 1 : (sel == 2 ? NAV_ROW_GPS : 0); }
static int panel_side() { return ins_copi01 == 1 ? 1 : 0; }

// ---------------------------------------------------------------------------
// NMEA 0183 sentences
// ---------------------------------------------------------------------------

int NMEA_build(int rmc, char out[NMEA_BUILD_CHARS]) {
  const HwFixFields& f = hw_fix;
  const float        lat  = (float)flt[0].dob_lat;
  const float        lon  = (float)flt[0].dob_lon;
  const int          time = pack3(f.hours, f.minutes, f.seconds);
  char*              c    = out;
  if (rmc) {
    c = put_text(c, "$GPRMC,");
    c = put_int(c, time, 6);
    c = put_text(c, ",A,");
    c = put_int(c, f.lat_deg, 1);
    c = put_decimal(c, f.lat_min, 2, 2);
    c = put_text(c, lat > 0.0f ? ",N," : ",S,");
    c = put_int(c, f.lon_deg, 1);
    c = put_decimal(c, f.lon_min, 2, 2);
    c = put_text(c, lon > 0.0f ? ",E," : ",W,");
    c = put_decimal(c, flt[0].V_msc * con.msctokts, 3, 1);
    *c++ = ',';
    c = put_decimal(c, flt[0].h_path, 3, 1);
    *c++ = ',';
    c = put_int(c, pack3(mnw.real_day, mnw.real_month, mnw.real_year), 6);
    *c++ = ',';
    c = put_decimal(c, std::fabs(env.mag_var), 2, 1);
    c = put_text(c, env.mag_var < 0.0f ? ",E" : ",W");
  } else {
    c = put_text(c, "$GPGGA,");
    c = put_int(c, time, 6);
    *c++ = ',';
    c = put_int(c, f.lat_deg, 2);
    c = put_decimal(c, f.lat_min, 2, 3);
    c = put_text(c, lat > 0.0f ? ",N," : ",S,");
    c = put_int(c, f.lon_deg, 3);
    c = put_decimal(c, f.lon_min, 2, 3);
    c = put_text(c, lon > 0.0f ? ",E," : ",W,");
    c = put_text(c, "1,05,0.0,");  // fix quality 1, 5 satellites, HDOP 0.0
    c = put_decimal(c, (float)flt[0].dob_ele, 3, 1);
    c = put_text(c, ",M,48.7,M,,");  // metres; a fixed geoid separation
  }
  // NMEA 0183 checksum: exclusive-or of every character after the "$".
  uint8_t sum = 0;
  for (const char* s = out + 1; s < c; s++) sum ^= (uint8_t)*s;
  *c++ = '*';
  *c++ = HEX_DIGITS[sum >> 4];
  *c++ = HEX_DIGITS[sum & 15];
  *c++ = '\r';
  *c++ = '\n';
  *c   = 0;
  return (int)(c - out);
}

void NMEA_send_sentence() {
  nmea_RMC = nmea_RMC == 0 ? 1 : 0;
  static char sentence[NMEA_BUILD_CHARS];
  const int   length = NMEA_build(nmea_RMC, sentence);
  if (length >= HW_BUF) {
    __MACIBM_alert(0, "Trying to send too big a com port message to the NMEA!", "", "", "", ALERT_FATAL,
                   "HL_HARDWARE", __LINE__);
    return;
  }
  memcpy(XBYT_NMEA_out, sentence, (size_t)length);
  XBYT_NMEA_out[length] = 0;  // kept behind the sentence, not sent
  write_to_com(HW_NMEA, XBYT_NMEA_out, length);
}

// ---------------------------------------------------------------------------
// GPS/COM unit: the frame we send
// ---------------------------------------------------------------------------

// Ends an item: CR LF.
static char* end_item(char* c) {
  *c++ = '\r';
  *c++ = '\n';
  return c;
}

int G430_build_output(uint8_t out[G430_BUILD_BYTES]) {
  const HwFixFields& f   = hw_fix;
  const float        lat = (float)flt[0].dob_lat;
  const float        lon = (float)flt[0].dob_lon;
  // Altitude and pressure altitude summed in single precision, then cut.
  const float ele_ft  = con.mtrstoft * (float)flt[0].dob_ele;
  const float palt_ft = ele_ft + (29.92f - con.sl_P_pas * con.pasto_hg) * 1000.0f;
  const float v_east  = held(flt[0].vx * con.msctokts, -999.0f, 999.0f);
  const float v_south = held(flt[0].vz * con.msctokts, -999.0f, 999.0f);
  // The record already holds ft/min: no further conversion.
  const float vs     = held(flt[0].Vh_fpm, -9999.0f, 9999.0f);
  const float course = nav.OBS_mag[hsi_row(nav.HSI_sel[panel_side()])][0];
  float       fuel   = 0.0f;
  const int   tanks  = intlim(veh[0].num_tanks, 0, (int)(sizeof flt[0].m_fuel / sizeof flt[0].m_fuel[0]));
  for (int t = 0; t < tanks; t++) fuel += flt[0].m_fuel[t] * con.kgstolbs / con.lb_per_gallon_prp;
  float     flow    = 0.0f;
  const int engines = intlim(veh[0].num_engines, 0, (int)flt[0].engn.size());
  for (int e = 0; e < engines; e++) flow += flt[0].engn[e].FF_kgs * con.kgstolbh / con.lb_per_gallon_prp;
  const float r = randrat[48];  // fixed for the run

  char* c = (char*)out;
  *c++    = G430_STX;
  *c++    = 'a';
  *c++    = lat > 0.0f ? 'N' : 'S';
  c       = put_int(c, f.lat_deg, 4);
  c       = end_item(put_int(c, intround(f.lat_min * 100.0f), 5));
  *c++    = 'b';
  *c++    = lon > 0.0f ? 'E' : 'W';
  c       = put_int(c, f.lon_deg, 4);
  c       = end_item(put_int(c, intround(f.lon_min * 100.0f), 5));
  *c++    = 'c';
  c       = end_item(put_int(c, inttrunc(ele_ft), 5));
  *c++    = 'd';
  *c++    = v_east > 0.0f ? 'E' : 'W';
  c       = end_item(put_int(c, inttrunc(std::fabs(v_east)), 3));
  *c++    = 'e';
  *c++    = v_south > 0.0f ? 'S' : 'N';
  c       = end_item(put_int(c, inttrunc(std::fabs(v_south)), 3));
  *c++    = 'f';
  *c++    = vs > 0.0f ? 'U' : 'D';
  c       = end_item(put_int(c, inttrunc(std::fabs(vs)), 4));
  c       = end_item(put_text(c, "g0"));
  *c++    = 'h';
  c       = end_item(put_int(c, intround(course * 10.0f), 4));
  *c++    = 'i';
  c       = end_item(put_int(c, inttrunc(fuel), 3));
  *c++    = 'j';
  c       = end_item(put_int(c, inttrunc(flow), 3));
  *c++    = 'k';
  c       = put_int(c, f.year, 4);
  c       = put_int(c, f.month, 2);
  c       = put_int(c, f.day, 2);
  c       = put_int(c, f.hours, 2);
  c       = put_int(c, f.minutes, 2);
  c       = end_item(put_int(c, f.seconds, 2));
  *c++    = 'l';
  c       = end_item(put_int(c, inttrunc(palt_ft), 5));
  // The unit tunes its own radios: their fields go out as dashes.
  c    = end_item(put_text(c, "m------------------"));
  *c++ = 'q';
  *c++ = '0';
  c    = put_int(c, inttrunc(500.0f + r * 500.0f), 2);  // summed before the cut: no int overflow
  c    = put_text(c, "GT");
  c    = put_int(c, inttrunc(r * 91.0f), 2);
  c    = end_item(put_int(c, inttrunc(r * 361.0f), 3));
  c    = end_item(put_text(c, "rA"));
  *c++ = G430_ETX;
  return (int)(c - (char*)out);
}

void G430_send_output() {
  static uint8_t frame[G430_BUILD_BYTES];
  const int      length = G430_build_output(frame);
  if (length >= HW_BUF) {
    __MACIBM_alert(0, "Trying to send too big a com port message to the G430!", "", "", "", ALERT_FATAL,
                   "HL_HARDWARE", __LINE__);
    return;
  }
  memcpy(XBYT_G430_out, frame, (size_t)length);
  write_to_com(HW_G430, XBYT_G430_out, length);
}

// ---------------------------------------------------------------------------
// GPS/COM unit: what it sends us
// ---------------------------------------------------------------------------

static bool is_digit(uint8_t b) { return b >= '0' && b <= '9'; }

void G430_reset_input() {
  bin_level      = G430_BIN_LEVEL_START;
  bin_remain     = G430_BIN_REMAIN_START;
  buff_filling   = 0;
  buff_siz       = 0;
  s_body_dropped = false;
  memset(XBYT_G430_use, 0, sizeof XBYT_G430_use);
}

// Appends bytes to the open body (none open: dropped). A body over 200
// bytes is dropped at its 201st byte, logged once; a device must not end a
// flight, so framing starts again at the next STX.
static void body_append(const uint8_t* p, int n) {
  if (!buff_filling || n <= 0) return;
  const int room = HW_BUF - buff_siz;
  if (n <= room) {
    memcpy(XBYT_G430_use + buff_siz, p, (size_t)n);
    buff_siz += n;
    return;
  }
  buff_filling = 0;
  buff_siz     = 0;
  if (!s_body_dropped) {
    xer << "Garmin inut buffer too big!\n";
    xer.flush();
  }
  s_body_dropped = true;
}

// One byte through the detector and the framing.
static void frame_byte(uint8_t b) {
  // The waypoint item is "w", two digits and binary bytes that may equal
  // STX or ETX: the second digit and the 15 bytes after it are body data.
  if (bin_level == 0 && b == 'w') bin_level = 1;
  else if (bin_level == 1 && is_digit(b)) bin_level = 2;
  else if (bin_level == 2 && is_digit(b)) {
    bin_level  = 3;
    bin_remain = G430_BIN_REMAIN_START;
  }
  if (bin_level == 3 && --bin_remain <= 0) bin_level = 0;

  if (bin_level < 3 && b == G430_STX) {
    // A body still open is dropped undecoded.
    bin_level      = 0;
    bin_remain     = 0;
    buff_filling   = 1;
    buff_siz       = 0;
    s_body_dropped = false;
    memset(XBYT_G430_use, 0, sizeof XBYT_G430_use);
  } else if (bin_level < 3 && b == G430_ETX) {
    if (buff_filling) {
      buff_filling = 0;
      UTIL_decode_garmin_buffer(buff_siz);
    }
  } else {
    body_append(&b, 1);
  }
}

// Bytes before the next STX, ETX or "w": at detector level 0 none of them
// changes anything but the body.
// The first bytes one at a time (items are short); a longer run through
// memchr, "w" first and then STX and ETX only before it, so that every
// byte is scanned a bounded number of times.
static int plain_run(const uint8_t* p, int n) {
  int k = 0;
  // (b - STX) as a byte is 0 or 1 for STX and ETX only
  for (const int near = n < 16 ? n : 16; k < near; k++)
    if (p[k] == 'w' || (uint8_t)(p[k] - G430_STX) <= 1) return k;
  if (k == n) return k;
  for (const int mark : {(int)'w', (int)G430_STX, (int)G430_ETX}) {
    const void* at = memchr(p + k, mark, (size_t)(n - k));
    if (at) n = (int)((const uint8_t*)at - p);
  }
  return n;
}

void G430_frame_bytes(const uint8_t* bytes, int count) {
  // Byte by byte where the detector or the framing may act; runs that can
  // only be body data (or dropped) are taken whole.
  int i = 0;
  while (i < count) {
    int run = 0;
    if (bin_level == 3 && bin_remain > 1) {
      // inside the window: counted down and stored, never framed
      run = bin_remain - 1 < count - i ? bin_remain - 1 : count - i;
      bin_remain -= run;
    } else if (bin_level == 0) {
      run = plain_run(bytes + i, count - i);
    }
    if (run > 0) {
      body_append(bytes + i, run);
      i += run;
    } else {
      frame_byte(bytes[i++]);
    }
  }
}

void G430_read_input() {
  memset(XBYT_G430_in, 0, sizeof XBYT_G430_in);
  int count = 0;
  if (!read_from_com(XBYT_G430_in, &count, HW_G430)) return;
  G430_frame_bytes(XBYT_G430_in, count);
}

// The unit's number rule over n characters: digits accumulate, each after
// a "." counts one decimal, "+" and "-" set the sign, the rest is skipped.
static float unit_number(const uint8_t* c, int n) {
  int64_t value = 0;
  int     decimals = 0;
  bool    point = false, negative = false;
  for (int i = 0; i < n; i++) {
    if (is_digit(c[i])) {
      value = value * 10 + (c[i] - '0');
      if (point) decimals++;
    } else if (c[i] == '.') point = true;
    else if (c[i] == '-') negative = true;
    else if (c[i] == '+') negative = false;
  }
  double v = (double)value;
  for (int i = 0; i < decimals; i++) v /= 10.0;
  return (float)(negative ? -v : v);
}

// A waypoint item's index character: a digit its value, "+" 1, "-" -1.
static int index_char(uint8_t b) { return is_digit(b) ? b - '0' : (b == '+' ? 1 : (b == '-' ? -1 : 0)); }

// The length of each item the unit sends (letter, content, CR LF); 0 for a
// byte that is no item letter.
static int item_length(uint8_t letter) {
  switch (letter) {
    case 'z': case 'E': case 'G': case 'K': case 'S': case 'b': case 'c': return 8;
    case 'A': case 'T': return 12;
    case 'B': return 13;
    case 'C': case 'D': case 'k': return 6;
    case 'L': case 'Q': case 'e': case 'f': case 'I': case 'i': case 'j': return 7;
    case 'h': return 4;
    case 'l': return 9;
    case 'a': case 'd': case 'g': return 5;
    case 'w': return 20;
    default: return 0;
  }
}

// One deviation item ("i" lateral, "j" vertical).
static void decode_deviation(uint8_t letter, const uint8_t* c) {
  int dir = 0;
  if (letter == 'i') dir = c[0] == 'L' ? -1 : (c[0] == 'R' ? 1 : 0);
  else dir = c[0] == 'A' ? 1 : (c[0] == 'B' ? -1 : 0);
  for (int k = 1; k <= 3; k++)
    if (!is_digit(c[k]) && c[k] != '+' && c[k] != '-') return;
  if (hsi_row(nav.HSI_sel[panel_side()]) == NAV_ROW_GPS) {
    float v = unit_number(c + 1, 3) * 0.01f;
    v       = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    (letter == 'i' ? nav.hdef_dots : nav.vdef_dots)[NAV_ROW_GPS][0] = (float)dir * v * UNIT_FULL_SCALE_DOTS;
  }
  // The GPS row now follows the unit.
  net.getting_nav_GPS         = 1;
  nav.has_dme[NAV_ROW_GPS]    = 1;
  nav.nav_type[NAV_ROW_GPS]   = NAV_TYPE_UNIT_GPS;
  nav.ntf[NAV_ROW_GPS][0]     = 1;
  nav.ntf[NAV_ROW_GPS][1]     = 1;
}

// One waypoint item: "w", index, flags, identifier, packed position.
static void decode_waypoint(const uint8_t* w) {
  const int     index   = intlim(index_char(w[1]) * 10 + index_char(w[2]), 0, 31);
  const uint8_t flags   = w[3];
  const bool    last    = flags & 0x40;
  const bool    active  = (flags & ~0x40) & 0x20;
  const float   lat_deg = (float)byt_to_int(w[9], 7);
  const float   lat_min = (float)byt_to_int(w[10], 6) + (float)byt_to_int(w[11], 7) * 0.01f;
  const float   lon_deg = (float)byt_to_int(w[13], 8);
  const float   lon_min = (float)byt_to_int(w[14], 6) + (float)byt_to_int(w[15], 7) * 0.01f;
  const float   lat     = (w[9] & 0x80 ? -1.0f : 1.0f) * (lat_deg + lat_min / 60.0f);
  const float   lon     = (w[12] & 0x80 ? -1.0f : 1.0f) * (lon_deg + lon_min / 60.0f);
  nav.fms_type[index]  = FMS_TYPE_LATLON;
  nav.fms_index[index] = 0;
  memset(nav.fms_idstr[index], 0, sizeof nav.fms_idstr[index]);
  memset(nav.fms_altstr[index], 0, sizeof nav.fms_altstr[index]);
  nav.fms_lat[index] = lat;
  nav.fms_lon[index] = lon;
  if (active) {
    nav.fms_next_index = index;
    nav.fms_disp_index = index;
  }
  if (last)
    for (int i = index + 1; i < FMS_ENTRIES; i++) clear_an_entry(i);
}

void UTIL_decode_garmin_buffer(int count) {
  // The body is zero-filled behind its end, so decoding runs to the first
  // byte that is no item letter; an item that would reach past the buffer
  // ends it too.
  (void)count;
  const uint8_t* u = XBYT_G430_use;
  for (int p = 0; p < HW_BUF;) {
    const int len = item_length(u[p]);
    if (len == 0 || p + len > HW_BUF) break;
    const uint8_t* c = u + p + 1;
    switch (u[p]) {
      case 'b': nav.Cfreq[0] = intround(unit_number(c, 5) * 0.1f) + 10000; break;
      case 'c': nav.CfreqSTDBY[0] = intround(unit_number(c, 5) * 0.1f) + 10000; break;
      case 'e': nav.Nfreq[0] = inttrunc(unit_number(c, 4)) + 10000; break;
      case 'f': nav.NfreqSTDBY[0] = inttrunc(unit_number(c, 4)) + 10000; break;
      case 'g': {
        const int bits = (c[0] << 8) | c[1];
        if (bits & 0x4000) nav.HSI_sel[0] = 0;
        if (bits & 0x2000) nav.HSI_sel[0] = 2;
        break;
      }
      case 'I':
        if (hsi_row(nav.HSI_sel[panel_side()]) == NAV_ROW_GPS) {
          const float track = unit_number(c, 4) * 0.1f;
          for (int s = 0; s < NAV_SIDES; s++) {
            nav.sel_crs_mag[NAV_ROW_GPS][s] = track;
            nav.OBS_mag[NAV_ROW_GPS][s]     = track;
          }
        }
        break;
      case 'i':
      case 'j': decode_deviation(u[p], c); break;
      case 'w': decode_waypoint(u + p); break;
      default: break;  // items the simulator does not use
    }
    p += len;
  }
}

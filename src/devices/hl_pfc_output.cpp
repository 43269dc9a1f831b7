// hl_pfc_output.cpp -- what the flight console is sent: the marker lamps,
// the autopilot annunciator, the twelve radio windows, the transponder and
// the gear lamps, as four-byte groups written only when they change, and
// the display reset handshake before them.
// Runs: main thread, every frame the console is live (UTIL_cirrus_update),
// building at the 0.05 s pulse. Reads mnw (times, equipment), nav, stg,
// veh[0] (gear), ins_avio, pfc and the ADF timer. Writes XBYT_PFC_new,
// XBYT_PFC_old, XBYT_PFC_res, pfc.panel_reqst_reset; starts sound 69.

#include <cstdint>
#include <cstring>

#include "core/hl_alert.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"
#include "devices/hl_pfc_console.h"
#include "devices/sound.h"

// The files of the devices folder are compiled together: the helpers keep
// to a namespace of their own.
namespace pfc_output {

// A full cycle is sixteen groups of four bytes.
static constexpr int GROUP_BYTES = 4, FULL_CYCLE_BYTES = 16 * GROUP_BYTES;
// The last offset at which a group still fits in the 200-byte buffer.
static constexpr int BUILD_LIMIT = HW_BUF - GROUP_BYTES;
// No byte: never sent.
static constexpr uint8_t NO_BYTE = 255;
// A digit nibble that shows nothing.
static constexpr int BLANK = 15;
// The display reset waits half a second, the full cycles two more.
static constexpr float RESET_DELAY_SEC = 0.5f, FULL_DELAY_SEC = 2.0f;
// The annunciator's flasher period, the test's and the disconnect's spans.
static constexpr float FLASH_SEC = 0.3f, TEST_FLASH_SEC = 8.0f, HORN_SEC = 4.0f;
// The horn started at each flash while testing or disconnected.
static constexpr int SND_AP_HORN = 69;
// The window flags: a frequency window, the radial, the ADF, the DME.
static constexpr int FLAG_FREQ = 4, FLAG_RADIAL = 0, FLAG_ADF = 0, FLAG_ADF_NO_ANT = 12, FLAG_DME = 2;
// The annunciator's mode bits.
enum : uint8_t {
  ANN_NAV_APPR = 0x01, ANN_NAV = 0x02, ANN_GS = 0x04, ANN_BACK_COURSE = 0x08, ANN_HDG = 0x10, ANN_ALT = 0x20,
  ANN_DIRECTOR = 0x40, ANN_ALL = 0x7F,
};
// Output identifiers.
constexpr int OUT_MARKER_NONE = 0xA0, OUT_MARKER_MM = 0xA1, OUT_MARKER_OM = 0xA2, OUT_MARKER_IM = 0xA4;
constexpr int OUT_AP_LAMP = 0xA8, OUT_AP_DARK = 0xAA, OUT_AP_BLANK = 0xB6, OUT_GEAR = 0xA9;
constexpr int OUT_XPNDR = 0xC7, OUT_XPNDR_REPLY = 0xE0;
// radio windows: active C0 + row (B0 + row while off), standby D0 + row
constexpr int OUT_ACTIVE = 0xC0, OUT_ACTIVE_OFF = 0xB0, OUT_STANDBY = 0xD0;
// The window row of each radio.
constexpr int ROW_COM1 = 0, ROW_NAV1 = 1, ROW_COM2 = 2, ROW_NAV2 = 3, ROW_DME = 4, ROW_ADF = 5;
// The radio slots of the ADF and the DME.
static constexpr int RADIO_ADF = 2, RADIO_DME = 5;

// Handshake and flasher, whole-run (PFC_output_reset gives the start).
static int   panel_ready_reset, panel_ready_full;
static float panel_times_reset = 999999.0f, panel_times_full = 999999.0f;
static int   flash;
static float last_flash_time;

static void output_reset() {
  panel_ready_reset = panel_ready_full = 0;
  panel_times_reset = panel_times_full = 999999.0f;
  flash           = 0;
  last_flash_time = 0.0f;
  memset(XBYT_PFC_new, 0, HW_BUF);
  memset(XBYT_PFC_old, 0, HW_BUF);
  memset(XBYT_PFC_res, 0, HW_BUF);
}

static void hw_fatal(const char* message, int line) {
  __MACIBM_alert(0, message, "", "", "", ALERT_FATAL, "HL_HARDWARE", line);
}

static void build4(int* count, uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  if (*count >= BUILD_LIMIT) hw_fatal("UTIL_cirrus_build4 overflow!", __LINE__);
  if (*count >= 0 && *count < BUILD_LIMIT) {
    XBYT_PFC_new[*count + 0] = a;
    XBYT_PFC_new[*count + 1] = b;
    XBYT_PFC_new[*count + 2] = c;
    XBYT_PFC_new[*count + 3] = d;
  }
  *count += GROUP_BYTES;
}

static void send(int count) {
  if (count > HW_BUF) count = HW_BUF;
  int n = 0;
  for (int g = 0; g + GROUP_BYTES <= count; g += GROUP_BYTES) {
    if (memcmp(XBYT_PFC_new + g, XBYT_PFC_old + g, GROUP_BYTES) == 0) continue;
    for (int k = 0; k < GROUP_BYTES; k++)
      if (XBYT_PFC_new[g + k] != NO_BYTE) XBYT_PFC_res[n++] = XBYT_PFC_new[g + k];
  }
  if (count > 0) memcpy(XBYT_PFC_old, XBYT_PFC_new, count);
  if (n > 0) write_to_com(HW_PFC, XBYT_PFC_res, n);
}

static void window(uint8_t out[3], int64_t value, int flag, int d1, int d0) {
  // A value beyond five digits (a frequency a plug-in wrote) would spill
  // into the identifier's nibbles: it shows its nearest end.
  const int64_t x = value < 0 ? 0 : (value > 99999 ? 99999 : value);
  int d[5];
  for (int k = 0, v = (int)x; k < 5; k++, v /= 10) d[k] = v % 10;
  if (d1 >= 0 && d1 <= BLANK) d[1] = d1;
  if (d0 >= 0 && d0 <= BLANK) d[0] = d0;
  out[0] = (uint8_t)(d[4] * 16 + d[3]);
  out[1] = (uint8_t)(d[2] * 16 + d[1]);
  out[2] = (uint8_t)(d[0] * 16 + (flag & 0x0F));
}

// One window group: the identifier and the three data bytes.
static void window_group(int* count, uint8_t id, int64_t value, int flag, int d1 = -1, int d0 = -1) {
  uint8_t w[3];
  PFC_window(w, value, flag, d1, d0);
  UTIL_cirrus_build4(count, id, w[0], w[1], w[2]);
}
static void off_group(int* count, uint8_t id) { UTIL_cirrus_build4(count, id, NO_BYTE, NO_BYTE, NO_BYTE); }
static void blank_group(int* count) { UTIL_cirrus_build4(count, NO_BYTE, NO_BYTE, NO_BYTE, NO_BYTE); }

// The radial flown from the station, 1..360: a wild course ends at once.
static int64_t radial(float act_crs_mag) {
  const int64_t r = (int64_t)inttrunc(act_crs_mag + 180.0f);
  return r >= 1 && r <= 360 ? r : ((r - 1) % 360 + 360) % 360 + 1;
}
static int64_t limited(float x, int64_t hi) {
  const int64_t v = inttrunc(x);
  return v < 0 ? 0 : (v > hi ? hi : v);
}

// The autopilot annunciator (and its flasher and horn).
static void annunciator(int* count) {
  const float now = mnw.totl_time, T = nav.auto_test_timeout, D = nav.auto_disc_timeout;
  const bool  testing = T > now, test8 = now < T + TEST_FLASH_SEC, test4 = now < T + HORN_SEC;
  const bool  disc4 = now < D + HORN_SEC;
  if (now > last_flash_time + FLASH_SEC) {
    last_flash_time = now;
    flash           = !flash;
    if (test4 || disc4) soun.SOUND_set(SND_AP_HORN, 1.0f, 1.0f);
  }
  const bool lamp = nav.mode_fdir > AP_FDIR_DIRECTOR || (flash && (test8 || disc4));
  const bool hnav = nav.mode_hnav == AP_HNAV_ARMED || nav.mode_hnav == AP_HNAV_CAPTURED;
  const bool gls  = nav.mode_gls_ == AP_GLS_ARMED || nav.mode_gls_ == AP_GLS_CAPTURED;
  int mode = 0;
  if (nav.mode_fdir > AP_FDIR_OFF) mode |= ANN_DIRECTOR;
  if (nav.mode_alt_ == AP_ALT_HOLD) mode |= ANN_ALT;
  if (nav.mode_hdng == AP_HDG_SELECT) mode |= ANN_HDG;
  if (nav.mode_gls_ == AP_GLS_CAPTURED) mode |= ANN_GS;
  if (hnav && !gls) mode |= ANN_NAV;
  if (hnav && gls) mode |= ANN_NAV_APPR;
  if (hnav && nav.loc_is_back) mode |= ANN_BACK_COURSE;
  if (flash && nav.mode_hnav == AP_HNAV_ARMED) mode &= ~(ANN_NAV | ANN_NAV_APPR);  // armed blinks
  if (testing) mode = ANN_ALL;
  if (mode == 0 && !lamp) off_group(count, OUT_AP_BLANK);
  else UTIL_cirrus_build4(count, lamp ? OUT_AP_LAMP : OUT_AP_DARK, (uint8_t)mode, NO_BYTE, NO_BYTE);
}

// NAV or COM: the active window (off while unpowered), the standby window.
static void radio_groups(int* count, int row, bool power, int32_t active, int32_t standby, bool show_radial,
                         float act_crs) {
  if (power) window_group(count, OUT_ACTIVE + row, active, FLAG_FREQ);
  else off_group(count, OUT_ACTIVE_OFF + row);
  if (!power) blank_group(count);
  else if (show_radial) window_group(count, OUT_STANDBY + row, radial(act_crs), FLAG_RADIAL);
  else window_group(count, OUT_STANDBY + row, standby, FLAG_FREQ);
}

static void adf_groups(int* count) {
  if (!nav.nav_power[RADIO_ADF]) {
    off_group(count, OUT_ACTIVE_OFF + ROW_ADF);
    blank_group(count);
    return;
  }
  // the active window's last digit shows the antenna and BFO modes
  const bool bfo = pfc.adf_bfo != 0, ant = pfc.adf_ant != 0;
  const int  d0  = ant ? (bfo ? 6 : 2) : (bfo ? 4 : BLANK);
  window_group(count, OUT_ACTIVE + ROW_ADF, 100 * (int64_t)nav.Nfreq[RADIO_ADF], ant ? FLAG_ADF : FLAG_ADF_NO_ANT,
               BLANK, d0);
  if (adf_timer_showing) window_group(count, OUT_STANDBY + ROW_ADF, inttrunc(adf_timer_sec), FLAG_ADF);
  else window_group(count, OUT_STANDBY + ROW_ADF, 100 * (int64_t)nav.NfreqSTDBY[RADIO_ADF], FLAG_ADF, BLANK, BLANK);
}

static void dme_groups(int* count) {
  if (!nav.nav_power[RADIO_DME]) {
    off_group(count, OUT_ACTIVE_OFF + ROW_DME);
    blank_group(count);
    return;
  }
  const int     src   = nav.DME_mode != 0 ? RADIO_DME : (nav.DME_01 == 1 ? 1 : 0);
  const bool    freq  = nav.DME_mode == 1;
  const int64_t dist  = limited(10.0f * nav.dme_dist_nm[src], 999);
  window_group(count, OUT_ACTIVE + ROW_DME, 100 * dist, FLAG_DME, freq ? 2 : 0, freq ? 2 : 4);
  const int64_t right = freq ? (int64_t)nav.Nfreq[src]
                             : 100 * limited(nav.dme_speed[src], 999) + limited(nav.dme_time[src], 99);
  window_group(count, OUT_STANDBY + ROW_DME, right, FLAG_FREQ);
}

static void transponder_group(int* count) {
  const int32_t c = nav.transponder < 0 ? 0 : (nav.transponder > 9999 ? 9999 : nav.transponder);
  const int th = c / 1000 % 10, hu = c / 100 % 10, te = c / 10 % 10, un = c % 10;
  UTIL_cirrus_build4(count, OUT_XPNDR, (uint8_t)(th * 16 + hu), (uint8_t)(te * 16 + un),
                     stg.tran_alpha > 0.5f ? OUT_XPNDR_REPLY : 0);
}

// Two bits per gear entry 0..2: down, then in transit.
static uint8_t gear_byte() {
  uint8_t b = 0;
  for (int k = 0; k < 3 && k < (int)veh[0].gear.size(); k++) {
    const float r = veh[0].gear[k].dep_rat;
    if (r > 0.99f) b |= (uint8_t)(1 << (2 * k));
    else if (!(r < 0.01f)) b |= (uint8_t)(2 << (2 * k));
  }
  return b;
}

static int full_cycle() {
  int count = 0;
  const uint8_t marker = nav.OM_lit ? OUT_MARKER_OM : nav.MM_lit ? OUT_MARKER_MM : nav.IM_lit ? OUT_MARKER_IM
                                                                                              : OUT_MARKER_NONE;
  off_group(&count, marker);
  annunciator(&count);
  radio_groups(&count, ROW_NAV1, nav.nav_power[0], nav.Nfreq[0], nav.NfreqSTDBY[0], pfc.show_rad1, nav.act_crs_mag[0]);
  radio_groups(&count, ROW_NAV2, nav.nav_power[1], nav.Nfreq[1], nav.NfreqSTDBY[1], pfc.show_rad2, nav.act_crs_mag[1]);
  radio_groups(&count, ROW_COM1, nav.com_power[0], nav.Cfreq[0], nav.CfreqSTDBY[0], false, 0.0f);
  radio_groups(&count, ROW_COM2, nav.com_power[1], nav.Cfreq[1], nav.CfreqSTDBY[1], false, 0.0f);
  adf_groups(&count);
  dme_groups(&count);
  transponder_group(&count);
  UTIL_cirrus_build4(&count, OUT_GEAR, gear_byte(), NO_BYTE, NO_BYTE);
  return count;
}

static void output_cycle() {
  if (!(mnw.eq_pfc_avio || mnw.eq_pfc_centercon) || !mnw.puff20) return;
  const float now = mnw.totl_time;
  if (pfc.panel_reqst_reset) {
    pfc.panel_reqst_reset = 0;
    panel_ready_reset     = 1;
    panel_times_reset     = now + RESET_DELAY_SEC;
  }
  if (panel_ready_reset && now >= panel_times_reset) {
    panel_ready_reset = 0;
    panel_ready_full  = 1;
    panel_times_full  = now + FULL_DELAY_SEC;
    memset(XBYT_PFC_new, 0, HW_BUF);
    memset(XBYT_PFC_old, 0, HW_BUF);
    memset(XBYT_PFC_res, 0, HW_BUF);
    int count = 0;
    UTIL_cirrus_build4(&count, PFC_PANEL_RESET, PFC_PANEL_RESET_DATA, NO_BYTE, NO_BYTE);
    UTIL_cirrus_send(count);
  } else if (panel_ready_full && now >= panel_times_full && ins_avio) {
    const int count = full_cycle();
    if (count != FULL_CYCLE_BYTES) hw_fatal("Not sending the right amount of PFC data!", __LINE__);
    UTIL_cirrus_send(count);
  }
}

}  // namespace pfc_output

void PFC_output_reset() { pfc_output::output_reset(); }
void UTIL_cirrus_build4(int* count, uint8_t a, uint8_t b, uint8_t c, uint8_t d) { pfc_output::build4(count, a, b, c, d); }
void UTIL_cirrus_send(int count) { pfc_output::send(count); }
void PFC_window(uint8_t out[3], int64_t value, int flag, int d1, int d0) { pfc_output::window(out, value, flag, d1, d0); }
void PFC_output_cycle() { pfc_output::output_cycle(); }

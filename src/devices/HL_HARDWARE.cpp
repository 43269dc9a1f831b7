// HL_HARDWARE.cpp -- the serial ports of the three serial devices and their
// per-frame pass: opening at the 1-second pulse, the shared fix fields, the
// ADF timer, serving the live devices; the ring of I/O records behind every
// read and write; closing.
// Runs: main thread, once a frame from JOY_get. Reads mnw (equipment,
// pulses, times), net (port choices), flt[0] (position). Writes the port
// state, the ring, the ADF timer and hw_fix.

#include "devices/HL_HARDWARE.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/hl_alert.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "platform/sys_serial.h"

int        win_port_file[HW_DEVICES];
int32_t    serial_open[HW_DEVICES];
HwIoRecord ov_struct[HW_OV_RING];
int32_t    ov_use;

uint8_t XBYT_PFC_in[HW_BUF], XBYT_PFC_new[HW_BUF], XBYT_PFC_old[HW_BUF], XBYT_PFC_res[HW_BUF];
uint8_t XBYT_NMEA_out[HW_BUF];
uint8_t XBYT_G430_in[HW_BUF], XBYT_G430_use[HW_BUF], XBYT_G430_out[HW_BUF];

int32_t adf_timer_running;
float   adf_timer_sec;
int32_t adf_timer_showing;

HwFixFields hw_fix;

int ARM_alt = 0;

// The longest the ADF timer counts, seconds.
static constexpr float ADF_TIMER_MAX_SEC = 99999.0f;

// The line settings of each device.
static const char* const line_settings[HW_DEVICES] = {
    "baud=9600 parity=N data=8 stop=1",  // flight console
    "baud=4800 parity=N data=8 stop=1",  // NMEA 0183 output
    "baud=9600 parity=N data=8 stop=1",  // GPS/COM unit
};

static void hw_fatal(const char* message, int line) {
  __MACIBM_alert(0, message, "", "", "", ALERT_FATAL, "HL_HARDWARE", line);
}

bool HW_device_enabled(int device) {
  switch (device) {
    case HW_PFC:
      return mnw.eq_pfc_yoke || mnw.eq_pfc_pedals || mnw.eq_pfc_throt || mnw.eq_pfc_centercon || mnw.eq_pfc_avio;
    case HW_NMEA: return mnw.eq_NMEA != 0;
    case HW_G430: return mnw.eq_G430 != 0;
    default: return false;
  }
}

static int32_t port_choice(int device) {
  switch (device) {
    case HW_PFC: return net.ser_com_PFC;
    case HW_NMEA: return net.ser_com_NMEA;
    default: return net.ser_com_G430;
  }
}

void HW_port_name(int32_t choice, char name[5]) {
  const int k = (choice >= 0 && choice <= 8) ? choice + 1 : 1;
  name[0]     = 'C';
  name[1]     = 'O';
  name[2]     = 'M';
  name[3]     = (char)('0' + k);
  name[4]     = 0;
}

// The next record of the ring, cleared.
static HwIoRecord& take_io_record() {
  ov_use++;
  while (ov_use < 0) ov_use += HW_OV_RING;
  while (ov_use > HW_OV_RING - 1) ov_use -= HW_OV_RING;
  HwIoRecord& r = ov_struct[ov_use];
  memset(&r, 0, sizeof r);
  return r;
}

// Opens one device's port and configures it; silent when the port is absent
// or busy, fatal when it refuses its configuration.
static void open_device(int device) {
  SysSerialMode mode;
  if (!SYS_serial_parse_mode(line_settings[device], &mode)) {
    hw_fatal("Can't set the com-port parameters!", __LINE__);
    return;
  }
  char name[5];
  HW_port_name(port_choice(device), name);
  win_port_file[device] = SYS_serial_open(name);
  if (win_port_file[device] == SYS_SERIAL_NO_PORT) {
    serial_open[device] = 0;
    return;
  }
  serial_open[device] = 1;
  const int port      = win_port_file[device];
  if (!SYS_serial_set_mode(port, mode)) return hw_fatal("Can't set com state!", __LINE__);
  if (!SYS_serial_set_no_wait(port)) return hw_fatal("Can't set com timeouts!", __LINE__);
  if (!SYS_serial_purge(port, SYS_SERIAL_PURGE_TXABORT)) return hw_fatal("Can't purge buffer 1!", __LINE__);
  if (!SYS_serial_purge(port, SYS_SERIAL_PURGE_RXABORT)) return hw_fatal("Can't purge buffer 2!", __LINE__);
  if (!SYS_serial_purge(port, SYS_SERIAL_PURGE_RXCLEAR)) return hw_fatal("Can't purge buffer 3!", __LINE__);
  if (!SYS_serial_purge(port, SYS_SERIAL_PURGE_TXCLEAR)) return hw_fatal("Can't purge buffer 4!", __LINE__);
}

// The date, the time of day and the position, split for the sentence
// builders. Integer parts saturate (NaN gives 0), so a wild time or position
// from a plug-in gives limited fields.
static void work_out_fix() {
  hw_fix.year  = mnw.real_year < INT32_MAX - 2000 ? mnw.real_year + 2000 : INT32_MAX;  // no overflow
  hw_fix.month = mnw.real_month;
  hw_fix.day   = mnw.real_day;
  const float z = mnw.zulu_time;
  int h = inttrunc(z / 3600.0f);
  h     = h < 0 ? 0 : (h > 24 ? 24 : h);
  int m = inttrunc(z / 60.0f) - 60 * h;
  m     = m < 0 ? 0 : (m > 60 ? 60 : m);
  int s = inttrunc(z) - 3600 * h - 60 * m;
  s     = s < 0 ? 0 : (s > 60 ? 60 : s);
  hw_fix.hours   = h;
  hw_fix.minutes = m;
  hw_fix.seconds = s;
  const float alat = fabsf((float)flt[0].dob_lat);
  const float alon = fabsf((float)flt[0].dob_lon);
  hw_fix.lat_deg   = inttrunc(alat);
  hw_fix.lon_deg   = inttrunc(alon);
  hw_fix.lat_min   = (alat - (float)hw_fix.lat_deg) * 60.0f;
  hw_fix.lon_min   = (alon - (float)hw_fix.lon_deg) * 60.0f;
}

// Adds while below 0 and subtracts while above 99999 by whole spans at once;
// 99999 stays, and a timer that is not a number restarts at 0.
static void advance_adf_timer() {
  const float t = fltwrap(adf_timer_sec + mnw.prd_FM, 0.0f, ADF_TIMER_MAX_SEC);
  adf_timer_sec = std::isfinite(t) ? t : 0.0f;
}

void update_hardware_out() {
  // open enabled devices that are not open, once a second, in index order
  if (mnw.puff1 && (HW_device_enabled(HW_PFC) || HW_device_enabled(HW_NMEA) || HW_device_enabled(HW_G430)))
    for (int d = 0; d < HW_DEVICES; d++)
      if (HW_device_enabled(d) && !serial_open[d]) open_device(d);

  // the shared fields for the sentence builders
  work_out_fix();

  // the console's ADF timer runs whether or not the console is connected
  if (adf_timer_running) advance_adf_timer();

  // serve the live devices (opened this pulse included)
  const bool live[HW_DEVICES] = {HW_device_enabled(HW_PFC) && serial_open[HW_PFC] == 1,
                                 HW_device_enabled(HW_NMEA) && serial_open[HW_NMEA] == 1,
                                 HW_device_enabled(HW_G430) && serial_open[HW_G430] == 1};
  if (live[HW_PFC]) UTIL_cirrus_update();
  if (live[HW_NMEA] && mnw.puff2) NMEA_send_sentence();
  if (live[HW_G430]) G430_read_input();
  if (live[HW_G430] && mnw.puff1) G430_send_output();
}

void write_to_com(int device, const uint8_t* buffer, int length) {
  if (device < 0 || device >= HW_DEVICES) return;
  take_io_record();
  // A closed port's handle may since name another file: never touch it.
  if (serial_open[device] != 1) return;
  if (length > HW_BUF) length = HW_BUF;
  SYS_serial_write(win_port_file[device], buffer, length);
}

int read_from_com(uint8_t* buf, int* pos, int device) {
  take_io_record();
  if (device < 0 || device >= HW_DEVICES) return *pos > 0;
  if (*pos < 0 || *pos > HW_BUF) *pos = 0;
  if (serial_open[device] != 1) return *pos > 0;
  const int port = win_port_file[device];
  // Read at most the room left: what does not fit waits in the port's queue
  // for the next frame rather than wrapping over this frame's bytes.
  while (*pos < HW_BUF) {
    const int n = SYS_serial_read(port, buf + *pos, HW_BUF - *pos);
    if (n <= 0) break;  // none left, the port ended, or an error: keep what came
    *pos += n;
  }
  return *pos > 0 ? 1 : 0;
}

int byt_to_int(uint8_t byte, int n) {
  if (n <= 0) return 0;
  if (n >= 8) return byte;
  return byte & ((1 << n) - 1);
}

void close_hardware_out() {
  track_ir_close();
  for (int d = 0; d < HW_DEVICES; d++) {
    if (serial_open[d] == 1) {
      serial_open[d] = 0;
      SYS_serial_close(win_port_file[d]);
    }
  }
}

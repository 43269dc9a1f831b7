// The NMEA sentences and the GPS/COM unit's frame over arbitrary field
// values (NaN, infinities, 1e30, the int extremes): every sentence passes
// our NMEA reader, and every frame is STX, items a to r less n, o, p each
// ending CR LF, ETX, or is 200 bytes or more and raises the length alert.

#include <cstddef>
#include <cstdint>
#include <string>

#include "../tests/devices/nmea_checker.h"
#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  flt[0].engn.assign(FLT_ENGN_COUNT, flt_engn_struct{});
  set_unit_factors();
  return 0;
}

static bool unit_frame_ok(const uint8_t* f, int n) {
  static const char letters[] = "abcdefghijklmqr";
  if (n < 2 || f[0] != G430_STX || f[n - 1] != G430_ETX) return false;
  int p = 1;
  for (const char* l = letters; *l; l++) {
    if (p >= n - 1 || f[p] != (uint8_t)*l) return false;
    while (p < n - 1 && f[p] != '\r') {
      if (f[p] == G430_STX || f[p] == G430_ETX || f[p] == '\n') return false;
      p++;
    }
    if (p + 1 >= n - 1 || f[p + 1] != '\n') return false;
    p += 2;
  }
  return p == n - 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in{data, size};
  double    lat = 0, lon = 0, ele = 0;
  if (!in.take(&lat, 8) || !in.take(&lon, 8) || !in.take(&ele, 8)) return 0;
  flt[0].dob_lat = lat, flt[0].dob_lon = lon, flt[0].dob_ele = ele;
  float* const floats[] = {&flt[0].V_msc, &flt[0].h_path, &env.mag_var, &mnw.zulu_time, &flt[0].vx, &flt[0].vz,
                           &flt[0].Vh_fpm, &nav.OBS_mag[0][0], &nav.OBS_mag[4][0], &flt[0].m_fuel[0],
                           &flt[0].engn[0].FF_kgs, &con.sl_P_pas, &randrat[48]};
  for (float* f : floats)
    if (!in.f(f)) *f = 0.0f;
  int32_t* const ints[] = {&mnw.real_day, &mnw.real_month, &mnw.real_year, &nav.HSI_sel[0], &veh[0].num_tanks,
                           &veh[0].num_engines};
  for (int32_t* i : ints)
    if (!in.i(i)) *i = 0;
  mnw.puff1 = mnw.puff2 = 0;
  mnw.eq_NMEA = mnw.eq_G430 = 0;
  update_hardware_out();  // works out the fix fields only
  for (int rmc = 0; rmc <= 1; rmc++) {
    char        buf[NMEA_BUILD_CHARS];
    const int   n = NMEA_build(rmc, buf);
    std::string why;
    if (n >= HW_BUF || !nmea_test::nmea_check(std::string(buf, (size_t)n), nullptr, &why)) __builtin_trap();
  }
  uint8_t   frame[G430_BUILD_BYTES];
  const int n = G430_build_output(frame);
  if (n >= HW_BUF) {
    bool alerted = false;
    try {
      G430_send_output();
    } catch (const FuzzAlert&) {
      alerted = true;
    }
    if (!alerted) __builtin_trap();
  } else if (!unit_frame_ok(frame, n)) {
    __builtin_trap();
  }
  return 0;
}

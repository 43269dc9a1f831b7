// test_io_prf.cpp -- typed preference fields and the preference, situation
// and replay files: byte offsets of every slot, which slots a situation
// applies, the snapshot block, the resolution file's text, and refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace {

// ---------------------------------------------------------------------------
// The main preference list as the format documents it: byte offset in the
// file, value type, values, text length, bytes between values in memory,
// whether a situation applies it, and the first value in memory.
// ---------------------------------------------------------------------------
struct Slot {
  int   off;
  char  t;      // 'i' int32, 'f' float32, 's' text, 'r' reserved int32
  int   count;
  int   len;    // text field bytes
  int   step;   // bytes between values in memory
  bool  sit;
  void* p;
};
#define I(off, sit, f)            {off, 'i', 1, 0, 4, sit, &(f)}
#define F(off, sit, f)            {off, 'f', 1, 0, 4, sit, &(f)}
#define IA(off, sit, a, n)        {off, 'i', n, 0, 4, sit, &(a)[0]}
#define FA(off, sit, a, n)        {off, 'f', n, 0, 4, sit, &(a)[0]}
#define S(off, sit, f, len)       {off, 's', 1, len, len, sit, (f)}
#define SA(off, sit, a, n, len)   {off, 's', n, len, len, sit, &(a)[0][0]}
#define R(off, n)                 {off, 'r', n, 0, 0, false, nullptr}

const Slot k_slots[] = {
    S(5, true, veh[0].name, 500),  // 1
    S(505, true, veh[0].path, 500),  // 2
    S(1005, true, msc.apt_id_str_PRF, 5),  // 3
    S(1010, true, msc.log_pilot, 40),  // 4
    I(1050, true, msc.lcl_rwy_ram),  // 5
    I(1054, true, msc.backwards),  // 6
    I(1058, true, msc.show_hotspots),  // 7
    F(1062, true, mnw.zulu_time),  // 8
    I(1066, true, mnw.locl_date_jan1),  // 9
    I(1070, false, mnw.use_sys_time),  // 10
    R(1074, 1),  // 11
    I(1078, false, mnw.sound_on),  // 12
    I(1082, false, mnw.voice_on),  // 13
    I(1086, false, mnw.headset_on),  // 14
    I(1090, false, mnw.radio_chatter_on),  // 15
    F(1094, false, mnw.vol_rat),  // 16
    I(1098, false, mnw.movie_dx),  // 17
    I(1102, false, mnw.movie_dy),  // 18
    F(1106, false, mnw.movie_framerate),  // 19
    F(1110, false, ren.FOV),  // 20
    F(1114, false, ren.off_lat_rat),  // 21
    F(1118, false, ren.off_vrt_rat),  // 22
    F(1122, false, ren.off_lat_deg),  // 23
    F(1126, false, ren.off_vrt_deg),  // 24
    F(1130, false, ren.sel_cld_num_rat),  // 25
    F(1134, false, ren.sel_cld_rad_rat),  // 26
    I(1138, false, ren.draw_shadows),  // 27
    I(1142, false, ren.elum_renders),  // 28
    I(1146, false, ren.elum_dx),  // 29
    I(1150, false, ren.elum_dy),  // 30
    F(1154, false, ren.elum_ref_psi),  // 31
    F(1158, false, ren.elum_ref_the),  // 32
    F(1162, false, ren.elum_ref_phi),  // 33
    F(1166, false, ren.off_phi_deg),  // 34
    IA(1170, false, mnw.Binet, 200),  // 35
    IA(1970, false, mnw.Bdisk, 200),  // 36
    IA(2770, false, mnw.Bgraf, 200),  // 37
    IA(3570, false, mnw.Breal, 200),  // 38
    IA(4370, false, mnw.Psumm, 3),  // 39
    FA(4382, false, mnw.PFC_thro_min, 9),  // 40
    FA(4418, false, mnw.PFC_thro_max, 9),  // 41
    IA(4454, false, mnw.joy_AXIS_use, 24),  // 42
    IA(4550, false, mnw.joy_BUTN_use, 120),  // 43
    IA(5030, false, mnw.joy_rev_axis, 24),  // 44
    FA(5126, false, mnw.lo_raw_dat, 24),  // 45
    FA(5222, false, mnw.hi_raw_dat, 24),  // 46
    FA(5318, false, mnw.joy_ctr, 3),  // 47
    FA(5330, false, mnw.joy_power_rat, 3),  // 48
    FA(5342, false, mnw.damp_rat, 3),  // 49
    I(5354, false, net.ser_com_PFC),  // 50
    I(5358, false, net.ser_com_NMEA),  // 51
    F(5362, false, net.data_rate),  // 52
    IA(5366, false, net.use_ip, 40),  // 53
    SA(5526, false, net.their_ip_str, 40, 16),  // 54
    SA(6166, false, net.their_port_str, 40, 6),  // 55
    IA(6406, true, atm.cld_type, 2),  // 56
    FA(6414, true, atm.tops_h_MSL, 2),  // 57
    FA(6422, true, atm.base_h_MSL, 2),  // 58
    FA(6430, true, atm.set_wind_alt_mtrs, 3),  // 59
    FA(6442, true, atm.set_wind_dir_mag, 3),  // 60
    FA(6454, true, atm.set_wind_spd_kts, 3),  // 61
    FA(6466, true, atm.set_shear_dir, 3),  // 62
    FA(6478, true, atm.set_shear_spd_kts, 3),  // 63
    FA(6490, true, atm.set_turb_inc, 3),  // 64
    I(6502, false, atm.download_rwx),  // 65
    I(6506, false, atm.use_rwx),  // 66
    F(6510, false, atm.rwx_check_minutes),  // 67
    F(6514, false, atm.rwx_max_vis_nm),  // 68
    F(6518, true, atm.rain_set),  // 69
    F(6522, true, atm.tstm_set),  // 70
    F(6526, true, atm.wind_tbl),  // 71
    F(6530, true, atm.burst_prob),  // 72
    F(6534, true, atm.vis_rep),  // 73
    F(6538, true, atm.wave_height),  // 74
    F(6542, true, atm.wave_length),  // 75
    F(6546, true, atm.wave_speed),  // 76
    I(6550, true, atm.wave_dir),  // 77
    F(6554, true, atm.wave_length_to_height),  // 78
    I(6558, true, atm.meteorite_code),  // 79
    I(6562, true, atm.rway_fric_code),  // 80
    I(6566, true, atm.rway_patchy),  // 81
    F(6570, true, atm.therm_prt),  // 82
    F(6574, true, atm.therm_vvi_fpm),  // 83
    I(6578, true, atm.plot_aurora),  // 84
    F(6582, true, con.sl_P_pas),  // 85
    F(6586, true, con.sl_T_cel),  // 86
    F(6590, true, con.sl_r_met),  // 87
    F(6594, true, con.planet_rad),  // 88
    F(6598, true, con.planet_mu_air),  // 89
    F(6602, true, con.planet_rho_water),  // 90
    F(6606, true, con.planet_mu),  // 91
    I(6610, true, con.metric_temp),  // 92
    I(6614, true, con.metric_press),  // 93
    I(6618, false, stg.text_out),  // 94
    I(6622, false, stg.warn_frame),  // 95
    I(6626, false, stg.warn_oV),  // 96
    I(6630, false, stg.warn_oG),  // 97
    I(6634, false, stg.warn_oVfe),  // 98
    I(6638, false, stg.warn_oVle),  // 99
    I(6642, false, stg.warn_bb),  // 100
    I(6646, false, stg.num_acf),  // 101
    F(6650, false, stg.LOD_bias_rat),  // 102
    I(6654, false, stg.flat_airports),  // 103
    I(6658, false, stg.draw_reso_04),  // 104
    I(6662, false, stg.draw_objs_06),  // 105
    I(6666, false, stg.draw_vecs_03),  // 106
    I(6670, false, stg.draw_planet),  // 107
    I(6674, false, stg.draw_boats),  // 108
    I(6678, false, stg.draw_misc),  // 109
    I(6682, false, stg.draw_fires),  // 110
    I(6686, false, stg.draw_texlites),  // 111
    I(6690, false, stg.draw_gload),  // 112
    I(6694, false, stg.start_running),  // 113
    I(6698, false, stg.auto_coord_helos),  // 114
    I(6702, false, stg.reset_on_crash),  // 115
    I(6706, false, stg.start_ramp),  // 116
    I(6710, false, stg.warn_text),  // 117
    S(6714, false, stg.acf_path_shuttle, 500),  // 118
    S(7214, false, stg.acf_path_tow, 500),  // 119
    S(7714, false, stg.acf_path_ref_airforce, 500),  // 120
    S(8214, false, stg.acf_path_ref_navy, 500),  // 121
    S(8714, false, stg.acf_path_carry, 500),  // 122
    S(9214, false, stg.cus_sit_1, 500),  // 123
    S(9714, false, stg.cus_sit_2, 500),  // 124
    S(10214, false, stg.cus_sit_3, 500),  // 125
    F(10714, false, stg.ref_v_ktas),  // 126
    F(10718, false, stg.ref_alt_ft),  // 127
    F(10722, false, stg.ref_psi_true),  // 128
    F(10726, false, stg.car_v_ktas),  // 129
    F(10730, false, stg.car_alt_ft),  // 130
    F(10734, false, stg.car_psi_true),  // 131
    I(10738, false, stg.mapW_tab),  // 132
    I(10742, true, stg.battery),  // 133
    I(10746, true, stg.avionics),  // 134
    I(10750, true, stg.fuel_tank_sel),  // 135
    F(10754, false, stg.real_MTBF_hours),  // 136
    I(10758, true, nav.mode_thro),  // 137
    I(10762, true, nav.mode_hdng),  // 138
    I(10766, true, nav.mode_alt_),  // 139
    I(10770, true, nav.mode_hnav),  // 140
    I(10774, true, nav.mode_gls_),  // 141
    I(10778, true, nav.loc_is_back),  // 142
    F(10782, true, nav.asi_hold_kts_mac),  // 143
    FA(10786, true, nav.hdg_hold_mag, 2),  // 144
    F(10794, true, nav.vvi_hold_fpm),  // 145
    F(10798, true, nav.alt_hold_ft_dial),  // 146
    F(10802, true, nav.alt_hold_ft_use),  // 147
    F(10806, true, nav.syn_hold_deg),  // 148
    IA(10810, true, nav.Nfreq, 6),  // 149
    IA(10834, true, nav.NfreqSTDBY, 6),  // 150
    IA(10858, true, nav.Cfreq, 6),  // 151
    IA(10882, true, nav.CfreqSTDBY, 6),  // 152
    {10906, 'f', 6, 0, 8, true, &nav.OBS_mag[0][0]},  // 153
    {10930, 'f', 6, 0, 8, true, &nav.OBS_mag[0][1]},  // 154
    I(10954, true, nav.transponder),  // 155
    I(10958, true, nav.gps_type),  // 156
    I(10962, true, nav.gps_use_index),  // 157
    I(10966, true, nav.gps_apt_index),  // 158
    I(10970, true, nav.gps_vor_index),  // 159
    I(10974, true, nav.gps_ndb_index),  // 160
    I(10978, true, nav.gps_fix_index),  // 161
    FA(10982, true, nav.baro_setting_HG, 2),  // 162
    I(10990, true, nav.km_is_mach),  // 163
    F(10994, false, mnw.prd_max),  // 164
    I(10998, false, mnw.eq_ped_nobrk),  // 165
    I(11002, false, mnw.eq_ped_wibrk),  // 166
    I(11006, false, mnw.eq_FLcollec),  // 167
    I(11010, false, mnw.eq_FLradios),  // 168
    I(11014, false, mnw.eq_FLthroquad),  // 169
    I(11018, false, mnw.eq_VRFseat),  // 170
    I(11022, false, mnw.eq_rcjoy),  // 171
    I(11026, false, mnw.eq_eDimensional),  // 172
    I(11030, false, mnw.eq_pfc_yoke),  // 173
    I(11034, false, mnw.eq_pfc_pedals),  // 174
    I(11038, false, mnw.eq_pfc_throt),  // 175
    I(11042, false, mnw.eq_pfc_centercon),  // 176
    I(11046, false, mnw.eq_pfc_avio),  // 177
    I(11050, false, mnw.eq_pfc_brake_tog),  // 178
    I(11054, false, mnw.eq_NMEA),  // 179
    I(11058, false, mnw.eq_G430),  // 180
    I(11062, false, mnw.track_net),  // 181
    I(11066, false, mnw.track_cpu),  // 182
    I(11070, false, mnw.tex_res),  // 183
    I(11074, false, env.planet),  // 184
    I(11078, false, net.auto_set_mp),  // 185
    IA(11082, false, net.mp_dig, 4),  // 186
    I(11098, false, stg.store_geo_in_VRAM),  // 187
    I(11102, false, stg.output_ren_specs),  // 188
    F(11106, false, stg.for_v_rat),  // 189
    F(11110, false, stg.for_alt_ft),  // 190
    F(11114, false, stg.for_psi_true),  // 191
    F(11118, false, mnw.prd_min),  // 192
    I(11122, false, net.ser_com_G430),  // 193
    I(11126, false, msc.show_descrips),  // 194
    R(11130, 1),  // 195
    I(11134, false, stg.ani_filter),  // 196
    F(11138, false, stg.forest_ratio),  // 197
    I(11142, false, mnw.eq_track_IR),  // 198
    R(11146, 88),  // 199
};
#undef I
#undef F
#undef IA
#undef FA
#undef S
#undef SA
#undef R

int value_bytes(const Slot& s) { return s.t == 's' ? s.len : 4; }

// Each value gets a value of its own, made from its byte offset in the file.
// A few slots hold indices that a read brings into range, and the weather
// (6406 to 6581) is held to its ranges; they get values already in range.
int32_t int_value(int o) {
  if (o == 6646) return 7;  // stg.num_acf
  if (o == 11074) return 1; // env.planet
  if (o == 6406 || o == 6410) return (o - 6406) / 4 + 1;  // atm.cld_type: 1, 2
  if (o == 6502 || o == 6506 || o == 6566 || o == 6578) return 1;  // weather flags
  if (o == 6562) return 2;   // atm.rway_fric_code: icy
  if (o == 6550) return 52;  // atm.wave_dir, degrees
  return o * 10 + 3;
}
float flt_value(int o) {
  if (o == 11118) return 0.05f;  // mnw.prd_min, inside its clamp
  // The weather's numbers: 0.0137 to 0.177, inside every range from 0 (the
  // smallest, thermal coverage, ends at 0.25); the two download settings
  // from 5 and the wave length-to-height ratio from 7.
  if (o >= 6414 && o < 6582) {
    const float r = (float)(o - 6400) / 1024.0f;
    return o == 6510 || o == 6514 ? 5.0f + r : o == 6554 ? 7.0f + r : r;
  }
  // mnw.joy_ctr, joy_power_rat and damp_rat (5318 to 5353), inside their
  // ranges (-1 to 1, 0 to 1, 0 to 1): 0 to 0.5.
  if (o >= 5318 && o < 5354) return (float)(o - 5318) / 64.0f;
  return (float)o + 0.25f;
}
std::string str_value(int o, int len) { return std::to_string(o).substr(0, (size_t)len - 1); }

template <typename Fn> void each_value(Fn fn) {
  for (const Slot& s : k_slots)
    for (int i = 0; i < s.count; ++i)
      fn(s, s.off + i * value_bytes(s), s.p ? static_cast<char*>(s.p) + i * s.step : nullptr);
}

void set_values() {
  each_value([](const Slot& s, int o, char* p) {
    if (s.t == 'i') *reinterpret_cast<int32_t*>(p) = int_value(o);
    if (s.t == 'f') *reinterpret_cast<float*>(p) = flt_value(o);
    if (s.t == 's') {
      memset(p, 0, (size_t)s.len);
      std::string v = str_value(o, s.len);
      memcpy(p, v.data(), v.size());
    }
  });
}

constexpr int32_t SENT_I = -7;
constexpr float   SENT_F = -7.5f;
// The shortest frame period is clamped after its slot whatever the file
// type, so its sentinel lies inside the clamp.
float sent_f(int o) { return o == 11118 ? 0.04f : SENT_F; }
void set_sentinels() {
  each_value([](const Slot& s, int o, char* p) {
    if (s.t == 'i') *reinterpret_cast<int32_t*>(p) = SENT_I;
    if (s.t == 'f') *reinterpret_cast<float*>(p) = sent_f(o);
    if (s.t == 's') {
      memset(p, 0, (size_t)s.len);
      p[0] = 'z';
    }
  });
  strcpy(msc.apt_id_str_NOW, "zz");
}

// Expects each value as set_values left it (want_values) or the sentinel,
// by the slot's situation mark: 'all' values, or values only where 'sit'.
enum Expect { ALL_VALUES, SITUATION };
void expect_fields(Expect e) {
  each_value([e](const Slot& s, int o, char* p) {
    if (s.t == 'r') return;
    const bool value = e == ALL_VALUES || s.sit;
    SCOPED_TRACE("offset " + std::to_string(o));
    if (s.t == 'i') { EXPECT_EQ(*reinterpret_cast<int32_t*>(p), value ? int_value(o) : SENT_I); }
    if (s.t == 'f') { EXPECT_EQ(*reinterpret_cast<float*>(p), value ? flt_value(o) : sent_f(o)); }
    if (s.t == 's') { EXPECT_STREQ(p, value ? str_value(o, s.len).c_str() : "z"); }
  });
}

int32_t i32_at(const std::string& b, size_t o) {
  int32_t v;
  memcpy(&v, b.data() + o, 4);
  return v;
}
float f32_at(const std::string& b, size_t o) {
  float v;
  memcpy(&v, b.data() + o, 4);
  return v;
}

void write_file(const std::string& path, const std::string& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// A snapshot whose every byte says which ring slot it came from.
void fill_snap(snap_struct* s, int tag) {
  memset(s, 0, sizeof *s);
  s->lcl_tot_time[0] = 100.0f + (float)tag;
  s->lcl_tot_time[1] = 1000.0f + (float)tag;
  s->lat_lon_ele[0]  = 47.0 + tag / 1000.0;
  s->lat_lon_ele[2]  = 1e6 + tag;
  s->radio_frqs[3]   = tag;
  s->int_sit         = 0x01020304u + (uint32_t)tag;
  s->boat_loc[3]     = -1.0f * (float)tag;
  s->byt_dat[SNAP_BYT_VALID] = 1;
  s->byt_dat[121]    = (uint8_t)(tag & 0xFF);
}

class PrefFiles : public ::testing::Test {
protected:
  TestTempDir dir;
  void SetUp() override {
    inf_use = 0;
    set_unit_factors();  // as the start-up sets them before any file is read: the weather's ranges use them
    vec_apt.clear();
    vec_nav.clear();
    vec_fix.clear();
    pat.cntr_record = -1;
    test_alerts().clear();
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// The main file: every slot at its offset, reserved slots zero, and back.
// ---------------------------------------------------------------------------
TEST_F(PrefFiles, MainFileHoldsEachSlotAtItsOffsetAndReadsBack) {
  set_values();
  strcpy(msc.apt_id_str_NOW, "zz");
  const std::string path = dir.file("Kavrel 8 Tolvik.prf");
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_WRITE, path), 1);
  // Writing also makes the preferred airport the current one.
  EXPECT_STREQ(msc.apt_id_str_NOW, str_value(1005, 5).c_str());

  const std::string b = test_read_file(path);
  ASSERT_EQ(b.size(), 11498u);
  EXPECT_EQ(b.substr(0, 5), std::string("i\x24\x03\x00\x00", 5));
  each_value([&b](const Slot& s, int o, char*) {
    SCOPED_TRACE("offset " + std::to_string(o));
    if (s.t == 'i') { EXPECT_EQ(i32_at(b, (size_t)o), int_value(o)); }
    if (s.t == 'f') { EXPECT_EQ(f32_at(b, (size_t)o), flt_value(o)); }
    if (s.t == 'r') { EXPECT_EQ(i32_at(b, (size_t)o), 0); }
    if (s.t == 's') {
      const std::string v = str_value(o, s.len);
      EXPECT_EQ(b.substr((size_t)o, v.size() + 1), v + '\0');
    }
  });

  set_sentinels();
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_READ, path), 1);
  expect_fields(ALL_VALUES);
  EXPECT_STREQ(msc.apt_id_str_NOW, str_value(1005, 5).c_str());
}

// Reserved slots read as anything without effect.
TEST_F(PrefFiles, ReservedSlotsAreIgnoredOnReading) {
  set_values();
  const std::string path = dir.file("reserved.prf");
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_WRITE, path), 1);
  std::string b = test_read_file(path);
  for (size_t o : {1074u, 11130u}) memset(&b[o], 0x5A, 4);
  memset(&b[11146], 0x5A, 352);
  write_file(path, b);
  set_sentinels();
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_READ, path), 1);
  expect_fields(ALL_VALUES);
}

// ---------------------------------------------------------------------------
// The shortest frame period is clamped after its slot, reading or writing.
// ---------------------------------------------------------------------------
TEST_F(PrefFiles, ShortestFramePeriodIsClamped) {
  const float lo = 0.00100009993f;  // the float just below 0.0010001
  ASSERT_LT(lo, 0.0010001f);
  ASSERT_EQ(std::nextafter(lo, 1.0f), 0.0010001f);
  const struct {
    float stored, read;
  } table[] = {
      {0.5f, 0.08f},           // above the upper bound
      {0.08f, 0.08f},          //
      {0.0f, lo},              // below the lower bound
      {-1.0f, lo},             //
      {0.0010001f, 0.0010001f},// the nearest float to 0.0010001 lies above the bound and stays
      {0.02f, 0.02f},          //
      {NAN, lo},               // not a number: to the lower bound
  };
  set_values();
  const std::string path = dir.file("clamp.prf");
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_WRITE, path), 1);
  std::string b = test_read_file(path);
  for (const auto& t : table) {
    SCOPED_TRACE(t.stored);
    memcpy(&b[11118], &t.stored, 4);
    write_file(path, b);
    mnw.prd_min = 123.0f;
    ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_READ, path), 1);
    EXPECT_EQ(mnw.prd_min, t.read);
  }

  // Writing puts the value into the file as it was and clamps memory.
  mnw.prd_min = 0.5f;
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_WRITE, path), 1);
  EXPECT_EQ(f32_at(test_read_file(path), 11118), 0.5f);
  EXPECT_EQ(mnw.prd_min, 0.08f);
}

// ---------------------------------------------------------------------------
// Indices from a file are brought into range.
// ---------------------------------------------------------------------------
TEST_F(PrefFiles, IndicesFromAFileAreBroughtIntoRange) {
  set_values();
  const std::string path = dir.file("indices.prf");
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_WRITE, path), 1);
  std::string b = test_read_file(path);
  const struct {
    int     off;
    int32_t stored;
    int32_t* field;
    int32_t read;
  } table[] = {
      {6646, 11, &stg.num_acf, 10},    {6646, 0, &stg.num_acf, 1},          {6646, 10, &stg.num_acf, 10},
      {11074, 2, &env.planet, 1},      {11074, -3, &env.planet, 0},         {11074, 1, &env.planet, 1},
      {10962, -5, &nav.gps_use_index, 0}, {10966, -1, &nav.gps_apt_index, 0}, {10970, -9, &nav.gps_vor_index, 0},
      {10974, -2, &nav.gps_ndb_index, 0}, {10978, -4, &nav.gps_fix_index, 0}, {1050, -6, &msc.lcl_rwy_ram, 0},
      {10966, 1600, &nav.gps_apt_index, 1600},  // no database loaded: only the lower bound
  };
  for (const auto& t : table) {
    SCOPED_TRACE(t.off);
    std::string c = b;
    memcpy(&c[(size_t)t.off], &t.stored, 4);
    write_file(path, c);
    ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_READ, path), 1);
    EXPECT_EQ(*t.field, t.read);
  }

  // With the airports loaded, an airport index past the last one is the last.
  vec_apt.resize(3);
  std::string c = b;
  const int32_t big = 1600, type_apt = 1;
  memcpy(&c[10966], &big, 4);
  memcpy(&c[10962], &big, 4);
  memcpy(&c[10958], &type_apt, 4);
  write_file(path, c);
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_READ, path), 1);
  EXPECT_EQ(nav.gps_apt_index, 2);
  EXPECT_EQ(nav.gps_use_index, 2);
  vec_apt.clear();
}

// ---------------------------------------------------------------------------
// Controller settings read outside their ranges fall back to their defaults,
// all named in one line of the error log; values at the bounds stay.
// ---------------------------------------------------------------------------
TEST_F(PrefFiles, ControllerSettingsOutOfRangeFallBackToTheirDefaults) {
  set_values();
  const std::string path = dir.file("controllers.prf");
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_WRITE, path), 1);
  std::string b = test_read_file(path);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    int         off;
    float       stored;
    const float* field;
    float       read;
    const char* logged;  // null: kept, not logged
  } table[] = {
      {5330, nan, &mnw.joy_power_rat[0], 1.0f, "joy_power_rat[0] nan"},
      {5338, -0.25f, &mnw.joy_power_rat[2], 1.0f, "joy_power_rat[2] -0.25"},
      {5334, 0.0f, &mnw.joy_power_rat[1], 0.0f, nullptr},
      {5322, inf, &mnw.joy_ctr[1], 0.0f, "joy_ctr[1] inf"},
      {5318, 1.5f, &mnw.joy_ctr[0], 0.0f, "joy_ctr[0] 1.5"},
      {5326, -1.0f, &mnw.joy_ctr[2], -1.0f, nullptr},
      {5346, nan, &mnw.damp_rat[1], 0.0f, "damp_rat[1] nan"},
      {5350, 1.0f, &mnw.damp_rat[2], 1.0f, nullptr},
      {5126 + 3 * 4, nan, &mnw.lo_raw_dat[3], 9.9e9f, "lo_raw_dat[3] nan"},
      {5222, -inf, &mnw.hi_raw_dat[0], -9.9e9f, "hi_raw_dat[0] -inf"},
      {5222 + 4, -9.9e9f, &mnw.hi_raw_dat[1], -9.9e9f, nullptr},
      {4382 + 8 * 4, 1e30f, &mnw.PFC_thro_min[8], 9999.9f, "PFC_thro_min[8] 1e+30"},
      {4418, nan, &mnw.PFC_thro_max[0], -9999.9f, "PFC_thro_max[0] nan"},
  };
  for (const auto& t : table) memcpy(&b[(size_t)t.off], &t.stored, 4);
  write_file(path, b);
  std::string log;
  {
    LogCapture capture;
    ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_READ, path), 1);
    log = capture.text();
  }
  for (const auto& t : table) {
    SCOPED_TRACE("offset " + std::to_string(t.off));
    EXPECT_EQ(*t.field, t.read);
    if (t.logged) EXPECT_NE(log.find(t.logged), std::string::npos) << log;
  }
  // One line, naming the file (the list's values switch the file layer's
  // trace on: its line comes first).
  const std::string line = "handle_prefs: " + path + ": controller settings out of range, the default kept for ";
  EXPECT_NE(log.find(line), std::string::npos) << log;
  EXPECT_EQ(log.find("controller settings", log.find(line) + line.size()), std::string::npos) << log;
  // Settings in range log nothing.
  set_values();
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_WRITE, path), 1);
  LogCapture again;
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_READ, path), 1);
  EXPECT_EQ(again.text().find("controller settings"), std::string::npos);
}

// Weather values out of range, from a situation as from the main file: a
// number held to the nearer end of its range, one that is not finite and a
// code outside its choices set to the first start's value; one line of the
// log names them all. The download settings are the user's own and a
// situation does not read them: what memory held stays, unlogged.
TEST_F(PrefFiles, WeatherOutOfRangeIsHeldToItsRangeOrDefault) {
  set_unit_factors();
  set_values();
  env.planet             = 0;
  const std::string path = dir.file("weather.sit");
  ASSERT_EQ(handle_prefs(PRF_SITUATION, PRF_WRITE, path), 1);
  std::string b = test_read_file(path);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float ft  = con.fttomtrs;
  const struct {
    int         off;
    float       stored;  // an int32 slot takes it as a whole number
    bool        is_int;
    const void* field;
    float       read;
    const char* logged;  // null: kept, not logged
  } table[] = {
      {6406, -7, true, &atm.cld_type[0], 2, "cld_type[0] -7 -> 2"},
      {6410, 99, true, &atm.cld_type[1], 1, "cld_type[1] 99 -> 1"},
      {6414, 1e30f, false, &atm.tops_h_MSL[0], 99999.0f * ft, "tops_h_MSL[0] 1e+30"},
      {6422, -1e9f, false, &atm.base_h_MSL[0], 0.0f, "base_h_MSL[0] -1e+09 -> 0"},
      {6426, nan, false, &atm.base_h_MSL[1], 18000.0f * ft, "base_h_MSL[1] nan"},
      {6534, nan, false, &atm.vis_rep, 10.0f * con.nmtomtrs, "vis_rep nan"},
      {6518, 1.5f, false, &atm.rain_set, 1.0f, "rain_set 1.5 -> 1"},
      {6454, -inf, false, &atm.set_wind_spd_kts[0], 0.0f, "set_wind_spd_kts[0] -inf -> 0"},
      {6494, 12.0f, false, &atm.set_turb_inc[1], 9.0f, "set_turb_inc[1] 12 -> 9"},
      {6562, 3, true, &atm.rway_fric_code, 0, "rway_fric_code 3 -> 0"},
      {6550, 720, true, &atm.wave_dir, 0, "wave_dir 720 -> 0"},
      {6554, 2.0f, false, &atm.wave_length_to_height, 7.0f, "wave_length_to_height 2 -> 7"},
      {6430, 3000.0f, false, &atm.set_wind_alt_mtrs[0], 3000.0f, nullptr},  // in range
  };
  for (const auto& t : table) {
    if (t.is_int) {
      const int32_t v = (int32_t)t.stored;
      memcpy(&b[(size_t)t.off], &v, 4);
    } else {
      memcpy(&b[(size_t)t.off], &t.stored, 4);
    }
  }
  // The user's own download interval, out of range in the file, is not read.
  const float minutes = 500.0f;
  memcpy(&b[6510], &minutes, 4);
  write_file(path, b);
  atm.rwx_check_minutes = -3.0f;
  xer.clear();
  xer.close();
  xer.clear();
  xer.open(dir.file("Error.out"), false);
  ASSERT_EQ(handle_prefs(PRF_SITUATION, PRF_READ, path), 1);
  xer.close();
  xer.clear();
  const std::string log = test_read_file(dir.file("Error.out"));
  for (const auto& t : table) {
    SCOPED_TRACE("offset " + std::to_string(t.off));
    if (t.is_int) EXPECT_EQ(*static_cast<const int32_t*>(t.field), (int32_t)t.read);
    else EXPECT_FLOAT_EQ(*static_cast<const float*>(t.field), t.read);
    if (t.logged) EXPECT_NE(log.find(t.logged), std::string::npos) << log;
  }
  EXPECT_EQ(atm.rwx_check_minutes, -3.0f) << "not read from a situation";
  EXPECT_EQ(log.find("rwx_check_minutes"), std::string::npos) << log;
  EXPECT_EQ(log.find("set_wind_alt_mtrs"), std::string::npos) << log;
  const std::string line = "handle_prefs: " + path + ": weather out of range";
  ASSERT_NE(log.find(line), std::string::npos) << log;
  EXPECT_EQ(log.find("weather out of range", log.find(line) + line.size()), std::string::npos) << "one line: " << log;
}

// ---------------------------------------------------------------------------
// Situations: the flight is applied, the user's settings are not.
// ---------------------------------------------------------------------------
TEST_F(PrefFiles, SituationAppliesOnlyTheFlight) {
  set_values();
  for (int k = 0; k < 8; ++k) fill_snap(&pat.snap[k], k);
  pat.cntr_record = 5;
  const std::string path = dir.file("flight.sit");
  ASSERT_EQ(handle_prefs(PRF_SITUATION, PRF_WRITE, path), 1);
  const std::string b = test_read_file(path);
  ASSERT_EQ(b.size(), 11764u);
  // The snapshot after the list is the newest one, ring slot 5.
  EXPECT_EQ(b.substr(11498), std::string(reinterpret_cast<const char*>(&pat.snap[5]), 266));

  set_sentinels();
  fill_snap(&pat.snap[0], 77);
  fill_snap(&pat.snap[1], 78);
  ASSERT_EQ(handle_prefs(PRF_SITUATION, PRF_READ, path), 1);
  expect_fields(SITUATION);
  EXPECT_STREQ(msc.apt_id_str_NOW, str_value(1005, 5).c_str());
  snap_struct want;
  fill_snap(&want, 5);
  EXPECT_EQ(memcmp(&pat.snap[0], &want, 266), 0);  // into ring slot 0
  fill_snap(&want, 78);
  EXPECT_EQ(memcmp(&pat.snap[1], &want, 266), 0);  // the rest of the ring as it was

  // The replay file applies the same slots.
  const std::string rpath = dir.file("flight.smo");
  set_values();
  ASSERT_EQ(handle_prefs(PRF_REPLAY, PRF_WRITE, rpath), 1);
  set_sentinels();
  ASSERT_EQ(handle_prefs(PRF_REPLAY, PRF_READ, rpath), 1);
  expect_fields(SITUATION);
}

TEST_F(PrefFiles, SituationWithNothingRecordedHasNoSnapshot) {
  set_values();
  pat.cntr_record = -1;
  const std::string path = dir.file("empty.sit");
  ASSERT_EQ(handle_prefs(PRF_SITUATION, PRF_WRITE, path), 1);
  EXPECT_EQ(test_read_file(path).size(), 11498u);

  fill_snap(&pat.snap[0], 9);
  fill_snap(&pat.snap[1], 10);
  ASSERT_EQ(handle_prefs(PRF_SITUATION, PRF_READ, path), 1);
  EXPECT_EQ(pat.snap[0].byt_dat[SNAP_BYT_VALID], 0);  // no recording, not the old one
  EXPECT_EQ(pat.snap[0].lcl_tot_time[1], 0.0f);
  EXPECT_EQ(pat.snap[1].lcl_tot_time[1], 1010.0f);
}

// A situation or replay of a size the format does not allow is refused
// whole; so is a file of another version.
TEST_F(PrefFiles, FilesOfOtherSizesOrVersionsAreRefused) {
  set_values();
  for (int k = 0; k < PAT_SNAPS; ++k) fill_snap(&pat.snap[k], k);
  pat.cntr_record = 0;
  const std::string sit = dir.file("good.sit"), smo = dir.file("good.smo"), prf = dir.file("good.prf");
  ASSERT_EQ(handle_prefs(PRF_SITUATION, PRF_WRITE, sit), 1);
  ASSERT_EQ(handle_prefs(PRF_REPLAY, PRF_WRITE, smo), 1);
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_WRITE, prf), 1);
  const std::string s = test_read_file(sit), r = test_read_file(smo), p = test_read_file(prf);
  ASSERT_EQ(r.size(), 1607498u);

  std::string other_version = p;
  other_version[1] = 0x25;  // 805
  const struct {
    const char* note;
    int         type;
    std::string bytes;
  } table[] = {
      {"situation two bytes long", PRF_SITUATION, s + "xy"},
      {"situation cut inside its snapshot", PRF_SITUATION, s.substr(0, 11600)},
      {"situation cut inside the list", PRF_SITUATION, s.substr(0, 6000)},
      {"replay one snapshot short", PRF_REPLAY, r.substr(0, r.size() - 266)},
      {"replay of a situation", PRF_REPLAY, s},
      {"situation of a replay", PRF_SITUATION, r},
      {"main file of another version", PRF_MAIN, other_version},
      {"situation of another version", PRF_SITUATION, other_version},
  };
  for (const auto& t : table) {
    SCOPED_TRACE(t.note);
    const std::string path = dir.file("bad.bin");
    write_file(path, t.bytes);
    set_sentinels();
    for (int k = 0; k < 3; ++k) fill_snap(&pat.snap[k], 500 + k);
    EXPECT_EQ(handle_prefs(t.type, PRF_READ, path), 0);
    // Nothing stored: every field and the ring as they were.
    each_value([](const Slot& sl, int o, char* q) {
      if (sl.t == 'i') { EXPECT_EQ(*reinterpret_cast<int32_t*>(q), SENT_I) << o; }
      if (sl.t == 'f') { EXPECT_EQ(*reinterpret_cast<float*>(q), sent_f(o)) << o; }
    });
    EXPECT_EQ(pat.snap[0].lcl_tot_time[1], 1500.0f);
  }
  EXPECT_EQ(handle_prefs(PRF_SITUATION, PRF_READ, dir.file("missing.sit")), 0);
  EXPECT_TRUE(test_alerts().empty());
}

// ---------------------------------------------------------------------------
// Replays: the ring as it lies, and the total time.
// ---------------------------------------------------------------------------
TEST_F(PrefFiles, ReplayCarriesTheRingAndLowersTheTotalTime) {
  set_values();
  for (int k = 0; k < PAT_SNAPS; ++k) fill_snap(&pat.snap[k], k);
  pat.snap[4000].lcl_tot_time[1] = 50.0f;   // the earliest recording
  pat.snap[4001].lcl_tot_time[1] = 10.0f;   // earlier still, but an empty slot
  pat.snap[4001].byt_dat[SNAP_BYT_VALID] = 0;
  pat.cntr_record = 1234;                   // whatever the newest slot, slot 0 comes first
  const std::string path = dir.file("ring.smo");
  ASSERT_EQ(handle_prefs(PRF_REPLAY, PRF_WRITE, path), 1);
  const std::string b = test_read_file(path);
  ASSERT_EQ(b.size(), 1607498u);
  for (int k : {0, 1, 1234, 3999, 5999}) {
    SCOPED_TRACE(k);
    const size_t at = 11498 + 266 * (size_t)k;
    EXPECT_EQ(f32_at(b, at + 4), 1000.0f + (float)k);          // lcl_tot_time[1]
    double lat;
    memcpy(&lat, b.data() + at + 8, 8);
    EXPECT_EQ(lat, 47.0 + k / 1000.0);                        // lat_lon_ele[0]
    EXPECT_EQ(i32_at(b, at + 120), k);                        // radio_frqs[3]
    EXPECT_EQ((uint8_t)b[at + 144], 1);                       // byt_dat[0]
    EXPECT_EQ((uint8_t)b[at + 265], (uint8_t)(k & 0xFF));     // byt_dat[121]
  }

  for (int k = 0; k < PAT_SNAPS; ++k) memset(&pat.snap[k], 0, sizeof pat.snap[k]);
  mnw.totl_time = 500.0f;
  ASSERT_EQ(handle_prefs(PRF_REPLAY, PRF_READ, path), 1);
  EXPECT_EQ(mnw.totl_time, 50.0f);
  snap_struct want;
  fill_snap(&want, 5999);
  EXPECT_EQ(memcmp(&pat.snap[5999], &want, 266), 0);

  mnw.totl_time = 5.0f;  // never raised
  ASSERT_EQ(handle_prefs(PRF_REPLAY, PRF_READ, path), 1);
  EXPECT_EQ(mnw.totl_time, 5.0f);
}

// ---------------------------------------------------------------------------
// The resolution file.
// ---------------------------------------------------------------------------
namespace {
// Start-up's own defaults, with the mode switch off.
void resolution_defaults() {
  set_resolution_defaults();
  mnw.set_res_req = 0;
}
}  // namespace

TEST_F(PrefFiles, ResolutionFileText) {
  const std::string path = dir.file("Kavrel 8 Resolution.prf");
  resolution_defaults();
  mnw.lang = 0;
  ASSERT_EQ(handle_prefs(PRF_RESOLUTION, PRF_WRITE, path), 1);
  EXPECT_EQ(test_read_file(path), "I\r\n804 version\r\n  1024   768    32     0     0     1    0.020000    0.020000");

  resolution_defaults();  // the language not yet chosen
  ASSERT_EQ(handle_prefs(PRF_RESOLUTION, PRF_WRITE, path), 1);
  EXPECT_EQ(test_read_file(path), "I\r\n804 version\r\n  1024   768    32     0    -1     1    0.020000    0.020000");

  // A requested width of 640 goes into the file; memory holds 1024.
  mnw.x_res_req = 640;
  ASSERT_EQ(handle_prefs(PRF_RESOLUTION, PRF_WRITE, path), 1);
  EXPECT_EQ(test_read_file(path), "I\r\n804 version\r\n   640   768    32     0    -1     1    0.020000    0.020000");
  EXPECT_EQ(mnw.x_res_req, 1024);
}

TEST_F(PrefFiles, ResolutionFileRead) {
  const std::string path = dir.file("res.prf");
  const struct {
    const char* body;  // after the header
    int         ok;    // result
    int         x, y, col, set, lang, keylist;
    float       fm, ui;
  } table[] = {
      {"  1280  1024    16     1     3     0    0.010000    0.050000", 1, 1280, 1024, 16, 1, 3, 0, 0.01f, 0.05f},
      {"   800   600    32     1     0     1    0.020000    0.020000", 1, 1024, 768, 32, 1, 0, 1, 0.02f, 0.02f},
      {" 10000   768    32     0     0     1    0.020000    0.020000", 1, 1024, 768, 32, 0, 0, 1, 0.02f, 0.02f},
      {"1600\r\n1200 24 1 2 1 0.03 0.04\r\n", 1, 1600, 1200, 24, 1, 2, 1, 0.03f, 0.04f},
      // Values that do not scan: nothing taken, the defaults stand.
      {"  1280  1024    xx     1     3     0    0.010000    0.050000", 1, 1024, 768, 32, 0, -1, 1, 0.02f, 0.02f},
      {"  1280  1024    16", 1, 1024, 768, 32, 0, -1, 1, 0.02f, 0.02f},
      // Values out of range keep their defaults, the rest is taken: a
      // language past Portuguese, a depth no mode has, a period of zero
      // (the frame would divide by it), negative or too long.
      {"  1280  1024    16     1     7     0    0.010000    0.050000", 1, 1280, 1024, 16, 1, -1, 0, 0.01f, 0.05f},
      {"  1280  1024     8     2     3     5    0.000000   -1.000000", 1, 1280, 1024, 32, 0, 3, 1, 0.02f, 0.02f},
      {"  1280  1024    16     1    -2     0    0.500000    0.000010", 1, 1280, 1024, 16, 1, -1, 0, 0.02f, 0.02f},
  };
  for (const auto& t : table) {
    SCOPED_TRACE(t.body);
    write_file(path, std::string("I\r\n804 version\r\n") + t.body);
    resolution_defaults();
    mnw.x_res_now = mnw.y_res_now = mnw.col_res_now = mnw.set_res_now = -5;
    EXPECT_EQ(handle_prefs(PRF_RESOLUTION, PRF_READ, path), t.ok);
    EXPECT_EQ(mnw.x_res_req, t.x);
    EXPECT_EQ(mnw.y_res_req, t.y);
    EXPECT_EQ(mnw.col_res_req, t.col);
    EXPECT_EQ(mnw.set_res_req, t.set);
    EXPECT_EQ(mnw.lang, t.lang);
    EXPECT_EQ(mnw.keylist_up, t.keylist);
    EXPECT_EQ(mnw.prd_FM, t.fm);
    EXPECT_EQ(mnw.prd_UI, t.ui);
    EXPECT_EQ(mnw.x_res_now, mnw.x_res_req);
    EXPECT_EQ(mnw.y_res_now, mnw.y_res_req);
    EXPECT_EQ(mnw.col_res_now, mnw.col_res_req);
    EXPECT_EQ(mnw.set_res_now, mnw.set_res_req);
  }

  // No file, another version, or the bare binary header the shell leaves
  // when a display mode failed: 0, the defaults stand, the current display
  // values follow the requested ones.
  write_file(dir.file("v805.prf"), "I\r\n805 version\r\n  1280  1024    16     1     3     0    0.010000    0.050000");
  write_file(dir.file("failed.prf"), std::string("i\x19\xfc\xff\xff", 5));
  for (const std::string& p : {dir.file("none.prf"), dir.file("v805.prf"), dir.file("failed.prf")}) {
    SCOPED_TRACE(p);
    resolution_defaults();
    mnw.x_res_now = -5;
    EXPECT_EQ(handle_prefs(PRF_RESOLUTION, PRF_READ, p), 0);
    EXPECT_EQ(mnw.x_res_req, 1024);
    EXPECT_EQ(mnw.x_res_now, 1024);
    EXPECT_EQ(mnw.lang, -1);
  }
}

// A resolution file that does not scan is noted in the error log.
TEST_F(PrefFiles, ResolutionFileThatDoesNotScanIsLogged) {
  LogCapture        capture;
  const std::string path = dir.file("junk.prf");
  write_file(path, "I\r\n804 version\r\nwide tall deep");
  resolution_defaults();
  EXPECT_EQ(handle_prefs(PRF_RESOLUTION, PRF_READ, path), 1);
  EXPECT_EQ(mnw.x_res_req, 1024);
  EXPECT_NE(capture.text().find(path), std::string::npos);
}

// Bad values in a resolution file are named in one line of the error log;
// a period that is not finite is never written back.
TEST_F(PrefFiles, ResolutionValuesOutOfRangeAreLoggedAndNeverWrittenBack) {
  const std::string path = dir.file("bad.prf");
  write_file(path, "I\r\n804 version\r\n  1024   768    32     0     9     1    0.000000    0.020000");
  resolution_defaults();
  std::string log;
  {
    LogCapture capture;
    EXPECT_EQ(handle_prefs(PRF_RESOLUTION, PRF_READ, path), 1);
    log = capture.text();
  }
  EXPECT_NE(log.find(path + ": out of range, the default kept for language 9, flight-model period 0.000000\r\n"),
            std::string::npos)
      << log;

  resolution_defaults();
  mnw.lang   = 0;
  mnw.prd_FM = std::nanf("");
  mnw.prd_UI = -std::numeric_limits<float>::infinity();
  ASSERT_EQ(handle_prefs(PRF_RESOLUTION, PRF_WRITE, path), 1);
  EXPECT_EQ(test_read_file(path), "I\r\n804 version\r\n  1024   768    32     0     0     1    0.020000    0.020000");
}

// What the program writes it reads back: write, read, write again gives the
// same bytes and no line in the error log, for start-up's defaults and for
// each period at each end of its range (the frame keeps the flight-model
// period within 0.0010001 to 0.08 s, the interface period within 0.0001 to
// 9999.9 s; the shortest frame period of the main file within the float
// just below 0.0010001 and 0.08).
TEST_F(PrefFiles, WhatIsWrittenReadsBackToTheSameBytes) {
  const struct {
    const char* name;
    int         type;
    void (*set)();
  } cases[] = {
      {"resolution defaults", PRF_RESOLUTION, [] {}},
      {"flight-model period lowest", PRF_RESOLUTION, [] { mnw.prd_FM = 0.0010001f; }},
      {"flight-model period highest", PRF_RESOLUTION, [] { mnw.prd_FM = 0.08f; }},
      {"interface period lowest", PRF_RESOLUTION, [] { mnw.prd_UI = 0.0001f; }},
      {"interface period highest", PRF_RESOLUTION, [] { mnw.prd_UI = 9999.9f; }},
      {"main defaults", PRF_MAIN, [] {}},
      {"shortest frame period lowest", PRF_MAIN, [] { mnw.prd_min = 0x1.062b92p-10f; }},
      {"shortest frame period highest", PRF_MAIN, [] { mnw.prd_min = 0.08f; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture capture;
    test_reset_records();  // no value another test left that the defaults do not set
    set_resolution_defaults();
    mnw.set_res_req = 0;
    mnw.lang        = 0;
    init_gen_values();
    mnw.prd_min   = 0.0010001f;  // the shortest frame period as the world start-up sets it
    mnw.prd_max   = 0.08f;
    mnw.track_net = 0;  // no file-layer trace (another test may have left it on)
    c.set();
    const std::string path = dir.file("round.prf");
    ASSERT_EQ(handle_prefs(c.type, PRF_WRITE, path), 1);
    const std::string first = test_read_file(path);
    ASSERT_EQ(handle_prefs(c.type, PRF_READ, path), 1);
    ASSERT_EQ(handle_prefs(c.type, PRF_WRITE, path), 1);
    EXPECT_EQ(test_read_file(path), first);
    EXPECT_EQ(capture.text(), "");
  }
}

// ---------------------------------------------------------------------------
// The typed fields on their own.
// ---------------------------------------------------------------------------
TEST_F(PrefFiles, TypedFieldsWriteTheirForms) {
  // Binary: the value's bytes, least significant first.
  const std::string bin = dir.file("fields.bin");
  ASSERT_EQ(ouf_open(bin, FTYPE_PREFS, 1), 1);
  int           i804 = 804;
  unsigned int  u    = 0xA1B2C3D4u;
  float         f    = 1.5f;
  double        d    = -2.25;
  unsigned char c    = 0xFE;
  char          field[5] = {'a', 'b', 0, 'X', 'Y'};  // bytes after the text are written as they lie
  int_io(1, &i804, PRF_WRITE);
  uin_io(1, &u, PRF_WRITE);
  flt_io(1, &f, PRF_WRITE);
  dob_io(1, &d, PRF_WRITE);
  byt_io(1, &c, PRF_WRITE);
  str_io(1, field, PRF_WRITE, 5);
  int_io(1, &i804, 5);  // another kind moves nothing
  ouf.close();
  std::string want = std::string("i\x01\x00\x00\x00", 5) + std::string("\x24\x03\x00\x00", 4) +
                     "\xD4\xC3\xB2\xA1" + std::string("\x00\x00\xC0\x3F", 4) +
                     std::string("\x00\x00\x00\x00\x00\x00\x02\xC0", 8) + "\xFE" + std::string("ab\0XY", 5);
  EXPECT_EQ(test_read_file(bin), want);

  // Text: fixed columns and nothing between the values.
  const std::string txt = dir.file("fields.txt");
  ASSERT_EQ(ouf_open(txt, FTYPE_ANY, 1), 1);
  int   m1 = -1, big = 123456789;
  float f02 = 0.02f, f1e4 = 10000.0f, fneg = -1000.0f;
  unsigned char q = 'q';
  int_io(1, &m1, PRF_WRITE);
  flt_io(1, &f02, PRF_WRITE);
  flt_io(1, &f1e4, PRF_WRITE);
  flt_io(1, &fneg, PRF_WRITE);
  int_io(1, &big, PRF_WRITE);
  byt_io(1, &q, PRF_WRITE);
  str_io(1, field, PRF_WRITE, 5);
  char empty[6] = {};
  str_io(1, empty, PRF_WRITE, 6);  // leaves no trace
  ouf.close();
  EXPECT_EQ(test_read_file(txt),
            "I\r\n1 version\r\n    -1    0.02000010000.000000-1000.000000123456789qab");
}

TEST_F(PrefFiles, TypedFieldsRead) {
  // Binary reads, a dropped value, and a read past the end.
  const std::string bin = dir.file("read.bin");
  write_file(bin, std::string("i\x01\x00\x00\x00", 5) + std::string("\x24\x03\x00\x00", 4) +
                      std::string("\x07\x00\x00\x00", 4) + "\xFE" + std::string("abcdefgh", 8) +
                      std::string("\x01\x02", 2));
  ASSERT_EQ(inf_open(bin, FTYPE_PREFS, 1, 0), 1);
  int a = 0, b = 99;
  unsigned char c = 0;
  char s4[4] = {'q', 'q', 'q', 'q'}, s5[5];
  int_io(1, &a, PRF_READ);
  int_io(0, &b, PRF_READ);  // consumed and dropped
  byt_io(1, &c, PRF_READ);
  str_io(1, s4, PRF_READ, 4);  // no zero in its 4 bytes: cut to 3 characters
  str_io(1, s5, 5, 4);         // another kind reads nothing
  str_io(1, s4 + 0, PRF_READ, 4);
  int e = 55;
  int_io(1, &e, PRF_READ);  // two bytes left: the target keeps its value
  inf[0].close();
  EXPECT_EQ(a, 804);
  EXPECT_EQ(b, 99);
  EXPECT_EQ(c, 0xFE);
  EXPECT_STREQ(s4, "efg");
  EXPECT_EQ(e, 55);

  // Text words: cut at len - 1, the rest of the word dropped, the separator
  // after it consumed.
  const std::string txt = dir.file("read.txt");
  write_file(txt, "I\r\n1 version\r\n  abcdefg,next ,lead 12 -3.5 x\r\nlast");
  ASSERT_EQ(inf_open(txt, FTYPE_ANY, 1, 0), 1);
  char w5[5], w16[16], w1[1] = {'k'};
  int  n = 0;
  float fl = 0;
  unsigned char ch = 0;
  str_io(1, w5, PRF_READ, 5);
  EXPECT_STREQ(w5, "abcd");
  str_io(1, w16, PRF_READ, 16);
  EXPECT_STREQ(w16, "next");
  str_io(1, w1, PRF_READ, 1);  // a comma before the word is skipped; len 1 keeps nothing
  EXPECT_EQ(w1[0], 0);
  int_io(1, &n, PRF_READ);
  flt_io(1, &fl, PRF_READ);
  byt_io(1, &ch, PRF_READ);
  EXPECT_EQ(n, 12);
  EXPECT_EQ(fl, -3.5f);
  EXPECT_EQ(ch, 'x');
  str_io(1, w16, PRF_READ, 16);
  EXPECT_STREQ(w16, "last");
  str_io(1, w16, PRF_READ, 16);  // at the end: an empty text, no alert
  EXPECT_STREQ(w16, "");
  inf[0].close();

  // A number that does not scan in text is the scanner's fatal alert.
  write_file(txt, "I\r\n1 version\r\nabc");
  ASSERT_EQ(inf_open(txt, FTYPE_ANY, 1, 0), 1);
  const AlertRecord t = expect_fatal_alert([&] { int_io(1, &n, PRF_READ); });
  EXPECT_EQ(t.l1, "File-scanning error!");
  EXPECT_EQ(t.l4, "io");
  inf[0].close();
}

// A 500-byte binary field without its zero is cut, not an alert.
TEST_F(PrefFiles, LongBinaryTextIsCutToItsField) {
  set_values();
  const std::string path = dir.file("long.prf");
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_WRITE, path), 1);
  std::string b = test_read_file(path);
  memset(&b[505], 'P', 500);   // veh[0].path: no zero
  memset(&b[1005], 'A', 5);    // msc.apt_id_str_PRF: five letters
  memset(&b[5526], '9', 16);   // net.their_ip_str[0]: sixteen digits
  write_file(path, b);
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_READ, path), 1);
  EXPECT_EQ(std::string(veh[0].path), std::string(499, 'P'));
  EXPECT_STREQ(msc.apt_id_str_PRF, "AAAA");
  EXPECT_STREQ(msc.apt_id_str_NOW, "AAAA");
  EXPECT_EQ(std::string(net.their_ip_str[0]), std::string(15, '9'));
  EXPECT_STREQ(net.their_ip_str[1], str_value(5542, 16).c_str());
}

// ---------------------------------------------------------------------------
// Situations named by a network peer.
// ---------------------------------------------------------------------------
TEST_F(PrefFiles, NetworkSituationNamesAreChecked) {
  const std::string app = dir.path() + "app/";
  set_resource_paths(app.c_str());
  dir.write("app/Output/situations/.keep", "");
  dir.write("app/secret.sit", "");
  set_values();
  pat.cntr_record = -1;
  ASSERT_EQ(handle_prefs(PRF_SITUATION, PRF_WRITE, sit_path + "peer.sit"), 1);
  ASSERT_EQ(handle_prefs(PRF_SITUATION, PRF_WRITE, app + "secret.sit"), 1);

  for (const char* bad : {"", "../secret.sit", "..:secret.sit", ":secret.sit", "/etc/passwd", "a\nb.sit"}) {
    SCOPED_TRACE(bad);
    set_sentinels();
    EXPECT_EQ(PRF_load_net_situation(bad), 0);
    EXPECT_EQ(mnw.zulu_time, SENT_F);
  }
  EXPECT_EQ(PRF_load_net_situation(nullptr), 0);
  EXPECT_EQ(PRF_load_net_situation(std::string(600, 'a').c_str()), 0);
  EXPECT_EQ(PRF_load_net_situation("missing.sit"), 0);

  set_sentinels();
  EXPECT_EQ(PRF_load_net_situation("peer.sit"), 1);
  EXPECT_EQ(mnw.zulu_time, flt_value(1062));
  EXPECT_TRUE(test_alerts().empty());
}

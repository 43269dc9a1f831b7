// IO_PRF.cpp -- typed preference fields, the preference list and the
// preference, situation and replay files.
// Runs: main thread only, on the file layer's shared streams. Start-up reads
// the resolution and main preference files, a normal quit writes them; the
// menus and the network read and write situations and replays.
// Reads and writes: the fields named in k_list below, mnw (resolution
// slots), pat.snap, mnw.totl_time; notes to xer.
//
// Index
//   [SECTION] Typed fields
//   [SECTION] The preference list
//   [SECTION] Files

#include "core/IO_PRF.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <type_traits>

#include "core/IO_UTILS.h"
#include "core/hl_string.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "core/hl_alert.h"

// The files store values least significant byte first, exactly as they lie
// in memory here: a value moves as its bytes.
static_assert(std::endian::native == std::endian::little, "the preference files are little-endian");

// ===========================================================================
// [SECTION] Typed fields
// ===========================================================================

constexpr int STR_IO_MAX = 512;  // longest string field a format may hold

static inline TolvInStream& cur_in() { return inf[inf_use]; }
static inline bool          in_is_bin() { return inf_is_bin[inf_use] != 0; }

// Reads exactly sizeof(T) bytes; false (and *out untouched) when the file
// ends first.
template <typename T> static bool read_bytes(T* out) {
  char b[sizeof(T)];
  TolvInStream& in = cur_in();
  in.read(b, sizeof(T));
  if (in.gcount() != (std::streamsize)sizeof(T)) return false;
  memcpy(out, b, sizeof(T));
  return true;
}

// One number: binary as its bytes, text through the token scanner with the
// label "io" (a failed scan is fatal there) or in a fixed column.
template <typename T, T (*scan)(std::string_view)>
static void num_io(int store, T* value, int kind, int width, int precision) {
  if (kind == PRF_READ) {
    T v{};
    if (in_is_bin()) {
      if (!read_bytes(&v)) return;
    } else {
      v = scan("io");
    }
    if (store) *value = v;
  } else if (kind == PRF_WRITE) {
    // A number that is not finite is never written: a reader would throw
    // the whole file away over it. It goes out as zero.
    T v = *value;
    if constexpr (std::is_floating_point_v<T>)
      if (!std::isfinite(v)) v = T{};
    if (ouf_is_bin) {
      ouf.write(reinterpret_cast<const char*>(&v), sizeof(T));
    } else {
      ouf.setf(std::ios::fixed, std::ios::floatfield);
      ouf.precision(precision);
      ouf.width(width);
      ouf << v;
    }
  }
}

void int_io(int store, int* value, int kind) { num_io<int, int_scan>(store, value, kind, 6, 0); }
void uin_io(int store, unsigned int* value, int kind) { num_io<unsigned int, uin_scan>(store, value, kind, 6, 0); }
void flt_io(int store, float* value, int kind) { num_io<float, flt_scan>(store, value, kind, 12, 6); }
void dob_io(int store, double* value, int kind) { num_io<double, dob_scan>(store, value, kind, 12, 6); }

void byt_io(int store, unsigned char* value, int kind) {
  if (kind == PRF_READ) {
    unsigned char v = 0;
    if (in_is_bin()) {
      if (!read_bytes(&v)) return;
    } else {
      v = (unsigned char)chr_scan("io");
    }
    if (store) *value = v;
  } else if (kind == PRF_WRITE) {
    ouf.put((char)*value);  // one character, no column, in either mode
  }
}

void str_io(int store, char* text, int kind, int len) {
  if (kind != PRF_READ && kind != PRF_WRITE) return;
  if (len < 1 || len > STR_IO_MAX)
    __MACIBM_alert(0, "str_io: field length out of range", std::to_string(len), "", "", ALERT_FATAL, "IO_PRF",
                   __LINE__);

  if (kind == PRF_WRITE) {
    // Binary: the whole field as it lies; text: the characters alone.
    if (ouf_is_bin)
      ouf.write(text, len);
    else
      ouf.write(text, (std::streamsize)strnlen(text, (size_t)len));
    return;
  }

  char   buf[STR_IO_MAX];
  size_t n = 0;
  TolvInStream& in = cur_in();
  if (in_is_bin()) {
    // The field carries its own zero; one without a zero is cut below.
    in.read(buf, len);
    if (in.gcount() != len) return;
    n = strnlen(buf, (size_t)len);
  } else {
    // One word: separators before it skipped, the one after it consumed,
    // the first len - 1 characters kept and the rest of the word dropped.
    char c = 0;
    while (in.get(c) && eowd(c)) {
    }
    if (in) {
      do {
        if (n < (size_t)len - 1) buf[n++] = c;
      } while (in.get(c) && !eowd(c));
    }
  }
  // Cut to the field, whatever the file claimed; the rest of the field is
  // zeroed, so it never carries stale bytes into a later write.
  if (store) TEXT_copy(text, (size_t)len, buf, n);
}

// ===========================================================================
// [SECTION] The preference list
// ===========================================================================
// The main preference file and the front of every situation and replay file:
// 199 slots after the 5-byte header, each known only by its position. The
// table gives each slot its number and its byte offset in the file as the
// format documents them; the compile-time check below proves that the
// fields, their element counts and the string lengths add up to exactly
// those offsets and to an 11,498-byte file.

namespace {

enum prf_type : uint8_t {
  T_INT,  // int32
  T_FLT,  // float32
  T_STR,  // fixed text field of 'len' bytes
  T_RSV,  // reserved int32: written as 0, read and dropped
};

enum prf_use : uint8_t {
  U_SIT,  // describes the flight: stored from every file type
  U_PRF,  // the user's own setting: stored from the main file only
  U_RSV,  // reserved: never stored
};

struct prf_slot {
  int16_t  slot;    // position in the list, 1..199
  int16_t  offset;  // byte offset in the file
  prf_type type;
  prf_use  use;
  int16_t  count;   // values in the slot (array elements, one call each)
  int16_t  len;     // bytes of one text field; 0 for numbers
  int16_t  step;    // bytes between successive values in memory
  void*    field;   // the first value; null for reserved slots
};

// Typed address takers: a field of the wrong type does not compile.
constexpr void* int_field(int32_t& f) { return &f; }
constexpr void* flt_field(float& f) { return &f; }
template <size_t N> constexpr void* int_array(int32_t (&a)[N]) { return &a[0]; }
template <size_t N> constexpr void* flt_array(float (&a)[N]) { return &a[0]; }
template <size_t N> constexpr void* str_field(char (&a)[N]) { return &a[0]; }
template <size_t M, size_t N> constexpr void* str_array(char (&a)[M][N]) { return &a[0][0]; }

#define P_INT(s, off, use, f)  {s, off, T_INT, use, 1, 0, 4, int_field(f)}
#define P_FLT(s, off, use, f)  {s, off, T_FLT, use, 1, 0, 4, flt_field(f)}
#define P_INTS(s, off, use, a) {s, off, T_INT, use, (int16_t)std::size(a), 0, 4, int_array(a)}
#define P_FLTS(s, off, use, a) {s, off, T_FLT, use, (int16_t)std::size(a), 0, 4, flt_array(a)}
#define P_STR(s, off, use, f)  {s, off, T_STR, use, 1, (int16_t)sizeof(f), (int16_t)sizeof(f), str_field(f)}
#define P_STRS(s, off, use, a) \
  {s, off, T_STR, use, (int16_t)std::size(a), (int16_t)sizeof((a)[0]), (int16_t)sizeof((a)[0]), str_array(a)}
#define P_RSV(s, off, n)       {s, off, T_RSV, U_RSV, n, 0, 0, nullptr}

// nav.OBS_mag is six rows (receivers) of two sides; the file carries the
// column of side 0, then the column of side 1.
#define P_OBS(s, off, side) \
  {s, off, T_FLT, U_SIT, NAV_RECEIVERS, 0, (int16_t)sizeof(nav.OBS_mag[0]), flt_field(nav.OBS_mag[0][side])}

constexpr prf_slot k_list[] = {
    P_STR(1, 5, U_SIT, veh[0].name),
    P_STR(2, 505, U_SIT, veh[0].path),
    P_STR(3, 1005, U_SIT, msc.apt_id_str_PRF),
    P_STR(4, 1010, U_SIT, msc.log_pilot),
    P_INT(5, 1050, U_SIT, msc.lcl_rwy_ram),
    P_INT(6, 1054, U_SIT, msc.backwards),
    P_INT(7, 1058, U_SIT, msc.show_hotspots),
    P_FLT(8, 1062, U_SIT, mnw.zulu_time),
    P_INT(9, 1066, U_SIT, mnw.locl_date_jan1),
    P_INT(10, 1070, U_PRF, mnw.use_sys_time),
    P_RSV(11, 1074, 1),
    P_INT(12, 1078, U_PRF, mnw.sound_on),
    P_INT(13, 1082, U_PRF, mnw.voice_on),
    P_INT(14, 1086, U_PRF, mnw.headset_on),
    P_INT(15, 1090, U_PRF, mnw.radio_chatter_on),
    P_FLT(16, 1094, U_PRF, mnw.vol_rat),
    P_INT(17, 1098, U_PRF, mnw.movie_dx),
    P_INT(18, 1102, U_PRF, mnw.movie_dy),
    P_FLT(19, 1106, U_PRF, mnw.movie_framerate),
    P_FLT(20, 1110, U_PRF, ren.FOV),
    P_FLT(21, 1114, U_PRF, ren.off_lat_rat),
    P_FLT(22, 1118, U_PRF, ren.off_vrt_rat),
    P_FLT(23, 1122, U_PRF, ren.off_lat_deg),
    P_FLT(24, 1126, U_PRF, ren.off_vrt_deg),
    P_FLT(25, 1130, U_PRF, ren.sel_cld_num_rat),
    P_FLT(26, 1134, U_PRF, ren.sel_cld_rad_rat),
    P_INT(27, 1138, U_PRF, ren.draw_shadows),
    P_INT(28, 1142, U_PRF, ren.elum_renders),
    P_INT(29, 1146, U_PRF, ren.elum_dx),
    P_INT(30, 1150, U_PRF, ren.elum_dy),
    P_FLT(31, 1154, U_PRF, ren.elum_ref_psi),
    P_FLT(32, 1158, U_PRF, ren.elum_ref_the),
    P_FLT(33, 1162, U_PRF, ren.elum_ref_phi),
    P_FLT(34, 1166, U_PRF, ren.off_phi_deg),
    P_INTS(35, 1170, U_PRF, mnw.Binet),
    P_INTS(36, 1970, U_PRF, mnw.Bdisk),
    P_INTS(37, 2770, U_PRF, mnw.Bgraf),
    P_INTS(38, 3570, U_PRF, mnw.Breal),
    P_INTS(39, 4370, U_PRF, mnw.Psumm),
    P_FLTS(40, 4382, U_PRF, mnw.PFC_thro_min),
    P_FLTS(41, 4418, U_PRF, mnw.PFC_thro_max),
    P_INTS(42, 4454, U_PRF, mnw.joy_AXIS_use),
    P_INTS(43, 4550, U_PRF, mnw.joy_BUTN_use),
    P_INTS(44, 5030, U_PRF, mnw.joy_rev_axis),
    P_FLTS(45, 5126, U_PRF, mnw.lo_raw_dat),
    P_FLTS(46, 5222, U_PRF, mnw.hi_raw_dat),
    P_FLTS(47, 5318, U_PRF, mnw.joy_ctr),
    P_FLTS(48, 5330, U_PRF, mnw.joy_power_rat),
    P_FLTS(49, 5342, U_PRF, mnw.damp_rat),
    P_INT(50, 5354, U_PRF, net.ser_com_PFC),
    P_INT(51, 5358, U_PRF, net.ser_com_NMEA),
    P_FLT(52, 5362, U_PRF, net.data_rate),
    P_INTS(53, 5366, U_PRF, net.use_ip),
    P_STRS(54, 5526, U_PRF, net.their_ip_str),
    P_STRS(55, 6166, U_PRF, net.their_port_str),
    P_INTS(56, 6406, U_SIT, atm.cld_type),
    P_FLTS(57, 6414, U_SIT, atm.tops_h_MSL),
    P_FLTS(58, 6422, U_SIT, atm.base_h_MSL),
    P_FLTS(59, 6430, U_SIT, atm.set_wind_alt_mtrs),
    P_FLTS(60, 6442, U_SIT, atm.set_wind_dir_mag),
    P_FLTS(61, 6454, U_SIT, atm.set_wind_spd_kts),
    P_FLTS(62, 6466, U_SIT, atm.set_shear_dir),
    P_FLTS(63, 6478, U_SIT, atm.set_shear_spd_kts),
    P_FLTS(64, 6490, U_SIT, atm.set_turb_inc),
    P_INT(65, 6502, U_PRF, atm.download_rwx),
    P_INT(66, 6506, U_PRF, atm.use_rwx),
    P_FLT(67, 6510, U_PRF, atm.rwx_check_minutes),
    P_FLT(68, 6514, U_PRF, atm.rwx_max_vis_nm),
    P_FLT(69, 6518, U_SIT, atm.rain_set),
    P_FLT(70, 6522, U_SIT, atm.tstm_set),
    P_FLT(71, 6526, U_SIT, atm.wind_tbl),
    P_FLT(72, 6530, U_SIT, atm.burst_prob),
    P_FLT(73, 6534, U_SIT, atm.vis_rep),
    P_FLT(74, 6538, U_SIT, atm.wave_height),
    P_FLT(75, 6542, U_SIT, atm.wave_length),
    P_FLT(76, 6546, U_SIT, atm.wave_speed),
    P_INT(77, 6550, U_SIT, atm.wave_dir),
    P_FLT(78, 6554, U_SIT, atm.wave_length_to_height),
    P_INT(79, 6558, U_SIT, atm.meteorite_code),
    P_INT(80, 6562, U_SIT, atm.rway_fric_code),
    P_INT(81, 6566, U_SIT, atm.rway_patchy),
    P_FLT(82, 6570, U_SIT, atm.therm_prt),
    P_FLT(83, 6574, U_SIT, atm.therm_vvi_fpm),
    P_INT(84, 6578, U_SIT, atm.plot_aurora),
    P_FLT(85, 6582, U_SIT, con.sl_P_pas),
    P_FLT(86, 6586, U_SIT, con.sl_T_cel),
    P_FLT(87, 6590, U_SIT, con.sl_r_met),
    P_FLT(88, 6594, U_SIT, con.planet_rad),
    P_FLT(89, 6598, U_SIT, con.planet_mu_air),
    P_FLT(90, 6602, U_SIT, con.planet_rho_water),
    P_FLT(91, 6606, U_SIT, con.planet_mu),
    P_INT(92, 6610, U_SIT, con.metric_temp),
    P_INT(93, 6614, U_SIT, con.metric_press),
    P_INT(94, 6618, U_PRF, stg.text_out),
    P_INT(95, 6622, U_PRF, stg.warn_frame),
    P_INT(96, 6626, U_PRF, stg.warn_oV),
    P_INT(97, 6630, U_PRF, stg.warn_oG),
    P_INT(98, 6634, U_PRF, stg.warn_oVfe),
    P_INT(99, 6638, U_PRF, stg.warn_oVle),
    P_INT(100, 6642, U_PRF, stg.warn_bb),
    P_INT(101, 6646, U_PRF, stg.num_acf),
    P_FLT(102, 6650, U_PRF, stg.LOD_bias_rat),
    P_INT(103, 6654, U_PRF, stg.flat_airports),
    P_INT(104, 6658, U_PRF, stg.draw_reso_04),
    P_INT(105, 6662, U_PRF, stg.draw_objs_06),
    P_INT(106, 6666, U_PRF, stg.draw_vecs_03),
    P_INT(107, 6670, U_PRF, stg.draw_planet),
    P_INT(108, 6674, U_PRF, stg.draw_boats),
    P_INT(109, 6678, U_PRF, stg.draw_misc),
    P_INT(110, 6682, U_PRF, stg.draw_fires),
    P_INT(111, 6686, U_PRF, stg.draw_texlites),
    P_INT(112, 6690, U_PRF, stg.draw_gload),
    P_INT(113, 6694, U_PRF, stg.start_running),
    P_INT(114, 6698, U_PRF, stg.auto_coord_helos),
    P_INT(115, 6702, U_PRF, stg.reset_on_crash),
    P_INT(116, 6706, U_PRF, stg.start_ramp),
    P_INT(117, 6710, U_PRF, stg.warn_text),
    P_STR(118, 6714, U_PRF, stg.acf_path_shuttle),
    P_STR(119, 7214, U_PRF, stg.acf_path_tow),
    P_STR(120, 7714, U_PRF, stg.acf_path_ref_airforce),
    P_STR(121, 8214, U_PRF, stg.acf_path_ref_navy),
    P_STR(122, 8714, U_PRF, stg.acf_path_carry),
    P_STR(123, 9214, U_PRF, stg.cus_sit_1),
    P_STR(124, 9714, U_PRF, stg.cus_sit_2),
    P_STR(125, 10214, U_PRF, stg.cus_sit_3),
    P_FLT(126, 10714, U_PRF, stg.ref_v_ktas),
    P_FLT(127, 10718, U_PRF, stg.ref_alt_ft),
    P_FLT(128, 10722, U_PRF, stg.ref_psi_true),
    P_FLT(129, 10726, U_PRF, stg.car_v_ktas),
    P_FLT(130, 10730, U_PRF, stg.car_alt_ft),
    P_FLT(131, 10734, U_PRF, stg.car_psi_true),
    P_INT(132, 10738, U_PRF, stg.mapW_tab),
    P_INT(133, 10742, U_SIT, stg.battery),
    P_INT(134, 10746, U_SIT, stg.avionics),
    P_INT(135, 10750, U_SIT, stg.fuel_tank_sel),
    P_FLT(136, 10754, U_PRF, stg.real_MTBF_hours),
    P_INT(137, 10758, U_SIT, nav.mode_thro),
    P_INT(138, 10762, U_SIT, nav.mode_hdng),
    P_INT(139, 10766, U_SIT, nav.mode_alt_),
    P_INT(140, 10770, U_SIT, nav.mode_hnav),
    P_INT(141, 10774, U_SIT, nav.mode_gls_),
    P_INT(142, 10778, U_SIT, nav.loc_is_back),
    P_FLT(143, 10782, U_SIT, nav.asi_hold_kts_mac),
    P_FLTS(144, 10786, U_SIT, nav.hdg_hold_mag),
    P_FLT(145, 10794, U_SIT, nav.vvi_hold_fpm),
    P_FLT(146, 10798, U_SIT, nav.alt_hold_ft_dial),
    P_FLT(147, 10802, U_SIT, nav.alt_hold_ft_use),
    P_FLT(148, 10806, U_SIT, nav.syn_hold_deg),
    P_INTS(149, 10810, U_SIT, nav.Nfreq),
    P_INTS(150, 10834, U_SIT, nav.NfreqSTDBY),
    P_INTS(151, 10858, U_SIT, nav.Cfreq),
    P_INTS(152, 10882, U_SIT, nav.CfreqSTDBY),
    P_OBS(153, 10906, 0),
    P_OBS(154, 10930, 1),
    P_INT(155, 10954, U_SIT, nav.transponder),
    P_INT(156, 10958, U_SIT, nav.gps_type),
    P_INT(157, 10962, U_SIT, nav.gps_use_index),
    P_INT(158, 10966, U_SIT, nav.gps_apt_index),
    P_INT(159, 10970, U_SIT, nav.gps_vor_index),
    P_INT(160, 10974, U_SIT, nav.gps_ndb_index),
    P_INT(161, 10978, U_SIT, nav.gps_fix_index),
    P_FLTS(162, 10982, U_SIT, nav.baro_setting_HG),
    P_INT(163, 10990, U_SIT, nav.km_is_mach),
    P_FLT(164, 10994, U_PRF, mnw.prd_max),
    P_INT(165, 10998, U_PRF, mnw.eq_ped_nobrk),
    P_INT(166, 11002, U_PRF, mnw.eq_ped_wibrk),
    P_INT(167, 11006, U_PRF, mnw.eq_FLcollec),
    P_INT(168, 11010, U_PRF, mnw.eq_FLradios),
    P_INT(169, 11014, U_PRF, mnw.eq_FLthroquad),
    P_INT(170, 11018, U_PRF, mnw.eq_VRFseat),
    P_INT(171, 11022, U_PRF, mnw.eq_rcjoy),
    P_INT(172, 11026, U_PRF, mnw.eq_eDimensional),
    P_INT(173, 11030, U_PRF, mnw.eq_pfc_yoke),
    P_INT(174, 11034, U_PRF, mnw.eq_pfc_pedals),
    P_INT(175, 11038, U_PRF, mnw.eq_pfc_throt),
    P_INT(176, 11042, U_PRF, mnw.eq_pfc_centercon),
    P_INT(177, 11046, U_PRF, mnw.eq_pfc_avio),
    P_INT(178, 11050, U_PRF, mnw.eq_pfc_brake_tog),
    P_INT(179, 11054, U_PRF, mnw.eq_NMEA),
    P_INT(180, 11058, U_PRF, mnw.eq_G430),
    P_INT(181, 11062, U_PRF, mnw.track_net),
    P_INT(182, 11066, U_PRF, mnw.track_cpu),
    P_INT(183, 11070, U_PRF, mnw.tex_res),
    P_INT(184, 11074, U_PRF, env.planet),
    P_INT(185, 11078, U_PRF, net.auto_set_mp),
    P_INTS(186, 11082, U_PRF, net.mp_dig),
    P_INT(187, 11098, U_PRF, stg.store_geo_in_VRAM),
    P_INT(188, 11102, U_PRF, stg.output_ren_specs),
    P_FLT(189, 11106, U_PRF, stg.for_v_rat),
    P_FLT(190, 11110, U_PRF, stg.for_alt_ft),
    P_FLT(191, 11114, U_PRF, stg.for_psi_true),
    P_FLT(192, 11118, U_PRF, mnw.prd_min),
    P_INT(193, 11122, U_PRF, net.ser_com_G430),
    P_INT(194, 11126, U_PRF, msc.show_descrips),
    P_RSV(195, 11130, 1),
    P_INT(196, 11134, U_PRF, stg.ani_filter),
    P_FLT(197, 11138, U_PRF, stg.forest_ratio),
    P_INT(198, 11142, U_PRF, mnw.eq_track_IR),
    P_RSV(199, 11146, 88),
};

#undef P_INT
#undef P_FLT
#undef P_INTS
#undef P_FLTS
#undef P_STR
#undef P_STRS
#undef P_RSV
#undef P_OBS

constexpr int slot_bytes(const prf_slot& e) { return e.count * (e.type == T_STR ? e.len : 4); }

// 0 when every slot is numbered in order and starts where the previous one
// ends, and the list ends at the file's size; otherwise the first slot that
// does not.
constexpr int first_misplaced_slot() {
  int at = 5;  // after the header: 'i' and the int32 version
  for (size_t i = 0; i < std::size(k_list); ++i) {
    if (k_list[i].slot != (int)i + 1 || k_list[i].offset != at) return (int)i + 1;
    at += slot_bytes(k_list[i]);
  }
  return at == PRF_MAIN_BYTES ? 0 : -1;
}
static_assert(std::size(k_list) == PRF_LIST_SLOTS, "199 slots");
static_assert(first_misplaced_slot() == 0, "a slot's fields do not add up to its offset in the file");
static_assert(PRF_SIT_BYTES == 11764 && PRF_REPLAY_BYTES == 1607498);
static_assert(SNAP_FILE_BYTES == 266 && PAT_SNAPS == 6000);

// The two in-line steps' slots.
constexpr int SLOT_SHOW_HOTSPOTS = 7;    // after it: the current airport is the preferred one
constexpr int SLOT_PRD_MIN       = 192;  // after it: mnw.prd_min is clamped
static_assert(k_list[SLOT_SHOW_HOTSPOTS - 1].field == int_field(msc.show_hotspots));
static_assert(k_list[SLOT_PRD_MIN - 1].field == flt_field(mnw.prd_min));

// Bounds of the shortest frame period, seconds, in single precision. The
// lower one is the float just below 0.0010001 (0.00100009993), not the
// nearest float to it (0.00100010005).
constexpr float PRD_MIN_LO = 0x1.062b92p-10f;
constexpr float PRD_MIN_HI = 0.08f;

}  // namespace

static void clamp_prd_min() {
  // A value that is not a number goes to the lower bound with the small ones.
  if (!(mnw.prd_min >= PRD_MIN_LO)) mnw.prd_min = PRD_MIN_LO;
  if (mnw.prd_min > PRD_MIN_HI) mnw.prd_min = PRD_MIN_HI;
}

static void move_list(int type, int kind) {
  for (const prf_slot& e : k_list) {
    const int store = e.use == U_SIT || (e.use == U_PRF && type == PRF_MAIN);
    for (int i = 0; i < e.count; ++i) {
      char* p = e.field ? static_cast<char*>(e.field) + (ptrdiff_t)i * e.step : nullptr;
      switch (e.type) {
        case T_INT: int_io(store, reinterpret_cast<int*>(p), kind); break;
        case T_FLT: flt_io(store, reinterpret_cast<float*>(p), kind); break;
        case T_STR: str_io(store, p, kind, e.len); break;
        case T_RSV: {
          int zero = 0;
          int_io(0, &zero, kind);
          break;
        }
      }
    }
    if (e.slot == SLOT_SHOW_HOTSPOTS) TEXT_copy(msc.apt_id_str_NOW, msc.apt_id_str_PRF);
    if (e.slot == SLOT_PRD_MIN) clamp_prd_min();
  }
}

// Into 0 .. count - 1 when the database is loaded (count > 0), else to no
// less than 0.
static void clamp_index(int32_t* v, size_t count) {
  if (*v < 0) *v = 0;
  if (count > 0 && (size_t)*v >= count) *v = (int32_t)(count - 1);
}

// A file names aircraft slots, the planet and database entries by number;
// the code that follows indexes arrays with them. Only what the file type
// stores is touched: a situation leaves the user's own settings alone.
static void clamp_indices_read(int type) {
  if (type == PRF_MAIN) {
    if (stg.num_acf < 1) stg.num_acf = 1;
    if (stg.num_acf > FLT_SLOT_COUNT) stg.num_acf = FLT_SLOT_COUNT;
    if (env.planet < 0) env.planet = 0;
    if (env.planet > 1) env.planet = 1;
  }
  clamp_index(&nav.gps_apt_index, vec_apt.size());
  clamp_index(&nav.gps_vor_index, vec_nav.size());
  clamp_index(&nav.gps_ndb_index, vec_nav.size());
  clamp_index(&nav.gps_fix_index, vec_fix.size());
  const size_t use_count = nav.gps_type == GPS_KIND_APT   ? vec_apt.size()
                           : nav.gps_type == GPS_KIND_NDB ? vec_nav.size()
                           : nav.gps_type == GPS_KIND_VOR ? vec_nav.size()
                           : nav.gps_type == GPS_KIND_FIX ? vec_fix.size()
                                                          : 0;
  clamp_index(&nav.gps_use_index, use_count);
  if (msc.lcl_rwy_ram < 0) msc.lcl_rwy_ram = 0;
}

// The controller settings of the main file, each with the range the settings
// screen and the controller code give it and the default the start-up sets: a
// value read outside it (or not finite) would reach the flight as a NaN or
// full-deflection command (a NaN response power, an infinite centre).
struct CtlRange {
  const char* name;
  float*      field;
  int         count;
  float       lo, hi, def;
};
static const CtlRange k_ctl_ranges[] = {
    // Centres are axis positions, -1 to 1; the response power and the damping
    // are the settings screen's sliders, 0 to 1.
    {"joy_ctr", mnw.joy_ctr, 3, -1.0f, 1.0f, 0.0f},
    {"joy_power_rat", mnw.joy_power_rat, 3, 0.0f, 1.0f, 1.0f},
    {"damp_rat", mnw.damp_rat, 3, 0.0f, 1.0f, 0.0f},
    // Raw axis ranges and the flight console's throttle calibration: any
    // reading lies between the inverted pairs the start-up and the
    // recalibration set (9.9e9 and 9999.9).
    {"lo_raw_dat", mnw.lo_raw_dat, 24, -9.9e9f, 9.9e9f, 9.9e9f},
    {"hi_raw_dat", mnw.hi_raw_dat, 24, -9.9e9f, 9.9e9f, -9.9e9f},
    {"PFC_thro_min", mnw.PFC_thro_min, 9, -9999.9f, 9999.9f, 9999.9f},
    {"PFC_thro_max", mnw.PFC_thro_max, 9, -9999.9f, 9999.9f, -9999.9f},
};
static_assert(sizeof mnw.joy_ctr == 3 * sizeof(float) && sizeof mnw.lo_raw_dat == 24 * sizeof(float) &&
                  sizeof mnw.PFC_thro_min == 9 * sizeof(float),
              "counts of the controller settings");

// Puts each controller setting read outside its range back to its default,
// all of them named in one line of the error log.
static void check_controller_settings(const std::string& path) {
  std::string bad;
  for (const CtlRange& r : k_ctl_ranges)
    for (int i = 0; i < r.count; ++i) {
      float& v = r.field[i];
      if (v >= r.lo && v <= r.hi) continue;
      char b[96];
      snprintf(b, sizeof b, "%s%s[%d] %g", bad.empty() ? "" : ", ", r.name, i, (double)v);
      bad += b;
      v = r.def;
    }
  if (!bad.empty()) {
    xer << "handle_prefs: " << path << ": controller settings out of range, the default kept for " << bad << '\n';
    xer.flush();
  }
}

// The weather of every file (main, situation, replay), each value with the
// range the weather screens give it and the first start's value as its
// default. A value outside its range reached the sky, fog and cloud code as
// it was: cloud types -7 and 99, layer bases of 1e30 m or a visibility that
// is not a number drew a black world. A number that is finite but out of
// range is held to the nearer end; one that is not finite, and a code or
// flag outside its choices, takes the default. Wave length and speed are
// worked out from height and ratio every frame: held to what 20 ft waves
// 20 times as long give.
template <typename T> struct WxRange {
  const char* name;
  T*          field;
  int         count;
  T           lo, hi;
  T           def[ATM_WIND_LAYERS];  // per element
  bool        own = false;           // the user's setting: read from the main file only
};
static_assert(ATM_CLD_LAYERS <= ATM_WIND_LAYERS, "one default per element");

static void note_held(std::string& bad, const char* name, int count, int i, double was, double now) {
  char b[128];
  if (count > 1) snprintf(b, sizeof b, "%s%s[%d] %g -> %g", bad.empty() ? "" : ", ", name, i, was, now);
  else snprintf(b, sizeof b, "%s%s %g -> %g", bad.empty() ? "" : ", ", name, was, now);
  bad += b;
}

template <typename T> static void hold_weather(const WxRange<T>& r, bool main_file, std::string& bad) {
  for (int i = 0; i < r.count && (main_file || !r.own); ++i) {
    T& v = r.field[i];
    if (v >= r.lo && v <= r.hi) continue;
    T now = r.def[i];
    if constexpr (std::is_floating_point_v<T>)
      if (std::isfinite(v)) now = v < r.lo ? r.lo : r.hi;
    note_held(bad, r.name, r.count, i, (double)v, (double)now);
    v = now;
  }
}

// Holds every weather value just read from a file of 'type' to its range, all
// of them named in one line of the error log.
static void check_weather(int type, const std::string& path) {
  const float ft       = con.fttomtrs;
  const float top_m    = 99999.0f * ft;  // the screens' height fields: 5 digits of feet
  const float wave_max = 20.0f * ft;     // the sea tab's highest waves
  const float vis_max  = max_vis_ter_mtrs[env.planet == 1 ? 1 : 0];
  const WxRange<float> floats[] = {
      // Cloud layers at 8,000 and 18,000 ft, each one height thick.
      {"base_h_MSL", atm.base_h_MSL, ATM_CLD_LAYERS, 0.0f, top_m, {8000.0f * ft, 18000.0f * ft}},
      {"tops_h_MSL", atm.tops_h_MSL, ATM_CLD_LAYERS, 0.0f, top_m, {8000.0f * ft, 18000.0f * ft}},
      // Wind layers at 5,000, 7,500 and 25,000 ft; the first start draws
      // light winds, calm here, from the middle of its directions.
      {"set_wind_alt_mtrs", atm.set_wind_alt_mtrs, ATM_WIND_LAYERS, 0.0f, top_m,
       {5000.0f * ft, 7500.0f * ft, 25000.0f * ft}},
      {"set_wind_dir_mag", atm.set_wind_dir_mag, ATM_WIND_LAYERS, 0.0f, 360.0f, {30.0f, 30.0f, 30.0f}},
      {"set_wind_spd_kts", atm.set_wind_spd_kts, ATM_WIND_LAYERS, 0.0f, 200.0f, {0.0f, 0.0f, 0.0f}},
      {"set_shear_dir", atm.set_shear_dir, ATM_WIND_LAYERS, 0.0f, 180.0f, {15.0f, 15.0f, 15.0f}},
      {"set_shear_spd_kts", atm.set_shear_spd_kts, ATM_WIND_LAYERS, 0.0f, 50.0f, {0.0f, 0.0f, 0.0f}},
      {"set_turb_inc", atm.set_turb_inc, ATM_WIND_LAYERS, 0.0f, 9.0f, {0.0f, 0.0f, 0.0f}},
      {"rwx_check_minutes", &atm.rwx_check_minutes, 1, 5.0f, 60.0f, {30.0f}, true},
      {"rwx_max_vis_nm", &atm.rwx_max_vis_nm, 1, 5.0f, 25.0f, {15.0f}, true},
      // Ratios 0 to 1.
      {"rain_set", &atm.rain_set, 1, 0.0f, 1.0f, {0.0f}},
      {"tstm_set", &atm.tstm_set, 1, 0.0f, 1.0f, {0.0f}},
      {"wind_tbl", &atm.wind_tbl, 1, 0.0f, 1.0f, {0.0f}},
      {"burst_prob", &atm.burst_prob, 1, 0.0f, 1.0f, {0.0f}},
      // Up to the planet's farthest visible terrain; 10 nm.
      {"vis_rep", &atm.vis_rep, 1, 0.0f, vis_max, {10.0f * con.nmtomtrs}},
      // 4 ft waves, 15 times as long as high.
      {"wave_height", &atm.wave_height, 1, 0.0f, wave_max, {4.0f * ft}},
      {"wave_length", &atm.wave_length, 1, 0.0f, 20.0f * wave_max, {60.0f * ft}},
      {"wave_speed", &atm.wave_speed, 1, 0.0f, 1.34f * std::sqrt(400.0f) * con.ktstomsc,
       {1.34f * std::sqrt(60.0f) * con.ktstomsc}},
      {"wave_length_to_height", &atm.wave_length_to_height, 1, 7.0f, 20.0f, {15.0f}},
      // Thermals: a quarter of the ground at most, 500 ft/min.
      {"therm_prt", &atm.therm_prt, 1, 0.0f, 0.25f, {0.0f}},
      {"therm_vvi_fpm", &atm.therm_vvi_fpm, 1, 0.0f, 1500.0f, {500.0f}},
  };
  const WxRange<int32_t> codes[] = {
      {"cld_type", atm.cld_type, ATM_CLD_LAYERS, 0, 6, {2, 1}},  // none to overcast
      {"download_rwx", &atm.download_rwx, 1, 0, 1, {0}, true},
      {"use_rwx", &atm.use_rwx, 1, 0, 1, {0}, true},
      {"wave_dir", &atm.wave_dir, 1, 0, 360, {0}},
      {"rway_fric_code", &atm.rway_fric_code, 1, 0, 2, {0}},  // dry, wet, icy
      {"rway_patchy", &atm.rway_patchy, 1, 0, 1, {0}},
      {"plot_aurora", &atm.plot_aurora, 1, 0, 1, {0}},
  };
  std::string bad;
  const bool main_file = type == PRF_MAIN;
  for (const WxRange<float>& r : floats) hold_weather(r, main_file, bad);
  for (const WxRange<int32_t>& r : codes) hold_weather(r, main_file, bad);
  if (!bad.empty()) {
    xer << "handle_prefs: " << path << ": weather out of range, held to its range or default: " << bad << '\n';
    xer.flush();
  }
}

// ===========================================================================
// [SECTION] Files
// ===========================================================================

// One snapshot as the files carry it: the first 266 bytes of the record,
// whose layout hl_types_net.h fixes field by field (the two padding bytes
// stay out of the file).
static void snap_io(snap_struct* s, int kind) {
  if (kind == PRF_WRITE) {
    ouf.write(reinterpret_cast<const char*>(s), SNAP_FILE_BYTES);
  } else {
    char b[SNAP_FILE_BYTES];
    TolvInStream& in = cur_in();
    in.read(b, SNAP_FILE_BYTES);
    if (in.gcount() == SNAP_FILE_BYTES) memcpy(s, b, SNAP_FILE_BYTES);
  }
}

// The resolution slots, in file order.
static int32_t* const k_res_ints[] = {&mnw.x_res_req, &mnw.y_res_req, &mnw.col_res_req,
                                      &mnw.set_res_req, &mnw.lang,      &mnw.keylist_up};
static float* const   k_res_flts[] = {&mnw.prd_FM, &mnw.prd_UI};

// Each resolution value's range; a value read outside it (or not finite)
// gives way to the default the start-up set before reading.
struct ResRange {
  const char* name;
  double      lo, hi;
};
static const ResRange k_res_int_ranges[] = {
    {"width", 1024, 9999}, {"height", 768, 9999}, {"colour depth", 16, 32},
    {"mode switch", 0, 1}, {"language", -1, 6},   {"key list", 0, 1},
};
// The periods' ranges hold for the reader and the writer alike, bounds
// included, compared in single precision as memory holds them.
static const ResRange k_res_flt_ranges[] = {
    {"flight-model period", 0.0010001, 0.08},  // s; the range the frame adapts it in
    {"interface period", 0.0001, 9999.9},      // s
};
static_assert(std::size(k_res_int_ranges) == std::size(k_res_ints), "one range per resolution integer");
static_assert(std::size(k_res_flt_ranges) == std::size(k_res_flts), "one range per resolution period");

// The default written in place of a period that is not finite.
constexpr float RES_DEFAULT_PERIOD = 0.02f;

static bool res_in_range(const ResRange& r, double v) {
  if (!(v >= r.lo && v <= r.hi)) return false;
  // The colour depths a display mode has.
  return strcmp(r.name, "colour depth") != 0 || v == 16 || v == 24 || v == 32;
}

static bool res_period_in_range(const ResRange& r, float v) { return v >= (float)r.lo && v <= (float)r.hi; }

// The file keeps six decimals ("%12.6f"): a period goes out rounded to them
// and, where the rounding would leave its range, as the nearest six-decimal
// value inside it. The frame's lowest flight-model period, 0.0010001 s, would
// otherwise go out as "0.001000", which the reader refuses; it goes out as
// "0.001001". What is written reads back to what is written again.
static float res_period_for_file(const ResRange& r, float v) {
  if (!std::isfinite(v)) return RES_DEFAULT_PERIOD;
  constexpr double PER_UNIT = 1e6;  // six decimals
  double           q        = std::round((double)v * PER_UNIT) / PER_UNIT;
  if (!res_period_in_range(r, (float)q)) {
    if ((float)q < (float)r.lo) q = std::ceil(r.lo * PER_UNIT - 1e-6) / PER_UNIT;  // 1e-6: 0.0001 x 1e6 is a hair above 100
    if ((float)q > (float)r.hi) q = std::floor(r.hi * PER_UNIT + 1e-6) / PER_UNIT;
  }
  return (float)q;
}

// Reads the eight resolution values without the scanner's fatal check: a
// file that does not scan is noted and changes nothing, so the next quit
// writes a good one. Values out of range keep their defaults, named in one
// line of the error log.
static void read_resolution(const std::string& path) {
  int32_t ints[std::size(k_res_ints)];
  float   flts[std::size(k_res_flts)];
  TolvInStream& in = cur_in();
  for (int32_t& v : ints) in >> v;
  for (float& v : flts) in >> v;
  if (in.fail()) {
    xer << "handle_prefs: " << path << " does not hold the eight display values; keeping the defaults" << '\n';
    xer.flush();
    return;
  }
  std::string bad;
  for (size_t i = 0; i < std::size(ints); ++i) {
    if (res_in_range(k_res_int_ranges[i], ints[i])) *k_res_ints[i] = ints[i];
    else bad += std::string(bad.empty() ? "" : ", ") + k_res_int_ranges[i].name + " " + std::to_string(ints[i]);
  }
  for (size_t i = 0; i < std::size(flts); ++i) {
    if (res_period_in_range(k_res_flt_ranges[i], flts[i])) *k_res_flts[i] = flts[i];
    else bad += std::string(bad.empty() ? "" : ", ") + k_res_flt_ranges[i].name + " " + std::to_string(flts[i]);
  }
  if (!bad.empty()) {
    xer << "handle_prefs: " << path << ": out of range, the default kept for " << bad << '\n';
    xer.flush();
  }
}

static void move_resolution(int kind, int opened, const std::string& path) {
  if (opened) {
    if (kind == PRF_READ) {
      read_resolution(path);
    } else {
      for (int32_t* v : k_res_ints) int_io(1, v, kind);
      for (size_t i = 0; i < std::size(k_res_flts); ++i) {
        float out = res_period_for_file(k_res_flt_ranges[i], *k_res_flts[i]);
        flt_io(1, &out, kind);
      }
    }
  }
  // The window needs at least the 1024 x 768 canvas.
  if (mnw.x_res_req < 1024 || mnw.x_res_req > 9999) mnw.x_res_req = 1024;
  if (mnw.y_res_req < 768 || mnw.y_res_req > 9999) mnw.y_res_req = 768;
  if (kind == PRF_READ) {
    mnw.x_res_now   = mnw.x_res_req;
    mnw.y_res_now   = mnw.y_res_req;
    mnw.col_res_now = mnw.col_res_req;
    mnw.set_res_now = mnw.set_res_req;
  }
}

// Situations and replays have one size each (a situation has none or one
// snapshot); anything else would be read half over the ring's old contents.
static bool size_allowed(int type, std::streamoff size) {
  if (type == PRF_SITUATION) return size == PRF_MAIN_BYTES || size == PRF_SIT_BYTES;
  if (type == PRF_REPLAY) return size == PRF_REPLAY_BYTES;
  return true;
}

static std::streamoff input_size() {
  TolvInStream& in = cur_in();
  const std::streampos here = in.tellg();
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(here);
  return size;
}

static void move_snapshots(int type, int kind, std::streamoff size) {
  if (type == PRF_SITUATION) {
    if (kind == PRF_WRITE) {
      // The newest recording; nothing when nothing has been recorded.
      if (pat.cntr_record >= 0 && pat.cntr_record < PAT_SNAPS) snap_io(&pat.snap[pat.cntr_record], kind);
    } else if (size == PRF_SIT_BYTES) {
      snap_io(&pat.snap[0], kind);
    } else {
      // Written with nothing recorded: ring slot 0 holds no recording.
      memset(&pat.snap[0], 0, sizeof(pat.snap[0]));
    }
    return;
  }
  // Replay: the ring as it lies, slot 0 first.
  for (int k = 0; k < PAT_SNAPS; ++k) {
    snap_io(&pat.snap[k], kind);
    if (kind == PRF_READ && pat.snap[k].byt_dat[SNAP_BYT_VALID] != 0 &&
        pat.snap[k].lcl_tot_time[1] < mnw.totl_time)
      mnw.totl_time = pat.snap[k].lcl_tot_time[1];
  }
}

// The most a preference file of each kind may hold, refused from its size
// before it is read: the resolution file is some 80 bytes of fields, the
// others are of the sizes above; ten times each or more.
static long long prefs_max_bytes(int type) {
  if (type == PRF_REPLAY) return 16ll << 20;
  if (type >= PRF_MAIN && type <= PRF_REPLAY) return 1ll << 20;
  return 64ll << 10;
}

static bool s_was_read[2];  // PRF_RESOLUTION, PRF_MAIN read in this run

bool PRF_was_read(int type) { return (type == PRF_RESOLUTION || type == PRF_MAIN) && s_was_read[type]; }
void PRF_forget_reads() { s_was_read[PRF_RESOLUTION] = s_was_read[PRF_MAIN] = false; }

int handle_prefs(int type, int kind, const std::string& path) {
  if (kind != PRF_READ && kind != PRF_WRITE) return 0;
  if (kind == PRF_READ && (type == PRF_RESOLUTION || type == PRF_MAIN)) s_was_read[type] = true;

  // 1, 2. Open: reading is lenient (a missing file or another version is 0
  // without a word), writing writes the header.
  const int ftype  = (type >= PRF_MAIN && type <= PRF_REPLAY) ? FTYPE_PREFS : FTYPE_ANY;
  const int opened = kind == PRF_READ ? inf_open(path, ftype, PRF_FILE_VERSION, 0, prefs_max_bytes(type))
                                      : ouf_open(path, ftype, PRF_FILE_VERSION);

  // 3. Resolution preferences.
  if (type == PRF_RESOLUTION) move_resolution(kind, opened, path);

  // 4, 5. The list, then the snapshots.
  if (opened && type >= PRF_MAIN && type <= PRF_REPLAY) {
    std::streamoff size = 0;
    if (kind == PRF_READ) {
      size = input_size();
      if (!size_allowed(type, size)) {
        xer << "handle_prefs: " << path << " is " << (long long)size << " bytes, not a size a "
            << (type == PRF_SITUATION ? "situation" : "replay") << " can have; not loaded" << '\n';
        xer.flush();
        cur_in().close();
        return 0;
      }
    }
    move_list(type, kind);
    if (kind == PRF_READ) clamp_indices_read(type);
    if (kind == PRF_READ && type == PRF_MAIN) check_controller_settings(path);
    if (kind == PRF_READ) check_weather(type, path);
    if (type != PRF_MAIN) move_snapshots(type, kind, size);
  }

  // 6, 7. Close. A file that could not be written whole is no success.
  if (!opened) return 0;
  if (kind == PRF_READ) {
    cur_in().close();
    return 1;
  }
  const bool written = ouf.good();
  ouf.close();
  if (!written || ouf.fail()) {
    xer << "handle_prefs: could not write all of " << path << '\n';
    xer.flush();
    return 0;
  }
  return 1;
}

int PRF_load_net_situation(const char* name) {
  char why[160];
  if (!IO_check_rel_path(sit_path.c_str(), name, why, sizeof why)) {
    if (mnw.track_net) {
      xer << "PRF_load_net_situation: refused a situation name from the network: " << why << '\n';
      xer.flush();
    }
    return 0;
  }
  return handle_prefs(PRF_SITUATION, PRF_READ, sit_path + name);
}

void set_resolution_defaults() {
  mnw.x_res_req   = 1024;
  mnw.y_res_req   = 768;
  mnw.col_res_req = 32;
  mnw.tex_res     = 3;
  mnw.lang        = -1;
  mnw.keylist_up  = 1;
  mnw.prd_FM      = 0.02f;
  mnw.prd_UI      = 0.02f;
}

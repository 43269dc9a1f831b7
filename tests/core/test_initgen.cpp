// test_initgen.cpp -- the first-start values: radio chatter picks, the keys
// file, the default paths and the numeric defaults.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/INITGEN.h"
#include "core/hl_types.h"
#include "devices/sound.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "support/test_support.h"

namespace {

// A small PCM WAV file: 'samples' 16-bit mono samples at 'rate'.
std::string wav_bytes(uint32_t rate = 22050, int samples = 4) {
  auto u32 = [](uint32_t v) { return std::string{(char)(v & 0xFF), (char)(v >> 8 & 0xFF), (char)(v >> 16 & 0xFF), (char)(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{(char)(v & 0xFF), (char)(v >> 8)}; };
  std::string data;
  for (int i = 0; i < samples; ++i) data += u16((uint16_t)(i * 1000));
  std::string fmt = u16(1) + u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16);
  std::string body = "WAVE" + std::string("fmt ") + u32((uint32_t)fmt.size()) + fmt + "data" +
                     u32((uint32_t)data.size()) + data;
  return "RIFF" + u32((uint32_t)body.size()) + body;
}

// The keys file of the given slot keys (and notes), header first.
std::string keys_file(const std::string& keys, const char* eol, int version = 2) {
  std::string f = std::string("I") + eol + std::to_string(version) + " version" + eol;
  for (size_t i = 0; i < keys.size(); ++i) f += keys[i] + std::string("  slot ") + std::to_string(i) + eol;
  return f;
}

// 98 different keys: the 94 printable characters other than the blank,
// then four control bytes.
std::string distinct_keys() {
  std::string k;
  for (int c = 0x21; c <= 0x7E; ++c) k += (char)c;
  for (int c = 1; c <= 4; ++c) k += (char)c;
  return k;
}

// A file of this checkout: its folder from the test main, not from this
// source's name, which a compiler cache may have compiled in another
// checkout (one that may be gone since).
std::string repo_file(const char* rel) { return std::string(test_source_dir()) + "/" + rel; }

// The state the shell leaves before the defaults run: the records zeroed,
// the unit factors set, the resource folders under a fresh app folder that
// holds a keys file and one chatter sound.
class InitGen : public ::testing::Test {
protected:
  TestTempDir dir;
  std::string app;

  void SetUp() override {
    app = dir.path();
    set_resource_paths(app.c_str());
    memset(&con, 0, sizeof con);
    memset(&mnw, 0, sizeof mnw);
    memset(&ren, 0, sizeof ren);
    memset(&env, 0, sizeof env);
    memset(&atm, 0, sizeof atm);
    memset(&nav, 0, sizeof nav);
    memset(&msc, 0, sizeof msc);
    memset(&stg, 0, sizeof stg);
    memset(&net, 0, sizeof net);
    memset(veh[0].name, 0, sizeof veh[0].name);
    memset(veh[0].path, 0, sizeof veh[0].path);
    soun = soun_class();  // every slot unloaded (no device: loads keep only their bookkeeping)
    set_unit_factors();
    inf_use = 0;
    SYS_test_rand_reset();
    test_alerts().clear();
    dir.write("Instructions/keys/Tolvik.txt", keys_file(distinct_keys(), "\r\n"));
  }
  void TearDown() override { SYS_test_rand_reset(); }

  std::string chatter(const std::string& name) const { return "Resources/sounds/radio chatter/" + name; }
  std::string keys_path() const { return app + "Instructions:keys:Tolvik.txt"; }

  // Runs 'fn' and returns the fatal alert it raised.
  template <typename Fn> AlertRecord fatal(Fn fn, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    return expect_fatal_alert(fn, file, line);
  }
};

// One expected default: any number type, compared exactly.
struct Exact {
  const char* name;
  double      got, want;
  template <typename T> Exact(const char* n, T g, double w) : name(n), got((double)g), want(w) {}
};

// The sequence the generator gives from its start, n values.
std::vector<int> fresh_draws(int n) {
  SYS_test_rand_reset();
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(SYS_rand());
  SYS_test_rand_reset();
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// Keys file
// ---------------------------------------------------------------------------
TEST_F(InitGen, KeysFileFillsEverySlot) {
  const std::string keys = distinct_keys();
  for (const char* eol : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(eol[0] == '\r' && eol[1] ? "CR LF" : eol[0] == '\n' ? "LF" : "CR");
    dir.write("Instructions/keys/Tolvik.txt", keys_file(keys, eol) + "extra line, not read" + eol);
    memset(mnw.key, 0, sizeof mnw.key);
    init_gen_keys();
    EXPECT_EQ(std::string(mnw.key, KEY_SLOTS), keys);
  }

  // Any first byte is the key, a blank included; an empty line gives no key
  // and does not shift the slots after it.
  std::string lines = "I\r\n2 version\r\n";
  for (int i = 0; i < KEY_SLOTS; ++i) {
    if (i == 3) lines += " blank key\r\n";
    else if (i == 5) lines += "\r\n";
    else if (i == 97) lines += "p\r\n";
    else lines += std::string(1, keys[(size_t)i]) + "\r\n";
  }
  dir.write("Instructions/keys/Tolvik.txt", lines);
  init_gen_keys();
  EXPECT_EQ(mnw.key[3], ' ');
  EXPECT_EQ(mnw.key[4], keys[4]);
  EXPECT_EQ(mnw.key[5], 0);
  EXPECT_EQ(mnw.key[6], keys[6]);
  EXPECT_EQ(mnw.key[96], keys[96]);
  EXPECT_EQ(mnw.key[97], 'p');
}

TEST_F(InitGen, KeysFileFailures) {
  const std::string keys = distinct_keys();
  std::string no_last_eol = keys_file(keys, "\r\n");
  no_last_eol.resize(no_last_eol.size() - 2);
  const struct {
    const char* note;
    bool        write;
    std::string bytes;
    const char* l1;
    std::string l2, l4;
  } table[] = {
      {"97 slot lines", true, keys_file(keys.substr(0, 97), "\r\n"), "File-scanning error!", "", keys_path()},
      {"no line end after the last slot", true, no_last_eol, "File-scanning error!", "", keys_path()},
      {"version 3", true, keys_file(keys, "\r\n", 3),
       "The following file is the wrong version for this version of Tolvik:", app + "Instructions/keys/Tolvik.txt", ""},
      {"no byte-order letter", true, "X\r\n2 version\r\n", "Cannot open the keys file!", keys_path(), ""},
      {"missing", false, "", "Cannot open the keys file!", keys_path(), ""},
  };
  for (const auto& t : table) {
    SCOPED_TRACE(t.note);
    std::filesystem::remove(dir.file("Instructions/keys/Tolvik.txt"));
    if (t.write) dir.write("Instructions/keys/Tolvik.txt", t.bytes);
    const AlertRecord r = fatal([] { init_gen_keys(); });
    EXPECT_EQ(r.kind, ALERT_FATAL);
    EXPECT_EQ(r.l1, t.l1);
    EXPECT_EQ(r.l2, t.l2);
    if (!t.l4.empty()) {
      EXPECT_EQ(r.l4, t.l4);
    }
  }
}

// The keys file that ships: version 2, 98 slot lines of Windows text, each
// with its own key, none of them a blank or a line end (Space and Return
// have fixed commands, and a key held by two slots runs both).
TEST(KeysFileShipped, NinetyEightDistinctKeys) {
  const std::string f = test_read_file(repo_file("content/Instructions/keys/Tolvik.txt"));
  ASSERT_FALSE(f.empty());
  ASSERT_GE(f.size(), 2u);
  EXPECT_EQ(f.substr(f.size() - 2), "\r\n");
  std::vector<std::string> lines;
  for (size_t at = 0; at < f.size();) {
    const size_t end = f.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(f.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 2u + KEY_SLOTS);
  EXPECT_EQ(lines[0], "I");
  EXPECT_EQ(lines[1], "2 version");
  std::set<char> seen;
  for (int i = 0; i < KEY_SLOTS; ++i) {
    const std::string& l = lines[2 + (size_t)i];
    SCOPED_TRACE(i);
    ASSERT_FALSE(l.empty());
    // The key is a typed character, or 0xDE, the number the quote key
    // gives with or without Shift; the note after it is plain ASCII.
    const unsigned char key = (unsigned char)l[0];
    EXPECT_TRUE(key < 0x80 || key == 0xDE) << (int)key;
    for (char c : l.substr(1)) {
      EXPECT_LT((unsigned char)c, 0x80);
      EXPECT_NE(c, '\n');
      EXPECT_NE(c, '\r');
    }
    EXPECT_NE(l[0], ' ');
    EXPECT_NE(l[0], 0);
    EXPECT_TRUE(seen.insert(l[0]).second) << "key used twice";
  }
}

// ---------------------------------------------------------------------------
// Radio chatter
// ---------------------------------------------------------------------------
TEST_F(InitGen, OneChatterFileFillsEverySlotWithoutADraw) {
  dir.write(chatter("only.WAV"), wav_bytes(22050, 6));
  const std::vector<int> seq = fresh_draws(17);
  init_gen();
  for (int s = SOUND_CHATTER_LO; s <= SOUND_CHATTER_HI; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(soun.buffer_inited[s], 1);
    EXPECT_FLOAT_EQ(soun.sound_duration[s], 12.0f / 22050.0f);  // only.WAV's 12 data bytes
  }
  EXPECT_EQ(soun.buffer_inited[SOUND_CHATTER_LO - 1], 0);
  EXPECT_EQ(soun.buffer_inited[SOUND_CHATTER_HI + 1], 0);
  // The defaults drew 15 wind values and the weather seed, nothing else.
  EXPECT_EQ(SYS_rand(), seq[16]);
}

TEST_F(InitGen, ChatterPicksDrawOnePerPickAndSkipFolders) {
  // Two files: one draw a slot, below half the range the first file. Each
  // file's data size tells it apart: a.wav 4 samples, b.wav 5, c.wav 6.
  dir.write(chatter("a.wav"), wav_bytes(22050, 4));
  dir.write(chatter("b.wav"), wav_bytes(22050, 5));
  std::vector<int> script;
  for (int i = 0; i < 48; ++i) script.push_back(i % 2 ? 32767 : 16383);
  SYS_test_rand_script(script);
  init_gen_chatter();
  for (int s = SOUND_CHATTER_LO; s <= SOUND_CHATTER_HI; ++s)
    EXPECT_FLOAT_EQ(soun.sound_duration[s], ((s - SOUND_CHATTER_LO) % 2 ? 10.0f : 8.0f) / 22050.0f) << s;

  // A sub-folder (listed first, "a" < "c.wav") is drawn again.
  std::filesystem::remove_all(dir.file("Resources/sounds/radio chatter"));
  dir.write(chatter("a/inside.wav"), wav_bytes());
  dir.write(chatter("c.wav"), wav_bytes(22050, 6));
  SYS_test_rand_script({0, 100, 16383, 16384});
  init_gen_chatter();
  for (int s = SOUND_CHATTER_LO; s <= SOUND_CHATTER_HI; ++s)
    EXPECT_FLOAT_EQ(soun.sound_duration[s], 12.0f / 22050.0f) << s;
}

TEST_F(InitGen, ChatterFolderWithOnlySubFoldersEndsAfter102Picks) {
  dir.write(chatter("one/x.wav"), wav_bytes());
  dir.write(chatter("two/y.wav"), wav_bytes());
  const std::vector<int> seq = fresh_draws(103);
  const AlertRecord r = fatal([] { init_gen_chatter(); });
  EXPECT_EQ(r.l1, "Could not find WAV files for radio chatter in the following path:");
  EXPECT_EQ(r.l2, app + "Resources:sounds:");
  EXPECT_EQ(r.l3, "Be sure there are WAV files here for ATC chatter!");
  EXPECT_EQ(r.line, 291);
  EXPECT_EQ(SYS_rand(), seq[102]);  // exactly 102 draws
  EXPECT_EQ(soun.buffer_inited[SOUND_CHATTER_LO], 0);
}

TEST_F(InitGen, NoChatterFilesEndTheStart) {
  const std::string folder = app + "Resources:sounds:radio chatter:";
  const struct {
    const char* note;
    std::vector<std::string> files;
  } table[] = {
      {"no folder", {}},
      {"empty folder", {"keep/"}},
      {"hidden and other files", {".hidden.wav", "notes.txt", "beep.aif"}},
  };
  for (const auto& t : table) {
    SCOPED_TRACE(t.note);
    std::filesystem::remove_all(dir.file("Resources/sounds"));
    for (const std::string& f : t.files) {
      if (f.back() == '/')
        std::filesystem::create_directories(dir.file("Resources/sounds/radio chatter"));
      else
        dir.write(chatter(f), wav_bytes());
    }
    const AlertRecord r = fatal([] { init_gen_chatter(); });
    EXPECT_EQ(r.l1, "Could not find ATC chatter files!");
    EXPECT_EQ(r.l2, "I am searching ");
    EXPECT_EQ(r.l3, folder);
    EXPECT_EQ(r.line, 279);
  }
}

// ---------------------------------------------------------------------------
// Default paths and the guarded join
// ---------------------------------------------------------------------------
TEST_F(InitGen, DefaultPathsPutTheProgramFolderInFront) {
  init_gen_paths();
  EXPECT_STREQ(stg.def_pln_path, "Aircraft:Heavy Metal:B747-400 United:United-Air.acf");
  EXPECT_STREQ(stg.def_pln_file, "United-Air.acf");
  EXPECT_STREQ(msc.apt_id_str_NOW, "KSBD");
  EXPECT_EQ(std::string(veh[0].path), app + "Aircraft:Heavy Metal:B747-400 United:United-Air.acf");
  EXPECT_STREQ(veh[0].name, "United-Air.acf");
  EXPECT_EQ(std::string(stg.acf_path_shuttle), app + "Aircraft:Space Ships:Space Shuttle:Shuttle Orbiter.acf");
  EXPECT_EQ(std::string(stg.acf_path_tow), app + "Aircraft:General Aviation:Cessna 172SP:Cessna 172SP.acf");
  EXPECT_EQ(std::string(stg.acf_path_ref_airforce), app + "Aircraft:Heavy Metal:KC-10:KC-10.acf");
  EXPECT_STREQ(stg.acf_path_ref_navy, stg.acf_path_ref_airforce);
  EXPECT_EQ(std::string(stg.acf_path_carry), app + "Aircraft:Heavy Metal:B-52G NASA:B-52G NASA.acf");
  for (const char* s : {stg.cus_sit_1, stg.cus_sit_2, stg.cus_sit_3}) EXPECT_STREQ(s, "not yet selected");
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(mnw.PFC_thro_min[i], 9999.9f);
    EXPECT_EQ(mnw.PFC_thro_max[i], -9999.9f);
  }
}

TEST_F(InitGen, JoinedPathOf500CharactersIsRefused) {
  // 51 characters of default aircraft path after the program folder.
  const std::string tail = "Aircraft:Heavy Metal:B747-400 United:United-Air.acf";
  ASSERT_EQ(tail.size(), 51u);

  const std::string folder449 = "/" + std::string(447, 'd') + "/";
  set_resource_paths(folder449.c_str());
  strcpy(veh[0].path, "as it was");
  AlertRecord r = fatal([] { init_gen_paths(); });
  EXPECT_EQ(r.l1, "String too long!");
  EXPECT_EQ(r.l4, folder449 + tail);  // the joined text, 500 characters
  EXPECT_STREQ(veh[0].path, "as it was");

  // 448 and 51 make 499: written; the longer shuttle path then fails.
  const std::string folder448 = "/" + std::string(446, 'd') + "/";
  set_resource_paths(folder448.c_str());
  r = fatal([] { init_gen_paths(); });
  EXPECT_EQ(std::string(veh[0].path), folder448 + tail);
  EXPECT_EQ(r.l4, folder448 + "Aircraft:Space Ships:Space Shuttle:Shuttle Orbiter.acf");
}

// ---------------------------------------------------------------------------
// Numeric defaults
// ---------------------------------------------------------------------------
TEST_F(InitGen, DefaultsOfAFirstStart) {
  dir.write(chatter("only.wav"), wav_bytes());
  init_gen();

  // Whole values, stored exactly.
  const Exact exact[] = {
      {"stg.ref_v_ktas", stg.ref_v_ktas, 400},       {"stg.ref_alt_ft", stg.ref_alt_ft, 25000},
      {"stg.ref_psi_true", stg.ref_psi_true, 0},     {"stg.car_v_ktas", stg.car_v_ktas, 500},
      {"stg.car_alt_ft", stg.car_alt_ft, 45000},     {"stg.car_psi_true", stg.car_psi_true, 0},
      {"stg.for_v_rat", stg.for_v_rat, 1},           {"stg.for_alt_ft", stg.for_alt_ft, 10000},
      {"stg.for_psi_true", stg.for_psi_true, 0},     {"stg.cus_pwr", stg.cus_pwr, 0.65f},
      {"stg.num_acf", stg.num_acf, 1},               {"stg.draw_reso_04", stg.draw_reso_04, 2},
      {"stg.LOD_bias_rat", stg.LOD_bias_rat, 1},     {"stg.draw_objs_06", stg.draw_objs_06, 1},
      {"stg.draw_vecs_03", stg.draw_vecs_03, 1},     {"stg.forest_ratio", stg.forest_ratio, 0.6f},
      {"stg.flat_airports", stg.flat_airports, 1},   {"stg.draw_planet", stg.draw_planet, 1},
      {"stg.draw_boats", stg.draw_boats, 1},         {"stg.draw_misc", stg.draw_misc, 1},
      {"stg.draw_fires", stg.draw_fires, 1},         {"ren.draw_shadows", ren.draw_shadows, 1},
      {"stg.draw_gload", stg.draw_gload, 1},         {"stg.auto_coord_helos", stg.auto_coord_helos, 1},
      {"stg.text_out", stg.text_out, 1},             {"stg.warn_bb", stg.warn_bb, 1},
      {"stg.start_running", stg.start_running, 1},   {"stg.reset_on_crash", stg.reset_on_crash, 1},
      {"stg.warn_text", stg.warn_text, 1},           {"stg.warn_frame", stg.warn_frame, 1},
      {"stg.real_MTBF_hours", stg.real_MTBF_hours, 1000},
      {"stg.draw_texlites", stg.draw_texlites, 1},   {"stg.start_ramp", stg.start_ramp, 0},
      {"env.planet", env.planet, 0},                 {"con.planet_rad", con.planet_rad, 6378145},
      {"con.sl_T_cel", con.sl_T_cel, 15},            {"con.sl_P_pas", con.sl_P_pas, 101325},
      {"con.sl_r_met", con.sl_r_met, 1.225f},        {"con.planet_rho_water", con.planet_rho_water, 1000},
      {"con.planet_mu", con.planet_mu, 3.986012e14f},
      {"atm.cld_type[0]", atm.cld_type[0], 2},       {"atm.cld_type[1]", atm.cld_type[1], 1},
      {"atm.wave_length_to_height", atm.wave_length_to_height, 15},
      {"atm.wave_dir", atm.wave_dir, 0},             {"atm.meteorite_code", atm.meteorite_code, 2},
      {"atm.rway_fric_code", atm.rway_fric_code, 0}, {"atm.therm_vvi_fpm", atm.therm_vvi_fpm, 500},
      {"atm.therm_alt_ft", atm.therm_alt_ft, 10000}, {"atm.plot_aurora", atm.plot_aurora, 0},
      {"atm.rwx_check_minutes", atm.rwx_check_minutes, 30}, {"atm.rwx_max_vis_nm", atm.rwx_max_vis_nm, 15},
      {"mnw.locl_date_jan1", mnw.locl_date_jan1, 90}, {"mnw.locl_time", mnw.locl_time, 28800},
      {"mnw.zulu_time", mnw.zulu_time, 57600},       {"mnw.radio_chatter_on", mnw.radio_chatter_on, 1},
      {"nav.Nfreq[0]", nav.Nfreq[0], 11170},         {"nav.Nfreq[1]", nav.Nfreq[1], 11170},
      {"nav.Nfreq[2]", nav.Nfreq[2], 210},           {"nav.Nfreq[3]", nav.Nfreq[3], 210},
      {"nav.Nfreq[4]", nav.Nfreq[4], 0},             {"nav.Nfreq[5]", nav.Nfreq[5], 11170},
      {"nav.NfreqSTDBY[0]", nav.NfreqSTDBY[0], 11170}, {"nav.NfreqSTDBY[1]", nav.NfreqSTDBY[1], 11170},
      {"nav.NfreqSTDBY[2]", nav.NfreqSTDBY[2], 210}, {"nav.NfreqSTDBY[3]", nav.NfreqSTDBY[3], 210},
      {"nav.NfreqSTDBY[5]", nav.NfreqSTDBY[5], 0},
      {"nav.Cfreq[0]", nav.Cfreq[0], 12100},         {"nav.Cfreq[1]", nav.Cfreq[1], 12100},
      {"nav.Cfreq[2]", nav.Cfreq[2], 0},
      {"nav.CfreqSTDBY[0]", nav.CfreqSTDBY[0], 12100}, {"nav.CfreqSTDBY[1]", nav.CfreqSTDBY[1], 12100},
      {"nav.transponder", nav.transponder, 1200},    {"nav.marker_aud", nav.marker_aud, 1},
      {"nav.audio_sel", nav.audio_sel, 10},          {"nav.gps_type", nav.gps_type, GPS_KIND_APT},
      {"nav.gps_use_index", nav.gps_use_index, 1600}, {"nav.gps_apt_index", nav.gps_apt_index, 1600},
      {"nav.gps_vor_index", nav.gps_vor_index, 2100}, {"nav.gps_ndb_index", nav.gps_ndb_index, 700},
      {"nav.gps_fix_index", nav.gps_fix_index, 0},   {"nav.baro_setting_HG[0]", nav.baro_setting_HG[0], 29.92f},
      {"nav.baro_setting_HG[1]", nav.baro_setting_HG[1], 29.92f}, {"nav.loc_is_back", nav.loc_is_back, 0},
      {"nav.asi_hold_kts_mac", nav.asi_hold_kts_mac, 0}, {"nav.vvi_hold_fpm", nav.vvi_hold_fpm, 0},
      {"nav.alt_hold_ft_dial", nav.alt_hold_ft_dial, 0}, {"nav.alt_hold_ft_use", nav.alt_hold_ft_use, 0},
      {"nav.hdg_roll_mode", nav.hdg_roll_mode, 6},   {"nav.DME_01", nav.DME_01, 0},
      {"nav.DME_mode", nav.DME_mode, 2},
      {"nav.EFIS_1_sel[0]", nav.EFIS_1_sel[0], 2},   {"nav.EFIS_1_sel[1]", nav.EFIS_1_sel[1], 2},
      {"nav.EFIS_2_sel[0]", nav.EFIS_2_sel[0], 2},   {"nav.EFIS_2_sel[1]", nav.EFIS_2_sel[1], 2},
      {"nav.RMI_L_adf[0]", nav.RMI_L_adf[0], 0},     {"nav.RMI_R_adf[1]", nav.RMI_R_adf[1], 0},
      {"nav.EFIS_wxr", nav.EFIS_wxr, 1},             {"nav.EFIS_tcas", nav.EFIS_tcas, 1},
      {"nav.EFIS_apt", nav.EFIS_apt, 1},             {"nav.EFIS_fix", nav.EFIS_fix, 1},
      {"nav.EFIS_vor", nav.EFIS_vor, 1},             {"nav.EFIS_ndb", nav.EFIS_ndb, 1},
      {"net.mp_dig[0]", net.mp_dig[0], 128},         {"net.mp_dig[3]", net.mp_dig[3], 128},
      {"ren.apt_lite_rat", ren.apt_lite_rat, 1},     {"ren.hud_brt", ren.hud_brt, 0.75f},
      {"ren.pan_brt", ren.pan_brt, 0.75f},           {"ren.ins_brt", ren.ins_brt, 0.75f},
  };
  for (const auto& e : exact) EXPECT_EQ(e.got, e.want) << e.name;

  // Values given in other units: the quantity times the factor, to float.
  const struct {
    const char* name;
    float       got, want;
  } converted[] = {
      {"atm.vis_rep (10 nm)", atm.vis_rep, 18520.0f},
      {"atm.base_h_MSL[0] (8000 ft)", atm.base_h_MSL[0], 2438.4f},
      {"atm.tops_h_MSL[0]", atm.tops_h_MSL[0], 2438.4f},
      {"atm.base_h_MSL[1] (18000 ft)", atm.base_h_MSL[1], 5486.4f},
      {"atm.tops_h_MSL[1]", atm.tops_h_MSL[1], 5486.4f},
      {"atm.set_wind_alt_mtrs[0] (5000 ft)", atm.set_wind_alt_mtrs[0], 1524.0f},
      {"atm.set_wind_alt_mtrs[1] (7500 ft)", atm.set_wind_alt_mtrs[1], 2286.0f},
      {"atm.set_wind_alt_mtrs[2] (25000 ft)", atm.set_wind_alt_mtrs[2], 7620.0f},
      {"atm.wave_height (4 ft)", atm.wave_height, 1.2192f},
      {"atm.wave_length (60 ft)", atm.wave_length, 18.288f},
      {"stg.cus_alt_mtrs (5000 ft)", stg.cus_alt_mtrs, 1524.0f},
      {"stg.cus_v_msc (200 kt)", stg.cus_v_msc, 102.88889f},
  };
  for (const auto& c : converted) EXPECT_FLOAT_EQ(c.got, c.want) << c.name;
  // 1.34 kt per root foot of a 60 ft wave: 10.3796 kt, 5.3397 m/s.
  EXPECT_NEAR(atm.wave_speed, 5.3397f, 5e-4f);
  EXPECT_EQ(atm.base_h_MSL[0], atm.tops_h_MSL[0]);
  EXPECT_EQ(atm.base_h_MSL[1], atm.tops_h_MSL[1]);

  // Joystick: axes 0, 1 and 3 assigned, only 3 reversed.
  for (int a = 0; a < 24; ++a) {
    EXPECT_EQ(mnw.joy_AXIS_use[a], a == 0 ? 2 : a == 1 ? 1 : a == 3 ? 4 : 0) << a;
    EXPECT_EQ(mnw.joy_rev_axis[a], a == 3 ? 1 : 0) << a;
  }
  // Texts.
  EXPECT_STREQ(msc.log_pilot, "Tolvik Pilot.txt");
  EXPECT_STREQ(nav.nav_id[4], "AAAA");
  for (int i = 5; i < NAV_ID_CHARS; ++i) ASSERT_EQ(nav.nav_id[4][i], 0) << i;
  EXPECT_STREQ(msc.apt_id_str_NOW, "KSBD");

  // The random ones within their ranges.
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(atm.set_wind_dir_mag[i], 0.0f);
    EXPECT_LE(atm.set_wind_dir_mag[i], 60.0f);
    EXPECT_GE(atm.set_shear_dir[i], 10.0f);
    EXPECT_LE(atm.set_shear_dir[i], 20.0f);
    EXPECT_GE(atm.set_wind_spd_kts[i], 0.0f);
    EXPECT_LE(atm.set_wind_spd_kts[i], 10.0f);
    EXPECT_GE(atm.set_shear_spd_kts[i], 0.0f);
    EXPECT_LE(atm.set_shear_spd_kts[i], 5.0f);
    EXPECT_GE(atm.set_turb_inc[i], 0.0f);
    EXPECT_LE(atm.set_turb_inc[i], 1.0f);
  }
  EXPECT_GE(atm.weather_seed, 0);
}

// The ends of each random range are reached exactly; the weather seed
// takes the draw after the winds.
TEST_F(InitGen, RandomDefaultsReachTheirEnds) {
  const struct {
    int   wind_draw, seed_draw;
    float dir, shear_dir, spd, shear_spd, turb;
    int   seed;
  } table[] = {
      {0, 255, 0, 10, 0, 0, 0, 0},
      {32767, 32512, 60, 20, 10, 5, 1, 127},
      {32767, 256, 60, 20, 10, 5, 1, 1},
      {0, 32767, 0, 10, 0, 0, 0, 127},
  };
  for (const auto& t : table) {
    SCOPED_TRACE(t.wind_draw);
    std::vector<int> script(15, t.wind_draw);
    script.push_back(t.seed_draw);
    SYS_test_rand_script(script);
    init_gen_values();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(atm.set_wind_dir_mag[i], t.dir);
      EXPECT_EQ(atm.set_shear_dir[i], t.shear_dir);
      EXPECT_EQ(atm.set_wind_spd_kts[i], t.spd);
      EXPECT_EQ(atm.set_shear_spd_kts[i], t.shear_spd);
      EXPECT_EQ(atm.set_turb_inc[i], t.turb);
    }
    EXPECT_EQ(atm.weather_seed, t.seed);
  }
}

// ---------------------------------------------------------------------------
// The assembled app folder: its own keys file and chatter sounds.
// ---------------------------------------------------------------------------
TEST(InitGenApp, StartsFromTheAppFolder) {
  // ctest runs the tests in the build folder, which holds the app folder
  // when the build assembles one.
  const char*       app_env = getenv("KAVREL_APP_DIR");
  const std::string app     = (app_env ? std::string(app_env) : std::filesystem::current_path().string() + "/app") + "/";
  if (!std::filesystem::is_directory(app + "Resources/sounds/radio chatter"))
    TEST_SKIP_OR_FAIL_IN_CI("no assembled app folder in this build");
  set_resource_paths(app.c_str());
  set_unit_factors();
  inf_use = 0;
  init_gen();
  std::set<char> keys(mnw.key, mnw.key + KEY_SLOTS);
  EXPECT_EQ(keys.size(), (size_t)KEY_SLOTS);
  for (int s = SOUND_CHATTER_LO; s <= SOUND_CHATTER_HI; ++s) {
    EXPECT_EQ(soun.buffer_inited[s], 1) << s;
    EXPECT_GT(soun.sound_duration[s], 1.0f) << s;  // at least half a second of 16-bit speech
  }
  EXPECT_EQ(std::string(veh[0].path), app + "Aircraft:Heavy Metal:B747-400 United:United-Air.acf");
}

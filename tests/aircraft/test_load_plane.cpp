// The aircraft load sequence of a whole aircraft, on fixture aircraft made from the shipped
// default aircraft (read back with the body reader, changed, written again) in a copy of the app
// folder, with an offscreen OpenGL context and the sound engine on its loopback device: the name
// and class of an aircraft, the number of aircraft, the limits of the user's aircraft, the
// default aircraft and the refused peer, repeatable loads; the cockpit images, scroll stops,
// mask and overlays; the sound set; the panel image candidates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "acf_test_support.h"
#include "own_aircraft_support.h"
#include "aircraft/INITPLN.h"
#include "aircraft/INITPLN_coc.h"
#include "core/IO_UTILS.h"
#include "core/hl_catalogue.h"
#include "core/hl_string.h"
#include "devices/sound.h"
#include "devices/sound_local.h"
#include "models/panel_path.h"
#include "platform/sys_audio.h"
#include "platform/sys_gl.h"
#include "platform/sys_test_seams.h"
#include "render/zoom.h"
#include "shell/HL_GRAPH.h"
#include "shell/shell_test_support.h"
#include "shell/texman_test_support.h"
#include "support/gl_read_back.h"
#include "support/log_capture.h"
#include "wpn_test_support.h"

using namespace acf_test;
namespace fs = std::filesystem;

namespace {

const std::string DEFAULT_DIR  = "Aircraft/Heavy Metal/B747-400 United/";
const std::string DEFAULT_FILE = DEFAULT_DIR + "United-Air.acf";
constexpr int     INS_TYPE     = 1;  // an instrument of the catalogue: a light switch
constexpr int     MIX          = 44100;

class LoadPlane : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!app.ok() || !fs::exists(app.file(DEFAULT_FILE))) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the default aircraft");
    set_resource_paths(app.path().c_str());
    reset_aircraft_records();
    app_path = app.path();
    stg      = {};
    C_to_C("Aircraft:Heavy Metal:B747-400 United:United-Air.acf", stg.def_pln_path);
    C_to_C("United-Air.acf", stg.def_pln_file);
    stg.num_acf = 1;

    // The window and context, as the start-up probe leaves them.
    ASSERT_TRUE(SYS_register_window_class("Kavrel", SYS_def_window_proc));
    window = SYS_create_window("Kavrel", 64, 64, 32);
    ASSERT_NE(window, nullptr) << SYS_window_error();
    SYS_gl_load_entries();
    tex_clamp_avail = 1;
    GLint units     = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    ren.num_tex_units = units;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    tman.ref_dat.clear();
    tman.reset_bind();
    tex_hash.clear();
    mnw              = {};
    mnw.tex_res      = 5;
    mnw.xy_scale_now = 1.0f;
    mnw.xy_scale_coc = 1.0f;
    mnw.col_res_now  = 32;
    mnw.x_res_now    = 1024;
    mnw.y_res_now    = 768;
    ren.view_type_act = 1500;
    zoom              = zoom_class();

    SOUND_test_use_loopback(MIX);
    mnw.sound_avail = mnw.sound_on = soun.SOUND_init();
    std::memset(soun.buffer_inited, 0, sizeof soun.buffer_inited);

    cyc_log.emplace(cyc, true);
    xer_log.emplace(xer);
  }
  void TearDown() override {
    if (!window) return;
    cyc_log.reset();
    xer_log.reset();
    SYS_test_record_paths(false);
    soun.SOUND_stop();
    soun.SOUND_close();
    SOUND_test_use_loopback(0);
    mnw = {};
    // The window goes; the video system, and the context put back to a new
    // one's state, are kept for the next case's window unless this case
    // failed: a window and context made anew cost each case about 2,500
    // fresh pages under the address sanitizer.
    SYS_test_park_video(!HasFailure());
    SYS_unregister_window_class();
    tex_clamp_avail = 0;
    tman.ref_dat.clear();
    tex_hash.clear();
    reset_aircraft_records();
  }

  // The shipped default design, in the file's units, in the cleared slot p. Its file is read once
  // for the process: every case's app folder holds the same one, and no case writes it.
  void default_design(int p) {
    static const std::string bytes = test_read_file(app.file(DEFAULT_FILE));
    clear_acf(p);
    ASSERT_EQ(ACFB_read(veh[p], (const uint8_t*)bytes.data() + 5, bytes.size() - 5, ACFB_WING_BYTES),
              ACFB_size(ACFB_WING_BYTES));
  }
  // Writes slot p as an aircraft file at 'rel' below the app folder; the path to load it by.
  std::string write_acf(int p, const std::string& rel) {
    fs::create_directories(fs::path(app.file(rel)).parent_path());
    FILE* out = std::fopen(app.file(rel).c_str(), "wb");
    EXPECT_NE(out, nullptr);
    if (out) {
      EXPECT_TRUE(write_file_of(p, out)) << rel;
      std::fclose(out);
    }
    clear_acf(p);
    return app.file(rel);
  }
  // A fixture aircraft made from the default design, changed by 'change', at 'rel'; its path.
  template <class F>
  std::string fixture(const std::string& rel, F&& change) {
    default_design(9);
    change(veh[9]);
    return write_acf(9, rel);
  }
  std::string fixture(const std::string& rel) {
    return fixture(rel, [](veh_struct&) {});
  }
  int load(int p, const std::string& path, int is_net = 0) {
    TEXT_copy(veh[p].path, path);
    return load_plane(p, is_net);
  }
  std::string xer_text() { return xer_log->text(); }

  // The image path of the test instrument, without its extension, below a folder.
  static std::string ins_stem() { return ins_path[INS_TYPE].substr(0, ins_path[INS_TYPE].size() - 4); }
  // Writes an RGBA picture of w x h, one colour, at 'rel' below the app folder (':' allowed).
  void picture(std::string rel, int w, int h, Px colour) {
    for (char& c : rel)
      if (c == ':') c = '/';
    write_test_png(app.file(rel), w, h, PNG_COLOR_TYPE_RGB_ALPHA, [&](int, int) { return colour; });
  }

  // A rocket in the common weapons folder.
  void tmp_weapon() {
    fs::create_directories(app.file("Weapons"));
    FILE* out = std::fopen(app.file("Weapons/Rocket.wpn").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const std::string f = wpn_test::file_800(wpn_test::missile(5));
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);
  }

  AppFolder                 app;
  HWND__*                   window = nullptr;
  std::optional<LogCapture> cyc_log, xer_log;  // "Tolvik.out" and "Error.out"
};

// Calls f(data, size) on each piece of a slot's design in order: the stored part, then every
// element of every sequence.
template <class F>
void for_each_slot_piece(int p, F&& f) {
  const veh_struct& v = veh[p];
  f((const char*)static_cast<const veh_stored_struct*>(&v), sizeof(veh_stored_struct));
  auto each = [&f](const auto& seq) {
    for (const auto& e : seq) f((const char*)&e, sizeof e);
  };
  each(v.engn), each(v.wing), each(v.part), each(v.gear), each(v.watt), each(v.door), each(v.sbrk), each(v.afl),
      each(v.wpn);
}

// The bytes of a slot's design: the stored part and every sequence.
std::string slot_bytes(int p) {
  size_t size = 0;
  for_each_slot_piece(p, [&size](const char*, size_t n) { size += n; });
  std::string b;
  b.reserve(size);  // one block: a string grown sequence by sequence costs fresh pages at each step
  for_each_slot_piece(p, [&b](const char* d, size_t n) { b.append(d, n); });
  return b;
}

// True when slot p's design is 'bytes' (its slot_bytes at an earlier moment), compared where it
// stands: a second copy of the design (1.5 MB) is fresh memory each time under the address
// sanitizer.
bool slot_is(int p, const std::string& bytes) {
  size_t at   = 0;
  bool   same = true;
  for_each_slot_piece(p, [&](const char* d, size_t n) {
    same = same && n <= bytes.size() - std::min(at, bytes.size()) && std::memcmp(bytes.data() + at, d, n) == 0;
    at += n;
  });
  return same && at == bytes.size();
}

}  // namespace

// ===========================================================================
// The sequence
// ===========================================================================

// The name is the path after its last separator; a path without one after its first character
// gives everything after that first character. Slot 0 gets the report header.
TEST_F(LoadPlane, NameFromThePathAndTheReportHeader) {
  fixture("Xtrainer.acf");
  EXPECT_EQ(load(0, "Xtrainer.acf"), 1);
  EXPECT_STREQ(veh[0].name, "trainer.acf");

  const std::string path = fixture("Aircraft/Mine/Trainer.acf");
  EXPECT_EQ(load(0, path), 1);
  EXPECT_STREQ(veh[0].name, "Trainer.acf");
  const std::string rule(100, '\xA5');
  const std::string report = cyc_log->text();
  EXPECT_NE(report.find(rule + "\nKavrel aircraft build-up report\nSimulating " + path + "\n" + rule + "\n\n"),
            std::string::npos);
}

// Loading slot 3 raises the number of aircraft from 2 to 4; loading slot 0 never lowers it.
TEST_F(LoadPlane, NumberOfAircraftRaisedNeverLowered) {
  const std::string path = fixture("Aircraft/Mine/Trainer.acf");
  stg.num_acf            = 2;
  EXPECT_EQ(load(3, path), 1);
  EXPECT_EQ(stg.num_acf, 4);
  EXPECT_EQ(load(0, path), 1);
  EXPECT_EQ(stg.num_acf, 4);
}

// Limits the design leaves at 0 mean none for the user's aircraft only: 99999 in slot 0, 0 in
// slot 3. Every system works after a load.
TEST_F(LoadPlane, MissingLimitsOfTheUsersAircraftBecomeNoLimit) {
  const std::string path = fixture("Aircraft/Mine/NoLimits.acf", [](veh_struct& v) {
    v.Vfe_kts = 0.0f;
    v.Vle_kts = 0.0f;
  });
  flt[0].fail_stat[5] = 6;
  stg.over_vfe        = 1;
  EXPECT_EQ(load(0, path), 1);
  EXPECT_EQ(veh[0].Vfe_kts, 99999.0f);
  EXPECT_EQ(veh[0].Vle_kts, 99999.0f);
  EXPECT_NEAR(veh[0].Gpos, 2.5f, 1e-6f) << "a limit the design gives stays (the default airliner's)";
  EXPECT_EQ(flt[0].fail_stat[5], 0);
  EXPECT_EQ(stg.over_vfe, 0);
  EXPECT_EQ(load(3, path), 1);
  EXPECT_EQ(veh[3].Vfe_kts, 0.0f);
}

// The folder below the aircraft folder sets the class flags (the file's 0 notwithstanding); a
// path outside the aircraft folder sets neither, whatever its length.
TEST_F(LoadPlane, ClassFlagsFromTheFolderBelowTheAircraftFolder) {
  struct {
    const char* rel;
    int         hm, ga;
  } cases[] = {
      {"Aircraft/Heavy Metal/Jet/Jet.acf", 1, 0},
      {"Aircraft/General Aviation/Single/Single.acf", 0, 1},
      {"Aircraft/Gliders/Glider.acf", 0, 0},
      {"Elsewhere.acf", 0, 0},
  };
  for (const auto& c : cases) {
    const std::string path = fixture(c.rel, [](veh_struct& v) { v.is_hm = v.is_ga = 0; });
    EXPECT_EQ(load(2, path), 1) << c.rel;
    EXPECT_EQ(veh[2].is_hm, c.hm) << c.rel;
    EXPECT_EQ(veh[2].is_ga, c.ga) << c.rel;
  }
}

// A local request for an aircraft that is not here loads the default one and answers 0.
TEST_F(LoadPlane, MissingLocalAircraftLoadsTheDefault) {
  EXPECT_EQ(load(0, app.file("Aircraft/Gone/Gone.acf")), 0);
  EXPECT_STREQ(veh[0].name, "United-Air.acf");
  EXPECT_EQ(std::string(veh[0].path), app.path() + "Aircraft:Heavy Metal:B747-400 United:United-Air.acf");
  EXPECT_STREQ(veh[0].tailnum, "N747KV");
  EXPECT_EQ(veh[0].is_hm, 1);
}

// The project's own aircraft, each loaded as the user's aircraft by the whole sequence: no alert,
// and every float of the design and the flight state finite.
TEST_F(LoadPlane, OwnAircraftLoadAsTheUsersAircraft) {
  for (const own_aircraft::Own& a : own_aircraft::OURS) {
    SCOPED_TRACE(a.path);
    test_alerts().clear();
    ASSERT_EQ(load(0, app.file(a.path)), 1);
    EXPECT_TRUE(test_alerts().empty());
    EXPECT_EQ(own_aircraft::first_non_finite(0), "");
  }
}

// The tail-number placard in slot 0 of both aircraft: its base image is
// composed into the panel (the texture manager appends its hover record on
// that load, the rectangle of the composed image): 48 x 20 pixels as
// tools/gen_panel_content draws it, at the layout's scale 0.5 24 x 10,
// centred on the slot's x (the layout's: 1008 on the trainer, 990 on the
// glass trainer, 1000 on the airliner).
TEST_F(LoadPlane, OwnAircraftCarryTheTailNumberPlacard) {
  for (const own_aircraft::Own& a : own_aircraft::OURS) {
    SCOPED_TRACE(a.path);
    test_alerts().clear();
    ASSERT_EQ(load(0, app.file(a.path)), 1);
    EXPECT_TRUE(test_alerts().empty());
    EXPECT_EQ(veh[0].ins_type[0], 0);
    const std::string key = a.key;
    EXPECT_EQ(veh[0].ins_x[0], key == "trainer" ? 1008.0f : key == "trainer_glass" ? 990.0f : 1000.0f);
    int placards = 0;
    for (size_t i = 0; i < stl.ins_descrip_str.size(); ++i) {
      if (stl.ins_descrip_str[i] != ins_descrip[0]) continue;
      ++placards;
      EXPECT_EQ(stl.ins_descrip_x1[i], veh[0].ins_x[0] - 12.0f);
      EXPECT_EQ(stl.ins_descrip_x2[i], veh[0].ins_x[0] + 12.0f);
      EXPECT_EQ(stl.ins_descrip_y2[i] - stl.ins_descrip_y1[i], 10.0f);
    }
    EXPECT_GE(placards, 1);  // one per composed view (the lit view 8 always)
  }
}

// Without the default aircraft either, the program ends.
TEST_F(LoadPlane, NoDefaultAircraftEndsTheProgram) {
  fs::remove(app.file(DEFAULT_FILE));
  const AlertRecord a = fatal_of([&] { load(1, app.file("Aircraft/Gone/Gone.acf")); });
  EXPECT_EQ(a.l1, "I could not find the plane requested, and I could also not find the following:");
  EXPECT_EQ(a.line, 956);
}

// A peer's request for an aircraft this computer lacks, or for a path that leaves the program's
// folder, is refused with a log line and changes nothing of the slot; the program goes on.
TEST_F(LoadPlane, PeerRequestForAnAircraftNotHereIsRefused) {
  const std::string path = fixture("Aircraft/Mine/Trainer.acf");
  ASSERT_EQ(load(2, path), 1);
  const std::string before = slot_bytes(2);
  const int         num    = stg.num_acf;
  for (const std::string& asked :
       {app.file("Aircraft/Gone/Gone.acf"), app.path() + "Aircraft:..:..:etc:passwd", std::string("/etc/passwd")}) {
    EXPECT_EQ(load(2, asked, 1), 0) << asked;
    EXPECT_TRUE(test_alerts().empty());
    TEXT_copy(veh[2].path, path);
    EXPECT_TRUE(slot_is(2, before)) << asked;
  }
  EXPECT_EQ(stg.num_acf, num);
  const std::string log = xer_text();
  EXPECT_NE(log.find("load_plane: the network peer of aircraft slot 2 asked for the aircraft \"" +
                     app.file("Aircraft/Gone/Gone.acf") + "\""),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("\"/etc/passwd\", which is refused"), std::string::npos) << log;
  // A peer naming an aircraft that is here gets it.
  EXPECT_EQ(load(2, path, 1), 1);
}

// Loading a fixture twice into slot 0 gives the same design; loading slot 3 leaves slot 0 as it
// was. The weapons of the attachments are read with the aircraft.
TEST_F(LoadPlane, RepeatedLoadsGiveTheSameDesignAndOtherSlotsLeaveSlotZero) {
  tmp_weapon();
  const std::string path = fixture("Aircraft/Mine/Armed.acf", [](veh_struct& v) {
    TEXT_copy(v.watt[1].watt_name, "Rocket.wpn");
    v.watt[1].watt_y = 1.0f;
  });
  ASSERT_EQ(load(0, path), 1);
  EXPECT_EQ(veh[0].wpn[1].type, 5);
  EXPECT_EQ(veh[0].wpn[0].type, 0);
  const std::string first = slot_bytes(0);
  ASSERT_EQ(load(0, path), 1);
  EXPECT_TRUE(slot_is(0, first));
  ASSERT_EQ(load(3, path), 1);
  EXPECT_TRUE(slot_is(0, first));
  EXPECT_EQ(veh[3].wpn[1].type, 5);
}

// ===========================================================================
// Cockpit images
// ===========================================================================

// A forward panel of its own 1024 rows high moves every instrument of view 0 and the HUD centre of
// every view with an image of its own down by 256 rows; a view without one keeps its HUD centre.
// The part below a 768-row screen is the scroll range, centred by the design's default offset.
TEST_F(LoadPlane, TallPanelMovesInstrumentsAndHudAndSetsTheScrollStops) {
  const std::string path = fixture("Aircraft/Mine/Tall.acf", [](veh_struct& v) {
    v.ins_type[4]           = INS_TYPE;
    v.ins_size[4]           = 1.0f;
    v.ins_x[4]              = 970.0f;
    v.ins_y[4]              = 80.0f;
    v.yawstring_y           = 50.0f;
    v.big_panel_pix_default = 56.0f;
    for (float& y : v.HUD_ctr_y) y = 400.0f;
  });
  picture("Aircraft/Mine/Tall_panel.png", 1024, 1024, {0, 255, 0, 255});
  picture("Aircraft/Mine/Tall_panel_R.png", 1024, 1024, {0, 255, 0, 255});
  picture("Resources/bitmaps/" + ins_path[INS_TYPE], 32, 32, {255, 0, 0, 255});
  ASSERT_EQ(load(0, path), 1);

  EXPECT_EQ(ren.view_bmp_avail[0], 1);
  EXPECT_EQ(ren.view_bmp_avail[2], 1);
  EXPECT_EQ(ren.view_bmp_avail[1], 0);
  EXPECT_EQ(veh[0].ins_y[4], 336.0f);
  EXPECT_EQ(veh[0].yawstring_y, 306.0f);
  EXPECT_EQ(veh[0].HUD_ctr_y[0], 656.0f);
  EXPECT_EQ(veh[0].HUD_ctr_y[2], 656.0f);
  EXPECT_EQ(veh[0].HUD_ctr_y[1], 400.0f);
  EXPECT_EQ(zoom.Pscroll_DN[0], 0.0f);
  EXPECT_EQ(zoom.Pscroll_UP[0], 256.0f);
  EXPECT_EQ(zoom.Pscroll_CTR[0], 200.0f);
  EXPECT_EQ(zoom.Pscroll_mode, 1);
  EXPECT_EQ(zoom.Pscroll_pix, 200.0f);
  // The instrument is composed onto the panel in the forward view's image, centred at (970, 336).
  const uint8_t* px = cockpit_array[0] + ((size_t)336 * 1024 + 970) * 4;
  EXPECT_GE(px[0], 250);
  EXPECT_EQ(px[1], 0);
  // The panel itself shows beside it, where no slot of the default design stands (at that height
  // its radio heads end at x 926, its tail-number plate stands lower).
  const uint8_t* panel = cockpit_array[0] + ((size_t)336 * 1024 + 1010) * 4;
  EXPECT_EQ(panel[0], 0);
  EXPECT_EQ(panel[1], 255);
}

// A panel no taller than the screen scrolls nowhere; an aircraft without a panel of its own still
// loads, its forward image the program's default of its kind.
TEST_F(LoadPlane, PanelThatFitsScrollsNowhereAndTheDefaultPanelServes) {
  const std::string own = fixture("Aircraft/Mine/Fits.acf");
  picture("Aircraft/Mine/Fits_panel.png", 1024, 768, {255, 0, 255, 255});
  ASSERT_EQ(load(0, own), 1);
  EXPECT_EQ(zoom.Pscroll_DN[0], 0.0f);
  EXPECT_EQ(zoom.Pscroll_CTR[0], 0.0f);
  EXPECT_EQ(zoom.Pscroll_UP[0], 0.0f);
  EXPECT_EQ(cockpit_array[0][0], 255);
  EXPECT_EQ(cockpit_array[0][1], 0);

  const std::string bare = fixture("Aircraft/Mine/Bare.acf");
  ASSERT_EQ(load(0, bare), 1);
  EXPECT_EQ(ren.view_bmp_avail[0], 0);
  EXPECT_EQ(tman.tex_dy_vis(0) > 0.0f, true);
  // The default panel: opaque at the bottom row, clear windshield at the top;
  // 1024 rows as our own panels, its lower part 256 rows under the screen.
  EXPECT_EQ(tman.tex_dy_vis(0), 1024.0f);
  EXPECT_EQ(zoom.Pscroll_UP[0], 256.0f);
  EXPECT_EQ(cockpit_array[0][3], 255);
  EXPECT_EQ(cockpit_array[0][((size_t)1023 * 1024 + 512) * 4 + 3], 0);
}

// An aircraft without a panel of its own whose layout fills only the design panel's rows
// (an aircraft from outside) gets no scroll into the default panel's empty lower part: its
// lowest stop shows the design panel's foot. A slot under row 0 (our own layouts' lower
// part) keeps the whole range; so does a default scroll already showing some of it.
TEST_F(LoadPlane, DefaultPanelScrollsIntoItsLowerPartOnlyForASlotThere) {
  struct Case {
    const char* name;
    float       slot_y;       // design rows; the load moves it up by 256
    float       big_default;  // big_panel_pix_default: the default scroll's rows of the lower part
    float       lowest;       // the expected lowest stop
  } cases[] = {
      {"OutsideLayout", 80.0f, 0.0f, 256.0f},
      {"SlotInTheLowerPart", -50.0f, 0.0f, 0.0f},
      {"SlotOnTheLowerPartsEdge", 0.0f, 0.0f, 256.0f},
      {"DefaultScrollInTheLowerPart", 80.0f, 56.0f, 200.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = fixture(std::string("Aircraft/Mine/") + c.name + ".acf", [&](veh_struct& v) {
      for (int i = 0; i < VEH_INS; ++i) v.ins_type[i] = -1;
      v.ins_type[4]           = INS_TYPE;
      v.ins_size[4]           = 1.0f;
      v.ins_x[4]              = 500.0f;
      v.ins_y[4]              = c.slot_y;
      v.big_panel_pix_default = c.big_default;
    });
    picture("Resources/bitmaps/" + ins_path[INS_TYPE], 32, 32, {255, 0, 0, 255});
    ASSERT_EQ(load(0, path), 1);
    EXPECT_EQ(ren.view_bmp_avail[0], 0) << "the default panel serves";
    EXPECT_EQ(zoom.Pscroll_UP[0], 256.0f);
    EXPECT_EQ(zoom.Pscroll_CTR[0], 256.0f - c.big_default);
    EXPECT_EQ(zoom.Pscroll_DN[0], c.lowest);
  }
}

// Without the program's default panel the texture manager ends the program.
TEST_F(LoadPlane, NoDefaultPanelEndsTheProgram) {
  const std::string bare = fixture("Aircraft/Mine/Bare.acf", [](veh_struct& v) { v.cockpit_type = 0; });
  fs::remove(app.file("Resources/bitmaps/cockpit/-panels-/Panel_General.png"));
  const AlertRecord a = fatal_of([&] { load(0, bare); });
  EXPECT_EQ(a.l1, "Trying to load a texture that you do not have!");
}

// An instrument whose aircraft folder holds only its "-2.png" overlay gets that one for layer 2
// (slot 947 + panel slot) and the program's overlays for the other layers; the lit overlay is the
// aircraft's own or none.
TEST_F(LoadPlane, OwnOverlayOfOneLayerAndTheDefaultsElsewhere) {
  const std::string path = fixture("Aircraft/Mine/Over.acf", [](veh_struct& v) {
    v.ins_type[7] = INS_TYPE;
    v.ins_size[7] = 1.0f;
  });
  picture("Resources/bitmaps/" + ins_path[INS_TYPE], 16, 16, {1, 1, 1, 255});
  for (int n = 1; n <= 4; ++n) picture("Resources/bitmaps/" + ins_stem() + "-" + std::to_string(n) + ".png", 8, 8, {1, 1, 1, 255});
  picture("Aircraft/Mine/" + ins_stem() + "-2.png", 8, 8, {2, 2, 2, 255});
  picture("Aircraft/Mine/" + ins_stem() + "_LIT-3.png", 8, 8, {3, 3, 3, 255});
  ASSERT_EQ(load(0, path), 1);

  const std::string own = app.path() + "Aircraft/Mine/";
  EXPECT_EQ(tman.get_path(647 + 7), bmp_path + ins_stem() + "-1.png");
  EXPECT_EQ(tman.get_path(947 + 7), own + ins_stem() + "-2.png");
  EXPECT_EQ(tman.get_path(1247 + 7), bmp_path + ins_stem() + "-3.png");
  EXPECT_EQ(tman.get_path(1547 + 7), bmp_path + ins_stem() + "-4.png");
  EXPECT_EQ(tman.get_path(2448 + 7), own + ins_stem() + "_LIT-3.png");
  EXPECT_EQ(tman.tex_vram(1848 + 7), 0) << "no lit overlay of layer 0";
}

// An instrument type outside the catalogue counts as an empty slot, with a log line.
TEST_F(LoadPlane, InstrumentTypeOutsideTheCatalogueIsAnEmptySlot) {
  const std::string path = fixture("Aircraft/Mine/Odd.acf", [](veh_struct& v) {
    v.ins_type[3] = 5000;
    v.ins_y[3]    = 10.0f;
  });
  picture("Aircraft/Mine/Odd_panel.png", 1024, 1024, {0, 0, 0, 255});
  ASSERT_EQ(load(0, path), 1);
  EXPECT_EQ(veh[0].ins_y[3], 10.0f);
  EXPECT_NE(xer_text().find("panel slot 3 of " + path + " has instrument type 5000"), std::string::npos);
}

// The 3-D cockpit's mask is the forward panel's alpha, without the rows above the centred scroll
// stop's window; loading it again takes no memory.
TEST_F(LoadPlane, CockpitMaskAndItsReloadAllocatesNothing) {
  const std::string path = fixture("Aircraft/Mine/Mask.acf");
  picture("Aircraft/Mine/Mask_panel.png", 1024, 768, {5, 5, 5, 128});
  ASSERT_EQ(load(0, path), 1);
  EXPECT_EQ(tman.tex_dx_vis(346), 1024.0f);
  EXPECT_EQ(tman.tex_dy_vis(346), 1024.0f);
  std::vector<uint8_t> texels((size_t)1024 * 1024 * 4);
  glBindTexture(GL_TEXTURE_2D, 346);
  test_gl_get_tex_image(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  tman.reset_bind();
  auto mask = [&](int row, int col) { return texels[((size_t)row * 1024 + col) * 4 + 3]; };
  EXPECT_EQ(mask(0, 0), 128);
  EXPECT_EQ(mask(767, 1023), 128);
  EXPECT_EQ(mask(768, 0), 0) << "rows above the panel";

  static const std::string name = "scratch_array-t_3D_cockpit_a";
  scratch_dx = scratch_dy = 1024;
  const int64_t before    = test_alloc_count();
  EXPECT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 346, TEX_FORMAT_ALPHA, name), 346);
  EXPECT_EQ(test_alloc_count(), before);
}

// ===========================================================================
// Sound set
// ===========================================================================

struct SoundCase {
  const char*              what;
  int                      engines, type, prop;
  std::vector<int>         filled;
  std::vector<int>         empty;
  std::vector<const char*> files;
};

// The engine, propeller and starter slots by the kinds of engines and propellers, from the files
// opened; every fixed slot is filled.
TEST_F(LoadPlane, SoundSetByTheKindsOfEngines) {
  const SoundCase cases[] = {
      {"twin high-bypass jet", 2, 5, 0, {0, 1, 16, 17}, {2, 8, 9, 18},
       {"engine/ENGINE_HI_BYPASS_JET.wav", "engine/STARTER_JET.WAV"}},
      {"helicopter", 1, 2, 7, {0, 8, 16}, {1, 9, 17}, {"engine/PROPELLER_OF_HELO.wav", "engine/STARTER_TURBOPROP.WAV"}},
      {"electric", 1, 3, 1, {0, 8}, {16}, {"engine/ENGINE_ELECTRIC.wav", "engine/PROPELLER_OF_AIRPLANE.wav"}},
      {"rocket", 1, 6, 0, {0}, {8, 16}, {"engine/ENGINE_ROCKET.wav"}},
  };
  for (const SoundCase& c : cases) {
    std::memset(soun.buffer_inited, 0, sizeof soun.buffer_inited);
    clear_acf(0);
    TEXT_copy(veh[0].path, app.file("Aircraft/Mine/Sound.acf"));
    veh[0].num_engines = veh[0].num_thrustpoints = c.engines;
    for (int e = 0; e < c.engines; ++e) {
      veh[0].engn[e].engn_type = c.type;
      veh[0].engn[e].prop_type = c.prop;
    }
    SYS_test_record_paths(true);
    load_cockpit_sounds();
    const std::vector<std::string> paths = SYS_test_recorded_paths();
    SYS_test_record_paths(false);
    for (int s : c.filled) EXPECT_EQ(soun.buffer_inited[s], 1) << c.what << " slot " << s;
    for (int s : c.empty) EXPECT_EQ(soun.buffer_inited[s], 0) << c.what << " slot " << s;
    for (const sound_file_struct& f : SOUND_fixed_files) EXPECT_EQ(soun.buffer_inited[f.slot], 1) << f.file;
    std::string opened;
    for (const std::string& p : paths) opened += p + "\n";
    for (const char* f : c.files) EXPECT_NE(opened.find("Resources/sounds/" + std::string(f)), std::string::npos) << c.what << ": " << f;
  }
}

// The aircraft's own recording in its "sounds" folder wins over the default.
TEST_F(LoadPlane, OwnSoundFileWinsOverTheDefault) {
  clear_acf(0);
  TEXT_copy(veh[0].path, app.file("Aircraft/Mine/Loud.acf"));
  TEXT_copy(veh[0].name, "Loud.acf");
  veh[0].num_engines = veh[0].num_thrustpoints = 1;
  veh[0].engn[0].engn_type = 4;
  fs::create_directories(app.file("Aircraft/Mine/sounds/engine"));
  fs::copy_file(app.file("Resources/sounds/engine/ENGINE_LO_BYPASS_JET.wav"),
                app.file("Aircraft/Mine/sounds/engine/Loud engn1.wav"));
  SYS_test_record_paths(true);
  load_cockpit_sounds();
  const std::vector<std::string> paths = SYS_test_recorded_paths();
  SYS_test_record_paths(false);
  bool own = false, fallback = false;
  for (const std::string& p : paths) {
    if (p.find("Aircraft/Mine/sounds/engine/Loud engn1.wav") != std::string::npos) own = true;
    if (p.find("Resources/sounds/engine/ENGINE_LO_BYPASS_JET.wav") != std::string::npos) fallback = true;
  }
  EXPECT_TRUE(own);
  EXPECT_FALSE(fallback);
  EXPECT_EQ(soun.buffer_inited[0], 1);
}

// ===========================================================================
// Panel image candidates
// ===========================================================================

// For an aircraft file plane.acf in folder F: each source for views 0 and 8, the side views' own
// images only, the cockpit kinds, and what a kind or view outside the tables gives.
TEST(PanelPath, CandidatesBySourceViewAndKind) {
  clear_acf(0);
  const std::string F = "/app/Aircraft:Mine:";
  TEXT_copy(veh[0].path, F + "plane.acf");
  struct {
    int         t, view, kind;
    std::string want;
  } cases[] = {
      {0, 0, 0, F + "plane_panel.png"},
      {0, 3, 0, F + "plane_panel_RB.png"},
      {0, 8, 0, F + "plane_panel_LIT.png"},
      {0, 9, 0, F + "plane"},
      {1, 0, 0, F + "cockpit:-PANELS-:panel.png"},
      {1, 8, 0, F + "cockpit:-PANELS-:panel_LIT.png"},
      {1, 2, 0, F},
      {2, 0, 0, F + "cockpit:-panels-:Panel_General.png"},
      {2, 8, 4, F + "cockpit:-panels-:Panel_Helo_LIT.png"},
      // A kind outside 0 to 8 takes the general panel (else the required default would end the
      // program with the missing-image alert).
      {2, 0, 9, F + "cockpit:-panels-:Panel_General.png"},
      {3, 0, 1, "cockpit:-panels-:Panel_Airliner.png"},
      {3, 0, 8, "cockpit:-panels-:Panel_Fighter_IFR.png"},
      {3, 8, 7, "cockpit:-panels-:Panel_Autogyro_Twin_LIT.png"},
      {3, 0, -1, "cockpit:-panels-:Panel_General.png"},
      {3, 3, 1, "as passed"},
  };
  for (const auto& c : cases) {
    veh[0].cockpit_type = c.kind;
    std::string got     = "as passed";
    panel_path(c.t, c.view, &got);
    EXPECT_EQ(got, c.want) << "t " << c.t << " view " << c.view << " kind " << c.kind;
  }
  clear_acf(0);
}

// An aircraft with only its own lit panel has view 8, and its forward panel from a default.
TEST_F(LoadPlane, OnlyOwnLitPanelMarksViewEight) {
  const std::string path = fixture("Aircraft/Mine/Lit.acf");
  picture("Aircraft/Mine/Lit_panel_LIT.png", 1024, 768, {255, 0, 255, 255});
  ASSERT_EQ(load(0, path), 1);
  EXPECT_EQ(ren.view_bmp_avail[8], 1);
  EXPECT_EQ(ren.view_bmp_avail[0], 0);
  EXPECT_EQ(cockpit_array[8][0], 255);
  EXPECT_EQ(cockpit_array[8][1], 0);
}

// The cockpit images decoded ahead on the pool compose the same nine views, the same mask,
// overlays and hover records as the loads' own decodes: an aircraft with its own tall panel, a
// side view and one overlay of its own, over the program's instrument images and panels.
TEST_F(LoadPlane, CockpitImagesDecodedAheadComposeTheSameViews) {
  const std::string path = fixture("Aircraft/Mine/Ahead.acf", [](veh_struct& v) {
    // Each run below moves the slots up by the tall panel's extra rows once
    // more: the head-up display's, near the panel's top, would leave the
    // composing's reach.
    for (int s = 0; s < VEH_INS; ++s)
      if (v.ins_type[s] >= 479 && v.ins_type[s] <= 498) v.ins_type[s] = -1;
    v.ins_type[4] = INS_TYPE;
    v.ins_size[4] = 0.75f;
    v.ins_x[4]    = 300.0f;
    v.ins_y[4]    = 100.0f;
  });
  picture("Aircraft/Mine/Ahead_panel.png", 1024, 1024, {0, 200, 0, 255});
  picture("Aircraft/Mine/Ahead_panel_R.png", 1024, 768, {0, 0, 200, 255});
  picture("Aircraft/Mine/" + ins_stem() + "-2.png", 8, 8, {2, 2, 2, 255});
  ASSERT_EQ(load(0, path), 1);
  const veh_struct placed = veh[0];  // the heights as the load left them: each run below moves them again

  struct Views {
    std::vector<uint8_t>     images;  // the nine cockpit images (the loads' own run only)
    bool                     same_images = true;  // the run ahead: its nine images are the loads' own
    std::vector<std::string> slots;   // path and size of slots 346 and 647 to 3048
    std::vector<int>         avail;
    size_t                   hovers;
  };
  // The nine images are 36 MiB: the loads' own run keeps them in one block
  // sized at once, and the run ahead is compared with it where it stands
  // (a copy grown view by view and a second one cost about 50,000 fresh
  // pages under the address sanitizer, a quarter of this case).
  const std::vector<uint8_t>* own_images = nullptr;
  auto run = [&](bool ahead) {
    for (int s = 0; s < VEH_INS; ++s) veh[0].ins_y[s] = placed.ins_y[s];
    for (int w = 0; w < COCKPIT_VIEWS; ++w) veh[0].HUD_ctr_y[w] = placed.HUD_ctr_y[w];
    veh[0].yawstring_y = placed.yawstring_y;
    if (ahead) {
      TexAheadList list;
      cockpit_images_ahead(&list);
      list.queue();
      EXPECT_GT(tex_decode_ahead_pending(), 0u);
    }
    load_cockpit_images();
    EXPECT_EQ(tex_decode_ahead_pending(), 0u) << "freed at the end";
    Views v;
    if (own_images) {
      for (int w = 0; w < COCKPIT_VIEWS; ++w) {
        const uint8_t* kept = own_images->data() + (size_t)w * TEX_SCRATCH_SIZE;
        v.same_images       = v.same_images && std::memcmp(cockpit_array[w], kept, TEX_SCRATCH_SIZE) == 0;
      }
    } else {
      v.images.reserve((size_t)COCKPIT_VIEWS * TEX_SCRATCH_SIZE);
      for (int w = 0; w < COCKPIT_VIEWS; ++w)
        v.images.insert(v.images.end(), cockpit_array[w], cockpit_array[w] + TEX_SCRATCH_SIZE);
    }
    for (int s = 346; s <= 3048; s = s == 346 ? 647 : s + 1)
      if (s < (int)tman.ref_dat.size())
        v.slots.push_back(tman.get_path(s) + " " + std::to_string(tman.tex_dx_tot(s)) + " " + std::to_string(tman.tex_vram(s)));
    v.avail.assign(ren.view_bmp_avail, ren.view_bmp_avail + COCKPIT_VIEWS);
    v.hovers = stl.ins_descrip_x1.size();
    return v;
  };
  const Views own = run(false);
  own_images      = &own.images;
  const Views ahead = run(true);
  EXPECT_TRUE(ahead.same_images) << "the nine cockpit images";
  EXPECT_EQ(ahead.slots, own.slots);
  EXPECT_EQ(ahead.avail, own.avail);
  EXPECT_EQ(ahead.hovers, own.hovers);
  // From outside: the tall panel's green, the right view's blue (200 through a file without
  // gAMA: 255 (200/255)^(1.8/2.2) = 209).
  EXPECT_EQ(own.avail[0], 1);
  EXPECT_EQ(own.avail[2], 1);
  EXPECT_EQ(own.images[((size_t)10 * 1024 + 10) * 4 + 1], gamma_px(200, 1 / 1.8));
  EXPECT_EQ(own.images[2 * TEX_SCRATCH_SIZE + ((size_t)10 * 1024 + 10) * 4 + 2], gamma_px(200, 1 / 1.8));
}

// A legacy aircraft (versions 740 and 700) loads as the user's aircraft without an alert: read,
// converted, its design checks passed and every stored float finite.
TEST_F(LoadPlane, LegacyAircraftLoadsWithoutAlert) {
  OLD_veh_stored_struct o;
  make_old_design(o);
  TEXT_copy(o.Rafl0[9], "");  // the default airfoil in every name
  // A round fuselage 20 ft long, 4 ft across.
  for (int s = 0; s < VEH_SECTIONS; ++s)
    for (int r = 0; r < VEH_SECT_PTS; ++r) {
      const float a      = (float)r / (VEH_SECT_PTS - 1) * 3.14159265f;
      const float radius = s == 0 || s == VEH_SECTIONS - 1 ? 0.1f : 2.0f;
      o.body_X[44][s][r] = radius * std::sin(a);
      o.body_Y[44][s][r] = radius * std::cos(a);
      o.body_Z[44][s][r] = (float)s;
    }
  for (int version : {740, 700}) {
    SCOPED_TRACE(version);
    const std::string rel = "Aircraft/Legacy/Old" + std::to_string(version) + ".acf";
    fs::create_directories(app.file("Aircraft/Legacy"));
    const std::string bytes = old_file_of(o, version);
    FILE*             out   = std::fopen(app.file(rel).c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    test_alerts().clear();
    ASSERT_EQ(load(0, app.file(rel)), 1);
    EXPECT_TRUE(test_alerts().empty());
    EXPECT_STREQ(veh[0].tailnum, "N172K");
    EXPECT_STREQ(veh[0].wing[9].Rafl0, "NACA 0009 (symmetrical).afl");
  }
}

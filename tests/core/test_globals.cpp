// The global instances as they stand before the entry point, the image
// buffers, the shared constants and the resource folders.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "flightmodel/wind.h"
#include "render/lightning-stars.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "support/start_snapshot.h"
#include "support/test_support.h"

// The rows read the globals while the test body runs, not from a snapshot, so a test that changes
// one of them earlier in the same process must put it back or its row fails here. Each value is
// widened to double so that integers and floats fit one table.
TEST(Globals, ValuesSetBeforeTheEntryPoint) {
  struct Case {
    const char* name;
    double      got, want;
  } cases[] = {
      {"num_units", (double)num_units, 1},
      {"r_manual_lighting", r_manual_lighting, 1.0},
      {"g_manual_lighting", g_manual_lighting, 1.0},
      {"b_manual_lighting", b_manual_lighting, 1.0},
      {"ins_type (no instrument outside the panel pass)", (double)ins_type, -1},
      {"ins_size", ins_size, 1.0},
      {"zoom.Preq_zoom", zoom.Preq_zoom, 1.0},
      {"zoom.Pact_zoom", zoom.Pact_zoom, 1.0},
      {"zoom.Preq_lookdown", zoom.Preq_lookdown, 0},
      {"zoom.Pact_lookdown", zoom.Pact_lookdown, 0},
      {"zoom.Pcirc_dist", zoom.Pcirc_dist, 4.0},
      {"zoom.Pcirc_psi_rad", zoom.Pcirc_psi_rad, 0.765},
      {"zoom.Pcirc_the_rad", zoom.Pcirc_the_rad, 0.765},
      {"zoom.Pmap3_zoom", zoom.Pmap3_zoom, 1.0},
      {"zoom.Pmap3_psi_rad", zoom.Pmap3_psi_rad, 0.765},
      {"zoom.Pmap3_the_rad", zoom.Pmap3_the_rad, 0.765},
      {"zoom.Pmap_zoom", zoom.Pmap_zoom, 1.5},
      {"zoom.Pmap_osx_mtr", zoom.Pmap_osx_mtr, 0},
      {"zoom.Pmap_osz_mtr", zoom.Pmap_osz_mtr, 0},
      // The computed constants: hand arithmetic on the frame 20..300 x -110..110.
      {"io_dx", io_dx, 280},
      {"io_cx", io_cx, 160},
      {"io_dy", io_dy, 220},
      {"io_cy", io_cy, 0},
      {"max_dis_traff", max_dis_traff, 46300},
  };
  // Both sides are narrowed to float first: a float holding 0.765 and the double literal 0.765
  // differ once widened, and an exact double comparison would fail on them.
  for (const Case& c : cases) EXPECT_FLOAT_EQ((float)c.got, (float)c.want) << c.name;
  // 46300^2 = 2 143 690 000 m^2, held in a float.
  EXPECT_NEAR(sqr_max_dis_lite, 2143690000.0, 256.0);
}

namespace {

// Taken before the first test of the process runs (tests/support/start_snapshot.h).
void take_containers_and_strings(StartChecks& out) {
  // The terms are joined into one flag, so a failure names the group and not the container that
  // held something.
  out.push_back({"menu, packages, nav and object vectors",
                 menu.empty() && scenery_packages.empty() && vec_apt.empty() && vec_nav.empty() &&
                     vec_fix.empty() && vec_loa.empty() && vec_hia.empty() && vec_rwy_geo.empty() &&
                     vec_mod.empty() && vec_any_car.empty() && vec_bro.empty()});
  out.push_back({"hashes and the object index",
                 apt_hash.empty() && nav_hash.empty() && vec_mod_index.empty() && tex_hash.empty()});
  // Each slot gets its own entry with its number in the name, so a failure tells which slot had
  // parts.
  for (int s = 0; s < FLT_SLOT_COUNT; s++)
    out.push_back({"flt slot " + std::to_string(s) + " parts",
                   flt[s].engn.empty() && flt[s].wing.empty() && flt[s].gear.empty()});
  // The two arrays are sampled at one index each, g_file at 0 and g_path at 999; the other
  // elements are not looked at.
  out.push_back({"strings", stl_s.empty() && version_str_net.empty() && g_file[0].empty() && g_path[999].empty()});
  out.push_back({"files closed", !(ouf.is_open() || xer.is_open() || cyc.is_open() || dat.is_open() ||
                                   inf[0].is_open() || inf[1].is_open())});
  out.push_back({"GL extension entry points unset",
                 glActiveTextureARB == nullptr && wglSetPbufferAttribARB == nullptr});
}

// This initialiser runs during static initialisation, before main, and hands over the function
// itself. The pointer it keeps is how the test below reaches the recorded checks.
const StartChecks* const containers_and_strings = start_snapshot(take_containers_and_strings);

}  // namespace

// Judges the recorded entries instead of the live globals, so tests that fill containers or open
// files earlier in the process do not change the result.
TEST(Globals, ContainersAndStringsStartEmpty) { expect_start_checks(containers_and_strings); }

// Index 0 of each array is Earth and index 1 is Mars. Some rows depend on each other: the _os
// values are half the plain ones (3 and 9 give 1.5 and 4.5), and the visibility in metres is the
// nautical miles times 1852 (25 gives 46300, 100 gives 185200).
TEST(Globals, SharedConstantsByPlanet) {
  struct Case {
    const char* name;
    double      earth, mars, want_earth, want_mars;
  } cases[] = {
      {"lat_secs", (double)lat_secs[0], (double)lat_secs[1], 2, 6},
      {"lon_secs", (double)lon_secs[0], (double)lon_secs[1], 3, 9},
      {"lat_secs_os", lat_secs_os[0], lat_secs_os[1], 1.0, 3.0},
      {"lon_secs_os", lon_secs_os[0], lon_secs_os[1], 1.5, 4.5},
      {"lat_buff", lat_buff[0], lat_buff[1], 0.475, 2.375},
      {"lon_buff", lon_buff[0], lon_buff[1], 0.95, 3.8},
      {"max_vis_ter_mtrs", max_vis_ter_mtrs[0], max_vis_ter_mtrs[1], 46300, 185200},
      {"max_vis_ter_nm", max_vis_ter_nm[0], max_vis_ter_nm[1], 25, 100},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ((float)c.earth, (float)c.want_earth) << c.name;
    EXPECT_FLOAT_EQ((float)c.mars, (float)c.want_mars) << c.name;
  }
  int days = 0;
  for (int m = 0; m < 12; m++) days += days_in_month[m];
  EXPECT_EQ(days, 365);
  // The sum alone would still pass if a day moved from one month to another; this fixes February
  // at its length in a common year.
  EXPECT_EQ(days_in_month[1], 28);
}

// Each image buffer starts on 16 bytes inside its own backing store and
// leaves a whole 1024 x 1024 RGBA image before the store ends.
TEST(Globals, ImageBuffersAlignedInsideTheirStorage) {
  struct Buf {
    const char*    name;
    const uint8_t* p;
    const uint8_t* store;
  } bufs[1 + COCKPIT_VIEWS];
  bufs[0] = {"scratch_array", scratch_array, scratch_array_storage};
  for (int v = 0; v < COCKPIT_VIEWS; v++) bufs[1 + v] = {"cockpit_array", cockpit_array[v], cockpit_array_storage[v]};
  for (int i = 0; i < 1 + COCKPIT_VIEWS; i++) {
    const Buf& b = bufs[i];
    // Stops the test on a null pointer, since the checks below do arithmetic with it.
    ASSERT_NE(b.p, nullptr) << b.name << " " << i;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b.p) % 16, 0u) << b.name << " " << i;
    EXPECT_GE(b.p, b.store) << b.name << " " << i;
    EXPECT_LT(b.p - b.store, 16) << b.name << " " << i;
    // An image takes 1024 * 1024 * 4 = 4194304 bytes, and the store is taken to have 15 more. In
    // the worst case the buffer starts 15 bytes in and ends exactly at 4194319. The size is
    // written out here, so it must change together with the storage.
    EXPECT_LE(b.p + 4194304, b.store + 4194319) << b.name << " " << i;
  }
  // The last byte of the last view is writable (ASan checks the bounds).
  cockpit_array[COCKPIT_VIEWS - 1][4194303] = 7;
  EXPECT_EQ(cockpit_array[COCKPIT_VIEWS - 1][4194303], 7);
  // The buffer is shared by the whole process, so the marker byte does not stay behind for later
  // tests.
  cockpit_array[COCKPIT_VIEWS - 1][4194303] = 0;
}

TEST(Globals, ResourceFoldersFollowTheProgramFolder) {
  set_resource_paths("/opt/kavrel/");
  struct Case {
    // A reference to the live global, not a copy: the comparison has to run before the strings are
    // cleared at the end.
    const std::string& got;
    const char*        want;
  } cases[] = {
      {app_path, "/opt/kavrel/"},
      {wrk_path, "/opt/kavrel/"},
      {gen_path, "/opt/kavrel/Resources:Preferences:Kavrel 8 Tolvik.prf"},
      {res_path, "/opt/kavrel/Resources:Preferences:Kavrel 8 Resolution.prf"},
      {afl_path, "/opt/kavrel/Airfoils:"},
      {fms_path, "/opt/kavrel/Output:FMS plans:"},
      {gam_path, "/opt/kavrel/Pellary Resources:saved games:"},
      {tra_path, "/opt/kavrel/Ravok Output:tracks:"},
      {spa_path, "/opt/kavrel/Quorrin Resources:spaceships:"},
      {cus_path, "/opt/kavrel/Custom Scenery:"},
      {scn_path, "/opt/kavrel/Resources:"},
      {mar_path, "/opt/kavrel/Resources:Mars nav data:"},
      {key_path, "/opt/kavrel/Instructions:keys:"},
      {obj_path, "/opt/kavrel/Resources:objects:"},
  };
  // The table checks only some of the folders, while the clearing below covers more. A path newly
  // set by set_resource_paths has to join that list, or it stays set for later tests.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  // Put the folders back as they were before the entry point.
  for (std::string* s : {&app_path, &wrk_path, &gen_path, &res_path, &afl_path, &wpn_path, &acf_path, &sit_path,
                         &mov_path, &log_path, &fms_path, &gam_path, &tra_path, &car_path, &spa_path, &reg_path,
                         &wav_path, &bmp_path, &pla_path, &cus_path, &def_path, &scn_path, &ear_path, &mar_path,
                         &men_path, &txt_path, &key_path, &obj_path})
    s->clear();
}

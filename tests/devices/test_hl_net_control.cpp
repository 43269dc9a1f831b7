// test_hl_net_control.cpp -- the messages that place objects and drive this
// program from another: received through the drain (NET_test_receive, the
// sender's address chosen per case) and observed in the records, the traces
// and the packets kept by the send recorder.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/terrain_query.h"
#include "devices/HL_NET.h"
#include "render/puffs.h"
#include "scenery/IO_OBJ.h"
#include "support/test_support.h"

namespace net_control {

constexpr uint32_t LOOPBACK = 0x0100007Fu;  // 127.0.0.1, network order
constexpr uint32_t STRANGER = 0x0302010Au;  // 10.1.2.3, in no slot
constexpr uint32_t PEER_B   = 0x0502000Au;  // 10.0.2.5

// Stands in for the object loader and accepts every path, so M == 7 in a slot proves the loader
// was reached, and -1 that the path was turned away before it.
int model_seven(const std::string&, int, int) { return 7; }

// Lays out four label characters, one index byte, then the payload from offset 5. The label needs
// at least four characters; a null payload with n == 0 gives a bare five-byte message, as QUIT and
// PING use.
std::vector<uint8_t> datagram(const char* label, const void* payload, size_t n, int index = 20) {
  std::vector<uint8_t> d(label, label + 4);
  d.push_back((uint8_t)index);
  d.insert(d.end(), (const uint8_t*)payload, (const uint8_t*)payload + n);
  return d;
}
// A record in network order, as a peer sends it.
template <class T> std::vector<uint8_t> wire(const char* label, T rec) {
  // The record came by value, so only this copy is reversed. A caller can change its own record
  // and send it again, as the ISET case does.
  rev_bytes(label, &rec, (int)sizeof rec);
  return datagram(label, &rec, sizeof rec);
}
// The length comes from the string and not from a terminator, so zero bytes inside the text are
// sent and none is added at the end.
std::vector<uint8_t> text(const char* label, const std::string& t) { return datagram(label, t.data(), t.size()); }

// Each test fills the global records, feeds messages through receive(), and reads the outcome from
// the records, from log or from the recorded packets. As that state is global, SetUp resets it
// before a test and TearDown undoes the hooks, the slots and the quit flag.
class NetControl : public ::testing::Test {
protected:
  std::string log;
  void SetUp() override {
    test_reset_records();
    NET_test_reset();
    NET_test_record(true);
    PUFF_test_record(true);
    build_obs_set_test_hook(model_seven);
    // The traces are collected in log, which the tests search and clear between cases.
    xer.open_memory(&log, false);
    // The same radius is used for deg_per_m in the first test; change both together, or the
    // offsets in metres no longer fall on either side of the 1000 m limit.
    con.planet_rad = 6378145.0f;
    con.degtorad   = 0.0174532925f;
    con.radtodeg   = 57.2957795f;
    stg.num_acf    = 1;
    // One period is 0.05 s, so a slot moving at 15 m/s advances 0.75 m per plot_objects call.
    mnw.prd_FM     = 0.05f;
  }
  void TearDown() override {
    NET_test_reset();
    PUFF_test_record(false);
    build_obs_set_test_hook(nullptr);
    // Slots left in use would let their senders be heard in the next test, and g_done stays 1
    // after a QUIT that was obeyed.
    net   = {};
    g_done = 0;
    xer.close();
  }
  // Queues one datagram and drains it at once, so its effects can be checked on return. The
  // default sender is loopback, which is heard without holding a slot.
  static void receive(const std::vector<uint8_t>& d, uint32_t from = LOOPBACK) {
    NET_test_receive(d.data(), (int)d.size(), from);
    NET_listen();
  }
  // The fields not named here, among them on_ground and smoke_size, start at zero; a test that
  // needs them sets them on the returned record.
  static objL_struct place(int i, double lat, double lon, double ele, float psi = 0, float the = 0, float phi = 0) {
    objL_struct l{};
    l.index          = i;
    l.lat_lon_ele[0] = lat, l.lat_lon_ele[1] = lon, l.lat_lon_ele[2] = ele;
    l.psi_the_phi[0] = psi, l.psi_the_phi[1] = the, l.psi_the_phi[2] = phi;
    return l;
  }
  static objN_struct model(int i, const char* path) {
    objN_struct n{};
    n.index = i;
    // Copying one character less than the field holds leaves the zeroed last byte as terminator,
    // whatever the length of the path.
    strncpy(n.path, path, sizeof n.path - 1);
    return n;
  }
  static int count(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
    return n;
  }
  // Counts recorded packets by label; a negative slot counts them over all slots, so a total can
  // show that no further slot was sent to.
  static int sent(const char* label, int slot = -1) {
    int n = 0;
    for (const NetSentPacket& p : NET_test_sent()) n += p.label == label && (slot < 0 || p.slot == slot);
    return n;
  }
};

// ---------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------
TEST_F(NetControl, ObjlPlacesSteersAndJumps) {
  // The local frame of a point: its changes are what the rates answer to.
  auto local = [](double lat, double lon, double ele, double* x, double* y, double* z) {
    xdob_xyz_with_latlonel(x, y, z, lat, lon, ele);
  };
  const double lat0 = 34.1, lon0 = -117.2;
  double       x0, y0, z0;
  local(lat0, lon0, 300.0, &x0, &y0, &z0);

  // First placement: exactly there, at rest, psi and q from the packet.
  mnw.totl_time = 10.0f;
  receive(wire("OBJL", place(3, lat0, lon0, 300.0, 90.0f)));
  // A reference to the live slot, so the checks in the loop see each new message. The state before
  // a message has to be copied, as is done with before.
  const obj7_struct& o = arr_obj7[3];
  EXPECT_EQ(o.inited, 1);
  EXPECT_FLOAT_EQ(o.x, (float)x0);
  EXPECT_FLOAT_EQ(o.y, (float)y0);
  EXPECT_FLOAT_EQ(o.psi, 90.0f);
  EXPECT_EQ(o.vx, 0.0f);
  // A quaternion holds half the angle: heading 90 gives cos 45 and sin 45, both about 0.7071, in
  // q[0] and q[3].
  EXPECT_NEAR(o.q[0], std::cos(45.0 * M_PI / 180.0), 1e-6);  // a quarter turn about the heading axis
  EXPECT_NEAR(o.q[3], std::sin(45.0 * M_PI / 180.0), 1e-6);

  struct Case {
    float       dt_s;      // after the last placement
    double      dlat_deg;  // the new point's offset
    float       dpsi_deg;
    bool        placed;    // jumps there (rates 0) rather than steering
    const char* note;
  };
  // 10 m of latitude is 10 / 111 km of a degree at this radius.
  const double deg_per_m = 180.0 / (M_PI * 6378145.0);
  // One metre is about 0.00000898 degrees of latitude here. The 999 m and 1001 m cases sit on
  // either side of the distance at which steering changes to placing.
  const Case   cases[] = {
      {1.0f, 10.0 * deg_per_m, 0.0f, false, "10 m in 1 s: 15 m/s towards it, position kept"},
      {0.0f, 10.0 * deg_per_m, 0.0f, false, "same frame: dt taken as 0.01 s"},
      {1.0f, 999.0 * deg_per_m, 0.0f, false, "under 1000 m: steered"},
      {1.0f, 1001.0 * deg_per_m, 0.0f, true, "over 1000 m: placed"},
      {1.0f, 0.0, -182.0f, false, "heading 90 to -92: the wrapped half takes the short way"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    const obj7_struct before = o;
    // The clock alone sets the time step. The last reset message of the previous round arrived at
    // the current totl_time, so dt_s counts from there.
    mnw.totl_time += c.dt_s;
    double x1, y1, z1;
    local(lat0 + c.dlat_deg, lon0, 300.0, &x1, &y1, &z1);
    // The slot's own position is where the change is measured from.
    double blat = lat0 + c.dlat_deg;
    receive(wire("OBJL", place(3, blat, lon0, 300.0, before.psi + c.dpsi_deg)));
    // Mirrors the lower limit on the time step: with no time passed, 10 m over 0.01 s is 1000 m/s,
    // and the expected rate is 1500 m/s instead of a division by zero.
    const float dt = c.dt_s <= 0.01f ? 0.01f : c.dt_s;
    // Both ends are taken in single precision, as the slot keeps them, so the rounding of large
    // coordinates enters the expected change as well.
    const float dz = (float)z1 - before.z, dx = (float)x1 - before.x;
    if (c.placed) {
      EXPECT_FLOAT_EQ(o.z, (float)z1);
      EXPECT_EQ(o.vz, 0.0f);
    } else {
      EXPECT_FLOAT_EQ(o.z, before.z);
      EXPECT_FLOAT_EQ(o.x, before.x);
      // The expected rate is the change over dt plus half as much again: 10 m in 1 s gives 10 + 5
      // = 15 m/s. The tolerance grows with the rate, and its fixed part covers a change of zero.
      EXPECT_NEAR(o.vz, 1.5f * dz / dt, 1e-3f * std::fabs(dz / dt) + 1e-4f);
      EXPECT_NEAR(o.vx, 1.5f * dx / dt, 1e-3f * std::fabs(dx / dt) + 1e-4f);
    }
    if (c.dpsi_deg != 0.0f) {
      // Raw -182 deg/s plus half of the wrapped +178: -93 deg/s.
      EXPECT_NEAR(o.R, -182.0f + 0.5f * 178.0f, 1e-3f);
    }
    // Back onto the first point for the next case.
    mnw.totl_time += 5.0f;
    // A jump of over 1000 m places the slot and clears its rates, so going out and back leaves it
    // at rest on the first point. After the 1001 m case this point is only 999 m away and is
    // steered to, but the way back is 1001 m and places. The second trip, to 3000 m, is a jump
    // from either position.
    receive(wire("OBJL", place(3, lat0 + 2000.0 * deg_per_m, lon0, 300.0, 90.0f)));
    receive(wire("OBJL", place(3, lat0, lon0, 300.0, 90.0f)));
    mnw.totl_time += 5.0f;
    receive(wire("OBJL", place(3, lat0 + 3000.0 * deg_per_m, lon0, 300.0, 90.0f)));
    mnw.totl_time += 5.0f;
    receive(wire("OBJL", place(3, lat0, lon0, 300.0, 90.0f)));
    // Stops the test if the slot is still moving, since the later cases all assume a start at
    // rest.
    ASSERT_EQ(o.vz, 0.0f);
  }
}

TEST_F(NetControl, ObjlAndObjnRefusals) {
  struct Case {
    objL_struct rec;
    const char* note;
  };
  const double nan = std::nan("");
  // Each record has one bad field and is otherwise acceptable, so a refusal can only come from
  // that field. Valid indices run from 0 to 199.
  const Case   cases[] = {
      {place(200, 34.0, -117.0, 0.0), "index at the top"},
      {place(-1, 34.0, -117.0, 0.0), "negative index"},
      {place(5, 91.0, -117.0, 0.0), "latitude past the pole"},
      {place(5, 34.0, 180.5, 0.0), "longitude past 180"},
      {place(5, nan, -117.0, 0.0), "latitude not a number"},
      {place(5, 34.0, -117.0, 0.0, std::nanf("")), "heading not a number"},
  };
  mnw.track_net = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    log.clear();
    receive(wire("OBJL", c.rec));
    // The whole table is searched, not just the index sent, so a bad index that landed in some
    // other slot would show up too.
    for (const obj7_struct& o : arr_obj7) ASSERT_EQ(o.inited, 0);
  }
  log.clear();
  receive(wire("OBJL", place(200, 34.0, -117.0, 0.0)));
  EXPECT_NE(log.find("We made it to handle_OBJL but cant do anything since the index sent in is 200, which is at or "
                     "above the maximum of 200!"),
            std::string::npos);

  // Paths: out of the program's folder is refused before the loader.
  struct PathCase {
    const char* path;
    int         M;
  };
  // The colon separates folders. The good path comes first and leaves M at 7, so the -1 after it
  // shows that a refused path overwrites the earlier model instead of keeping it.
  const PathCase paths[] = {{"objects:tower.obj", 7}, {"..:..:etc:passwd", -1}, {":abs:x.obj", -1}};
  for (const PathCase& p : paths) {
    SCOPED_TRACE(p.path);
    receive(wire("OBJN", model(4, p.path)));
    EXPECT_EQ(arr_obj7[4].M, p.M);
    EXPECT_EQ(arr_obj7[4].inited, 0);  // a model does not place the slot
  }
  log.clear();
  receive(wire("OBJN", model(250, "x.obj")));
  EXPECT_NE(log.find("We made it to handle_OBJN but cant do anything since the index sent in is 250"), std::string::npos);
}

TEST_F(NetControl, ObjnOfAMalformedFileGivesMinusOneAndTheRunGoesOn) {
  build_obs_set_test_hook(nullptr);
  TestTempDir app;
  app.write("bad.obj", "A\r\n700\r\nOBJ\r\n\r\nnone\r\n\r\nWIBBLE 1 2 3\r\nend\r\n");
  // app_path is global and is put back on the last line. The checks here are EXPECT, which carry
  // on after a failure; an ASSERT could leave before the path is restored.
  const std::string keep = app_path;
  app_path               = app.path();
  mnw.track_net          = 1;
  receive(wire("OBJN", model(9, "bad.obj")));
  EXPECT_EQ(arr_obj7[9].M, -1);
  EXPECT_NE(log.find("build_obs_refusing: 'bad.obj'"), std::string::npos) << log;
  // M is already -1 from the malformed file, so it is the trace below that tells a missing file
  // from an unreadable one.
  receive(wire("OBJN", model(9, "missing.obj")));
  EXPECT_EQ(arr_obj7[9].M, -1);
  EXPECT_NE(log.find("I COULD NOT FIND THAT OBJECT!"), std::string::npos);
  app_path = keep;
}

TEST_F(NetControl, PlotObjectsDrawsOnlyLoadedSlotsAndDeadReckons) {
  mnw.track_net = 1;
  mnw.totl_time = 1.0f;
  receive(wire("OBJL", place(0, 0.01, 0.02, 100.0)));
  mnw.totl_time = 2.0f;
  // The second message, 10 m higher and 1 s later, is close enough to be steered to, which gives
  // the slot a speed for plot_objects to apply.
  objL_struct moving = place(0, 0.01, 0.02, 110.0);
  moving.smoke_size  = 5.0f;
  // Near the frame's centre, where single precision keeps centimetres.
  receive(wire("OBJL", moving));  // 10 m up in 1 s: 15 m/s along the local up there
  const obj7_struct& o = arr_obj7[0];
  double x0, y0d, z0, x1, y1, z1;
  xdob_xyz_with_latlonel(&x0, &y0d, &z0, 0.01, 0.02, 100.0);
  xdob_xyz_with_latlonel(&x1, &y1, &z1, 0.01, 0.02, 110.0);
  ASSERT_NEAR(o.vy, 1.5 * (y1 - y0d), 0.01);
  // The length of the whole velocity is checked as well: 1.5 times 10 m in 1 s is 15 m/s, whatever
  // small part falls on x and z.
  ASSERT_NEAR(std::sqrt(o.vx * o.vx + o.vy * o.vy + o.vz * o.vz), 15.0f, 0.05f);

  // Placed without a model: neither moved nor drawn.
  log.clear();
  const float y0 = o.y;
  plot_objects();
  EXPECT_EQ(log.find("PLOT object #0"), std::string::npos);
  EXPECT_EQ(o.y, y0);

  // With its model: moved by one period and drawn there.
  receive(wire("OBJN", model(0, "tower.obj")));
  struct Frame {
    int         paused, puff10;
    float       dy;     // the move this frame
    size_t      puffs;  // smoke started this frame
    const char* note;
  };
  // The expected moves use o.vy as it is now. That holds for all three frames because no OBJL
  // arrives in the loop to change the rates.
  const Frame frames[] = {
      {0, 0, 0.05f * o.vy, 0, "flying, no pulse: moved, no smoke"},
      {0, 1, 0.05f * o.vy, 1, "the 0.1-s pulse: one puff of size 5, kind 18"},
      {1, 1, 0.0f, 1, "paused: held, smoke still on the pulse"},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.note);
    log.clear();
    // Starts the list of puffs afresh for each frame; without it the third frame would count the
    // second frame's puff too.
    PUFF_test_record(true);
    mnw.paused      = f.paused;
    mnw.puff10      = f.puff10;
    const float yb  = o.y;
    plot_objects();
    EXPECT_NEAR(o.y - yb, f.dy, 1e-3f);
    EXPECT_NE(log.find("PLOT object #0 which is Tolvik index 7 at location:"), std::string::npos);
    ASSERT_EQ(PUFF_test_calls().size(), f.puffs);
    if (f.puffs) {
      EXPECT_EQ(PUFF_test_calls()[0].size, 5.0f);
      EXPECT_EQ(PUFF_test_calls()[0].color, 18);
      // The puff starts without the object's climb of about 15 m/s.
      EXPECT_EQ(PUFF_test_calls()[0].vy, 0.0f);
    }
  }
}

TEST_F(NetControl, OnGroundFollowsTheTerrainAlsoPaused) {
  mnw.totl_time     = 1.0f;
  objL_struct first = place(1, 34.0, -117.0, 500.0);
  first.on_ground   = 1;
  receive(wire("OBJL", first));
  mnw.totl_time     = 2.0f;
  // 0.0001 degrees of latitude is about 11 m, far below 1000 m, so the slot is steered and has a
  // vz to move by.
  objL_struct next  = place(1, 34.0001, -117.0, 500.0);
  next.on_ground    = 1;
  receive(wire("OBJL", next));
  receive(wire("OBJN", model(1, "truck.obj")));
  obj7_struct& o = arr_obj7[1];
  for (int paused : {0, 1}) {
    mnw.paused    = paused;
    o.y           = 12345.0f;  // anywhere but the ground
    // Worked out before the call, because plot_objects changes o.z. Pausing stops the move along z
    // but not the fitting to the ground.
    const float z = o.z + (paused ? 0.0f : 0.05f * o.vz);
    plot_objects();
    EXPECT_FLOAT_EQ(o.z, z);
    // The height is looked up at the position after the move, so terrain from before the move
    // would not do on sloping ground.
    EXPECT_FLOAT_EQ(o.y, return_terrain_y(o.x, o.z, 23));
  }
}

// ---------------------------------------------------------------------------
// Settings, selections, failures
// ---------------------------------------------------------------------------
TEST_F(NetControl, GsetTargetsRangesAndDrops) {
  struct Case {
    int         index;
    float       v;
    float*      f;
    int32_t*    i;
    float       want;
    const char* note;
  };
  ren.FOV     = 45.0f;
  stg.num_acf = 2;
  // The order matters: a dropped message is expected to leave the value of an earlier case. The
  // 500 held to 160 is what the not-a-number, index 22 and index -1 cases find unchanged.
  const Case cases[] = {
      {19, 60.7f, &ren.FOV, nullptr, 60.7f, "field of view as sent"},
      {19, 500.0f, &ren.FOV, nullptr, 160.0f, "held to its screen's range"},
      {19, std::nanf(""), &ren.FOV, nullptr, 160.0f, "not a number: dropped"},
      {5, 3.9f, nullptr, &stg.num_acf, 3.0f, "aircraft count truncated"},
      {5, 40.0f, nullptr, &stg.num_acf, 10.0f, "never past the ten aircraft"},
      {5, -2.0f, nullptr, &stg.num_acf, 1.0f, "at least the user's"},
      {7, 9.0f, nullptr, &stg.draw_objs_06, 6.0f, "object density 0 to 6"},
      {22, 1.0f, &ren.FOV, nullptr, 160.0f, "an index past the table changes nothing"},
      {-1, 1.0f, &ren.FOV, nullptr, 160.0f, "nor a negative one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    receive(wire("GSET", gset_struct{c.index, c.v}));
    // Each case sets one of the two pointers, according to whether its setting is a float or an
    // integer.
    if (c.f) EXPECT_FLOAT_EQ(*c.f, c.want);
    if (c.i) EXPECT_EQ(*c.i, (int)c.want);
  }
}

TEST_F(NetControl, SelectionsFailuresAndIset) {
  auto ints = [](const char* label, std::vector<int32_t> v) {
    // Each number is reversed on its own as a DSEL item, whichever label the datagram then
    // carries, so a list can have any length.
    for (int32_t& x : v) rev_bytes("DSEL", &x, 4);
    return datagram(label, v.data(), v.size() * 4);
  };
  receive(ints("DSEL", {18, 300, 3}));
  EXPECT_EQ(mnw.Binet[18], 1);
  EXPECT_EQ(mnw.Binet[44], 1);  // 300 keeps its low 8 bits
  EXPECT_EQ(mnw.Binet[3], 1);
  // Undoes one of the three selections made above, so the 0 is a real change and not the starting
  // value.
  receive(ints("USEL", {3}));
  EXPECT_EQ(mnw.Binet[3], 0);
  receive(ints("DCOC", {250, 7}));  // 250 is past the groups: only 7
  EXPECT_EQ(mnw.Breal[7], 1);
  EXPECT_NE(log.find("You requested a data inet output value that is greater than max!"), std::string::npos);
  receive(ints("UCOC", {7}));
  EXPECT_EQ(mnw.Breal[7], 0);
  // An overlong list is refused as a whole, unlike the single bad entry 250 above, which is
  // skipped while the 7 after it still counts.
  receive(ints("DSEL", std::vector<int32_t>(200, 5)));  // 200 entries: none applied
  EXPECT_EQ(mnw.Binet[5], 0);
  EXPECT_NE(log.find("Too many inet data output selections requested!"), std::string::npos);

  // Failure numbers travel as reversed groups of four bytes.
  struct Fail {
    const char* label;
    std::string bytes;
    int         id;
    int         stat;
  };
  // The bytes 0, '6', '1', '4' turned round read "416" with its terminator. "007" becomes 700 and
  // is held to 589, and letters give 0. The literals are split because "\0614" would be read as
  // the octal escape \061 and a 4; the length 4 keeps the leading zero byte. RECO follows FAIL on
  // the same number, so the state has to change.
  const Fail fails[] = {
      {"FAIL", std::string("\0" "614", 4), 416, FAIL_STAT_FAILED},
      {"RECO", std::string("\0" "614", 4), 416, FAIL_STAT_MTBF},
      {"FAIL", std::string("\0" "007", 4), 589, FAIL_STAT_FAILED},
      {"FAIL", std::string("\0" "cba", 4), 0, FAIL_STAT_FAILED},
      {"RECO", std::string("\0" "cba", 4), 0, FAIL_STAT_MTBF},
  };
  for (const Fail& f : fails) {
    SCOPED_TRACE(f.bytes);
    receive(text(f.label, f.bytes));
    EXPECT_EQ(flt[0].fail_stat[f.id], f.stat);
  }

  iset_struct s{};
  s.index = 19;
  memcpy(s.their_ip_str, "192.168.001.020X", 16);  // no terminator in the field
  // Six characters arrive and five are kept: the last place is given up to the terminator, as with
  // the X of the address.
  memcpy(s.their_port_str, "490011", 6);
  s.use_ip = 1;
  receive(wire("ISET", s));
  EXPECT_STREQ(net.their_ip_str[19], "192.168.001.020");
  EXPECT_STREQ(net.their_port_str[19], "49001");
  EXPECT_EQ(net.use_ip[19], 1);
  s.index = 40;
  receive(wire("ISET", s));
  // Index 40 must be dropped, not held down to 39.
  EXPECT_EQ(net.use_ip[39], 0);
}

// ---------------------------------------------------------------------------
// Map placement, airports
// ---------------------------------------------------------------------------
TEST_F(NetControl, PmapPlacesAnAircraftOrRefuses) {
  // Longitude -117.25, latitude 34.125, heading 270, 1500 m, 60 m/s, power 1.
  auto pmap = [](const char* aircraft, const char* lat = "5341250") {
    // The fields are joined without separators: 7 + 7 + 3 + 6 + 5 + 3 + 2 = 33 characters.
    // Longitude and latitude are sent with 500 added and four decimals: 3827500 is 382.75 - 500 =
    // -117.25, and 5341250 is 534.125 - 500 = 34.125.
    return std::string("3827500") + lat + "270" + "001500" + "00060" + "001" + aircraft;
  };
  stg.num_acf = 4;
  receive(text("PMAP", pmap("03")));
  EXPECT_FLOAT_EQ(stg.cus_lon, -117.25f);
  EXPECT_FLOAT_EQ(stg.cus_lat, 34.125f);
  EXPECT_FLOAT_EQ(stg.cus_psi_true, 270.0f);
  EXPECT_FLOAT_EQ(stg.cus_alt_mtrs, 1500.0f);
  EXPECT_FLOAT_EQ(stg.cus_v_msc, 60.0f);
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, 34.125, -117.25, 1500.0);
  EXPECT_NEAR(flt[3].dob_x, x, 1.0);
  EXPECT_NEAR(flt[3].dob_z, z, 1.0);

  struct Case {
    std::string t;
    const char* note;
  };
  // By the same rule 6000000 means 600 - 500 = 100 degrees, beyond the pole. Aircraft are numbered
  // from 0, so with four flown 03 is the last one accepted.
  const Case refused[] = {
      {pmap("07"), "aircraft 7 with four flown"},
      {pmap("12"), "aircraft 12"},
      {pmap("03").substr(0, 32), "32 characters"},
      {pmap("03", "53x1250"), "latitude not a number (-500.0001)"},
      {pmap("03", "6000000"), "latitude 100"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.note);
    // A mark that none of the texts would produce, so finding it again proves that nothing was
    // written.
    stg.cus_lat = 1.0f;
    receive(text("PMAP", c.t));
    EXPECT_EQ(stg.cus_lat, 1.0f);
  }
}

TEST_F(NetControl, PaptOfAnUnknownAirportIsReportedNotApplied) {
  // An arbitrary mark, to be found unchanged after the refusal.
  msc.loc_apt_wrl = 7;
  papt_struct a{};
  memcpy(a.apt_ID, "ZZZZ", 4);
  a.type_start = 601;
  receive(wire("PAPT", a));
  EXPECT_EQ(msc.loc_apt_wrl, 7);
  EXPECT_NE(log.find("Out of range APT data!"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Quit, unknown senders, the automatic set-up
// ---------------------------------------------------------------------------
TEST_F(NetControl, QuitRelaysToEachSlotThenQuits) {
  for (int s : {0, 17}) {
    net.use_ip[s] = 1;
    strcpy(net.their_ip_str[s], "127.0.0.1");
    strcpy(net.their_port_str[s], "49010");
  }
  // Called after the slots are filled, so that it finds their addresses and ports.
  NET_re_init();
  receive(datagram("QUIT", nullptr, 0));
  EXPECT_EQ(sent("QUIT", 0), 1);
  EXPECT_EQ(sent("QUIT", 17), 1);
  // Together with the two counts of one, a total of two shows that the unused slots got nothing.
  EXPECT_EQ(sent("QUIT"), 2);
  EXPECT_EQ(g_done, 1);
}

TEST_F(NetControl, DrivingMessagesFromUnknownSendersAreDroppedAndLoggedOnceASecond) {
  net.use_ip[18] = 1;
  strcpy(net.their_ip_str[18], "10.0.2.5");
  NET_re_init();
  mnw.real_time = 100.0f;
  // All 40 messages come at the same real_time, so only the first is logged.
  for (int k = 0; k < 20; k++) {
    receive(datagram("QUIT", nullptr, 0), STRANGER);
    receive(text("MENU", "308"), STRANGER);
  }
  EXPECT_EQ(g_done, 0);
  EXPECT_EQ(count(log, "NET_listen: dropped"), 1);
  mnw.real_time = 101.5f;
  receive(datagram("QUIT", nullptr, 0), STRANGER);
  EXPECT_EQ(count(log, "NET_listen: dropped"), 2);
  // Of 41 dropped messages the first line accounted for one; the 39 held back since then and the
  // new one make 40.
  EXPECT_NE(log.find("dropped 40 message(s)"), std::string::npos) << log;

  // A peer slot in use, and loopback, are heard.
  receive(text("FAIL", std::string("\0\0" "21", 4)), PEER_B);
  // The bytes 0, 0, '2', '1' turned round read 12.
  EXPECT_EQ(flt[0].fail_stat[12], FAIL_STAT_FAILED);
  receive(datagram("QUIT", nullptr, 0), PEER_B);
  // The same QUIT had no effect from STRANGER, so the sender's address alone makes the difference.
  EXPECT_EQ(g_done, 1);
}

TEST_F(NetControl, PingAndEchoFillTheMultiplayerSlots) {
  NET_re_init();
  receive(datagram("PING", nullptr, 0), PEER_B);  // the set-up is off
  EXPECT_EQ(net.use_ip[NET_SLOT_SCAN], 0);
  net.auto_set_mp = 1;
  net.our_ip_int  = (int32_t)PEER_B;
  // Everything else would now let the PING through, so the empty slot shows that our own address
  // is the reason.
  receive(datagram("PING", nullptr, 0), PEER_B);  // our own address
  EXPECT_EQ(net.use_ip[NET_SLOT_SCAN], 0);
  net.our_ip_int = 0;
  strcpy(net.their_port_str[NET_SLOT_SCAN], "49001");
  receive(datagram("PING", nullptr, 0), PEER_B);
  EXPECT_EQ(net.use_ip[NET_SLOT_SCAN], 1);
  EXPECT_STREQ(net.their_ip_str[NET_SLOT_SCAN], "10.0.2.5");
  EXPECT_EQ(sent("ECHO", NET_SLOT_SCAN), 1);

  // With slot 0 held by another address, the ECHO has to take the next free one.
  net.use_ip[0] = 1;  // slot 0 taken by someone else
  strcpy(net.their_ip_str[0], "10.9.9.9");
  receive(datagram("ECHO", nullptr, 0), PEER_B);
  EXPECT_EQ(net.use_ip[1], 1);
  EXPECT_STREQ(net.their_ip_str[1], "10.0.2.5");
  receive(datagram("ECHO", nullptr, 0), PEER_B);  // already held: no second slot
  EXPECT_EQ(net.use_ip[2], 0);
  for (int k = 0; k <= 8; k++) net.use_ip[k] = 1;
  // This address is in none of the slots, so it is not passed over as already held; its bytes read
  // 10.7.7.7.
  receive(datagram("ECHO", nullptr, 0), 0x0707070Au);  // all in use: the last changes peer
  EXPECT_STREQ(net.their_ip_str[8], "10.7.7.7");
}

TEST_F(NetControl, MouseFieldsAndShortPayloads) {
  mnw.top_win = 3;
  mnw.win_dx  = 1024.0f;
  mnw.win_dy  = 768.0f;
  // Each group of four is turned round on its own: 0, '2', '1', '5' reads 512 for x, and 0, '0',
  // '0', '6' reads 600 for y.
  receive(text("MOUS", std::string("\0" "215" "\0" "006", 8)));
  EXPECT_EQ(mnw.mx, 512.0f);
  EXPECT_EQ(mnw.my, 600.0f);
  receive(text("MOUS", std::string("\0\0" "21", 4)));  // the y group is missing: 0 ... as "" gives -1
  EXPECT_EQ(mnw.mx, 12.0f);
  EXPECT_EQ(mnw.my, -1.0f);
}

TEST_F(NetControl, SoundsOfMissingFilesTakeTheirEntryAndPlayNothing) {
  TestTempDir app;
  const std::string keep = app_path;
  app_path               = app.path();
  soun_struct s{};
  strcpy(s.path, "sounds:none.wav");
  // The record goes out as it stands, without wire(), since its path is text and has no byte order
  // to turn.
  receive(datagram("SOUN", &s, sizeof s));
  receive(datagram("SOUN", &s, sizeof s));
  EXPECT_STREQ(NET_sound_string(0), "sounds:none.wav");
  EXPECT_STREQ(NET_sound_string(1), "");  // the same path keeps its entry
  // One trace for two messages: the second finds the entry of the first, and the file is not tried
  // again.
  EXPECT_EQ(count(log, "SOUND_fill_buffer_refusing: 'sounds:none.wav'"), 1);
  app_path = keep;
}

// A peer's name fills its whole field; with the program's folder before it,
// it is longer than any path the program makes. It is refused as a missing
// file is, and the program goes on.
TEST_F(NetControl, SoundOfANameTooLongForAPathIsRefused) {
  TestTempDir app;
  const std::string keep = app_path;
  app_path               = app.path();
  soun_struct s{};
  // The 11 taken off are the 7 characters of "sounds:" and the 4 of ".wav", so the name and its
  // terminator fill the field exactly.
  const std::string name = "sounds:" + std::string(SOUN_PATH_CHARS - 1 - 11, 'x') + ".wav";
  ASSERT_EQ(name.size(), (size_t)SOUN_PATH_CHARS - 1);
  std::memcpy(s.path, name.c_str(), name.size() + 1);
  receive(datagram("SOUN", &s, sizeof s));
  // The full name is kept as entry 0 although no sound could be loaded for it.
  EXPECT_STREQ(NET_sound_string(0), name.c_str());
  EXPECT_EQ(count(log, "SOUND_fill_buffer_refusing: '" + name + "' is no sound we can play"), 1);
  // A shorter one after it still takes the next entry.
  strcpy(s.path, "sounds:none.wav");
  // The field still holds x's behind the shorter name; only the part before the terminator may
  // count.
  receive(datagram("SOUN", &s, sizeof s));
  EXPECT_STREQ(NET_sound_string(1), "sounds:none.wav");
  app_path = keep;
}

}  // namespace net_control

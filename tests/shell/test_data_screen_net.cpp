// The data screen's network tabs (2 and 3) in whole frames through injected
// clicks: the slots' rows, the address cleaning, the exclusive roles of a
// master's visuals, the heard lines, the data rate and the return to full
// simulation; pictures of both tabs saved for a person.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "screens/WINDOWS.h"
#include "screens/hl_dataout.h"
#include "graph_test_support.h"
#include "widget_test_support.h"

namespace data_screen_net_test {

// Row y of each slot, by hand: 600 down by 20, by 40 from slot 14.
struct SlotRow {
  int   slot;
  float y;
};
const SlotRow kTab3[] = {{9, 600},  {10, 580}, {11, 560}, {12, 540}, {13, 520}, {14, 480},
                         {15, 440}, {16, 400}, {17, 360}, {18, 320}, {19, 280}, {20, 240}};
float tab3_y(int slot) {
  for (const SlotRow& r : kTab3)
    if (r.slot == slot) return r.y;
  return -1;
}

class DataScreenNet : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (set_up_failed()) return;
    NET_test_reset();
    NET_test_record(true);  // the screen's address refresh opens no port of the program's
    net          = {};
    stg.datW_tab = 3;
    MACIBM_startwind(3, "test");
    frame();
  }
  void TearDown() override {
    g_OGL_inited = 0;
    NET_test_reset();
    net = {};
    ScreenFixture::TearDown();
  }
  void click(float x, float y) {
    move(x, y);
    press(x, y);
    release(x, y);
    frame();
  }
  // A check box drawn at (x, y) has its box 4 units higher.
  void click_box(float x, float y) { click(x, y + 4.0f); }
};

TEST_F(DataScreenNet, AddressesAreCleanedAndFieldsShowOnlyForSlotsInUse) {
  // A slot off: no field; on: its address and port fields.
  std::strcpy(net.their_ip_str[19], "127.0.0.1");
  std::strcpy(net.their_port_str[19], "49001");
  frame();
  std::vector<uint8_t> px = screen_read();
  // Screen 3 fills the window: canvas units are pixels, y from the bottom.
  auto field_ink = [](const std::vector<uint8_t>& p) { return screen_ink_in(p, 20, 279, 180, 290); };
  EXPECT_EQ(field_ink(px), 0);
  click_box(185.0f, 280.0f);
  ASSERT_EQ(net.use_ip[19], 1);
  frame();
  px = screen_read();
  EXPECT_GT(field_ink(px), 20);

  // A letter becomes '.' in the next frame; the 16th byte ends the text.
  std::memcpy(net.their_ip_str[19], "12a.0.0.1\0", 10);
  frame();
  EXPECT_STREQ(net.their_ip_str[19], "12..0.0.1");
  std::memset(net.their_ip_str[19], '7', NET_IP_CHARS);
  frame();
  EXPECT_EQ(std::strlen(net.their_ip_str[19]), 15u);
}

TEST_F(DataScreenNet, AMastersVisualTakesOneRoleAndAMasterNone) {
  struct Case {
    std::vector<int> on;      // slots in use before the click
    int              click;   // the slot whose box is clicked
    std::vector<int> want;    // slots in use after it
    const char*      note;
  };
  const Case cases[] = {
      {{15}, 9, {9}, "external monitor 1 switches the external cockpit off"},
      {{9, 10, 11, 12, 13, 14, 16, 17, 18}, 15, {15}, "a role of a visual switches off the master's slots and the others"},
      {{14}, 18, {18}, "the instructor station is a master's"},
      {{9, 18, 19, 20}, 19, {9, 18, 20}, "the data receiver is neither: only itself switched off"},
      {{16}, 16, {}, "switching the last role off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    for (int& u : net.use_ip) u = 0;
    for (int s : c.on) net.use_ip[s] = 1;
    frame();
    click_box(185.0f, tab3_y(c.click));
    for (int s = 9; s <= 20; s++) {
      bool want = false;
      for (int w : c.want) want = want || w == s;
      EXPECT_EQ(net.use_ip[s], want ? 1 : 0) << "slot " << s;
    }
  }
}

TEST_F(DataScreenNet, TheLastRoleOffReturnsTheAircraftToFullSimulationThatFrame) {
  net.use_ip[17]      = 1;
  flt[0].update_type  = 2;
  frame();
  EXPECT_EQ(flt[0].update_type, 2);  // still a visual
  click_box(185.0f, tab3_y(17));
  EXPECT_EQ(net.use_ip[17], 0);
  EXPECT_EQ(flt[0].update_type, 0);
}

TEST_F(DataScreenNet, HeardLinesForThirtySecondsAndTheDataRate) {
  // The frame's clock, 100 s on; each frame is then 0.05 s after the last.
  test_clock_now() += 100.0;
  frame();
  const float now = mnw.real_time + 0.05f;  // the next frame's
  ASSERT_GT(now, 30.0f);
  struct Case {
    int         slot;
    float       ago_s;  // before the frame drawn; -1 never heard
    bool        shown;
    const char* note;
  };
  const Case cases[] = {
      {18, 29.9f, true, "29.9 s ago: listed"},
      {19, 30.0f, false, "30 s ago: gone"},
      {20, -1.0f, false, "never heard"},
  };
  for (const Case& c : cases) net.con_time[c.slot] = c.ago_s < 0.0f ? 0.0f : now - c.ago_s;
  frame();
  const std::vector<uint8_t> px = screen_read();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    const int y   = (int)(140.0f - 10.0f * (float)(c.slot - 9));
    const int ink = screen_ink_in(px, 215, y - 1, 700, y + 8);
    if (c.shown) EXPECT_GT(ink, 40);
    else EXPECT_EQ(ink, 0);
  }

  // The rate field only while slot 19 is used, held to 1 .. 50.
  net.data_rate = 80.0f;
  frame();
  EXPECT_EQ(net.data_rate, 80.0f);
  net.use_ip[19] = 1;
  frame();
  EXPECT_EQ(net.data_rate, 50.0f);
  net.data_rate = 0.0f;
  frame();
  EXPECT_EQ(net.data_rate, 1.0f);
}

TEST_F(DataScreenNet, PicturesOfBothTabs) {
  net.use_ip[18] = net.use_ip[19] = 1;
  std::strcpy(net.their_ip_str[18], "192.168.1.20");
  std::strcpy(net.their_port_str[18], "49000");
  std::strcpy(net.their_ip_str[19], "127.0.0.1");
  std::strcpy(net.their_port_str[19], "49001");
  net.con_time[18]   = mnw.real_time;  // heard a frame ago
  net.con_ip_int[18] = 0x1401A8C0;  // 192.168.1.20
  net.data_rate      = 20.0f;
  frame();
  std::vector<uint8_t> px = screen_read();
  screen_write_png("data_screen_tab3.png", px);
  // The slot headings of every row of tab 3, right of the boxes.
  for (const SlotRow& r : kTab3) {
    SCOPED_TRACE(r.slot);
    EXPECT_GT(screen_ink_in(px, 215, (int)r.y - 1, 400, (int)r.y + 8), 20);
  }

  stg.datW_tab = 2;
  net.use_ip[0] = 1;
  std::strcpy(net.their_ip_str[0], "10.0.0.7");
  std::strcpy(net.their_port_str[0], "49000");
  net.auto_set_mp = 1;
  flt[1].last_time_rcvd = mnw.real_time;
  flt[1].ip_from_int    = 0x0700000A;  // 10.0.0.7
  frame();
  frame();
  px = screen_read();
  screen_write_png("data_screen_tab2.png", px);
  for (int i = 0; i <= 8; i++) {
    SCOPED_TRACE(i);
    const float y = 600.0f - 20.0f * (float)i;
    EXPECT_GT(screen_ink_in(px, 215, (int)y - 1, 400, (int)y + 8), 20);
  }
  // The heard line of multiplayer airplane 1 at y 140.
  EXPECT_GT(screen_ink_in(px, 215, 139, 700, 148), 40);
}

}  // namespace data_screen_net_test

// ---------------------------------------------------------------------------
// The tabs' geometry in feedback mode
// ---------------------------------------------------------------------------
namespace data_screen_net_test {

// One polygon of the feedback: its box and its colour.
struct Poly {
  float x0, y0, x1, y1;
  float r, g, b;
};

class NetTabGeometry : public DataScreenNet {
 protected:
  void SetUp() override {
#if GRAPH_TEST_ASAN
    __lsan_disable();
#endif
    DataScreenNet::SetUp();
  }
  void TearDown() override {
    DataScreenNet::TearDown();
#if GRAPH_TEST_ASAN
    __lsan_enable();
#endif
  }
  // The tab drawn once more in feedback mode after a frame without input:
  // its widgets see no press, so it changes nothing.
  std::vector<Poly> capture() {
    frame();
    fb_.begin();
    manage_dat_net(stg.datW_tab);
    fb_.end();
    std::vector<Poly> out;
    for (size_t p = 0; p < fb_.polygon_first.size(); p++) {
      const int f = fb_.polygon_first[p], k = fb_.polygon_size[p];
      Poly      q = {1e9f, 1e9f, -1e9f, -1e9f, fb_.vertices[f].r, fb_.vertices[f].g, fb_.vertices[f].b};
      for (int i = f; i < f + k; i++) {
        q.x0 = std::min(q.x0, fb_.vertices[i].x), q.x1 = std::max(q.x1, fb_.vertices[i].x);
        q.y0 = std::min(q.y0, fb_.vertices[i].y), q.y1 = std::max(q.y1, fb_.vertices[i].y);
      }
      out.push_back(q);
    }
    return out;
  }
  Feedback fb_{1 << 20};
};

bool is_colour(const Poly& q, int c) {
  return std::fabs(q.r - col_rgb[c][0]) < 0.02f && std::fabs(q.g - col_rgb[c][1]) < 0.02f &&
         std::fabs(q.b - col_rgb[c][2]) < 0.02f;
}

// The rows of text in colour c on the slots' panel (below y 612) whose
// first glyph starts at x: each row's y (a glyph's box reaches 2 units
// below its text's y).
std::set<int> text_rows(const std::vector<Poly>& polys, int c, float x) {
  std::set<int> rows;
  for (const Poly& q : polys)
    if (is_colour(q, c) && std::fabs(q.x0 - x) < 0.5f && q.y1 < 612.0f) rows.insert((int)std::lround(q.y0 + 2.0f));
  return rows;
}

TEST_F(NetTabGeometry, RowsFieldsAndBoxesOfBothTabs) {
  struct Tab {
    int              tab;
    std::vector<int> used;    // slots in use: their fields drawn, their boxes ticked
    std::vector<int> second;  // slots with a second line
    int              heard;   // a slot heard a second ago
  };
  const Tab tabs[] = {{3, {9, 14, 19}, {13, 14, 15, 16, 17, 18, 19, 20}, 18}, {2, {0, 8}, {8}, 3}};
  for (const Tab& t : tabs) {
    SCOPED_TRACE(t.tab);
    net          = {};
    stg.datW_tab = t.tab;
    for (int i : t.used) {
      net.use_ip[i] = 1;
      std::strcpy(net.their_ip_str[i], "10.0.0.1");
      std::strcpy(net.their_port_str[i], "49000");
    }
    const int first = t.tab == 2 ? 0 : 9, last = t.tab == 2 ? 8 : 20;
    if (t.tab == 3) net.con_time[t.heard] = mnw.real_time, net.con_ip_int[t.heard] = 0x0100007F;
    else flt[t.heard + 1].last_time_rcvd = mnw.real_time, flt[t.heard + 1].ip_from_int = 0x0100007F;
    const std::vector<Poly> polys = capture();

    // The rows, by hand: 600 down by 20, by 40 from slot 14; the heard
    // line at 140 less 10 a slot from the tab's first.
    std::map<int, float> row;
    for (int i = first; i <= last; i++) row[i] = t.tab == 3 ? tab3_y(i) : 600.0f - 20.0f * (float)i;
    std::set<int> headings, seconds;
    for (int i = first; i <= last; i++) headings.insert((int)row[i]);
    headings.insert(140 - 10 * (t.heard - first));
    for (int i : t.second) seconds.insert((int)row[i] - 10);
    EXPECT_EQ(text_rows(polys, 53, 215.0f), headings) << "headings and the heard line at x 215";
    EXPECT_EQ(text_rows(polys, 45, 233.0f), seconds) << "second lines at x 233, 10 below";

    for (int i = first; i <= last; i++) {
      SCOPED_TRACE(i);
      const float y    = row[i];
      const bool  used = std::find(t.used.begin(), t.used.end(), i) != t.used.end();
      // The fields' frames (white, left of the boxes) around the row.
      float ip0 = 1e9f, ip1 = -1e9f, port0 = 1e9f, port1 = -1e9f;
      int   boxes = 0;
      for (const Poly& q : polys) {
        const float yc = 0.5f * (q.y0 + q.y1);
        if (std::fabs(yc - (y + 4.0f)) > 6.0f || !is_colour(q, 44)) continue;
        if (q.x1 <= 176.0f && q.x1 - q.x0 > 9.0f) {
          if (q.x0 < 121.0f) ip0 = std::min(ip0, q.x0), ip1 = std::max(ip1, q.x1);
          else port0 = std::min(port0, q.x0), port1 = std::max(port1, q.x1);
        }
        boxes += std::fabs(q.x0 - 176.0f) < 0.25f && std::fabs(q.x1 - 194.0f) < 0.25f && std::fabs(yc - (y + 4.0f)) < 0.25f;
      }
      if (used) {
        // 15 characters of 6 units from x 20, 5 from x 130, inside their frames.
        EXPECT_LE(ip0, 20.0f);
        EXPECT_GE(ip1, 20.0f + 6.0f * 15.0f);
        EXPECT_LE(ip1, port0 + 0.5f) << "the address frame ends where the port's begins";
        EXPECT_LE(port0, 130.0f);
        EXPECT_GE(port1, 130.0f + 6.0f * 5.0f);
        EXPECT_LT(port1, 176.0f) << "left of the check box";
      } else {
        EXPECT_EQ(ip1, -1e9f) << "no address field";
        EXPECT_EQ(port1, -1e9f) << "no port field";
      }
      // The box at (185, y), 18 units, 4 up; ticked: a second quad on it
      // (each quad two triangles).
      EXPECT_EQ(boxes, used ? 4 : 2);
    }
  }
}

TEST_F(NetTabGeometry, RateFieldOnlyWithTheDataReceiver) {
  auto rate_glyphs = [](const std::vector<Poly>& polys) {
    int n = 0;
    for (const Poly& q : polys) n += q.x0 >= 40.0f && q.x1 <= 200.0f && q.y0 >= 40.0f && q.y1 <= 66.0f;
    return n;
  };
  EXPECT_EQ(rate_glyphs(capture()), 0);
  net.use_ip[19] = 1;
  EXPECT_GT(rate_glyphs(capture()), 10) << "text 116 and the two digits at (100, 50)";
}

TEST_F(DataScreenNet, TypedFieldsTheirIdsAndTheBoxHelp) {
  click_box(185.0f, 280.0f);
  ASSERT_EQ(net.use_ip[19], 1);
  frame();
  // The address field of slot 19 is field 19; a letter typed becomes '.'
  // by the next frame, and it takes 15 characters.
  click(30.0f, 284.0f);
  EXPECT_EQ(mnw.entry_field, 19);
  for (int vk : {(int)'1', (int)'2', (int)'A', (int)VK_OEM_PERIOD, (int)'0'}) key(vk), frame();
  EXPECT_STREQ(net.their_ip_str[19], "12..0");
  for (int k = 0; k < 14; k++) key('7'), frame();
  EXPECT_STREQ(net.their_ip_str[19], "12..07777777777");
  // The port field is field 59 and takes 5.
  click(140.0f, 284.0f);
  EXPECT_EQ(mnw.entry_field, 59);
  for (int vk : {'4', '9', '0', '0', '1', '2', '3'}) key(vk), frame();
  EXPECT_STREQ(net.their_port_str[19], "49001");
  EXPECT_STREQ(net.their_ip_str[19], "12..07777777777") << "the address kept";
  // The box's text is its help: shown with the mouse over it.
  click(600.0f, 700.0f);
  move(185.0f, 284.0f);
  frame();
  ASSERT_GT(stl.help_message.size(), 20u);
  EXPECT_NE(stl.text[709].find(stl.help_message), std::string::npos) << stl.help_message;
}

TEST_F(DataScreenNet, AutomaticSetUpCountsTheFourthNumberAndWraps) {
  stg.datW_tab   = 2;
  net.auto_set_mp = 1;
  const int32_t from[NET_MP_DIGITS] = {10, 0, 0, 253};
  for (int k = 0; k < NET_MP_DIGITS; k++) net.mp_dig[k] = from[k];
  std::vector<int> seen;
  for (int f = 0; f < 60 && seen.size() < 4; f++) {
    frame();
    if (net.mp_dig[3] != (seen.empty() ? 253 : seen.back())) seen.push_back(net.mp_dig[3]);
  }
  EXPECT_EQ(seen, (std::vector<int>{254, 255, 0, 1}));
  EXPECT_STREQ(net.their_ip_str[NET_SLOT_SCAN], "010.000.000.001");
  int pings = 0;
  for (const NetSentPacket& p : NET_test_sent()) pings += p.label == "PING" && p.slot == NET_SLOT_SCAN;
  EXPECT_EQ(pings, 4) << "one probe a step";
}

}  // namespace data_screen_net_test

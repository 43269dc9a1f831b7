// The data screen's network tabs (2 and 3) in whole frames through injected
// clicks: the slots' rows, the address cleaning, the exclusive roles of a
// master's visuals, the heard lines, the data rate and the return to full
// simulation; pictures of both tabs saved for a person.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "screens/WINDOWS.h"
#include "screens/hl_dataout.h"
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

// Key translation, key commands through injected key events, and the flap
// handle through its detents.

#include <gtest/gtest.h>

#include <cstring>

#include "core/INITGEN.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "flightmodel/hl_inline.h"
#include "platform/sys_input.h"
#include "shell/EVENT.h"
#include "shell/MENUS.h"
#include "shell/hl_flap.h"
#include "sim/systems.h"
#include "keys_test_support.h"
#include "shell_test_support.h"

// ---------------------------------------------------------------------------
// Translation
// ---------------------------------------------------------------------------

TEST(Keys, TranslationTable) {
  const struct {
    int  vk;
    bool shift;
    int  lang;
    int  code, c, fn;
  } cases[] = {
      {'Q', false, 0, -9999, 'q', 0},         {'Q', true, 0, -9999, 'Q', 0},
      {'1', true, 0, -9999, '!', 0},          {'0', true, 0, -9999, ')', 0},
      {'6', false, 1, -9999, '-', 0},         {'6', true, 1, -9999, '_', 0},
      {'6', false, 0, -9999, '6', 0},
      {VK_OEM_MINUS, false, 0, -9999, '-', 0}, {VK_OEM_MINUS, true, 0, -9999, '_', 0},
      {VK_OEM_PLUS, false, 0, -9999, '=', 0}, {VK_OEM_4, true, 0, -9999, '{', 0},
      {VK_OEM_3, false, 0, -9999, '`', 0},    {VK_OEM_3, true, 0, -9999, '~', 0},
      {VK_OEM_5, true, 0, -9999, '|', 0},     {VK_OEM_2, false, 0, -9999, '/', 0},
      {VK_LEFT, false, 0, 0x7B00, '%', 0},    {VK_LEFT, true, 0, 50001, '%', 0},
      {VK_UP, true, 0, 50000, '&', 0},        {VK_DOWN, true, 0, 50002, '(', 0},
      {VK_RIGHT, true, 0, 50003, '\'', 0},    {VK_NUMPAD0 + 5, false, 0, 0x5700, 'e', 0},
      {VK_NUMPAD0 + 8, false, 0, 0x5B00, 'h', 0}, {VK_NUMPAD0 + 7, false, 0, -9999, 'g', 0},
      {VK_NUMPAD0 + 9, false, 0, -9999, 'i', 0},  {VK_NUMPAD0, false, 0, -9999, '`', 0},
      {VK_TAB, false, 0, 0x3000, 9, 0},       {VK_RETURN, false, 0, 0x2400, 13, 0},
      {VK_SHIFT, true, 0, -999, 16, 0},       {VK_BACK, false, 0, 0x752F, 8, 0},
      {VK_F1, false, 0, 0x7A00, 'p', 50},     {VK_F1, true, 0, 0x7A00, 'p', 62},
      {VK_F1 + 8, false, 0, 0x6500, 'x', 58}, {VK_INSERT, false, 0, 0x6D00, '-', 59},
      {VK_F12, true, 0, 0x6F00, '{', 73},     {VK_F10, false, 0, -9999, 'y', 0},
  };
  for (auto k : cases) {
    EXPECT_EQ(KEY_program_code(k.vk, k.shift), k.code) << k.vk;
    EXPECT_EQ(KEY_character(k.vk, k.shift, k.lang), k.c) << k.vk;
    EXPECT_EQ(KEY_function_number(k.vk, k.shift), k.fn) << k.vk;
  }
}

// ---------------------------------------------------------------------------
// Key commands through the window procedure
// ---------------------------------------------------------------------------

struct KeyRun : ShippedKeysWindow {};

TEST_F(KeyRun, SlotsOfTheKeysFileRunTheirCommands) {
  ASSERT_EQ(mnw.key[0], 'p') << "the shipped file pauses on p";
  key('P');
  EXPECT_EQ(mnw.paused, 1);
  key('P');
  EXPECT_EQ(mnw.paused, 0);
  // The parking brake toggles: a second press of the half brake releases a full one.
  const int half = toupper(mnw.key[3]), full = toupper(mnw.key[4]);
  key(full);
  EXPECT_EQ(stg.parkbrake, 1.0f);
  key(half);
  EXPECT_EQ(stg.parkbrake, 0.0f);
  // Two slots holding one character both run.
  mnw.key[29] = mnw.key[30] = 'q';
  key('Q');
  EXPECT_EQ(ren.night_vision_on, 1);
  EXPECT_EQ(ren.show_path, 1);
}

TEST_F(KeyRun, CtrlArrowsChatAndTyping) {
  key('Q', false, true);
  EXPECT_EQ(ren.view_type_act, 1512) << "Ctrl+Q is the view command";
  key('Q', true, true);
  EXPECT_EQ(flt[0].engn[0].ignition, 0) << "Ctrl+Shift+Q: ignition down, held at 0";
  key('A', true, true);
  EXPECT_EQ(flt[0].engn[0].ignition, 1);
  key(VK_NUMPAD0 + 2);
  EXPECT_FLOAT_EQ(mnw.YK_ptch, 0.05f);
  // While a chat message is typed slot keys do nothing, keypad keys still act.
  mnw.typing_message = 1;
  key('P');
  EXPECT_EQ(mnw.paused, 0);
  key(VK_NUMPAD0 + 8);
  EXPECT_FLOAT_EQ(mnw.YK_ptch, 0.0f);
  mnw.typing_message = 0;
  // A text field takes the characters; keys that print nothing are not typed.
  mnw.entry_field = 3;
  C_s_input[0]    = 0;
  for (int vk : {(int)'A', (int)'B', (int)VK_ESCAPE, (int)VK_HOME, VK_NUMPAD0 + 1, (int)VK_CAPITAL, (int)VK_SPACE, (int)'1'}) key(vk);
  key('C', false, true);
  key('P');
  EXPECT_STREQ(C_s_input, "ab 1p");
  EXPECT_EQ(mnw.paused, 0) << "the field has the keyboard";
  key(VK_BACK);
  EXPECT_STREQ(C_s_input, "ab 1");
  key(VK_OEM_MINUS);
  EXPECT_EQ(mnw.entry_field, -1) << "'-' ends the entry";
}

// Each radio slot steps its radio by one key press: COM1, NAV1, COM2, NAV2
// by MHz down and up, then a channel down and up (121.00 down is 121.97:
// the hundredths never borrow); ADF1 and the transponder code digit by
// digit, down then up. Expected values by hand from the
// start-up frequencies (121.00, 111.70, 210 kHz, code 1200).
TEST_F(KeyRun, RadioSlotsStepTheirRadios) {
  struct Case {
    int      slot;
    int32_t* field;
    int32_t  want;
  };
  const Case cases[] = {
      {35, &nav.Cfreq[0], 12000}, {36, &nav.Cfreq[0], 12200}, {37, &nav.Cfreq[0], 12197}, {38, &nav.Cfreq[0], 12102},
      {39, &nav.Nfreq[0], 11070}, {40, &nav.Nfreq[0], 11270}, {41, &nav.Nfreq[0], 11167}, {42, &nav.Nfreq[0], 11172},
      {43, &nav.Cfreq[1], 12000}, {44, &nav.Cfreq[1], 12200}, {45, &nav.Cfreq[1], 12197}, {46, &nav.Cfreq[1], 12102},
      {47, &nav.Nfreq[1], 11070}, {48, &nav.Nfreq[1], 11270}, {49, &nav.Nfreq[1], 11167}, {50, &nav.Nfreq[1], 11172},
      {51, &nav.Nfreq[2], 110},   {52, &nav.Nfreq[2], 310},   {53, &nav.Nfreq[2], 200},   {54, &nav.Nfreq[2], 220},
      {55, &nav.Nfreq[2], 219},   {56, &nav.Nfreq[2], 211},
      {57, &nav.transponder, 200},  {58, &nav.transponder, 2200}, {59, &nav.transponder, 1100},
      {60, &nav.transponder, 1300}, {61, &nav.transponder, 1270}, {62, &nav.transponder, 1210},
      {63, &nav.transponder, 1207}, {64, &nav.transponder, 1201},
  };
  for (const Case& c : cases) {
    nav.Cfreq[0] = nav.Cfreq[1] = 12100;
    nav.Nfreq[0] = nav.Nfreq[1] = 11170;
    nav.Nfreq[2]    = 210;
    nav.transponder = 1200;
    std::memset(mnw.key, 0, sizeof mnw.key);
    mnw.key[c.slot] = 'q';
    key('Q');
    EXPECT_EQ(*c.field, c.want) << "slot " << c.slot;
    // Only that radio moved.
    int moved = (nav.Cfreq[0] != 12100) + (nav.Cfreq[1] != 12100) + (nav.Nfreq[0] != 11170) +
                (nav.Nfreq[1] != 11170) + (nav.Nfreq[2] != 210) + (nav.transponder != 1200);
    EXPECT_EQ(moved, 1) << "slot " << c.slot;
  }
}

// The ident slot lights the reply for 5 s, and the world step's transponder
// part clears the ident flag once the timer has run out.
TEST_F(KeyRun, IdentSlotStartsTheReplyTimer) {
  std::memset(mnw.key, 0, sizeof mnw.key);
  mnw.key[6] = 'q';
  stg.tran_mode = 1;
  key('Q');
  EXPECT_EQ(stg.tran_ID, 1);
  EXPECT_FLOAT_EQ(stg.tran_wink_time_left, 5.0f);
  mnw.prd_FM = 1.0f;
  for (int s = 0; s < 5; s++) update_transponder_and_fuel();
  EXPECT_EQ(stg.tran_ID, 1) << "0 s left is not yet run out";
  update_transponder_and_fuel();
  EXPECT_EQ(stg.tran_ID, 0);
}

TEST_F(KeyRun, FunctionKeysMoveLevers) {
  veh[0].num_engines      = 2;
  veh[0].num_thrustpoints = 2;
  veh[0].throt_max_FWD    = 1.0f;
  flt[0].engn[0].thro_ref = flt[0].engn[1].thro_ref = 0.5f;
  flt[0].fail_stat[417]   = FAIL_STAT_FAILED;  // engine 1
  key(VK_F1 + 1);                              // F2: throttle up
  EXPECT_FLOAT_EQ(flt[0].engn[0].thro_ref, 0.55f);
  EXPECT_FLOAT_EQ(flt[0].engn[1].thro_ref, 0.5f) << "a failed engine has no lever";
  veh[0].num_thrustpoints = 9;
  const AlertRecord a = expect_fatal_alert([&] { APP_handlekey(4, 50); });
  EXPECT_EQ(a.l1, "Bad has_this_engn search range!");
}

// ---------------------------------------------------------------------------
// The flap handle
// ---------------------------------------------------------------------------

struct Flaps : ::testing::Test {
  void SetUp() override {
    clear_acf(0);
    clear_flt(0);
    mnw                 = {};
    mnw.prd_FM          = 0.1f;
    veh[0].flap_detents = 4;
    veh[0].flap_deftime = 1.0f;
    veh[0].flap_pumps   = 10.0f;
    for (int i = 0; i < 10; i++) {
      veh[0].fla1_dn[i] = 10.0f * i;  // 0, 10, 20, 30, 40 at the detents
      veh[0].fla2_dn[i] = 5.0f;       // flat
      veh[0].slat_dn[i] = i < 2 ? 0.0f : 1.0f;
    }
  }
};

TEST_F(Flaps, DetentsTravelAndRatios) {
  flt_struct& f = flt[0];
  const struct {
    float req;
    int   step;
    float want;
  } snaps[] = {{0.6f, 0, 0.5f}, {0.5f, 1, 0.75f}, {0.0f, -1, 0.0f}, {0.375f, 0, 0.5f}, {1.0f, 1, 1.0f}, {0.2f, -1, 0.0f}};
  for (auto s : snaps) {
    f.handle_rat_req = s.req;
    f.handle_rat_act = 0.0f;
    update_flap_slat_rqst_with_hand(0, s.step, 0);
    EXPECT_FLOAT_EQ(f.handle_rat_req, s.want) << s.req << " step " << s.step;
    if (s.step) {
      EXPECT_EQ(f.handle_rat_act, 0.0f) << "a step moves only the request";
    }
  }
  // Travel: 0.1 s of a 1 s full travel per frame.
  f.handle_rat_req = 0.5f;
  f.handle_rat_act = 0.0f;
  update_flap_slat_rqst_with_hand(0, 0, 0);
  EXPECT_FLOAT_EQ(f.handle_rat_act, 0.1f);
  // a = 0.4 detents: 0.4 x 10 degrees of 40 = 0.1; flat table 0.5; slats
  // interpolate 0 .. 0 below detent 1.
  EXPECT_FLOAT_EQ(f.fla1_rat, 0.1f);
  EXPECT_FLOAT_EQ(f.fla2_rat, 0.5f);
  EXPECT_FLOAT_EQ(f.slat_rat, 0.0f);
  for (int i = 0; i < 20; i++) update_flap_slat_rqst_with_hand(0, 0, 0);
  EXPECT_FLOAT_EQ(f.handle_rat_act, 0.5f) << "stops at the request";
  EXPECT_FLOAT_EQ(f.fla1_rat, 0.5f);
  EXPECT_FLOAT_EQ(f.slat_rat, 1.0f);
  // The last detent.
  f.handle_rat_req = f.handle_rat_act = 1.0f;
  update_flap_slat_rqst_with_hand(0, 0, 0);
  EXPECT_FLOAT_EQ(f.fla1_rat, 1.0f);
  // Failed flaps do not travel with time; a pump stroke still moves them.
  f.handle_rat_req      = 0.0f;
  f.fail_stat[340]      = FAIL_STAT_FAILED;
  update_flap_slat_rqst_with_hand(0, 0, 0);
  EXPECT_FLOAT_EQ(f.handle_rat_act, 1.0f);
  update_flap_slat_rqst_with_hand(0, 0, 1);
  EXPECT_FLOAT_EQ(f.handle_rat_act, 0.9f);
}

TEST_F(Flaps, DetentCountsOutsideTheTables) {
  flt_struct& f       = flt[0];
  veh[0].flap_detents = 0;
  f.handle_rat_req    = 0.3f;
  update_flap_slat_rqst_with_hand(0, 1, 0);
  EXPECT_FLOAT_EQ(f.handle_rat_req, 0.3f) << "no detents: the request stays";
  EXPECT_FALSE(std::isnan(f.fla1_rat));
  veh[0].flap_detents = 25;  // held to the last of the ten entries
  f.handle_rat_req = f.handle_rat_act = 1.0f;
  update_flap_slat_rqst_with_hand(0, 0, 0);
  EXPECT_FLOAT_EQ(f.fla1_rat, 1.0f) << "detent 9 is the table's end";
  EXPECT_FLOAT_EQ(f.handle_rat_req, 1.0f);
}

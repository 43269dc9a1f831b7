// The widgets driven by injected mouse and key input on an offscreen window:
// each edits its bound value and answers 1 in the frame the user acted.
// The test screen is number 5 (572 x 268, its window at 226, 250), so window
// coordinates below are those of the widgets.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "render/zoom.h"
#include "shell/HL_BTN.h"
#include "shell/HL_BTN_local.h"
#include "shell/MENUS.h"
#include "widget_test_support.h"

// ---------------------------------------------------------------------------
// Labels and slicing (no input)
// ---------------------------------------------------------------------------

TEST(WidgetLabels, SplitAtLastBarAndLastBrace) {
  const struct {
    const char *label, *l1, *l2, *help;
  } cases[] = {
      {"Flaps|down{ Lowers the flaps", "Flaps", "down", "Lowers the flaps"},
      {"|right only", "", "right only", ""},             // a leading "|": empty line 1
      {"left|right", "left", "right", ""},               // no "{": no help
      {"a|b|c{ h", "a|b", "c", "h"},                     // the last "|" splits
      {"x{ h|y", "x{ h", "", "h|y"},                     // "|" after "{": line 2 empty
      {"plain text", "plain text", "", ""},              // all line 1
      {"a{", "a", "", ""},                               // nothing after the brace
      {"a{b", "a", "", ""},                              // one character after it: skipped
      {"", "", "", ""},
  };
  for (auto c : cases) {
    std::string_view l1, l2, help;
    label0to12h(c.label, &l1, &l2, &help);
    EXPECT_EQ(l1, c.l1) << c.label;
    EXPECT_EQ(l2, c.l2) << c.label;
    EXPECT_EQ(help, c.help) << c.label;
  }
}

TEST(WidgetLabels, LongLabelsSplitNearTheirMiddle) {
  const struct {
    const char* text;
    int         align;
    bool        split;
    const char *l1, *l2;
  } cases[] = {
      {"twelve chars", 0, false, "twelve chars", ""},      // 12 characters: never split
      {" thirteenchar", 0, false, " thirteenchar", ""},    // 13, its only blank first: no split
      {"thirteenchar ", 2, false, "thirteenchar ", ""},    // its only blank last: no split
      {"landing light", 0, true, "landing", "light"},      // 13: middle 6, blank at 7
      {"ab cd ef gh ij", 2, true, "ab cd ef", "gh ij"},    // 14: middle 7, blanks 2 5 8 11: 8 (distance 1)
      {"abcdef g ijklm", 0, true, "abcdef", "g ijklm"},    // 14: blanks 6 and 8 tie at 1: the earlier
      {"left-right/up down", 2, true, "left-right", "up down"},  // 18: "-" 4, "/" 10, " " 13: the slash
      {"-no split at all here", 0, false, "no split at all here", ""},  // the dash is not drawn
      {"landing light", 1, false, "landing light", ""},    // alignment 1: one line
  };
  for (auto c : cases) {
    std::string_view l1, l2;
    EXPECT_EQ(btn_split_label(c.text, c.align, &l1, &l2), c.split) << c.text;
    EXPECT_EQ(l1, c.l1) << c.text;
    EXPECT_EQ(l2, c.l2) << c.text;
  }
}

// An element of E texels stretched to L: start cap K, middle pieces of
// E - 2K, the last one cut at L - K, end cap.
TEST(WidgetSlicing, PiecesCoverTheLengthWithCapsAtBothEnds) {
  struct Piece {
    bool  drawn;
    float p0, p1, a0, a1;
  };
  const struct {
    const char*        note;
    float              L, E, K;
    std::vector<Piece> pieces;
  } cases[] = {
      // Push button 20 wide (E 52, K 10, M 32): n = 0, its middle piece is
      // cut to nothing.
      {"button 20", 20, 52, 10, {{true, 0, 10, 0, 10}, {false, 10, 10, 10, 10}, {true, 10, 20, 42, 52}}},
      // 100 wide: n = (100 - 20) / 32 = 2; piece 2 runs 74 .. 90 with 16
      // texels of its middle, 10 .. 26.
      {"button 100",
       100,
       52,
       10,
       {{true, 0, 10, 0, 10},
        {true, 10, 42, 10, 42},
        {true, 42, 74, 10, 42},
        {true, 74, 90, 10, 26},
        {true, 90, 100, 42, 52}}},
      // The vertical track of length 51: 2 x 26 + 8 = 60 (E 40, K 10, M 20):
      // n = 2, piece 1 ends exactly at 50, piece 2 is cut to nothing.
      {"track 60",
       60,
       40,
       10,
       {{true, 0, 10, 0, 10}, {true, 10, 30, 10, 30}, {true, 30, 50, 10, 30}, {false, 50, 50, 10, 10},
        {true, 50, 60, 30, 40}}},
  };
  for (const auto& c : cases) {
    const BtnSlicer s(c.L, c.E, c.K);
    ASSERT_EQ((int)c.pieces.size(), s.n + 3) << c.note;
    for (int i = -1; i <= s.n + 1; i++) {
      const Piece& want = c.pieces[i + 1];
      float        p0, p1, a0, a1;
      EXPECT_EQ(s.piece(i, &p0, &p1, &a0, &a1), want.drawn) << c.note << " piece " << i;
      if (!want.drawn) continue;
      EXPECT_FLOAT_EQ(p0, want.p0) << c.note << " piece " << i;
      EXPECT_FLOAT_EQ(p1, want.p1) << c.note << " piece " << i;
      EXPECT_FLOAT_EQ(a0, want.a0) << c.note << " piece " << i;
      EXPECT_FLOAT_EQ(a1, want.a1) << c.note << " piece " << i;
    }
  }
}

TEST(WidgetLabels, ChoiceListItems) {
  EXPECT_EQ(btn_list_last("one-two-three"), 2);
  EXPECT_EQ(btn_list_item("one-two-three", 0), "one");
  EXPECT_EQ(btn_list_item("one-two-three", 2), "three");
  EXPECT_EQ(btn_list_item("one-two-three", 3), "");
  EXPECT_EQ(btn_list_last("a--b"), 2);
  EXPECT_EQ(btn_list_item("a--b", 1), "");
  EXPECT_EQ(btn_list_item("a--b", 2), "b");
  EXPECT_EQ(btn_list_last(""), 0);
}

// ---------------------------------------------------------------------------
// Wrong calls
// ---------------------------------------------------------------------------

TEST_F(WidgetRun, WrongCallsAreFatal) {
  std::string many;
  for (int i = 0; i < 300; i++) many += "x-";  // 300 dashes: a 301st item
  int sel = 0, top = 0, hover = 0;
  const struct {
    const char*           l1;
    int                   line;
    std::function<void()> call;
  } cases[] = {
      {"Bad BTN_frame0 call!", 80, [] { BTN_frame0(5, 100, 100, 50); }},
      {"BTN_frame0 non-int x_center!", 81, [] { BTN_frame0(6, 100.5f, 100, 50); }},
      {"BTN_frame0 non-int y_center!", 82, [] { BTN_frame0(6, 100, 100.5f, 50); }},
      {"Bad BTN_frame1 call!", 148, [] { BTN_frame1(6, 100, 100, 50, 0); }},
      {"Bad BTN_frame2 call!", 204, [] { BTN_frame2(19, 0, 0, 10, 10, "the title"); }},
      {"Found | char in text string!", 1043, [&] { BTN_textlist(100, 100, &sel, "a|b", "label"); }},
      {"BTN_text_list overflow!", 1047, [&] { BTN_textlist(100, 100, &sel, many, "label"); }},
      {"Bad big_name_list type!", 1490,
       [&] { BTN_big_name_list(991, 20, 130, 0, 0, &top, &hover, 0, 3, C_s_input, nullptr); }},
  };
  for (const auto& c : cases) {
    const AlertRecord a = expect_fatal_alert([&] { c.call(); });
    EXPECT_EQ(a.l1, c.l1);
    EXPECT_EQ(a.line, c.line) << c.l1;
    EXPECT_STREQ(a.file, "HL_BTN");
    EXPECT_EQ(a.kind, ALERT_FATAL);
  }
  // The frame's title goes to the fourth line; the list's items and label to
  // the second and fourth.
  const AlertRecord a = expect_fatal_alert([&] { BTN_frame2(10, 0, 0, 10, 10, "the title"); });
  EXPECT_EQ(a.l4, "the title");
  const AlertRecord b = expect_fatal_alert([&] { BTN_textlist(100, 100, &sel, "a|b", "label"); });
  EXPECT_EQ(b.l2, "a|b");
  EXPECT_EQ(b.l4, "label");
  // 299 dashes (300 items) are fine; so is a whole centre for the track.
  many.resize(many.size() - 2);
  EXPECT_NO_THROW(BTN_textlist(100, 100, &sel, many, "label"));
  EXPECT_NO_THROW(BTN_frame0(6, 100, 100, 51));
}

// ---------------------------------------------------------------------------
// Check box, radio items, push button, tabs
// ---------------------------------------------------------------------------

TEST_F(WidgetRun, CheckBoxTogglesOnClickAndShowsItsHelp) {
  int value = 0, acted = 0;
  frame([&] { acted += BTN_bool(100, 100, &value, "Lights|on{ Turns the lights on", 0); });

  // The box answers over x - 8 .. x + 8 and y - 4 .. y + 12, edges included.
  click(100, 104);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(acted, 1);
  click(108, 96);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(acted, 2);
  click(109, 104);  // one unit right of the box
  click(100, 113);  // one unit above
  EXPECT_EQ(value, 0);
  EXPECT_EQ(acted, 2);

  // Hovering shows the help text; with a menu open, nothing.
  move(100, 104);
  frame();
  EXPECT_EQ(stl.help_message, "Turns the lights on");
  mnw.menu_up = 7;
  frame();
  EXPECT_EQ(stl.help_message, "");
  mnw.menu_up = -1;
}

TEST_F(WidgetRun, RadioItemsChooseTheirValue) {
  int lang = 2, acted = 0;
  frame([&] {
    for (int i = 0; i < 3; i++) acted += BTN_is_int(100, 180 - 20 * i, &lang, i, "|item");
  });
  click(100, 164);  // item 1 at y 160
  EXPECT_EQ(lang, 1);
  EXPECT_EQ(acted, 1);
  click(100, 164);  // the chosen item again: acted, value unchanged
  EXPECT_EQ(lang, 1);
  EXPECT_EQ(acted, 2);
  click(100, 184);
  EXPECT_EQ(lang, 0);
}

TEST_F(WidgetRun, PushButtonAnswersWithinItsLabelWidth) {
  // "Accept": A7 c5 c5 e6 p6 t4 = 33 units, the button 54 wide.
  int acted = 0;
  frame([&] { acted += BTN_action(200, 50, 0, 1, "Accept"); });
  click(227, 60);
  EXPECT_EQ(acted, 1);
  click(173, 40);
  EXPECT_EQ(acted, 2);
  click(228, 50);
  click(200, 61);
  EXPECT_EQ(acted, 2);
}

TEST_F(WidgetRun, TabsTakeTheirClickEvenUnderAnOpenPopup) {
  // Tab column 1, row 0: centre 141, 268 - 38 = 230; it answers from x - 50
  // to x + 40.
  int tab = 0, acted = 0, sel = 0, flag = 0;
  frame([&] {
    BTN_textlist(400, 100, &sel, "one-two", "");
    acted += BTN_tab(1, 0, &tab, 1, "Second");
    BTN_bool(300, 200, &flag, "", 0);
  });
  click(182, 230);  // x + 41
  EXPECT_EQ(tab, 0);
  click(91, 230);  // x - 50
  EXPECT_EQ(tab, 1);
  EXPECT_EQ(acted, 1);

  // Open the choice list's pop-up: it stays open through clicks elsewhere,
  // the tab still answers, the check box does not.
  tab = 0;
  click(410, 102);
  ASSERT_EQ(mnw.menu_up, MENU_POPUP);
  click(141, 230);
  EXPECT_EQ(tab, 1);
  click(300, 204);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(mnw.menu_up, MENU_POPUP);
}

// ---------------------------------------------------------------------------
// Number fields
// ---------------------------------------------------------------------------

TEST_F(WidgetRun, NumberFieldStepsOnClicksAboveAndBelowItsDigits) {
  // 4 digits, 1 after the point: digit 0 steps by 100, digit 3 by 0.1. The
  // digits lie at x 200 .. 240, 10 units each; y + 3 and up is "above".
  float v = 500.0f;
  int   acted = 0;
  frame([&] { acted += BTN_flt_range(200, 100, &v, 4, 1, -999.9f, 999.9f, "Alt|ft{ Altitude"); });
  const struct {
    float x, y, after;
  } steps[] = {
      {205, 103, 600.0f},   // digit 0, at y + 3: up by 100
      {205, 102, 500.0f},   // just below y + 3: down
      {235, 124, 500.1f},   // digit 3, top of its arrows: up 0.1
      {239, 82, 500.0f},    // bottom of the arrows
      {210, 103, 610.0f},   // the border of digits 0 and 1: both step
      {215, 103, 620.0f},   // digit 1
      {225, 90, 619.0f},    // digit 2: down 1
  };
  int n = 0;
  for (auto s : steps) {
    click(s.x, s.y);
    EXPECT_NEAR(v, s.after, 1e-3f) << s.x << "," << s.y;
    EXPECT_EQ(acted, ++n);
  }
  // Outside the digits and their arrows nothing happens.
  for (auto p : {std::pair{199.0f, 103.0f}, std::pair{241.0f, 103.0f}, std::pair{205.0f, 125.0f},
                 std::pair{205.0f, 81.0f}}) {
    click(p.first, p.second);
    EXPECT_NEAR(v, 619.0f, 1e-3f);
    EXPECT_EQ(acted, n);
  }
  // Stepping past a bound stops at it.
  for (int i = 0; i < 5; i++) click(205, 110);
  EXPECT_NEAR(v, 999.9f, 1e-3f);
  // Hovering on the digits' row shows the help text.
  move(220, 104);
  frame();
  EXPECT_EQ(stl.help_message, "Altitude");
}

TEST_F(WidgetRun, NumberFieldsClampWithoutAClick) {
  int   i = 7;
  float f = 5000.0f, g = -5000.0f, u = -3.0f;
  frame([&] {
    BTN_int_range(100, 100, &i, 2, 0, 5, "");
    BTN_flt(100, 150, &f, 3, 0, 1, "");  // signed, 3 digits: -999 .. 999
    BTN_flt(100, 200, &g, 3, 0, 1, "");
    BTN_flt(300, 100, &u, 2, 1, 0, "");  // unsigned, 2 digits, 1 after the point: 0 .. 9.9
  });
  EXPECT_EQ(i, 5);
  EXPECT_EQ(f, 999.0f);
  EXPECT_EQ(g, -999.0f);
  EXPECT_EQ(u, 0.0f);
  // An integer field steps by whole units and stores rounded values.
  i = 3;
  int acted = 0;
  frame([&] { acted += BTN_int_range(100, 100, &i, 2, 0, 50, ""); });
  click(105, 105);  // digit 0: 10
  EXPECT_EQ(i, 13);
  click(115, 90);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(acted, 2);
}

// ---------------------------------------------------------------------------
// Sliders
// ---------------------------------------------------------------------------

TEST_F(WidgetRun, HorizontalSliderFollowsADrag) {
  // 0 .. 10 over x 100 .. 300: 20 units a step.
  float v = 0.0f;
  int   acted = 0;
  frame([&] { acted += BTN_horz_slider(100, 150, 200, 12, 0, 10, &v, 1, "", ""); });
  press(150, 150);
  frame();
  EXPECT_FLOAT_EQ(v, 2.5f);
  // While grabbed the band widens to 20 units: a drag 15 above still holds.
  move(250, 165);
  frame();
  EXPECT_FLOAT_EQ(v, 7.5f);
  move(305, 150);  // past the end, within the 10-unit margin: the top value
  frame();
  EXPECT_FLOAT_EQ(v, 10.0f);
  move(200, 175);  // beyond the widened band: left as it is
  frame();
  EXPECT_FLOAT_EQ(v, 10.0f);
  release(200, 175);
  frame();
  const int while_dragging = acted;
  EXPECT_EQ(while_dragging, 3);
  // Released: moving does nothing, and the band is 10 again.
  move(120, 150);
  frame();
  EXPECT_FLOAT_EQ(v, 10.0f);
  press(200, 165);
  frame();
  EXPECT_FLOAT_EQ(v, 10.0f) << "15 above the trough, not grabbed";
  release(200, 165);
  frame();
  EXPECT_EQ(acted, while_dragging);
}

TEST_F(WidgetRun, SliderRangesAreAtLeastAHundredthWide) {
  // low 5, high 5: low becomes 5.01, a reversed range; the knob and the drag
  // measure from the smaller bound.
  float v = 0.0f;
  frame([&] { BTN_horz_slider(100, 150, 200, 11, 5, 5, &v, 1, "", ""); });
  EXPECT_EQ(v, 0.0f) << "a slider does not clamp without a drag";
  press(200, 150);
  frame();
  EXPECT_NEAR(v, 5.005f, 1e-5f);
  release(200, 150);
  frame();
}

TEST_F(WidgetRun, VerticalSliderStepsOnItsArrowsAndFollowsADrag) {
  // Track from 20 to 120 at x 300, low 0 (top) to high 10.
  int v = 5, acted = 0;
  frame([&] { acted += BTN_vert_slider(300, 20, 120, 0, 10, &v); });
  click(300, 125);  // the top arrow: one less, not "acted"
  EXPECT_EQ(v, 4);
  click(311, 15);  // the bottom arrow
  EXPECT_EQ(v, 5);
  EXPECT_EQ(acted, 0);
  // A drag on the track: low + (my - (top - 11)) x range / ((bottom + 11) -
  // (top - 11)) = (100 - 109) x 10 / (31 - 109) = 1.15, rounded 1.
  press(300, 100);
  frame();
  EXPECT_EQ(v, 1);
  move(300, 20);  // (20 - 109) x 10 / -78 = 11.4: held to 10
  frame();
  EXPECT_EQ(v, 10);
  release(300, 20);
  frame();
  EXPECT_EQ(acted, 2);
  // At the top already, the top arrow leaves it at the top.
  v = 0;
  click(300, 130);
  EXPECT_EQ(v, 0);
  // An empty range draws the track only and never moves.
  int w = 0;
  frame([&] { acted += BTN_vert_slider(300, 20, 120, 0, 0, &w); });
  click(300, 125);
  EXPECT_EQ(w, 0);
}

// ---------------------------------------------------------------------------
// Choice list
// ---------------------------------------------------------------------------

TEST_F(WidgetRun, ChoiceListPopupSelectsAnItem) {
  // Item widths: alpha 27, beta 22, gamma 34, so W 34 and half 17. The box
  // answers over 250 + 10 - 17 - 15 = 228 .. 282 and y - 2 .. y + 8.
  int sel = 0, acted = 0;
  frame([&] { acted += BTN_textlist(250, 150, &sel, "alpha-beta-gamma", "Kind|"); });
  click(227, 152);
  EXPECT_EQ(mnw.menu_up, -1) << "left of the box";
  click(282, 158);
  ASSERT_EQ(mnw.menu_up, MENU_POPUP);

  // The pop-up: the chosen item on the list's row, the others 12 apart.
  const menu_struct& m = menu[MENU_POPUP];
  EXPECT_EQ(m.menu_prnt, -1);
  EXPECT_EQ(m.menux1, 230);  // trunc(250 - 17 - 3)
  EXPECT_EQ(m.menux2, 272);  // + 34 + 8
  EXPECT_EQ(m.menuy1, 122);  // trunc(150 - 12 x (2 - 0) - 4)
  EXPECT_EQ(m.menuy2, 160);  // + 12 x 3 + 2
  ASSERT_EQ(m.item.size(), 3u);
  EXPECT_EQ(m.item[2].item_name, "gamma");
  EXPECT_EQ(m.item[2].itemy1, 126);
  EXPECT_EQ(m.item[2].itemy2, 138);
  EXPECT_EQ(m.item[0].itemy1, 150);
  EXPECT_EQ(acted, 0);

  // A click on "gamma" delivers it in that frame and closes the pop-up.
  click(240, 130);
  EXPECT_EQ(sel, 2);
  EXPECT_EQ(acted, 1);
  EXPECT_EQ(mnw.menu_up, -1);
  EXPECT_EQ(active_popup_code, 0);
  EXPECT_EQ(select_popup_code, 0);
}

TEST_F(WidgetRun, EmptyItemsCannotBeChosenAndThePopupStays) {
  int sel = 0, acted = 0;
  frame([&] { acted += BTN_textlist(250, 150, &sel, "a--b", ""); });
  click(250, 152);
  ASSERT_EQ(mnw.menu_up, MENU_POPUP);
  ASSERT_EQ(menu[MENU_POPUP].item.size(), 3u);
  click(250, 140);  // item 1, empty: the click closes the menu, the list reopens it
  EXPECT_EQ(mnw.menu_up, MENU_POPUP);
  click(500, 20);  // far away: the same
  EXPECT_EQ(mnw.menu_up, MENU_POPUP);
  EXPECT_EQ(sel, 0);
  EXPECT_EQ(acted, 0);
  click(250, 128);  // item 2
  EXPECT_EQ(sel, 2);
  EXPECT_EQ(acted, 1);
}

TEST_F(WidgetRun, PopupNearTheBottomMovesUpARowAFrame) {
  // Four items at y 10 with item 0 chosen: the lowest row, item 3, starts at
  // 10 - 36 < 0, so the selection moves one row a frame until it fits.
  int sel = 0;
  frame([&] { BTN_textlist(250, 10, &sel, "a-b-c-d", ""); });
  press(250, 12);
  frame();
  EXPECT_EQ(sel, 1);
  release(250, 12);
  frame();
  EXPECT_EQ(sel, 2);
  frame();
  EXPECT_EQ(sel, 3);  // lowest row 10 - 0: fits
  frame();
  EXPECT_EQ(sel, 3);
}

// ---------------------------------------------------------------------------
// Name list
// ---------------------------------------------------------------------------

static std::string numbered_name(int i) { return "entry " + std::to_string(i); }

TEST_F(WidgetRun, NameListRowsHoverAndClick) {
  // Rows of 10 units: entry top on y, top + k on y - 10 k.
  int top = 10, hover = 0, acted = 0;
  frame([&] { acted += BTN_big_name_list(992, 20, 130, 0, 0, &top, &hover, 0, 49, C_s_input, numbered_name); });
  move(100, 160);  // r = 3: three rows above
  frame();
  EXPECT_EQ(hover, 7);
  EXPECT_EQ(acted, 0);
  click(100, 112);  // r = round(-1.8) = -2
  EXPECT_EQ(top, 12);
  EXPECT_EQ(acted, 1);
  // Clicking near the ends is held within first .. last.
  top = 1;
  click(100, 150);  // two rows above entry 1: -1, held to 0
  EXPECT_EQ(top, 0);
}

TEST_F(WidgetRun, NameSearchFindsTheFirstNameAtOrAfterTheTypedText) {
  vec_apt.clear();
  for (auto [id, name] : {std::pair{"KAAA", "Alpha Field"}, std::pair{"KBBB", "bravo"},
                          std::pair{"KEDW", "Charlie Intl"}, std::pair{"KDDD", "Delta"}}) {
    vec_apt_struct a{};
    snprintf(a.apt_id, sizeof a.apt_id, "%s", id);
    a.apt_name = name;
    a.rwy.resize(1);
    vec_apt.push_back(a);
  }
  mnw.search_type = 1;
  int top = 0, hover = 0, acted = 0;
  frame([&] { acted += BTN_big_name_list(994, 20, 150, 0, 0, &top, &hover, 0, 3, C_s_input, nullptr); });

  // The name field: x .. x + 232, y - 138 .. y - 118.
  strcpy(C_s_input, "old");
  click(50, 20);
  EXPECT_EQ(mnw.entry_field, 0);
  EXPECT_STREQ(C_s_input, "");
  EXPECT_EQ(acted, 1);
  key('C');
  frame();
  EXPECT_EQ(top, 2) << "'c' comes after 'bravo' in lower case";
  key(VK_BACK);
  key('Z');
  frame();
  EXPECT_EQ(top, 3) << "beyond every name: the last";
  key(VK_BACK);
  key('B');
  frame();
  EXPECT_EQ(top, 1);

  // The identifier field: upper case, four characters at most.
  click(270, 20);
  EXPECT_EQ(mnw.entry_field, 1);
  for (int vk : {'K', 'E', 'D', 'W', 'X'}) key(vk);
  frame();
  EXPECT_STREQ(C_s_input, "KEDW");
  EXPECT_EQ(top, 2);
  vec_apt.clear();
}

// ---------------------------------------------------------------------------
// Text entry
// ---------------------------------------------------------------------------

TEST_F(WidgetRun, TextEntryEditsAndEndsAsSpecified) {
  // Size 6: at most 5 characters; the field answers over x .. x + 36, y .. y + 8.
  std::string text = "abc";
  int         acted = 0;
  frame([&] { acted += BTN_enterstring(100, 100, &text, 6, 3, "Tail number"); });
  click(136, 108);
  EXPECT_EQ(mnw.entry_field, 3);
  EXPECT_STREQ(C_s_input, "abc");
  EXPECT_EQ(acted, 1);

  key('D');
  key(VK_SPACE);
  frame();
  EXPECT_EQ(text, "abcd ");
  key(VK_BACK);
  key('E');
  key('F');  // a sixth character is cut
  frame();
  EXPECT_EQ(text, "abcde");

  // "-" ends the entry instead of being typed; later keys change nothing.
  key(VK_OEM_MINUS);
  frame();
  EXPECT_EQ(mnw.entry_field, -1);
  EXPECT_EQ(text, "abcde");
  key(VK_BACK);
  key(VK_BACK);
  frame();
  EXPECT_EQ(text, "abcde");

  // The other ending keys: "=", the arrows, Tab; and any click.
  for (int vk : {VK_OEM_PLUS, VK_LEFT, VK_UP, VK_TAB}) {
    click(110, 104);
    ASSERT_EQ(mnw.entry_field, 3);
    key(vk);
    frame();
    EXPECT_EQ(mnw.entry_field, -1) << vk;
  }
  click(110, 104);
  click(400, 200);
  EXPECT_EQ(mnw.entry_field, -1);

  // A change of screen ends it too.
  click(110, 104);
  ASSERT_EQ(mnw.entry_field, 3);
  MACIBM_startwind(6, "test");
  EXPECT_EQ(mnw.entry_field, -1);
}

TEST_F(WidgetRun, TextEntryOnACharFieldAndWhileFlying) {
  char tail[8] = "N1";
  frame([&] { BTN_enterstring(100, 100, tail, (int)sizeof tail, 4, ""); });
  click(101, 101);
  for (int vk : {'2', '3', '4', '5', '6', '7', '8', '9'}) key(vk);
  frame();
  EXPECT_STREQ(tail, "N123456") << "seven characters and the terminator";

  // While flying the field takes the typing buffer every frame, no click.
  mnw.top_win = 0;
  std::string chat;
  strcpy(C_s_input, "hello");
  frame([&] { BTN_enterstring(10, 10, &chat, 150, 7, ""); });
  EXPECT_EQ(chat, "hello");
}

TEST_F(WidgetRun, ReturnClosesTheSettingsScreen) {
  key(VK_RETURN);
  frame();
  EXPECT_EQ(mnw.top_win, 0);
  // With an instructor station in peer slot 17, screens close onto its map.
  net.use_ip[17] = 1;
  MACIBM_startwind(5, "test");
  key(VK_RETURN);
  frame();
  EXPECT_EQ(mnw.top_win, 18);
  net.use_ip[17] = 0;
}

// ---------------------------------------------------------------------------
// Maps
// ---------------------------------------------------------------------------

TEST_F(WidgetRun, CompassDiscPansTowardsTheClick) {
  // step = region depth x distance x 0.004 / zoom = 10000 x 20 x 0.004 / 5 = 160 m.
  env.reg_z1_mtr = 0, env.reg_z2_mtr = 10000;
  zoom.Pmap_zoom = 5, zoom.Pmap_osx_mtr = 0, zoom.Pmap_osz_mtr = 0;
  frame([] { BTN_pan_zoom(300, 150); });
  click(300, 150);  // the centre: no pan
  EXPECT_FLOAT_EQ(zoom.Pmap_osx_mtr, 0);
  EXPECT_FLOAT_EQ(zoom.Pmap_osz_mtr, 0);
  click(320, 150);  // east
  EXPECT_NEAR(zoom.Pmap_osx_mtr, 160, 1e-3);
  EXPECT_NEAR(zoom.Pmap_osz_mtr, 0, 1e-3);
  click(300, 170);  // north: z decreases
  EXPECT_NEAR(zoom.Pmap_osx_mtr, 160, 1e-3);
  EXPECT_NEAR(zoom.Pmap_osz_mtr, -160, 1e-3);
  click(331, 150);  // outside the disc
  EXPECT_NEAR(zoom.Pmap_osx_mtr, 160, 1e-3);
}

// ---------------------------------------------------------------------------
// Per frame
// ---------------------------------------------------------------------------

TEST_F(WidgetRun, AScreenOfWidgetsAllocatesNothingOnceWarm) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "no allocation counter under the sanitizers";
  int   flag = 1, choice = 2, sel = 1, tab = 0, vtop = 3;
  float alt = 1234.5f, slide = 0.3f;
  std::string tail = "N12345";
  frame([&] {
    BTN_fillwin(1, 1);
    BTN_tab(0, 0, &tab, 0, "Aircraft and engines");
    BTN_bool(100, 200, &flag, "Show the landing lights|on{ Turns the landing lights on and off", 0);
    BTN_is_int(100, 180, &choice, 2, "|A rather long radio item label");
    BTN_flt_range(200, 150, &alt, 6, 1, 0, 99999, "Altitude above mean sea level|feet{ The altitude");
    BTN_horz_slider(100, 100, 200, 12, 0, 1, &slide, 1, "Visibility of the clouds|", "12.5");
    BTN_vert_slider(500, 40, 140, 0, 20, &vtop);
    BTN_textlist(300, 60, &sel, "first choice-second choice-third choice", "Mode of the autopilot|");
    BTN_enterstring(300, 30, &tail, 10, 3, "Tail number of the aircraft");
    BTN_action(450, 20, 0, 0, "Accept the changes made here");
  });
  move(105, 204);  // over the check box: its help text each frame
  frame();
  frame();
  int64_t before = test_alloc_count();
  for (int k = 0; k < 20; k++) frame();
  EXPECT_EQ(test_alloc_count() - before, 0);

  // With the choice list's pop-up open it is refilled every frame, in place.
  click(310, 62);
  ASSERT_EQ(mnw.menu_up, MENU_POPUP);
  frame();
  before = test_alloc_count();
  for (int k = 0; k < 20; k++) frame();
  EXPECT_EQ(test_alloc_count() - before, 0);
}

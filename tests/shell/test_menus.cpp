// The menu bar: menu and text files, layout, the command dispatcher, clicks
// through the window procedure, the languages shipped with the program and
// a picture of the English bar.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_input.h"
#include "shell/HL_GRAPH.h"
#include "shell/MENUS.h"
#include "shell/hl_mnw.h"
#include "shell/hl_tables.h"
#include "shell/texman.h"
#include "sim/init_flt_scen.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

// A language folder of menu and text files in a temporary app folder.
struct LangFiles {
  TestTempDir dir;
  LangFiles() {
    set_resource_paths(dir.path().c_str());
    mnw      = {};
    mnw.lang = 0;
    MACIBM_clear_menus(1);
    test_alerts().clear();
  }
  void menus(const std::string& body) { dir.write("Resources/menus/english/Tolvik.txt", "I\n1 version\nnotes\n" + body); }
  std::string text_path() const { return dir.file("Resources/text/english/Tolvik.txt"); }
  void        texts(const std::string& body) { dir.write("Resources/text/english/Tolvik.txt", "I\n1 version\n" + body); }
};

static std::string fatal_of(void (*fn)()) {
  const AlertRecord a = expect_fatal_alert([&] { fn(); });
  return a.l1;
  return "";
}

// ---------------------------------------------------------------------------
// Menu file
// ---------------------------------------------------------------------------

TEST(Menus, LineNumbers) {
  const struct {
    const char* token;
    int         value;
  } cases[] = {
      {"0", 0}, {"300", 300}, {"123456789", 123456789}, {"-15", -85},  // -100 + 10 + 5
      {"-1", -9}, {"+1", 11}, {"1-", 9}, {"--", -11}, {"", -1}, {"1234567890", -1}, {"12a", -1}, {"1.5", -1},
  };
  for (auto c : cases) EXPECT_EQ(MENU_line_number(c.token), c.value) << c.token;
}

TEST(Menus, KoreanGlyphPairs) {
  std::string p;
  ASSERT_TRUE(MENU_korean_pairs("300 5", &p));
  EXPECT_EQ(p, std::string("\x03\x2F\x01\x06"));  // 300 = 2 x 127 + 46
  ASSERT_TRUE(MENU_korean_pairs("  7   126 ", &p));
  EXPECT_EQ(p, std::string("\x01\x08\x01\x7F"));
  ASSERT_TRUE(MENU_korean_pairs("-", &p));
  EXPECT_EQ(p, "-");
  EXPECT_FALSE(MENU_korean_pairs("12x", &p));
  EXPECT_FALSE(MENU_korean_pairs("1000", &p)) << "four digits";
}

TEST(Menus, FileBlocksTitlesAndLimits) {
  LangFiles f;
  // The third line is notes; two empty lines end the file.
  f.menus("0 File\n300 Open\n301 -\n302 Save [Ctrl-S]\n\n0 " + std::string(45, 'T') + "\n600   Spaced  \n\n\n0 Never\n");
  MACIBM_read_menus("Tolvik.txt");
  EXPECT_EQ(menu[0].menu_name, "File");
  ASSERT_EQ(menu[0].item.size(), 3u);
  EXPECT_EQ(menu[0].item[2].item_name, "Save [Ctrl-S]");
  EXPECT_EQ(menu[0].item[2].item_code, 302);
  EXPECT_EQ(menu[1].menu_name, std::string(40, 'T')) << "titles are cut to 40";
  EXPECT_EQ(menu[1].item[0].item_name, "Spaced  ") << "spaces after the number dropped, trailing kept";
  EXPECT_TRUE(menu[2].menu_name.empty());
  EXPECT_EQ((int)menu.size(), MENU_COUNT);
}

TEST(Menus, MoreThanTwentyMenusAreIgnored) {
  LangFiles   f;
  std::string body;
  for (int m = 0; m < 23; m++) body += "0 M" + std::to_string(m) + "\n" + std::to_string(300 * m) + " I\n\n";
  f.menus(body);
  MACIBM_read_menus("Tolvik.txt");
  EXPECT_EQ(menu[19].menu_name, "M19");
  EXPECT_TRUE(menu[20].menu_name.empty()) << "the airport submenus stay free";
  EXPECT_TRUE(menu[20].item.empty());
  EXPECT_TRUE(test_alerts().empty());
}

TEST(Menus, FaultsOfTheFileAreFatal) {
  const struct {
    const char* body;
    const char* alert;
  } cases[] = {
      {"0 Menu\n300 " "0123456789012345678901234567890123456789" "\n\n", "Menu name too long in append_menu!"},
      {"0 Menu\n300\n\n", "Menu item without a label!"},
      {"0 Menu\n\n9000 Sub\n\n", "Parent item does not exist in create_menu!"},
      {"0 Menu\n-15 Sub\n\n-15 Sub\n\n", "Parent item does not exist in create_menu!"},
  };
  for (auto c : cases) {
    LangFiles f;
    f.menus(c.body);
    std::string got;
    const AlertRecord a = expect_fatal_alert([&] { MACIBM_read_menus("Tolvik.txt"); });
    got = a.l1;
    EXPECT_EQ(got, c.alert) << c.body;
  }
  LangFiles f;  // no file at all
  EXPECT_EQ(fatal_of([] { MACIBM_read_menus("Tolvik.txt"); }), "Cannot open file!");
}

// A menu file that does not open: the fatal alert keeps its lines and adds
// the file as the system names it and why it did not open.
TEST(Menus, AMenuFileThatDoesNotOpenSaysWhichAndWhy) {
  const struct {
    const char* note;
    int         kind;  // 0 none, 1 a folder, 2 text, 3 text made larger than a menu file can be
    const char* text;
    const char* why;
  } cases[] = {
      {"no file", 0, "", "there is no such file"},
      {"a folder in its place", 1, "", "it is a folder, not a file"},
      {"not a text file of ours", 2, "X\n1 version\n", "it cannot be read, or its first line is not I or A"},
      {"larger than a menu file", 3, "I\n1 version\nnotes\n", "it is larger than a menu file can be"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    LangFiles         f;
    const std::string file = f.dir.file("Resources/menus/english/Tolvik.txt");
    if (c.kind == 1) f.dir.write("Resources/menus/english/Tolvik.txt/inside", "");
    if (c.kind >= 2) f.dir.write("Resources/menus/english/Tolvik.txt", c.text);
    if (c.kind == 3) ASSERT_EQ(truncate(file.c_str(), (16 << 20) + 1), 0);
    const AlertRecord a = expect_fatal_alert([] { MACIBM_read_menus("Tolvik.txt"); });
    EXPECT_EQ(a.l1, "Cannot open file!");
    EXPECT_EQ(a.l2, men_path + "english:Tolvik.txt");
    EXPECT_EQ(a.l3, "Trash this copy and re-install Tolvik.");
    EXPECT_EQ(a.l4, file + ": " + c.why);
  }
}

TEST(Menus, LayoutOfBarAndPullDowns) {
  LangFiles f;
  mnw.extra_sx = 100;
  mnw.extra_ty = 32;
  MACIBM_create_menu(0, 0, "AAAA");  // 4 x 7 units
  EXPECT_EQ(menu[0].menux1, 100);
  EXPECT_EQ(menu[0].menux2, 158) << "text + 30";
  EXPECT_EQ(menu[0].menuy1, 782);
  EXPECT_EQ(menu[0].menuy2, 800);
  MACIBM_create_menu(3, 0, "ii");  // 2 x 3
  EXPECT_EQ(menu[3].menux1, 158);
  EXPECT_EQ(menu[3].menux2, 194);
  // Menu 3 fits its widest label: 120 + 30.
  MACIBM_append_menu(3, 0, 900, std::string(10, 'e'), 0);  // 60
  MACIBM_append_menu(3, 1, 901, std::string(20, 'e'), 0);  // 120
  MACIBM_append_menu(3, 2, 902, "-", 0);
  MACIBM_append_menu(3, 3, 903, "=", 0);
  MACIBM_append_menu(3, 4, 904, std::string(8, 'e') + "AA", 0);  // 62
  for (const item_struct& it : menu[3].item) EXPECT_EQ(it.itemx2 - it.itemx1, 150);
  const int16_t y[][2] = {{770, 782}, {758, 770}, {756, 758}, {756, 756}, {744, 756}};
  for (int k = 0; k < 5; k++) {
    EXPECT_EQ(menu[3].item[k].itemy1, y[k][0]) << k;
    EXPECT_EQ(menu[3].item[k].itemy2, y[k][1]) << k;
  }
  // Menu 12: 61 items run into a second column; a right edge past 1024 and
  // a bottom below 5 move the list back onto the canvas.
  mnw.extra_sx = 0;
  mnw.extra_ty = 0;
  MACIBM_create_menu(0, 0, "A");
  for (int i = 1; i <= 12; i++) MACIBM_create_menu(i, 0, std::string(20, 'W'));  // 210 units each
  const int x1 = menu[12].menux1;
  for (int k = 0; k <= 60; k++) MACIBM_append_menu(12, k, 3600 + k, "VOR", 1);
  const std::vector<item_struct>& it = menu[12].item;
  EXPECT_EQ(it[60].itemy1, it[0].itemy1) << "a new column starts at the top";
  EXPECT_EQ(it[60].itemx1 - it[59].itemx1, 180);
  EXPECT_EQ(it[60].itemx2 + 5, 1024) << "held 5 units inside the canvas";
  EXPECT_GE(it[59].itemy1, 5);
  EXPECT_LT(it[0].itemx1, x1);
  // A submenu's first item takes its parent item's rows.
  MACIBM_create_menu(14, 300 * 3 + 1, "");
  MACIBM_append_menu(14, 0, 4200, "Tow", 0);
  EXPECT_EQ(menu[14].menu_prnt, 3);
  EXPECT_EQ(menu[14].item[0].itemy1, menu[3].item[1].itemy1);
  EXPECT_EQ(menu[14].item[0].itemy2, menu[3].item[1].itemy2);
  // Negative indices are ignored; Korean labels are glyph pairs unless plain.
  MACIBM_append_menu(-1, 0, 1, "x", 0);
  mnw.lang = 5;
  MACIBM_append_menu(5, 0, 1500, "\x03\x2F", 0);
  MACIBM_append_menu(5, 1, 1501, "plain", 1);
  EXPECT_EQ(menu[5].item[0].is_korean, 1);
  EXPECT_EQ(menu[5].item[0].itemy2 - menu[5].item[0].itemy1, 14);
  EXPECT_EQ(menu[5].item[1].is_korean, 0);
}

TEST(Menus, ClearModes) {
  LangFiles f;
  for (int m : {0, 7, 13, 20, 1219, 1220}) {
    MACIBM_create_menu(m, 0, "T");
    MACIBM_append_menu(m, 0, 1, "I", 0);
  }
  MACIBM_clear_menus(3);
  EXPECT_EQ(menu[7].menu_name, "T");
  EXPECT_TRUE(menu[7].item.empty() && menu[13].item.empty());
  EXPECT_TRUE(menu[20].menu_name.empty() && menu[1219].item.empty());
  EXPECT_EQ(menu[0].item.size(), 1u);
  MACIBM_clear_menus(2);
  EXPECT_TRUE(menu[0].menu_name.empty());
  EXPECT_EQ(menu[1220].menu_name, "T") << "plug-in menus stay";
  MACIBM_clear_menus(7);
  EXPECT_EQ((int)menu.size(), MENU_COUNT);
}

// ---------------------------------------------------------------------------
// Text file
// ---------------------------------------------------------------------------

TEST(Menus, TextFile) {
  LangFiles f;
  f.texts("5 five\n2 two\n\n   9 nine  words  \n12      two words  \n1399 last\n-1\n1 after the end\n");
  MACIBM_read_text(f.text_path());
  EXPECT_EQ(stl.text[5], "five");
  EXPECT_EQ(stl.text[9], "nine  words  ");
  EXPECT_EQ(stl.text[12], "two words  ");
  EXPECT_EQ(stl.text[1399], "last");
  EXPECT_TRUE(stl.text[1].empty());

  const struct {
    const char* body;
    const char* alert;
    const char* l2;
  } cases[] = {
      {"7 first\n7 second\n-1\n", "Trying to read a text string we already have!", "first"},
      {"1400 x\n-1\n", "Too many text strings!", ""},
      {"3 no end\n", "File-scanning error!", ""},
      {"3 x\nword\n-1\n", "File-scanning error!", ""},
  };
  for (auto c : cases) {
    f.texts(c.body);
    const AlertRecord a = expect_fatal_alert([&] { MACIBM_read_text(f.text_path()); });
    EXPECT_EQ(a.l1, c.alert) << c.body;
    EXPECT_EQ(a.l2, c.l2) << c.body;
    inf[inf_use].close();
  }
}

// ---------------------------------------------------------------------------
// The command dispatcher
// ---------------------------------------------------------------------------

struct Commands : ::testing::Test {
  void SetUp() override {
    test_reset_records();
    vec_apt.assign(3, vec_apt_struct{});
    vec_apt[2].rwy.resize(4);
    vec_apt[2].sta.resize(3);
    vec_nav.assign(2, vec_nav_struct{.lat = 10.0f, .lon = 20.0f, .ele_mtrs = 300.0f});
    apt_lcl_max       = 5;
    apt_lcl_to_wrl[0] = 2;
    apt_lcl_to_wrl[5] = 2;
    vor_lcl_max       = 0;
    vor_lcl_to_wrl[0] = 1;
    NET_test_record(true);
    test_alerts().clear();
  }
  void TearDown() override {
    no_network_peers();
    scen_test_set_loader(nullptr);
  }
};

TEST_F(Commands, AirportStarts) {
  // The flight start commits the airport it starts at, with its runway 0:
  // the runway or ramp chosen shows in the heading.
  vec_apt[2].rwy[3].psi_true = 10.0f;
  vec_apt[2].sta[2].psi      = 77.0f;
  APP_handlemenu(96007);  // take-off, airport 0, runway 3, second end
  EXPECT_EQ(msc.loc_apt_wrl, 2);
  EXPECT_NEAR(flt[0].psi, 190.0f, 1e-3f);
  EXPECT_EQ(msc.backwards, 1);
  APP_handlemenu(6000 + 300 * 5 + 2);  // ramp 2 of airport 5
  EXPECT_EQ(flt[0].psi, 77.0f);
  // Starts the menus and the data disagree on: fatal from the menus,
  // refused with a log line from the network.
  for (int id : {6000 + 300 * 6, 6003, 96000 + 8}) {
    msc.lcl_rwy_ram = 77;
    EXPECT_THROW(APP_handlemenu(id), TestAlert) << id;
    EXPECT_NO_THROW(APP_handlemenu_net(id)) << id;
    EXPECT_EQ(msc.lcl_rwy_ram, 77) << id;
  }
}

TEST_F(Commands, BeaconStartsCheckTheirTables) {
  veh[0].V_ref_ms = 40.0f;
  APP_handlemenu(3600);
  EXPECT_EQ(stg.cus_alt_mtrs, 1300.0f);
  EXPECT_EQ(stg.cus_v_msc, 60.0f);
  EXPECT_EQ(stg.cus_pwr, 0.65f);
  stg.cus_alt_mtrs = 0;
  for (int id : {3601, 3899, 3901, 4199}) APP_handlemenu(id);  // beyond the lists: nothing
  vor_lcl_max       = 1;
  vor_lcl_to_wrl[1] = 99;  // names no beacon
  APP_handlemenu(3601);
  EXPECT_EQ(stg.cus_alt_mtrs, 0.0f);
}

TEST_F(Commands, TogglesViewsAndForwarding) {
  for (int i = 0; i < 8; i++) APP_handlemenu(1537);
  EXPECT_EQ(ren.show_path, 0) << "eight steps come round";
  APP_handlemenu(1531);
  EXPECT_EQ(ren.mouse_look, 1);
  EXPECT_EQ(ren.view_type_act, 1500);
  APP_handlemenu(1531);
  EXPECT_EQ(ren.mouse_look, 0);
  APP_handlemenu(1511);
  EXPECT_EQ(ren.view_type_act, 1511);
  APP_handlemenu(1817);
  nav.mode_hdng = AP_HDG_SELECT;
  APP_handlemenu(1817);
  EXPECT_EQ(nav.mode_hdng, AP_OFF);
  APP_handlemenu(-5);
  APP_handlemenu(912);
  EXPECT_EQ(mnw.top_win, 11);

  net.use_ip[9] = net.use_ip[17] = 1;
  // The tanker and tow plane of the starts are not loaded here (TearDown
  // puts the loader back): the commands' forwarding is what counts.
  scen_test_set_loader([](int, int) { return 1; });
  APP_handlemenu(4501);
  APP_handlemenu(4206);
  APP_handlemenu(4805);
  const std::vector<NetSentPacket>& sent = NET_test_sent();
  ASSERT_EQ(sent.size(), 4u) << "4206 is not sent";
  EXPECT_EQ(sent[0].slot, 17);
  EXPECT_EQ(sent[1].slot, 9);
  EXPECT_EQ(std::string(sent[0].data.begin(), sent[0].data.end()), "4501");
  EXPECT_EQ(std::string(sent[3].data.begin(), sent[3].data.end()), "4805");
  NET_test_record(true);
  APP_handlemenu_net(4501);
  EXPECT_TRUE(NET_test_sent().empty()) << "a received command is not sent on";
}

// The planet commands read the generated planet data of the app folder:
// 617 starts at MAR1 with Mars's own navaids, 616 at KSBD again, and 616 on
// Earth only tells the user.
TEST(PlanetCommands, SwitchReadsThePlanetData) {
  AppFolder app;
  if (!app.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
  OffscreenWindow win;
  set_resource_paths(app.path().c_str());
  mnw            = {};
  mnw.window     = win.window();
  mnw.x_res_now  = 1024;
  mnw.y_res_now  = 768;
  msc            = {};
  stg            = {};
  net            = {};
  env            = {};
  set_unit_factors();
  OGL_probe_capabilities();  // as start-up leaves it: the loaded tiles take buffer objects where offered
  tman.ref_dat.clear();
  tman.reset_bind();
  tex_hash.clear();
  test_alerts().clear();

  net.use_ip[15] = 1;
  APP_handlemenu(617);
  EXPECT_TRUE(test_alerts().empty()) << "no explanation with peer 15";
  EXPECT_EQ(env.planet, 1);
  EXPECT_STREQ(msc.apt_id_str_NOW, "MAR1");
  EXPECT_EQ(atm.vis_rep, 185200.0f);
  EXPECT_EQ(stg.num_acf, 1);
  ASSERT_LT((size_t)msc.loc_apt_wrl, vec_apt.size());
  EXPECT_STREQ(vec_apt[(size_t)msc.loc_apt_wrl].apt_id, "MAR1");
  // The flight starts at the end of the start airport's runway.
  EXPECT_NEAR(flt[0].dob_lat, 0.0, 0.05);
  EXPECT_EQ(env.lat_sou, -3.0f);
  EXPECT_EQ(env.lon_wes, -5.0f);
  ASSERT_FALSE(vec_nav.empty());
  EXPECT_NE(vec_nav[0].nav_name[0], 0);
  EXPECT_STRNE(vec_nav[0].nav_name, "USS Enterprise") << "Mars has no ships";
  EXPECT_TRUE(vec_fix.empty() && vec_loa.empty() && vec_hia.empty());
  EXPECT_NE(tman.get_path(305).find("mars1"), std::string::npos);
  EXPECT_NE(tman.get_path(306).find("mars2"), std::string::npos);

  APP_handlemenu(616);
  EXPECT_EQ(env.planet, 0);
  ASSERT_LT((size_t)msc.loc_apt_wrl, vec_apt.size());
  EXPECT_STREQ(vec_apt[(size_t)msc.loc_apt_wrl].apt_id, "KSBD");
  EXPECT_NEAR(flt[0].dob_lat, 34.0954, 0.02);  // the runway's end, 1.5 km from its centre
  EXPECT_NEAR(flt[0].dob_lon, -117.2350, 0.02);
  EXPECT_EQ(env.lat_sou, 33.0f);
  EXPECT_EQ(env.lon_wes, -119.0f);
  EXPECT_NE(tman.get_path(305).find("earth1"), std::string::npos);
  test_alerts().clear();
  APP_handlemenu(616);
  ASSERT_EQ(test_alerts().size(), 1u);
  EXPECT_EQ(test_alerts()[0].l1, "You are already flying on Earth!");

  vec_apt.clear(), apt_hash.clear(), vec_nav.clear(), nav_hash.clear(), vec_fix.clear(), vec_loa.clear(),
      vec_hia.clear();
  env = {}, msc = {}, net = {}, stg = {};
}

TEST_F(Commands, TextDisplayAndChecklist) {
  TestTempDir d;
  d.write("t.txt", "abc");
  APP_load_text_display(d.file("t.txt"));
  EXPECT_EQ(stl.buff_text_disp, "abc");
  EXPECT_EQ(stl.show_text_disp, 1);
  std::string lines;
  for (int i = 1; i <= 203; i++) lines += "line " + std::to_string(i) + "\r\n\r\n";
  d.write("c.txt", lines);
  APP_load_checklist(d.file("c.txt"));
  EXPECT_EQ(stl.buff_checklist[0], "line 1");
  EXPECT_EQ(stl.buff_checklist[198], "line 199");
  EXPECT_EQ(stl.buff_checklist[199], "line 203");
  EXPECT_EQ(msc.checklist_max, 199);
  d.write("s.txt", "a\nb\nc");
  APP_load_checklist(d.file("s.txt"));
  EXPECT_EQ(msc.checklist_max, 3);
}

// ---------------------------------------------------------------------------
// The shipped languages, clicks and the picture of the bar
// ---------------------------------------------------------------------------

struct Bar : ::testing::Test {
  AppFolder       app;
  OffscreenWindow win;
  void            SetUp() override {
    if (!app.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    set_resource_paths(app.path().c_str());
    mnw            = {};
    mnw.window     = win.window();
    mnw.x_res_now  = 1024;
    mnw.y_res_now  = 768;
    ren            = {};
    ren.current_alpha = 1.0f;
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
    init_palette();
    set_pix_specs(0);
    // The probed capabilities and the default state start-up leaves.
    OGL_probe_capabilities();
    init_win_gamma();
    // The interface colours come from the interface image, as at start-up;
    // an earlier window's textures went with its context.
    tman.ref_dat.clear();
    tman.reset_bind();
    tex_hash.clear();
    tman.load_texture(1, TEX_LOAD_TEXTURE, 329, TEX_FORMAT_RGBA, "interface.png");
    palette_from_interface();
    MACIBM_clear_menus(1);
    no_network_peers();
    test_alerts().clear();
  }
};

TEST_F(Bar, EveryLanguageLoadsWithoutAnAlert) {
  for (int lang = 0; lang < LANG_COUNT; lang++) {
    mnw.lang = lang;
    EXPECT_NO_THROW(MACIBM_setupforlang(0)) << lang;
    EXPECT_TRUE(test_alerts().empty()) << lang;
    EXPECT_FALSE(stl.text[602].empty()) << lang;
    EXPECT_FALSE(menu[0].menu_name.empty()) << lang;
    for (int m = 7; m <= 13; m++) EXPECT_GE(menu[m].menu_prnt, 0) << "run-time list " << m;
  }
  // English names every text number the program uses.
  std::ifstream list(std::string(KAVREL_SOURCE_DIR) + "/tools/text_numbers.txt");
  ASSERT_TRUE(list);
  mnw.lang = 0;
  MACIBM_setupforlang(0);
  int n, count = 0;
  while (list >> n) {
    EXPECT_FALSE(stl.text[n].empty()) << "text " << n;
    count++;
  }
  EXPECT_GT(count, 700);
}

// Window pixels of a canvas point (the canvas is the window at scale 1).
static void click_at(float x, float y) {
  SysInput in;
  in.kind = SYS_IN_BUTTONDOWN;
  in.x    = (int)x;
  in.y    = (int)(768 - y);
  SYS_inject_input(in);
  in.kind = SYS_IN_BUTTONUP;
  SYS_inject_input(in);
  SYS_pump_messages();
}

static const item_struct* find_item(int m, int code) {
  for (const item_struct& it : menu[m].item)
    if (it.item_code == code) return &it;
  return nullptr;
}

TEST_F(Bar, ClicksOpenMenusAndRunCommands) {
  mnw.lang = 0;
  MACIBM_setupforlang(0);
  mnw.top_win = 0;
  mnw.menu_up = -1;
  const menu_struct& view = menu[4];
  ASSERT_EQ(view.menu_name, "View");
  click_at(view.menux1 + 5, view.menuy1 + 5);
  EXPECT_EQ(mnw.menu_up, 4);
  const item_struct* nv = find_item(4, 1535);
  ASSERT_NE(nv, nullptr);
  click_at(nv->itemx1 + 20, nv->itemy1 + 4);
  EXPECT_EQ(ren.night_vision_on, 1) << "the item ran its command";
  EXPECT_EQ(mnw.menu_up, -1);
  // A click on a separator closes the menu and runs nothing.
  click_at(view.menux1 + 5, view.menuy1 + 5);
  const item_struct* sep = find_item(4, 1504);
  ASSERT_NE(sep, nullptr);
  click_at(sep->itemx1 + 20, sep->itemy1 + 1);
  EXPECT_EQ(mnw.menu_up, -1);
  EXPECT_EQ(mnw.mouse_clicked, 1) << "the click goes on to what lies below";
  // A submenu opens in place of its parent item.
  click_at(menu[2].menux1 + 5, menu[2].menuy1 + 5);
  const item_struct& scen = menu[2].item[10];
  click_at(scen.itemx1 + 20, scen.itemy1 + 4);
  EXPECT_EQ(mnw.menu_up, 14);
  // On a settings screen the top-right corner closes it.
  mnw.top_win = 4;
  mnw.win_dx  = 600;
  mnw.win_dy  = 400;
  mnw.mx      = 590;
  mnw.my      = 395;
  MACIBM_handleclick(0);
  EXPECT_EQ(mnw.top_win, 0);
}

TEST_F(Bar, EnglishBarDraws) {
  mnw.lang = 0;
  MACIBM_setupforlang(0);
  mnw.top_win = 0;
  mnw.menu_up = 4;
  const item_struct* nv = find_item(4, 1535);
  ASSERT_NE(nv, nullptr);
  mnw.mx = nv->itemx1 + 20.0f;
  mnw.my = nv->itemy1 + 4.0f;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
  MACIBM_draw_menus();
  glFinish();
  std::vector<uint8_t> px(1024 * 768 * 4);
  ASSERT_TRUE(SYS_read_back_buffer(0, 0, 1024, 768, px.data()));
  test_write_build_png("menu_bar_english.png", 1024, 768, px);
  auto at  = [&](int x, int y) { return &px[((size_t)y * 1024 + x) * 4]; };
  // Text ink: the menu text colour has red and green far above any
  // background of the bar and the pull-down.
  auto ink = [&](int x, int y) { return at(x, y)[0] > 120 && at(x, y)[1] > 120; };
  EXPECT_GT(at(1000, 760)[0] + at(1000, 760)[1] + at(1000, 760)[2], 0) << "the bar spans the window";
  EXPECT_EQ(at(500, 300)[0] + at(500, 300)[1] + at(500, 300)[2], 0) << "nothing below it";

  // The T of "Tolvik" on the bar: its bar six columns wide, its stem in
  // column 2, clear on both sides.
  const menu_struct& first = menu[0];
  const int          tx = (int)lroundf(first.menux1 + 10.0f), ty = (int)lroundf(first.menuy1 + 6.0f) - 2;
  for (int c = 0; c < 6; c++) EXPECT_TRUE(ink(tx + c, ty + 8)) << "bar of the T, column " << c;
  for (int r = 2; r < 8; r++) EXPECT_TRUE(ink(tx + 2, ty + r)) << "stem of the T, row " << r;
  EXPECT_FALSE(ink(tx + 1, ty + 4));
  EXPECT_FALSE(ink(tx + 3, ty + 4));

  // Every labelled item of the open View menu shows text on a dark row:
  // some ink, far from all of it; a hint's ink lies at the right edge.
  for (const item_struct& it : menu[4].item) {
    if (it.item_name.empty() || it.item_name[0] == '-') continue;
    int n = 0, right = 0, all = 0;
    for (int y = it.itemy1; y < it.itemy2; y++)
      for (int x = it.itemx1; x < it.itemx2; x++) {
        all++;
        if (!ink(x, y)) continue;
        n++;
        right += x >= it.itemx2 - 40;
      }
    EXPECT_GT(n, 15) << it.item_name;
    EXPECT_LT(n, all / 3) << it.item_name;
    if (it.item_name.find('[') != std::string::npos) {
      EXPECT_GT(right, 8) << it.item_name << ": the hint at the right edge";
    }
  }
}

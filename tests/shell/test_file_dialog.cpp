// test_file_dialog.cpp -- the in-simulator file dialog, driven through input
// on an offscreen window: where it opens, the save name, taking a file,
// entering folders, the folder chooser, cancel and an interrupting screen;
// and its two helpers, the chooser items and the recorder comment.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "modal_test_support.h"
#include "shell/hl_opensave.h"
#include "support/test_support.h"

namespace {

// Places of the dialog's controls, window units.
constexpr float LIST_X = 20.0f, LIST_Y = 180.0f;  // list left edge, centre row
constexpr float CANCEL_X = 45.0f, CANCEL_Y = 28.0f;
constexpr float CHOOSER_Y = 438.0f;

// Window-unit point of the list row k rows below the centre row.
float row_y(int k) { return LIST_Y - 10.0f * (float)k; }

// An installation in a temporary folder: the program's folder and its
// resource folders, with a few aircraft, situations and folders.
class Install {
public:
  Install() {
    set_resource_paths(dir.path().c_str());
    dir.write("Aircraft/General Aviation/Cessna.acf", "x");
    dir.write("Aircraft/General Aviation/Piper-Cub/Cub.acf", "x");
    dir.write("Aircraft/General Aviation/Baron/Baron.acf", "x");
    dir.write("Output/situations/a.sit", "x");
    dir.write("Output/situations/b.sit", "x");
    dir.write("Output/situations/c.sit", "x");
    dir.write("Output/situations/notes.txt", "x");
    dir.write("Output/situations/old/d.sit", "x");
    dir.write("Output/movies/keep", "x");
    dir.write("Empty/.keep", "");
  }
  std::string path(const std::string& rel) const { return dir.path() + rel; }
  TestTempDir dir;
};

class FileDialog : public ModalRun {
protected:
  void SetUp() override {
    ModalRun::SetUp();
    C_s_input[0] = 0;
  }
  Install inst;
};

}  // namespace

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------

TEST_F(FileDialog, SaveConfirmsTheTypedNameWithReturn) {
  const struct {
    const char* typed;  // what the user has typed by the second frame
    const char* name;   // what the dialog returns
  } cases[] = {
      {nullptr, "Untitled.SIT"},                                           // the name passed in
      {"flight.sit", "flight.SIT"},                                        // the last four characters give way...
      {"flight", "fl.SIT"},                                                // ...whatever they were
      {"abc", "abc.SIT"},                                                  // four or fewer are kept
      {"A12345678901234567890123456789EXTRA", "A1234567890123456789012345.SIT"},  // cut to 30, then the extension
  };
  for (auto c : cases) {
    mnw.top_win      = 5;  // a settings screen called it
    std::string file = "Untitled.sit", path;
    std::string seen_input;
    script = [&](int f) {
      if (f == 1) {
        seen_input = C_s_input;
        if (c.typed) strcpy(C_s_input, c.typed);
      }
      if (f == 3) press_key(VK_RETURN);
    };
    frame_ = 0;
    fresh_input();
    EXPECT_EQ(dialog_opensave(999, FTYPE_SIT, &file, &path), 1) << c.name;
    EXPECT_EQ(seen_input, "Untitled.sit") << "the name passed in is offered";
    EXPECT_EQ(file, c.name);
    EXPECT_EQ(path, inst.path("Output/situations/") + c.name) << "the situations folder, whatever was before";
    EXPECT_EQ(mnw.top_win, 5) << "the calling screen comes back";
    EXPECT_FALSE(gave_up_);
  }
}

TEST_F(FileDialog, SaveClickOnAFileOnlyMovesTheList) {
  std::string file = "Untitled.sit", path;
  script           = [&](int f) {
    if (f == 1) click_at(LIST_X + 50, row_y(-1));  // a file above the centre
    if (f == 5) click_at(CANCEL_X, CANCEL_Y);
  };
  EXPECT_EQ(dialog_opensave(999, FTYPE_SIT, &file, &path), 0);
  EXPECT_EQ(file, "Untitled.sit");
  EXPECT_GT(frame_, 5) << "the click on a file did not end the save dialog";
}

// ---------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------

TEST_F(FileDialog, OpenTakesTheFileClicked) {
  // The situations folder lists a.sit b.sit c.sit old (notes.txt is not a
  // situation); the centre row holds entry 4 / 2 = 2, c.sit.
  const struct {
    int         rows_below_centre;
    const char* name;
  } cases[] = {{-2, "a.sit"}, {-1, "b.sit"}, {0, "c.sit"}};
  for (auto c : cases) {
    wrk_path         = app_path;  // it opens in its home folder all the same
    mnw.top_win      = 0;
    std::string file = "Untitled.sit", path;
    script           = [&](int f) {
      if (f == 1) move_to(LIST_X + 50, row_y(c.rows_below_centre));
      if (f == 3) click_at(LIST_X + 50, row_y(c.rows_below_centre));
    };
    frame_ = 0;
    fresh_input();
    EXPECT_EQ(dialog_opensave(998, FTYPE_SIT, &file, &path), 1);
    EXPECT_EQ(file, c.name);
    EXPECT_EQ(path, inst.path("Output/situations/") + c.name);
    EXPECT_EQ(mnw.top_win, 0);
  }
}

TEST_F(FileDialog, ReturnTakesTheHighlightedEntry) {
  std::string file, path;
  script = [&](int f) {
    if (f == 1) move_to(LIST_X + 50, row_y(-1));  // b.sit highlighted
    if (f == 2) move_to(500, 500);                // the mouse leaves; the highlight stays
    if (f == 4) press_key(VK_RETURN);
  };
  EXPECT_EQ(dialog_opensave(998, FTYPE_SIT, &file, &path), 1);
  EXPECT_EQ(file, "b.sit");
}

TEST_F(FileDialog, ClickingAFolderEntersIt) {
  std::string file, path;
  int         listed_after = -1;
  script                   = [&](int f) {
    if (f == 1) click_at(LIST_X + 50, row_y(1));  // "old", below c.sit
    if (f == 4) {
      listed_after = opensave_getitems(FTYPE_SIT);
      click_at(CANCEL_X, CANCEL_Y);
    }
  };
  EXPECT_EQ(dialog_opensave(998, FTYPE_SIT, &file, &path), 0);
  EXPECT_EQ(wrk_path, inst.path("Output/situations/old/")) << "the folder stays current after the dialog";
  EXPECT_EQ(listed_after, 1) << "d.sit";
}

TEST_F(FileDialog, EmptyFolderTakesNothing) {
  // Code 0 has no home folder: it opens where the last listing left off.
  wrk_path = inst.path("Empty/");
  std::string file = "keep", path = "keep too";
  script           = [&](int f) {
    if (f == 1) press_key(VK_RETURN);
    if (f == 2) click_at(LIST_X + 50, row_y(0));
    if (f == 6) click_at(CANCEL_X, CANCEL_Y);
  };
  EXPECT_EQ(dialog_opensave(998, FTYPE_ANY, &file, &path), 0);
  EXPECT_GT(frame_, 6) << "neither Return nor a click ended it";
  EXPECT_EQ(file, "keep");
  EXPECT_EQ(path, "keep too");
}

TEST_F(FileDialog, AnotherScreenEndsTheDialog) {
  mnw.top_win = 0;
  std::string file, path;
  script = [&](int f) {
    if (f == 2) MACIBM_startwind(5, "from APP_handlemenu");  // a menu command opened a settings screen
  };
  EXPECT_EQ(dialog_opensave(998, FTYPE_SIT, &file, &path), 0);
  EXPECT_EQ(mnw.top_win, 5) << "the new screen stays";
  EXPECT_EQ(frame_, 2);
}

TEST_F(FileDialog, ACloseCancelsTheDialog) {
  // The window's close, SIGINT or SIGTERM while the dialog waits: it ends
  // as cancelled, and the main loop then shuts down.
  for (int which : {998, 999}) {
    mnw.top_win = 5;
    g_done      = 0;
    frame_      = 0;
    std::string file = "keep", path = "keep too";
    script = [&](int f) {
      if (f != 2) return;
      SysInput close;
      close.kind = SYS_IN_CLOSE;
      SYS_inject_input(close);
    };
    EXPECT_EQ(dialog_opensave(which, FTYPE_SIT, &file, &path), 0) << which;
    EXPECT_EQ(frame_, 3) << which << ": the frame after the close ended it";
    EXPECT_EQ(mnw.top_win, 5) << which;
    EXPECT_EQ(g_done, 1) << which;
    EXPECT_EQ(file, "keep");
    EXPECT_EQ(path, "keep too");
  }
  g_done = 0;
}

TEST_F(FileDialog, BufferFormKeepsBothBuffersOnCancel) {
  char file[500] = "Cessna.acf", path[500] = "/somewhere/Cessna.acf";
  script         = [&](int f) {
    if (f == 1) click_at(CANCEL_X, CANCEL_Y);
  };
  EXPECT_EQ(dialog_opensave(998, FTYPE_ACF, file, path), 0);
  EXPECT_STREQ(file, "Cessna.acf");
  EXPECT_STREQ(path, "/somewhere/Cessna.acf");
  EXPECT_EQ(wrk_path, inst.path("Aircraft/")) << "the aircraft dialog opened in the aircraft folder";
}

TEST_F(FileDialog, ChooserGoesUpAFolder) {
  wrk_path = inst.path("Aircraft/General Aviation/");
  std::string file, path;
  script = [&](int f) {
    if (f == 1) {
      // The choice arrives as the menu layer delivers it: item 1, Aircraft.
      select_popup_code = (int)(1024.0f * CHOOSER_Y + mnw.win_dx / 2.0f);
      popup_menu_select = 1;
    }
    if (f == 3) click_at(CANCEL_X, CANCEL_Y);
  };
  EXPECT_EQ(dialog_opensave(998, FTYPE_ANY, &file, &path), 0);
  EXPECT_EQ(wrk_path, inst.path("Aircraft/"));
}

// ---------------------------------------------------------------------------
// The chooser's items
// ---------------------------------------------------------------------------

TEST(FileDialogChooser, ItemsFromTheProgramFolderDown) {
  Install inst;
  const struct {
    const char*              folder;
    int                      code;
    const char*              items;
    std::vector<std::string> folders;  // relative to the program's folder
  } cases[] = {
      {"Aircraft/General Aviation/", FTYPE_ACF, "Kavrel folder-Aircraft-General Aviation-Baron-Piper Cub",
       {"", "Aircraft/", "Aircraft/General Aviation/", "Aircraft/General Aviation/Baron/",
        "Aircraft/General Aviation/Piper-Cub/"}},
      // Recorder dialogs have no way down: the program's folder and the subfolders.
      {"Aircraft/General Aviation/", FTYPE_FDR, "Kavrel folder-Baron-Piper Cub",
       {"", "Aircraft/General Aviation/Baron/", "Aircraft/General Aviation/Piper-Cub/"}},
      {"Output/situations/", FTYPE_SIT, "Kavrel folder-Output-situations-old",
       {"", "Output/", "Output/situations/", "Output/situations/old/"}},
      {"", FTYPE_ANY, "Kavrel folder-Aircraft-Empty-Output", {"", "Aircraft/", "Empty/", "Output/"}},
  };
  for (const auto& c : cases) {
    wrk_path    = inst.path(c.folder);
    const int n = opensave_getitems(c.code);
    std::string              items;
    std::vector<std::string> folders, steps;
    const int                count = opensave_chooser(c.code, n, &items, &folders, &steps);
    EXPECT_EQ(items, c.items) << c.folder;
    ASSERT_EQ(count, (int)c.folders.size()) << c.folder;
    for (int i = 0; i < count; ++i) EXPECT_EQ(folders[(size_t)i], inst.path(c.folders[(size_t)i])) << c.folder;
  }
  // Entered, the folder Piper-Cub shows as a path step with a blank.
  wrk_path = inst.path("Aircraft/General Aviation/Piper-Cub/");
  std::string              items;
  std::vector<std::string> folders, steps;
  opensave_chooser(FTYPE_ACF, opensave_getitems(FTYPE_ACF), &items, &folders, &steps);
  EXPECT_EQ(steps, (std::vector<std::string>{"Aircraft", "General Aviation", "Piper Cub"}));
}

TEST(FileDialogChooser, ItemTextStaysUnder500AndOutsideFoldersHaveNoWayDown) {
  Install inst;
  // 40 folders of 20-character names: 23 fit after "Kavrel folder".
  for (int i = 0; i < 40; ++i) {
    char name[32];
    snprintf(name, sizeof name, "Many/folder_%08d_xxxx/f", i);
    inst.dir.write(name, "");
  }
  wrk_path    = inst.path("Many/");
  const int n = opensave_getitems(FTYPE_ANY);
  ASSERT_EQ(n, 40);
  std::string              items;
  std::vector<std::string> folders;
  const int                count = opensave_chooser(FTYPE_FDR, n, &items, &folders, nullptr);
  EXPECT_LT(items.size(), 500u);
  EXPECT_EQ(count, 1 + (500 - 13 - 1) / 21) << "each further name takes its 20 characters and a '-'";

  // A folder outside the program's folder: only the program's folder and
  // the subfolders.
  TestTempDir outside;
  outside.write("sub/x", "");
  wrk_path = outside.path();
  opensave_chooser(FTYPE_ANY, opensave_getitems(FTYPE_ANY), &items, &folders, nullptr);
  EXPECT_EQ(items, "Kavrel folder-sub");
}

// ---------------------------------------------------------------------------
// The recorder comment
// ---------------------------------------------------------------------------

TEST(FileDialogRecorder, CommentOfTheHighlightedFile) {
  TestTempDir d;
  d.write("with.fdr", "I\r\n1 version\r\nACFT, Aircraft/x.acf\r\nCOMM, Evening flight, more fields\r\nDATA, 1\r\n");
  d.write("lower.fdr", "A\n1 version\ncomm,   the lower-case key\n");
  d.write("none.fdr", "I\r\n1 version\r\nACFT, Aircraft/x.acf\r\nDATA, 1, 2");  // no comment, no last line end
  d.write("v2.fdr", "I\r\n2 version\r\nCOMM, from another version\r\n");
  d.write("bad.fdr", "not a recorder file\r\n");
  d.write("sub/x", "");
  const struct {
    const char* name;
    const char* comment;
  } cases[] = {
      {"with.fdr", "Evening flight"},
      {"none.fdr", ""},  // right after one with a comment: shows nothing
      {"lower.fdr", "the lower-case key"},
      {"v2.fdr", "-Not an FDR file-"},  // another version is turned away, not fatal
      {"bad.fdr", "-Not an FDR file-"},
      {"sub/", "-Not an FDR file-"},  // a folder
      {"missing.fdr", "-Not an FDR file-"},
      {"with.fdr", "Evening flight"},
  };
  for (auto c : cases) EXPECT_EQ(opensave_fdr_comment(d.file(c.name)), c.comment) << c.name;
  EXPECT_TRUE(test_alerts().empty());
}

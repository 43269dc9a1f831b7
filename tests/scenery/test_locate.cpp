// Scenery packages, the merged resource library and the resolvers, on small
// package trees written into a temporary program folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "library_writer.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "scenery/io_locate.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace {

// Checks the scan of the scenery folders, the library merged from the packages' library.txt files,
// and the searches that turn a resource name into a path. Each fixture test builds a small tree in
// a temporary folder and has DSF_ScanSceneryFolder fill the globals scenery_packages and
// dsf_library, which the lookups then work from. A package's position in scenery_packages is also
// the owner number stored with its library entries. Library files and packages therefore have to
// be on disk before the scan, while plain resource files may be added after it. Expected search
// orders are read back from the captured log.
const char HEADER[] = "I\n800\nLIBRARY\n";

// A temporary program folder, the log "Error.out" read in memory; the
// package list and the library are emptied before and after.
class SceneryTree : public ::testing::Test {
protected:
  TestTempDir app;
  std::optional<LogCapture> xer_log;  // "Error.out"
  // Holds app_path as it was before the test, because the path is global and outlives the fixture.
  std::string saved_app;

  // app_path has to be saved before set_resource_paths points the program at the temporary folder,
  // or TearDown would have nothing to go back to. The globals are cleared as well, so a test that
  // never scans still starts with an empty library.
  void SetUp() override {
    saved_app = app_path;
    set_resource_paths(app.path().c_str());
    scenery_packages.clear();
    dsf_library.clear();
    xer_log.emplace();
  }
  // Undoes SetUp and also resets the random source, so that numbers scripted by one test and not
  // drawn cannot reach the next.
  void TearDown() override {
    xer_log.reset();
    scenery_packages.clear();
    dsf_library.clear();
    set_resource_paths(saved_app.c_str());
    SYS_test_rand_reset();
  }
  // rel is appended without a separator, which relies on app.path() ending in a slash. Parent
  // folders are created too, and a folder that already exists is no error.
  void folder(const std::string& rel) const { std::filesystem::create_directories(app.path() + rel); }
  // The log so far, CR LF turned back into LF.
  std::string log() { return xer_log->text_lf(); }
  // The trailing slash belongs to the result: scenery_packages holds its paths in this form, and
  // the tests compare them as whole strings.
  std::string cus(const std::string& pkg) const { return app.path() + "Custom Scenery/" + pkg + "/"; }
  std::string def(const std::string& pkg) const { return app.path() + "Resources/default scenery/" + pkg + "/"; }
};

// The search goes on behind the inserted text. Turning "\n" into "\r\n" depends on this, since the
// new text contains the old and would otherwise be found again without end. For the same reason
// from must not be empty.
std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
  return s;
}

using Entries = std::map<std::string, std::vector<std::string>>;

// One entry of the library; an absent one reads {-1, {}}.
dsf_lib_entry lib_entry(const std::string& key) {
  const auto all = dsf_library.snapshot();
  const auto it  = all.find(key);
  // Owners are indices from 0 up, so -1 cannot be mistaken for a package. This keeps an absent
  // path apart from one that is owned with an empty list, such as {0, {}}.
  return it == all.end() ? dsf_lib_entry{-1, {}} : it->second;
}

// Nothing is filtered here: an entry with another owner is reported as a failure and still copied,
// so the caller's comparison shows it too.
Entries entries_of_package(int32_t owner) {
  Entries out;
  for (const auto& [k, v] : dsf_library.snapshot()) {
    EXPECT_EQ(v.first, owner) << k;
    out[k] = v.second;
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Packages
// ---------------------------------------------------------------------------

using ScenePackages = SceneryTree;

// Names compare by byte value: '1' < '9' < 'Z' < 'a'. So "10x" comes before "9x", and "Zeta"
// before "alpha". The folder whose name starts with a dot is left out, and the default package
// comes last although "World" would sort before "alpha".
TEST_F(ScenePackages, CustomByByteOrderThenDefaultAndTheLog) {
  for (const char* p : {"Zeta", "alpha", "10x", "9x", ".hidden"}) folder(std::string("Custom Scenery/") + p);
  app.write("Custom Scenery/loose file.txt", "x");  // a file is no package
  folder("Resources/default scenery/World");
  DSF_ScanSceneryFolder();
  const std::vector<std::string> want = {cus("10x"), cus("9x"), cus("Zeta"), cus("alpha"), def("World")};
  EXPECT_EQ(scenery_packages, want);
  EXPECT_EQ(log(), "I found the following scenery packages (prioritized in this order):\n  0 " + want[0] + "\n  1 " +
                       want[1] + "\n  2 " + want[2] + "\n  3 " + want[3] + "\n  4 " + want[4] + "\n");
  // The scan leaves the listing on the default scenery folder.
  EXPECT_EQ(wrk_path, app.path() + "Resources/default scenery/");
  // None of these packages has a library.txt, which is no error and adds no entries.
  EXPECT_TRUE(dsf_library.empty());
}

// The second scan fills both globals from package A. The third runs with that folder gone, so
// anything still listed would be a leftover of the scan before.
TEST_F(ScenePackages, MissingFoldersGiveNoPackagesAndARescanStartsAfresh) {
  DSF_ScanSceneryFolder();
  EXPECT_TRUE(scenery_packages.empty());
  EXPECT_EQ(log(), "I found the following scenery packages (prioritized in this order):\n");
  folder("Custom Scenery/A");
  app.write("Custom Scenery/A/library.txt", std::string(HEADER) + "EXPORT lib/a a\n");
  DSF_ScanSceneryFolder();
  std::filesystem::remove_all(app.path() + "Custom Scenery");
  DSF_ScanSceneryFolder();
  EXPECT_TRUE(scenery_packages.empty());
  EXPECT_TRUE(dsf_library.empty());
}

// Thirteen folders, pa to pm, get the indices 0 to 12, enough to see both widths: 5 is padded with
// two spaces and 12 with one, so the paths stay aligned.
TEST_F(ScenePackages, IndexFieldIsThreeWide) {
  for (int i = 0; i < 13; ++i) folder("Custom Scenery/p" + std::string(1, (char)('a' + i)));
  DSF_ScanSceneryFolder();
  ASSERT_EQ(scenery_packages.size(), 13u);
  const std::string l = log();
  EXPECT_NE(l.find("\n  5 " + cus("pf") + "\n"), std::string::npos) << l;
  EXPECT_NE(l.find("\n 12 " + cus("pm") + "\n"), std::string::npos) << l;
}

// No folder is created and no scan is run, so the answer has to come from the text of the path
// alone. Colons count as separators and come back as slashes. A package is recognised when its
// name is followed by a separator, which is why "Custom Scenery/file.dsf" gives an empty string.
TEST_F(ScenePackages, ExtractPackage) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {app.path() + "Custom Scenery:Pkg:objects:a.obj", cus("Pkg")},
      {app.path() + "Custom Scenery/Pkg/", cus("Pkg")},
      {app.path() + "Resources:default scenery:World:terrain:", def("World")},
      {app.path() + "Custom Scenery/", ""},          // the scenery folder itself
      {app.path() + "Custom Scenery/file.dsf", ""},  // a file lying directly in it
      {app.path() + "Resources/objects/", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(extract_package(c.in), c.want) << c.in;
}

// ---------------------------------------------------------------------------
// Library files
// ---------------------------------------------------------------------------

using SceneLibrary = SceneryTree;

TEST_F(SceneLibrary, BodyRulesUnderEveryLineEnd) {
  // Long enough to show that a real path of a thousand characters arrives uncut.
  const std::string big(1000, 'x');
  struct Case {
    // Goes into the trace message, so a failure names the rule that broke as well as the line end
    // in use.
    const char* note;
    std::string body;  // '\n' stands for the line end of the run
    // The complete library expected after the scan, so an ignored line shows as a missing key. A
    // ratio appears as repetition: EXPORT_RATIO 3 followed by a plain EXPORT of the same path
    // gives four strings. In "-+2" the last sign counts and two copies result, while -2 gives an
    // empty list just as 0 does.
    Entries     want;
  } cases[] = {
      {"ratio and plain lines add up in file order",
       "EXPORT_RATIO 3 lib/a.obj objects/a1.obj\nEXPORT lib/a.obj objects/a2.obj\n",
       {{"lib/a.obj", {"objects/a1.obj", "objects/a1.obj", "objects/a1.obj", "objects/a2.obj"}}}},
      {"ratio 0 owns an empty list", "EXPORT_RATIO 0 lib/a.obj objects/a1.obj\n", {{"lib/a.obj", {}}}},
      {"the virtual path ends at a space", "EXPORT lib/my road.net x\n", {{"lib/my", {"road.net x"}}}},
      {"inner and trailing spaces of the real path stay", "  EXPORT   lib/a.obj   my objects/a.obj  \n",
       {{"lib/a.obj", {"my objects/a.obj  "}}}},
      {"tab, lower case and other words are ignored",
       "EXPORT\tlib/a.obj a.obj\nexport lib/b.obj b.obj\nExport lib/c c\nEXPORTS lib/d d\n# EXPORT lib/e e\n"
       "EXPORT\n",
       {}},
      {"99 ends the data", "EXPORT lib/a a\n99\nEXPORT lib/b b\n", {{"lib/a", {"a"}}}},
      {"an indented 99 is a line", "EXPORT lib/a a\n 99\nEXPORT lib/b b\n", {{"lib/a", {"a"}}, {"lib/b", {"b"}}}},
      {"99 as the last two bytes", "EXPORT lib/a a\n99", {{"lib/a", {"a"}}}},
      {"blank lines vanish", "\n\n\nEXPORT lib/a a\n\n\n\nEXPORT lib/b b", {{"lib/a", {"a"}}, {"lib/b", {"b"}}}},
      {"an empty real path", "EXPORT lib/a\nEXPORT lib/b  \n", {{"lib/a", {""}}, {"lib/b", {""}}}},
      {"the file ends inside a keyword", "EXPORT lib/a a\nEXPO", {{"lib/a", {"a"}}}},
      {"the file ends inside a virtual path", "EXPORT lib/a a\nEXPORT lib/b", {{"lib/a", {"a"}}, {"lib/b", {""}}}},
      {"signs of the ratio", "EXPORT_RATIO -+2 lib/a a\nEXPORT_RATIO -2 lib/b b\n",
       {{"lib/a", {"a", "a"}}, {"lib/b", {}}}},
      {"a huge ratio is cut to 1000", "EXPORT_RATIO 2000000000 lib/a a\n",
       {{"lib/a", std::vector<std::string>(1000, "a")}}},
      {"a ratio of 1000 is kept whole", "EXPORT_RATIO 1000 lib/a a\n", {{"lib/a", std::vector<std::string>(1000, "a")}}},
      {"a ratio of 1001 is cut to 1000", "EXPORT_RATIO 1001 lib/a a\n",
       {{"lib/a", std::vector<std::string>(1000, "a")}}},
      {"a long real path", "EXPORT lib/a " + big + "\n", {{"lib/a", {big}}}},
  };
  // Each body is run under four line ends. The last one needs its length of 4 spelled out, because
  // a string built from the bare literal would stop at the first NUL and hold just "\r".
  const struct {
    const char* name;
    std::string eol;
  } ends[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}, {"run with NULs", std::string("\r\0\0\n", 4)}};
  // The single package of this test, so its entries are owned by index 0.
  folder("Custom Scenery/P");
  for (const auto& e : ends)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(e.name) + ": " + c.note);
      // The header's line ends are replaced along with the body's, so the header check meets the
      // same variants. The file is overwritten in each round, which works because a scan drops the
      // entries of the one before.
      app.write("Custom Scenery/P/library.txt", replace_all(std::string(HEADER) + c.body, "\n", e.eol));
      DSF_ScanSceneryFolder();
      EXPECT_EQ(entries_of_package(0), c.want);
    }
  // The cut is logged with the file and the virtual path.
  EXPECT_NE(log().find("Scenery library " + cus("P") + "library.txt: EXPORT_RATIO 2000000000 for 'lib/a' cut to 1000."),
            std::string::npos);
  EXPECT_NE(log().find("Scenery library " + cus("P") + "library.txt: EXPORT_RATIO 1001 for 'lib/a' cut to 1000."),
            std::string::npos);
  // The log covers all the rounds above, including the body with a ratio of exactly 1000. A
  // message for it would have to be in there.
  EXPECT_EQ(log().find("EXPORT_RATIO 1000 for"), std::string::npos) << "a ratio at the cap is not cut";
}

// A, B and C get the indices 0, 1 and 2. lib/a.obj goes to A although its ratio of 0 leaves no
// path, so B's line for it is not taken as a fallback. lib/b.obj goes to B ahead of C. The two
// lines for lib/c.obj stand in one package and therefore add up: weight 2 and weight 1 give c1,
// c1, c2.
TEST_F(SceneLibrary, FirstPackageOwnsAPath) {
  folder("Custom Scenery/A");
  folder("Custom Scenery/B");
  folder("Resources/default scenery/C");
  app.write("Custom Scenery/A/library.txt", std::string(HEADER) + "EXPORT_RATIO 0 lib/a.obj objects/a1.obj\r\n");
  app.write("Custom Scenery/B/library.txt",
            std::string(HEADER) + "EXPORT lib/a.obj objects/b.obj\r\nEXPORT lib/b.obj b1\r\n");
  LIBW_Write(app.path() + "Resources/default scenery/C/library.txt",
             {{"lib/b.obj", "c1"}, {"lib/c.obj", "c1", 2}, {"lib/c.obj", "c2"}});
  DSF_ScanSceneryFolder();
  ASSERT_EQ(dsf_library.size(), 3u);
  EXPECT_EQ(lib_entry("lib/a.obj"), (dsf_lib_entry{0, {}}));
  EXPECT_EQ(lib_entry("lib/b.obj"), (dsf_lib_entry{1, {"b1"}}));
  EXPECT_EQ(lib_entry("lib/c.obj"), (dsf_lib_entry{2, {"c1", "c1", "c2"}}));
}

TEST_F(SceneLibrary, BadHeaderIsFatalEmptyOrMissingFileIsNoLibrary) {
  folder("Custom Scenery/A");
  folder("Custom Scenery/B");
  // A still counts as a package with its empty file, so the entries of B below are owned by index
  // 1.
  app.write("Custom Scenery/A/library.txt", "");  // empty: no library, no message
  // Accepted headers: "A", words after the version and after the type word.
  for (const char* good : {"A\r\n800 made by hand\r\nLIBRARY extra\r\nEXPORT lib/x x\r\n",
                           "I\n  800\n  LIBRARY\nEXPORT lib/x x\n"}) {
    app.write("Custom Scenery/B/library.txt", good);
    DSF_ScanSceneryFolder();
    EXPECT_EQ(lib_entry("lib/x"), (dsf_lib_entry{1, {"x"}})) << good;
  }
  // One fault each: a wrong first letter, a wrong version, a longer type word, another type word,
  // no type line, and the type word in lower case.
  for (const char* bad : {"X\n800\nLIBRARY\n", "I\n700\nLIBRARY\n", "I\n800\nLIBRARIES\n", "I\n800\nROADS\n",
                          "I\n800\n", "I\n800\nlibrary\n"}) {
    app.write("Custom Scenery/B/library.txt", bad);
    // Under test the fatal alert arrives as a thrown TestAlert and ends the scan there. A scan
    // that returns normally has accepted the header, hence the failure right after the call.
    try {
      DSF_ScanSceneryFolder();
      ADD_FAILURE() << "no alert for " << bad;
    } catch (const TestAlert& a) {
      EXPECT_EQ(a.rec.l1, "Incorrect version for scenery library file.");
      EXPECT_EQ(a.rec.l2, "");
      EXPECT_EQ(a.rec.l3, cus("B") + "library.txt");
      EXPECT_EQ(a.rec.l4, cus("B"));
      EXPECT_EQ(a.rec.kind, ALERT_FATAL);
      EXPECT_EQ(a.rec.return_screen, 0);
      // The file name and line are fields of the alert record. If the code that raises the alert
      // passes other values, these two expectations have to change with it.
      EXPECT_STREQ(a.rec.file, "io_locate");
      EXPECT_EQ(a.rec.line, 113);
    }
  }
}

// An entry without a weight becomes a plain EXPORT line. A weight given explicitly is written as
// EXPORT_RATIO, even when it is 0. A blank line separates the header from the entries.
TEST(LibraryWriter, TextLayout) {
  EXPECT_EQ(LIBW_Text({{"lib/a.obj", "objects/a 1.obj"}, {"lib/b", "b", 0}, {"lib/c", "c", 7}}),
            "I\r\n800\r\nLIBRARY\r\n\r\nEXPORT lib/a.obj objects/a 1.obj\r\nEXPORT_RATIO 0 lib/b b\r\n"
            "EXPORT_RATIO 7 lib/c c\r\n");
}

// ---------------------------------------------------------------------------
// Resolvers
// ---------------------------------------------------------------------------

namespace {

// The candidates logged by the last failed search, in order.
std::vector<std::string> logged_candidates(const std::string& log) {
  // A candidate is the text between " at '" and a quote followed by a line feed, so a quote inside
  // a path does not end it. The first one stands on the "Failed to find" line itself, behind the
  // name and parent.
  std::vector<std::string> out;
  for (size_t p = 0; (p = log.find(" at '", p)) != std::string::npos;) {
    // Skips the five characters of " at '".
    p += 5;
    const size_t e = log.find("'\n", p);
    out.push_back(log.substr(p, e - p));
    // Goes on from the closing quote. If that quote were absent, e would be npos: the rest of the
    // log is taken as the last candidate and the next find ends the loop.
    p = e;
  }
  return out;
}

}  // namespace

// Package "Pkg"'s library: one path for lib/x.obj, none for lib/empty.obj
// (its one entry weighs 0), and lib/a.obj among a1 (weight 3) and a2; the
// scenery folder scanned with it.
class SceneResolve : public SceneryTree {
protected:
  // The real paths are written with a colon on purpose: the tests can then tell a lookup that
  // returns the stored text from a search that returns a converted path. The package folder is
  // created by the caller first. Weight 3 and a plain line give lib/a.obj the list a1, a1, a1, a2.
  void write_weighted_library() {
    LIBW_Write(cus("Pkg") + "library.txt", {{"lib/x.obj", "objects:x1.obj"},
                                            {"lib/empty.obj", "objects:e.obj", 0},
                                            {"lib/a.obj", "objects:a1.obj", 3},
                                            {"lib/a.obj", "objects:a2.obj"}});
    DSF_ScanSceneryFolder();
  }
};

// None of the files asked for exists, so each search runs through its whole list and logs it. That
// log is what gets compared.
TEST_F(SceneResolve, SecondaryCandidateOrder) {
  folder("Custom Scenery/Pkg/objects");
  // A second package that must not turn up in a candidate list: a search stays within the package
  // of the referring folder and the built-in folders.
  folder("Custom Scenery/Other/objects");
  DSF_ScanSceneryFolder();
  const std::string A = app.path(), P = cus("Pkg"), O = P + "objects/";
  const std::string B = A + "Resources/bitmaps/", R = A + "Resources/";
  struct Case {
    const char*              note;
    // type selects the folders and endings, and parent the package's custom folder for images.
    // With type 1, parent 2 leads to "custom terrain textures", and 3, 4 and 5 lead to "custom
    // object textures". Images are tried as .png and then .bmp in each folder, whatever ending was
    // asked for.
    int                      type, parent;
    std::string              dir, name;
    // The exact order of the probes, doubled ones included: "a.bm" is too short to lose an ending
    // and gets none added, so both image probes of a folder name the same file.
    std::vector<std::string> want;
  } cases[] = {
      {"texture of an object", 1, 3, O, "wall.bmp",
       {O + "wall.png", O + "wall.bmp", P + "custom object textures/wall.png", P + "custom object textures/wall.bmp",
        B + "terrain/wall.png", B + "terrain/wall.bmp", B + "wall.png", B + "wall.bmp", R + "wall.png",
        R + "wall.bmp"}},
      {"texture of a terrain definition", 1, 2, O, "grass.dds",
       {O + "grass.png", O + "grass.bmp", P + "custom terrain textures/grass.png",
        P + "custom terrain textures/grass.bmp", B + "terrain/grass.png", B + "terrain/grass.bmp", B + "grass.png",
        B + "grass.bmp", R + "grass.png", R + "grass.bmp"}},
      {"no extension: the last four characters go", 1, 4, O, "roadsign",
       {O + "road.png", O + "road.bmp", P + "custom object textures/road.png", P + "custom object textures/road.bmp",
        B + "terrain/road.png", B + "terrain/road.bmp", B + "road.png", B + "road.bmp", R + "road.png",
        R + "road.bmp"}},
      {"four characters are kept, twice", 1, 5, O, "a.bm",
       {O + "a.bm", O + "a.bm", P + "custom object textures/a.bm", P + "custom object textures/a.bm",
        B + "terrain/a.bm", B + "terrain/a.bm", B + "a.bm", B + "a.bm", R + "a.bm", R + "a.bm"}},
      {"no parent folder: built-in folders only", 1, 3, "", "wall.bmp",
       {B + "terrain/wall.png", B + "terrain/wall.bmp", B + "wall.png", B + "wall.bmp", R + "wall.png",
        R + "wall.bmp"}},
      {"a parent outside every package", 3, 4, A + "elsewhere:", "car.obj",
       {A + "elsewhere/car.obj", A + "Resources/objects/car.obj", R + "car.obj"}},
      {"object of a road network", 3, 4, O, "car.obj",
       {O + "car.obj", P + "custom objects/car.obj", A + "Resources/objects/car.obj", R + "car.obj"}},
      {"terrain definition", 2, 2, O, "t.ter",
       {O + "t.ter", P + "custom terrain textures/t.ter", B + "terrain/t.ter", B + "t.ter", R + "t.ter"}},
      {"any file", 0, 2, O, "x.txt", {O + "x.txt", R + "x.txt"}},
      {"an unknown kind", 9, 2, O, "x.txt", {O + "x.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The log keeps growing, so its length before the search marks where the lines of this case
    // begin.
    const size_t before = log().size();
    // A value that must not survive: a miss has to clear out, not leave it untouched.
    std::string  out    = "stale";
    DSF_LocateResourceSecondary(c.type, c.parent, c.dir, c.name, true, out);
    EXPECT_EQ(out, "");
    const std::string l = log().substr(before);
    EXPECT_EQ(logged_candidates(l), c.want) << l;
    // The parenthesis opened before "parent" stays open.
    EXPECT_EQ(l.substr(0, l.find('\n') + 1),
              "Failed to find resource '" + c.name + "' (parent = '" + c.dir + "' at '" + c.want[0] + "'\n");
  }
  // Without inDebug a miss logs nothing.
  const size_t before = log().size();
  std::string  out;
  DSF_LocateResourceSecondary(1, 3, O, "wall.bmp", false, out);
  EXPECT_EQ(log().size(), before);
}

TEST_F(SceneResolve, SecondaryProbing) {
  folder("Custom Scenery/Pkg/objects");
  // The files below are written after this scan and are still found, because the scan records
  // packages and libraries and the search looks at the disk.
  DSF_ScanSceneryFolder();
  const std::string O = cus("Pkg") + "objects/";
  std::string       out;
  // Both images at the first place: the PNG.
  app.write("Custom Scenery/Pkg/objects/wall.png", "p");
  app.write("Custom Scenery/Pkg/objects/wall.bmp", "b");
  DSF_LocateResourceSecondary(1, 3, O, "wall.bmp", true, out);
  EXPECT_EQ(out, O + "wall.png");
  // Only in the package's custom folder, found whatever its case.
  app.write("Custom Scenery/Pkg/Custom Object Textures/tree.bmp", "b");
  DSF_LocateResourceSecondary(1, 3, O, "tree.tga", true, out);
  // The folder is called "Custom Object Textures" on disk, but the result carries the spelling of
  // the candidate. The name asked for ended in .tga and was found as .bmp.
  EXPECT_EQ(out, cus("Pkg") + "custom object textures/tree.bmp");
  // A folder named like a candidate is not a file.
  folder("Custom Scenery/Pkg/objects/door.png");
  app.write("Resources/bitmaps/door.bmp", "b");
  DSF_LocateResourceSecondary(1, 3, O, "door.bmp", true, out);
  // The folder door.png matches the very first candidate. The search has to pass over it and go on
  // to the built-in bitmaps.
  EXPECT_EQ(out, app.path() + "Resources/bitmaps/door.bmp");
  // An empty name: the referring folder itself is no file.
  DSF_LocateResourceSecondary(3, 4, O, "", false, out);
  EXPECT_EQ(out, "");

  // A folder listed while its content is settled is listed again once an
  // entry is added: a file of another case that appears later is found.
  namespace fs = std::filesystem;
  folder("Custom Scenery/Pkg/Settled");
  const std::string S = cus("Pkg") + "settled/";  // another case than on disk
  // With the folder's time an hour back, adding a file moves it by a clear margin, even where file
  // times are coarse.
  fs::last_write_time(app.path() + "Custom Scenery/Pkg/Settled", fs::file_time_type::clock::now() - std::chrono::hours(1));
  DSF_LocateResourceSecondary(0, 3, S, "Later.txt", false, out);
  // This miss matters: it makes the search look at the folder before the file exists, so the next
  // search would fail if it trusted an old listing.
  EXPECT_EQ(out, "");
  app.write("Custom Scenery/Pkg/Settled/later.TXT", "x");
  DSF_LocateResourceSecondary(0, 3, S, "Later.txt", false, out);
  EXPECT_EQ(out, S + "Later.txt");
  // Removed again: gone, though the folder's time may not have moved.
  fs::remove(app.path() + "Custom Scenery/Pkg/Settled/later.TXT");
  DSF_LocateResourceSecondary(0, 3, S, "Later.txt", false, out);
  EXPECT_EQ(out, "");
}

// Searches inside a batch find what they find outside one, in a run that
// reuses the folders (exact names, other cases, a missing custom folder, a
// folder named like a candidate, misses); a file added while the batch holds
// its folder's listing is seen once the batch has ended.
TEST_F(SceneResolve, BatchFindsWhatSingleSearchesFind) {
  folder("Custom Scenery/Pkg/objects");
  folder("Custom Scenery/Pkg/objects/door.png");
  app.write("Custom Scenery/Pkg/objects/wall.png", "p");
  app.write("Custom Scenery/Pkg/objects/Sign_LIT.PNG", "p");
  app.write("Custom Scenery/Pkg/Custom Object Textures/tree.bmp", "b");
  app.write("Resources/bitmaps/door.bmp", "b");
  app.write("Resources/bitmaps/Terrain/Rock.png", "p");
  DSF_ScanSceneryFolder();
  const std::string P = cus("Pkg"), O = P + "objects/", B = app.path() + "Resources/bitmaps/";
  // The cases run in this order in both passes. "wall.png" comes twice, so a hit is repeated after
  // misses and after hits in other folders.
  struct Case {
    const char* name;
    std::string want;
  } cases[] = {
      {"wall.png", O + "wall.png"},
      {"wall_LIT.png", ""},
      {"wallLIT.png", ""},
      {"sign_lit.png", O + "sign_lit.png"},
      {"tree.tga", P + "custom object textures/tree.bmp"},
      {"treeLIT.png", ""},
      {"door.bmp", B + "door.bmp"},
      {"rock.png", B + "terrain/rock.png"},
      {"wall.png", O + "wall.png"},
      {"nothing.png", ""},
  };
  // The first pass, without a batch, checks the expected answers themselves. The second then shows
  // that a batch changes none of them.
  for (const Case& c : cases) {
    std::string out = "stale";
    DSF_LocateResourceSecondary(1, 3, O, c.name, false, out);
    EXPECT_EQ(out, c.want) << c.name << ", alone";
  }
  {
    DSF_LocateBatch outer;
    // Both objects live until the end of the block, inner going first. The searches run while two
    // batches are open.
    DSF_LocateBatch inner;  // batches nest
    for (const Case& c : cases) {
      std::string out = "stale";
      DSF_LocateResourceSecondary(1, 3, O, c.name, false, out);
      EXPECT_EQ(out, c.want) << c.name << ", in a batch";
    }
    // objects/ has been searched in this batch already, so its listing predates the file and the
    // search below misses it.
    app.write("Custom Scenery/Pkg/objects/late.png", "p");
    std::string out;
    DSF_LocateResourceSecondary(1, 3, O, "late.png", false, out);
    EXPECT_EQ(out, "") << "the batch holds the listing";
  }
  std::string out;
  DSF_LocateResourceSecondary(1, 3, O, "late.png", false, out);
  EXPECT_EQ(out, O + "late.png");
}

// Without a referring file there is no parent to choose a custom folder, so an image is looked for
// in the terrain textures and then in the object textures. Types 4 and 6 both use the object
// folders, and -1 tries just the package itself. An empty package name stands for the program
// folder.
TEST_F(SceneResolve, NoLibCandidatesAndTheProgramFolderWithoutPackage) {
  folder("Custom Scenery/Pkg");
  DSF_ScanSceneryFolder();
  const std::string A = app.path(), P = cus("Pkg"), B = A + "Resources/bitmaps/", R = A + "Resources/";
  struct Case {
    int                      type;
    std::string              pkg, name;
    std::vector<std::string> want;
  } cases[] = {
      {1, P, "a/sky.dds",
       {P + "a/sky.png", P + "a/sky.bmp", P + "custom terrain textures/a/sky.png",
        P + "custom terrain textures/a/sky.bmp", P + "custom object textures/a/sky.png",
        P + "custom object textures/a/sky.bmp", B + "terrain/a/sky.png", B + "terrain/a/sky.bmp", B + "a/sky.png",
        B + "a/sky.bmp", R + "a/sky.png", R + "a/sky.bmp"}},
      {2, P, "lib/t.ter", {P + "lib/t.ter", P + "custom terrain textures/lib/t.ter", B + "terrain/lib/t.ter",
                           B + "lib/t.ter", R + "lib/t.ter"}},
      {6, P, "lib/f.for", {P + "lib/f.for", P + "custom objects/lib/f.for", R + "objects/lib/f.for", R + "lib/f.for"}},
      {0, P, "x", {P + "x", R + "x"}},
      {-1, P, "x", {P + "x"}},
      // The legacy road definition: no package, the program's folder.
      {4, "", "lib/legacy/roads.net",
       {A + "lib/legacy/roads.net", A + "custom objects/lib/legacy/roads.net", R + "objects/lib/legacy/roads.net",
        R + "lib/legacy/roads.net"}},
  };
  // Wherever the process stands.
  TestTempDir elsewhere;
  // Kept so the process can be put back: the current folder is global to it, and elsewhere is a
  // temporary folder that ends with this test.
  const auto  cwd = std::filesystem::current_path();
  std::filesystem::current_path(elsewhere.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = log().size();
    std::string  out    = "stale";
    DSF_LocateResourceNoLib(c.type, c.name, c.pkg, true, out);
    EXPECT_EQ(out, "");
    const std::string l = log().substr(before);
    EXPECT_EQ(logged_candidates(l), c.want) << l;
    // The message has no "(parent = " part here, unlike that of the secondary search.
    EXPECT_EQ(l.substr(0, l.find('\n') + 1), "Failed to find resource '" + c.name + "' at '" + c.want[0] + "'\n");
  }
  elsewhere.write("custom objects/lib/legacy/roads.net", "x");  // in the current folder: not looked at
  app.write("custom objects/lib/legacy/roads.net", "x");
  std::string out;
  // The library has no entry for this name, so the primary search goes on to the files and finds
  // the second candidate of the legacy case above.
  DSF_LocateResourcePrimary(4, "lib/legacy/roads.net", "", false, out);
  EXPECT_EQ(out, A + "custom objects/lib/legacy/roads.net");
  std::filesystem::current_path(cwd);
  // An empty name names the package folder, which is no file.
  DSF_LocateResourceNoLib(3, "", P, false, out);
  EXPECT_EQ(out, "");
}

// Both lib/x.obj and lib/empty.obj exist as files in the package, so each answer shows which
// source won. objects/x1.obj is never written: a library path is returned without a look at the
// disk.
TEST_F(SceneResolve, LibraryBeforeFilesAndTheWeightedChoice) {
  folder("Custom Scenery/Pkg/lib");
  app.write("Custom Scenery/Pkg/lib/x.obj", "x");
  app.write("Custom Scenery/Pkg/lib/empty.obj", "x");
  write_weighted_library();
  const std::string P = cus("Pkg");
  std::string       out;

  // A name that is also a file of the package: the library's (untested) file.
  SYS_test_rand_script({4321});
  DSF_LocateResourcePrimary(3, "lib/x.obj", P, true, out);
  EXPECT_EQ(out, P + "objects/x1.obj");
  // The name goes in and the library path comes out through the same string. On a miss it keeps
  // the name, as the checks below show.
  std::string io = "lib/x.obj";
  EXPECT_TRUE(DSF_LookupLibraryResource(io));
  EXPECT_EQ(io, P + "objects:x1.obj");  // unconverted
  // The scripted number is still the next one, so neither of the two calls above has used it.
  EXPECT_EQ(SYS_rand(), 4321) << "one path draws no number";

  // An entry without paths is absent.
  io = "lib/empty.obj";
  EXPECT_FALSE(DSF_LookupLibraryResource(io));
  EXPECT_EQ(io, "lib/empty.obj");
  DSF_LocateResourcePrimary(3, "lib/empty.obj", P, false, out);
  EXPECT_EQ(out, P + "lib/empty.obj");
  // Shows that the list is replaced and not appended to.
  std::vector<std::string> many = {"stale"};
  DSF_LocateResourcePrimaryMultiple(3, "lib/empty.obj", P, false, many);
  EXPECT_EQ(many, std::vector<std::string>{P + "lib/empty.obj"});
  DSF_LocateResourcePrimaryMultiple(3, "lib/none.obj", P, false, many);
  EXPECT_TRUE(many.empty());
  io = "lib/none.obj";
  EXPECT_FALSE(DSF_LookupLibraryResource(io));

  // a1 a1 a1 a2: 24576 x 4 / 32768 is 3 exactly.
  const struct {
    int         r;
    std::string want;
  } draws[] = {{0, "a1"}, {24575, "a1"}, {24576, "a2"}, {32767, "a2"}};
  // The index is r x 4 / 32768, rounded down: 24575 gives 2.99 and still a1, and 32767 gives 3.99,
  // so the index stays below 4. Each of the two calls draws a number, which is why the script is
  // set again between them.
  for (const auto& d : draws) {
    SYS_test_rand_script({d.r});
    DSF_LocateResourcePrimary(3, "lib/a.obj", P, false, out);
    EXPECT_EQ(out, P + "objects/" + d.want + ".obj") << d.r;
    SYS_test_rand_script({d.r});
    io = "lib/a.obj";
    EXPECT_TRUE(DSF_LookupLibraryResource(io));
    EXPECT_EQ(io, P + "objects:" + d.want + ".obj") << d.r;
  }
  SYS_test_rand_script({777});
  DSF_LocateResourcePrimaryMultiple(3, "lib/a.obj", P, false, many);
  // The repeats stay in the list, so a caller that picks evenly from it keeps the weights.
  EXPECT_EQ(many, (std::vector<std::string>{P + "objects/a1.obj", P + "objects/a1.obj", P + "objects/a1.obj",
                                            P + "objects/a2.obj"}));
  EXPECT_EQ(SYS_rand(), 777) << "the multiple form draws nothing";
}

// Asked ahead of a tile's load: the answer the load's own search will give,
// with no number drawn and nothing logged; a library choice among several
// paths is left to the load.
TEST_F(SceneResolve, AheadAnswersAsThePrimarySearchWithoutDrawingOrLogging) {
  folder("Custom Scenery/Pkg/lib");
  app.write("Custom Scenery/Pkg/lib/x.obj", "x");
  app.write("Custom Scenery/Pkg/lib/file.ter", "x");
  write_weighted_library();
  const std::string P = cus("Pkg");
  // The scan has already written its package list, so the check at the end compares with this text
  // and not with an empty log.
  const std::string before = log();
  struct Case {
    int         type;
    const char* name;
    bool        found;
    std::string want;
  } cases[] = {
      {3, "lib/x.obj", true, P + "objects/x1.obj"},     // one library path
      {2, "lib/file.ter", true, P + "lib/file.ter"},    // the package's file
      {3, "lib/a.obj", false, ""},                      // a choice: the load's
      {3, "lib/none.obj", false, ""},                   // found nowhere
  };
  for (const Case& c : cases) {
    // Set anew in each round, because the SYS_rand check below uses the number up.
    SYS_test_rand_script({4321});
    std::string out = "stale";
    EXPECT_EQ(DSF_LocateResourcePrimaryAhead(c.type, c.name, P, out), c.found) << c.name;
    EXPECT_EQ(out, c.want) << c.name;
    EXPECT_EQ(SYS_rand(), 4321) << c.name << ": no number drawn";
    // The primary search is compared just for names that were found. For lib/a.obj it would draw a
    // number, and for lib/none.obj, with logging on, it would write the miss to the log that must
    // stay unchanged.
    if (c.found) {
      std::string primary;
      DSF_LocateResourcePrimary(c.type, c.name, P, true, primary);
      EXPECT_EQ(primary, out) << c.name;
    }
  }
  EXPECT_EQ(log(), before) << "nothing logged";
}

// Files larger than their format can hold: each reader refuses one from its
// size alone, before reading it, and says so in the log. Every file here
// is sparse (a valid header, then a hole up to 1 GiB), so it costs no disk;
// a reader that read it whole would take a gigabyte of memory, which the
// peak resident size shows.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "aircraft/IO_ACF.h"
#include "aircraft/IO_AFL.h"
#include "aircraft/IO_WPN.h"
#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/IO_UTILS.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_veh.h"
#include "core/mem_map.h"
#include "devices/HTTPClient.h"
#include "devices/sound_local.h"
#include "panel/p_tapes.h"
#include "render/lightning-stars.h"
#include "scenery/IO_OBJ.h"
#include "scenery/fin_scn.h"
#include "scenery/io_dsf.h"
#include "shell/MENUS.h"
#include "shell/texman.h"
#include "sim/logbook.h"
#include "sim/metar.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace {

// Size of each file in the reader table: 1073741824 bytes, twice the largest cap listed there (512
// MiB), yet still within a signed 32-bit integer. The table test writes such a file, runs one
// reader on it, then checks the reader's result, the growth of the process's peak memory and the
// log line. The second test works at the exact edge of a 1 MiB cap instead.
constexpr long long GIB = 1ll << 30;

// Peak resident memory of this process, bytes.
long long peak_resident_bytes() {
  struct rusage u {};
  getrusage(RUSAGE_SELF, &u);
  // Linux reports ru_maxrss in kilobytes, hence the factor. The peak never falls, so a difference
  // of two calls shows only memory that went beyond every earlier high point.
  return (long long)u.ru_maxrss * 1024;
}

// 'header', then a hole to 'size' bytes.
void write_sparse(const std::string& path, const std::string& header, long long size) {
  // Some table entries lie several folders deep, and fopen creates no folders.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* f = fopen(path.c_str(), "wb");
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_NE(f, nullptr) << path;
  fwrite(header.data(), 1, header.size(), f);
  fclose(f);
  // Extending comes after fclose, when the buffered header has reached the file. The added range
  // reads as zero bytes and takes no disk blocks on file systems with sparse files.
  ASSERT_EQ(truncate(path.c_str(), (off_t)size), 0) << path;
}

std::string binary_header(int32_t version) {
  // Five bytes in all: the letter, then the version in the machine's own byte order. On a
  // little-endian machine 804 (0x324) gives 69 24 03 00 00.
  std::string h = "i";
  h.append(reinterpret_cast<const char*>(&version), 4);
  return h;
}

// What a reader does with the file: true when it refused it (an alert
// thrown counts as a refusal).
bool refused(const std::function<bool()>& read) {
  try {
    return read();
  } catch (const TestAlert&) {
    // An alert cuts the reader off before its own return value, so the throw has to count here.
    // Other exception types pass through and fail the test.
    return true;
  }
}

class SizeCaps : public ::testing::Test {
protected:
  // The records are reset first, so that paths and counts set by an earlier test cannot decide
  // what a reader finds; the capture starts last and holds nothing from the set-up.
  void SetUp() override {
    test_reset_records();
    set_unit_factors();
    xer_log.emplace();
  }
  void TearDown() override {
    xer_log.reset();
    // A reader stopped by a thrown alert may not have reached its own close. Clearing after
    // closing also drops whatever state the close leaves behind.
    inf[inf_use].close();
    inf[inf_use].clear();
    test_reset_records();
  }
  std::string log() { return xer_log->text(); }
  TestTempDir               dir_;
  // Optional so that emplace can restart it for each table entry: the old capture is destroyed
  // before the new one is built.
  std::optional<LogCapture> xer_log;  // "Error.out"
};

TEST_F(SizeCaps, EveryReaderRefusesAGigabyteFileFromItsSize) {
  struct Case {
    const char* reader;
    const char* file;       // below the temporary folder
    // Held as a std::string because headers may contain zero bytes; the scenery tile's passes its
    // length, 12, or it would end at the first zero.
    std::string header;     // a header the reader accepts
    // Zero means the number is left out of the log check, as for the aircraft. The weapon's
    // product comes to 836160.
    long long   max_bytes;  // the most its format may hold, as the log names it
    // Returns true for a refusal, translating each reader's own failure value, such as 0, -1 or an
    // empty count.
    std::function<bool(const std::string& dir)> read;
  };
  const Case cases[] = {
      {"keys file", "keys/Tolvik.txt", "I\n2 version\n", 1ll << 20,
       [](const std::string& dir) {
         // The colon stands where the file's path has a slash: "keys:" here matches
         // keys/Tolvik.txt on disk.
         key_path = dir + "keys:";
         init_gen_keys();
         // Always false, so this case passes only if the reader throws an alert; the menu and text
         // readers are judged the same way.
         return false;
       }},
      {"menu file", "menus/english/Tolvik.txt", "I\n1 version\nnotes\n", 16ll << 20,
       [](const std::string& dir) {
         men_path = dir + "menus:";
         mnw.lang = 0;
         MACIBM_read_menus("Tolvik.txt");
         return false;
       }},
      {"text file", "text.txt", "I\n1 version\n", 8ll << 20,
       [](const std::string& dir) {
         MACIBM_read_text(dir + "text.txt");
         return false;
       }},
      {"airfoil", "wing.afl", "I\n700 version\n1234\n", 4ll << 20,
       [](const std::string& dir) {
         auto a = std::make_unique<afl_struct>();
         return IO_afl(0, a.get(), 0, 0, dir + "wing.afl") == 0;
       }},
      {"main preference file", "main.prf", binary_header(804), 1ll << 20,
       [](const std::string& dir) { return handle_prefs(PRF_MAIN, PRF_READ, dir + "main.prf") == 0; }},
      {"replay", "flight.smo", binary_header(804), 16ll << 20,
       [](const std::string& dir) { return handle_prefs(PRF_REPLAY, PRF_READ, dir + "flight.smo") == 0; }},
      {"resolution file", "res.prf", "I\n804 version\n", 64ll << 10,
       [](const std::string& dir) {
         handle_prefs(PRF_RESOLUTION, PRF_READ, dir + "res.prf");
         return true;  // the log line is the refusal
       }},
      {"aircraft", "Aircraft/Big.acf", binary_header(810), 0 /* 16 designs, from the layout */,
       [](const std::string& dir) {
         TEXT_copy(veh[1].path, dir + "Aircraft/Big.acf");
         TEXT_copy(veh[1].name, "Big.acf");
         return IO_acf(0, 1, 0) == 0;
       }},
      {"weapon", "Weapons/AIM.wpn", binary_header(800), 64 * (5 + 13060),
       [](const std::string& dir) {
         wpn_path = dir + "Weapons:";
         return IO_wpn(0, 1, 2, "AIM.wpn", "", 0) == 0;
       }},
      {"PNG image", "big.png", "\x89PNG\r\n\x1a\n", 32ll << 20,
       [](const std::string& dir) {
         uint8_t bytes = 3;
         int32_t a, b, c, d;
         return load_png_into_scratch(dir + "big.png", 300, TEX_LOAD_TEXTURE, 0, &bytes, 0, &a, &b, &c, &d) == 0;
       }},
      {"bitmap image", "big.bmp", "BM", 32ll << 20,
       [](const std::string& dir) {
         int32_t a, b, c, d;
         return load_bmp_into_scratch(dir + "big.bmp", 300, TEX_LOAD_TEXTURE, 0, 3, &a, &b, &c, &d) == 0;
       }},
      {"object", "objects/big.obj", "I\n700\nOBJ\n", 64ll << 20,
       [](const std::string& dir) {
         app_path = dir;
         return build_obs("objects/big.obj", 0, 1) == -1;
       }},
      {"scenery tile", "pkg/Earth nav data/+40+000/+47+008.dsf", std::string("TOLVKDSF\x01\0\0\0", 12), 512ll << 20,
       [](const std::string& dir) { return read_DSF_file(47, 0, 8, 0, dir + "pkg:") == 0; }},
      {"terrain definition", "big.ter", "A\n800\nTERRAIN\n", 1ll << 20,
       [](const std::string& dir) {
         terrain_info_struct t;
         return !io_read_terrain(dir + "big.ter", t);
       }},
      {"checklist", "list.txt", "Check the fuel\n", 4ll << 20,
       [](const std::string& dir) {
         APP_load_checklist(dir + "list.txt");
         // The result is read from the record, which the reset in SetUp left at zero: a count
         // still at zero means no line was loaded.
         return msc.checklist_max == 0;
       }},
      {"recorder file preview", "flight.fdr", "A\n1 version\n", 512ll << 20,
       [](const std::string& dir) { return opensave_fdr_comment(dir + "flight.fdr") == "-Not an FDR file-"; }},
      {"servers file", "Resources/Preferences/Kavrel servers.txt", "I\n1 version\n", 64ll << 10,
       [](const std::string& dir) {
         app_path = dir;
         return net_read_servers() == 0;
       }},
      {"sound", "big.wav", "RIFF", 64ll << 20,
       [](const std::string& dir) {
         inf_snd.open(dir + "big.wav");
         // The stream's state is taken before close, which could change it.
         const bool failed = !inf_snd.good();
         inf_snd.close();
         return failed;
       }},
      {"star catalogue", "Earth nav data/astro.dat", "I\n740 version\n0.1 -5.0 -1.4 Sirius\n", 16ll << 20,
       [](const std::string& dir) {
         env.planet = 0;
         ear_path   = dir + "Earth nav data/";
         star.star_build();
         return star.DL_stars[0] == 0;  // no list was built
       }},
      {"logbook", "logbooks/Tolvik Pilot.txt", "I\r\n1 version\r\n", 4ll << 20,
       [](const std::string& dir) {
         log_path = dir + "logbooks/";
         TEXT_copy(msc.log_pilot, sizeof msc.log_pilot, "Tolvik Pilot.txt");
         logbook_test_reset();
         logbook_read();
         logbook_test_reset();
         return msc.log_index == -1;
       }},
      {"weather reports", "METAR.rwx", "KSBD 101753Z 27015KT\r\n", 64ll << 20,
       [](const std::string& dir) {
         app_path = dir;
         metar_report r{};
         return get_METAR(34.1f, -117.2f, &r) == -1;
       }},
      {"instrument file", "cockpit/big.txt", "I\n750 version\nfree line\n", 1ll << 20,
       [](const std::string& dir) {
         veh[0].path[0] = 0;
         bmp_path       = dir;
         std::string name = "cockpit:big.txt";
         return open_ins_file(&name) == 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reader);
    // A new capture for each reader, so a refusal logged by an earlier one cannot satisfy this
    // check.
    xer_log.emplace();
    write_sparse(dir_.file(c.file), c.header, GIB);
    const long long peak_before = peak_resident_bytes();
    EXPECT_TRUE(refused([&] { return c.read(dir_.path()); }));
    // Reading the whole file into memory would add about 1024 MiB; the 64 MiB allowed leaves room
    // for a reader's ordinary allocations.
    EXPECT_LT(peak_resident_bytes() - peak_before, 64ll << 20) << "the file was read";
    const std::string text = log();
    // For the keys file this is " is 1073741824 bytes, more than the 1048576". For the aircraft it
    // stops after "the ", so any number may follow.
    const std::string line = " is " + std::to_string(GIB) + " bytes, more than the " +
                             (c.max_bytes ? std::to_string(c.max_bytes) : std::string()) ;
    EXPECT_NE(text.find(line), std::string::npos) << text;
    EXPECT_NE(text.find(" a file of its kind can hold; it is not read"), std::string::npos) << text;
    std::remove(dir_.file(c.file).c_str());
  }
}

// The cap is the size a file may have: one byte more is refused, the cap
// itself is read.
TEST_F(SizeCaps, TheCapItselfIsRead) {
  const std::string path = dir_.file("keys.txt");
  write_sparse(path, "I\n2 version\n", 1ll << 20);
  EXPECT_EQ(inf_open(path, FTYPE_ANY, 2, 0, 1ll << 20), 1);
  // Tells a refusal for size apart from an open that failed for another reason.
  EXPECT_FALSE(inf_too_large());
  write_sparse(path, "I\n2 version\n", (1ll << 20) + 1);
  EXPECT_EQ(inf_open(path, FTYPE_ANY, 2, 0, 1ll << 20), 0);
  EXPECT_TRUE(inf_too_large());

  unsigned char* begin = nullptr;
  {
    // The file on disk is now 1048577 bytes, so this cap equals its size and it must be mapped.
    // The block destroys this mapping before the next is made.
    TolvMappedFile at_cap(path.c_str(), &begin, (1u << 20) + 1);
    EXPECT_NE(begin, nullptr);
    EXPECT_EQ(at_cap.too_large(), 0u);
  }
  TolvMappedFile over(path.c_str(), &begin, 1u << 20);
  EXPECT_EQ(begin, nullptr);
  // When refused, too_large gives the file's real size, 1048577, not the cap; for an accepted file
  // it is 0, as checked above.
  EXPECT_EQ(over.too_large(), (size_t)(1ll << 20) + 1);
}

}  // namespace

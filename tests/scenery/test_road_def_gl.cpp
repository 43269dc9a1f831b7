// The road network definition's drawing layers, with real images loaded on
// an offscreen OpenGL context: one layer per "TEXTURE" line with its polygon
// offset, night images paired by rank, the wire layer last, and the same
// slots for a second tile reading the same file; an image that is found but
// does not load.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "scenery/io_env.h"
#include "scenery/io_locate.h"
#include "scenery/road_extrude.h"
#include "shell/texman_test_support.h"

namespace {

Px road_grey(int, int) { return {120, 120, 120, 255}; }

class RoadDefGL : public TexmanGL {
protected:
  RoadDef_t def;
  void      SetUp() override {
    TexmanGL::SetUp();
    set_resource_paths(dir.path().c_str());
    scenery_packages.clear();
    dsf_library.clear();
  }
  void TearDown() override {
    unload_test_textures();
    TexmanGL::TearDown();
  }
  std::string pkg(const std::string& rel) const { return dir.path() + "Custom Scenery/pkg/" + rel; }
  void        png(const std::string& rel) { write_test_png(pkg(rel), 4, 4, PNG_COLOR_TYPE_RGB, road_grey); }
  bool        read(const std::string& body) {
    std::filesystem::create_directories(pkg(""));
    std::ofstream(pkg("roads.net"), std::ios::binary) << "A\n800\nROADS\n" << body;
    return def.ReadFromDef(pkg("roads.net").c_str());
  }
};

TEST_F(RoadDefGL, LayersOffsetsAndNightImagesByRank) {
  png("road.png");
  png("street.png");
  png("road_LIT.png");
  ASSERT_TRUE(read("TEXTURE 2 road.png\nTEXTURE_LIT road_LIT.png\nTEXTURE 0 street.png\n"
                   "ROAD_TYPE 1 10 50 0 1 1 1\nWIRE 0 1000 0.5 10 0.3\n"));
  ASSERT_EQ(def.texes.size(), 3u);
  EXPECT_NE(def.texes[0], 0);
  EXPECT_NE(def.texes[1], 0);
  EXPECT_NE(def.texes[0], def.texes[1]);
  EXPECT_EQ(def.texes[2], ROAD_WIRE_SLOT);
  EXPECT_EQ(def.offsets, (std::vector<int32_t>{2, 0, 0}));
  EXPECT_EQ(def.texes_str, (std::vector<std::string>{"road.png", "street.png"}));
  // Layer 0's night image, then the wire layer's 0: layers 1 and 2 have none.
  ASSERT_EQ(def.texes_lit.size(), 2u);
  EXPECT_NE(def.texes_lit[0], 0);
  EXPECT_EQ(def.texes_lit[1], 0);

  // The same file for another tile: the same slots, nothing loaded again.
  const std::vector<int32_t> first = def.texes, first_lit = def.texes_lit;
  RoadDef_t                  again;
  ASSERT_TRUE(again.ReadFromDef(pkg("roads.net").c_str()));
  EXPECT_EQ(again.texes, first);
  EXPECT_EQ(again.texes_lit, first_lit);

  // Without night images the sequence stays empty, wires or not.
  ASSERT_TRUE(read("TEXTURE 0 road.png\nTEXTURE 0 street.png\nWIRE 0 1000 0.5 10 0.3\n"));
  EXPECT_TRUE(def.texes_lit.empty());
  EXPECT_EQ(def.texes.size(), 3u);
}

// The legacy network kept for the next ENV tile holds only while the
// texture manager still holds its images: a slot emptied since makes the
// next tile read the file again, and its layer then names the slot that
// holds the image.
TEST_F(RoadDefGL, KeptLegacyNetworkFollowsItsImages) {
  png("road.png");
  ASSERT_TRUE(read("TEXTURE 2 road.png\nROAD_TYPE 1 10 50 0 1 1 1\n"));
  std::filesystem::last_write_time(pkg("roads.net"),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  RoadDef_t first, copied, reread;
  ASSERT_TRUE(ENV_read_legacy_net(first, pkg("roads.net")));
  const int reads = ENV_legacy_net_file_reads();
  ASSERT_TRUE(ENV_read_legacy_net(copied, pkg("roads.net")));
  EXPECT_EQ(ENV_legacy_net_file_reads(), reads);
  EXPECT_EQ(copied.texes, first.texes);
  EXPECT_EQ(copied.offsets, first.offsets);

  tman.unload_texture(first.texes.at(0));
  ASSERT_TRUE(ENV_read_legacy_net(reread, pkg("roads.net")));
  EXPECT_EQ(ENV_legacy_net_file_reads(), reads + 1);
  ASSERT_EQ(reread.texes.size(), 1u);
  EXPECT_EQ(tman.ref_dat.at((size_t)reread.texes[0]).load_type, TEX_LOAD_TEXTURE);
  EXPECT_NE(tman.get_path(reread.texes[0]).find("road.png"), std::string::npos);
}

// The reader's "could not load image" alert stands for a load that answers
// slot 0. Asked to complain, the texture manager answers a slot of its own
// (from the dynamic range) for every image it loads and raises its own
// fatal alert for one it cannot: a file under the image's name that no
// decoder reads ends in that alert first, and the road reader's alert is
// never reached. Nothing is left loaded under the name.
TEST_F(RoadDefGL, AFoundImageThatDoesNotLoadEndsInTheTextureManagersAlert) {
  struct Case {
    const char* file;  // written under the image's name, holding text
    const char* l1;    // the texture manager's alert
  };
  const Case cases[] = {
      {"road.png", "PING-FILE ERROR!"},                                // the PNG reader refuses it
      {"road.bmp", "Trying to read a texture bitmap that is not a bitmap"},  // no PNG; the BMP reader refuses it
  };
  std::filesystem::create_directories(pkg(""));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::filesystem::remove(pkg("road.png"));
    std::filesystem::remove(pkg("road.bmp"));
    std::ofstream(pkg(c.file), std::ios::binary) << "not an image\n";
    const AlertRecord a = expect_fatal_alert([&] { read(std::string("TEXTURE 0 ") + c.file + "\n"); });
    EXPECT_EQ(a.l1, c.l1);
    EXPECT_STREQ(a.file, "texman");
    for (const auto& [name, slot] : tex_hash) EXPECT_EQ(name.find("road."), std::string::npos) << slot;
  }

  // The same name once it decodes: a slot of the dynamic range.
  std::filesystem::remove(pkg("road.bmp"));
  png("road.png");
  ASSERT_TRUE(read("TEXTURE 0 road.png\n"));
  ASSERT_EQ(def.texes.size(), 1u);
  EXPECT_GE(def.texes[0], TEX_DYNAMIC);
}

}  // namespace

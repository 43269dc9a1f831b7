// test_sound_wav_min.cpp -- the least sound loader: which file a slot reads,
// and the checks on the WAV bytes.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/hl_types.h"
#include "devices/sound.h"
#include "support/test_support.h"

namespace {

// Writes the low byte first whatever the host's byte order: 22050 is 0x5622 and comes out as 22 56
// 00 00.
std::string u32(uint32_t v) { return {(char)(v & 0xFF), (char)(v >> 8 & 0xFF), (char)(v >> 16 & 0xFF), (char)(v >> 24)}; }
std::string u16(uint16_t v) { return {(char)(v & 0xFF), (char)(v >> 8)}; }
// The id must supply four characters, so "fmt " needs its trailing space. The size field counts
// the body alone, and no pad byte follows an odd body; the caller has to add it.
std::string chunk(const char* id, const std::string& body) { return std::string(id, 4) + u32((uint32_t)body.size()) + body; }
// The fixed 16-byte PCM layout. The byte rate and frame size follow from the other fields: 22050
// Hz, one channel and 16 bits give 44100 bytes a second and 2 bytes a frame.
std::string fmt_body(uint16_t tag, uint32_t rate, uint16_t channels = 1, uint16_t bits = 16) {
  return u16(tag) + u16(channels) + u32(rate) + u32(rate * channels * bits / 8) + u16((uint16_t)(channels * bits / 8)) +
         u16(bits);
}
// The 4 stands for the "WAVE" tag, which the RIFF size covers along with the chunks.
std::string riff(const std::string& chunks) { return "RIFF" + u32((uint32_t)(4 + chunks.size())) + "WAVE" + chunks; }
// The samples are plain text, so a test can tell from a slot's bytes which file was loaded.
std::string good_wav(const std::string& samples) {
  return riff(chunk("fmt ", fmt_body(1, 22050)) + chunk("data", samples));
}

// The reader reports a fault by throwing TestAlert. Bytes it accepts give a default record
// instead, so the caller's check of the message has to catch that case.
AlertRecord fatal_of(const std::string& bytes) {
  sound_slot_struct s{};
  try {
    SOUND_read_wav(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "test.wav", &s);
  } catch (const TestAlert& t) {
    return t.rec;
  }
  return AlertRecord{};
}

}  // namespace

TEST(SoundWav, RefusesWhatItCannotPlay) {
  // Each row's message also pins the order of the checks. In the last row the fmt size runs far
  // past the end, yet the complaint is about the data chunk: the 16 bytes present were enough for
  // the format, and nothing is left after them.
  const struct {
    const char* note;
    std::string bytes;
    const char* l1;
  } table[] = {
      {"three bytes", "RIF", "This is not a RIFF file."},
      {"big-endian RIFX", "RIFX" + u32(4) + "WAVE", "This is not a RIFF file."},
      {"not WAVE", "RIFF" + u32(4) + "AVI ", "This is not a WAVE file."},
      {"no fmt chunk", riff(chunk("data", "abcd")), "WAVE file has no fmt chunk."},
      {"fmt chunk too short", riff(chunk("fmt ", u16(1) + u16(1)) + chunk("data", "ab")), "WAVE file has no fmt chunk."},
      {"not PCM", riff(chunk("fmt ", fmt_body(3, 22050)) + chunk("data", "abcd")), "The sound file is not a PCM file!"},
      {"44100 Hz", riff(chunk("fmt ", fmt_body(1, 44100)) + chunk("data", "abcd")),
       "This sound is not saved at 22050 hz! WAVs must be saved at 22050 hz! Open this sound with any sound editing "
       "program and save it with a frequency of 22050 hz!"},
      {"no data chunk", riff(chunk("fmt ", fmt_body(1, 22050))), "WAVE file has no data chunk."},
      {"fmt chunk claims more than the file", riff("fmt " + u32(0xFFFFFFF0u) + fmt_body(1, 22050)),
       "WAVE file has no data chunk."},
  };
  for (const auto& t : table) {
    SCOPED_TRACE(t.note);
    const AlertRecord r = fatal_of(t.bytes);
    EXPECT_EQ(r.l1, t.l1);
    EXPECT_EQ(r.kind, 3);
    EXPECT_STREQ(r.file, "sound");
    EXPECT_EQ(r.l2, "test.wav");
  }
}

TEST(SoundWav, TakesTheSamples) {
  sound_slot_struct s{};
  // An odd-sized chunk before the format is padded to an even size.
  const std::string w = riff(chunk("LIST", "odd") + std::string(1, '\0') + chunk("fmt ", fmt_body(1, 22050, 2, 16)) +
                             chunk("data", "0123456789AB"));
  // The LIST size field says 3 but four bytes follow it, so a reader that skips only 3 would miss
  // the "fmt " tag by one byte.
  SOUND_read_wav(reinterpret_cast<const unsigned char*>(w.data()), w.size(), "p.wav", &s);
  EXPECT_EQ(s.channels, 2);
  EXPECT_EQ(s.bits, 16);
  EXPECT_EQ(s.rate_hz, 22050);
  EXPECT_EQ(std::string(s.pcm.begin(), s.pcm.end()), "0123456789AB");

  // A data chunk that claims more than the file holds gives what is there.
  std::string cut = riff(chunk("fmt ", fmt_body(1, 22050)) + "data" + u32(1000) + "wxyz");
  // The slot still holds the first file's 12 bytes, so this also shows that a second read replaces
  // the samples and does not append to them.
  SOUND_read_wav(reinterpret_cast<const unsigned char*>(cut.data()), cut.size(), "c.wav", &s);
  EXPECT_EQ(std::string(s.pcm.begin(), s.pcm.end()), "wxyz");
}

TEST(SoundWav, SlotsReadTheirFolders) {
  TestTempDir dir;
  set_resource_paths(dir.path().c_str());
  // With no aircraft path set, slot 73 below can only come from the shared folder.
  memset(veh[0].path, 0, sizeof veh[0].path);
  dir.write("Resources/sounds/radio chatter/call.wav", good_wav("shared"));
  dir.write("Resources/sounds/engine/run.wav", good_wav("engine"));
  dir.write("Aircraft/Test/sounds/engine/run.wav", good_wav("own!"));
  dir.write("Resources/sounds/alert/warn.wav", good_wav("warn"));

  auto pcm = [](int n) { return std::string(soun.slot[n].pcm.begin(), soun.slot[n].pcm.end()); };

  soun.SOUND_fill_buffer(73, "radio chatter:", "call.wav");
  EXPECT_EQ(pcm(73), "shared");
  // The colon that ends the folder argument has become a slash in the stored path.
  EXPECT_EQ(soun.slot[73].path, dir.path() + "Resources/sounds/radio chatter/call.wav");

  // The user's aircraft brings its own sound beside its file; where it has
  // none, the shared one.
  snprintf(veh[0].path, sizeof veh[0].path, "%sAircraft:Test:Test Plane.acf", dir.path().c_str());
  // The aircraft's folder is what precedes the last colon in its path, and the sound there has the
  // same name as the shared one.
  soun.SOUND_fill_buffer(5, "engine:", "run.wav");
  EXPECT_EQ(pcm(5), "own!");
  soun.SOUND_fill_buffer(74, "radio chatter:", "call.wav");
  EXPECT_EQ(pcm(74), "shared");

  // Slots 121 to 221 name their file from the program's folder.
  soun.SOUND_fill_buffer(121, "ignored:", "Resources:sounds:alert:warn.wav");
  // The folder argument plays no part here: "ignored:" names nothing that exists, yet the load
  // succeeds.
  EXPECT_EQ(pcm(121), "warn");
  soun.SOUND_fill_buffer(221, "", "Resources:sounds:engine:run.wav");
  EXPECT_EQ(pcm(221), "engine");

  // The first two rows name a file that exists, so only the slot number can be at fault. The last
  // two miss under each of the two path rules.
  const struct {
    int         slot;
    const char* folder;
    const char* name;
    const char* l1;
  } failures[] = {
      {-1, "engine:", "run.wav", "checkrange  sound  out of range!"},
      {224, "engine:", "run.wav", "checkrange  sound  out of range!"},
      {80, "radio chatter:", "missing.wav", "Cannot open a certain sound file!"},
      {150, "", "Resources:sounds:nothing.wav", "Cannot open a certain sound file!"},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.slot);
    try {
      soun.SOUND_fill_buffer(f.slot, f.folder, f.name);
      ADD_FAILURE() << "no alert";
    } catch (const TestAlert& t) {
      EXPECT_EQ(t.rec.l1, f.l1);
    }
  }
  // veh is global and would otherwise carry this aircraft path into later tests in the same
  // process.
  memset(veh[0].path, 0, sizeof veh[0].path);
}

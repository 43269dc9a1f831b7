// Sound files: what the reader accepts, every fault it ends the program
// with (and that it never reads past the file on the way there), the tag
// scan, the aircraft's own sounds found before the default ones, and the
// progress line.

#include <gtest/gtest.h>

#include <string>

#include "core/hl_text.h"
#include "sound_test_support.h"

using namespace snd_test;

namespace {

using SoundFile = SoundFixture;

std::string pcm16(double seconds) { return sine_pcm(441, seconds, 0.5, 1, 16); }

// The fatal alert a load raises.
AlertRecord load_fault(SoundFixture& fx, int slot, const std::string& bytes) {
  return expect_fatal_alert([&] { fx.load(slot, bytes); });
}

// Writes the aircraft file's folder: veh[0] becomes <dir>Aircraft/Trainer/Trainer.acf.
void fly_trainer(SoundFixture& fx) {
  const std::string acf = fx.dir.path() + "Aircraft/Trainer/Trainer.acf";
  fx.dir.write("Aircraft/Trainer/Trainer.acf", "x");
  TEXT_copy(veh[0].path, acf.c_str());
  TEXT_copy(veh[0].name, "Trainer.acf");
}

// A PCM file whose data size (2 bytes a frame) tells which file was loaded.
std::string marked(int frames) { return wav(pcm16(frames / 22050.0)); }

}  // namespace

TEST_F(SoundFile, AcceptsPcmAt22050InAnyWidthAndChannelCount) {
  struct Case {
    int    channels, bits;
    double seconds;
    float  duration;  // data bytes / 22050
  } cases[] = {{1, 16, 0.2, 0.4f}, {2, 16, 0.2, 0.8f}, {1, 8, 0.2, 0.2f}, {2, 8, 0.2, 0.4f}};
  for (const Case& c : cases) {
    load(30, wav(sine_pcm(441, c.seconds, 0.5, c.channels, c.bits), c.channels, c.bits), "systems:", "ok.wav");
    EXPECT_EQ(soun.buffer_inited[30], 1);
    EXPECT_FLOAT_EQ(soun.sound_duration[30], c.duration) << c.channels << "ch " << c.bits << "b";
    EXPECT_EQ(soun.snd_buf[30], nullptr) << "nothing of the load is kept";
    soun.SOUND_set(30, 1.0f, 2.0f);
    EXPECT_NEAR(frequency(render(0.5)), 441, 5) << c.channels << "ch " << c.bits << "b";
    soun.SOUND_stop();
  }
}

TEST_F(SoundFile, EveryFaultEndsTheProgramNamingTheFile) {
  const std::string good = marked(2205);
  const std::string path = dir.path() + "Resources/sounds/systems/test.wav";
  // The data size field sits 40 bytes in (12 RIFF header + 8 + 16 fmt + 4 tag).
  std::string past_end = good;
  past_end[40] = (char)0xff;
  past_end[41] = (char)0xff;
  std::string huge_fmt = good.substr(0, 16);  // "RIFF" size "WAVE" "fmt "
  huge_fmt += std::string("\xff\xff\xff\x7f", 4) + good.substr(20);
  std::string rate_44k = wav(pcm16(0.1), 1, 16, 44100);
  std::string no_data  = good.substr(0, 36);
  std::string zero_data = wav("");

  struct Case {
    std::string bytes;
    const char* l1;
    bool        path_on_l4;  // else on line 2
    const char* note;
  } cases[] = {
      {"", "This is not a RIFF file.", false, "an empty file"},
      {"RIFX" + good.substr(4), "This is not a RIFF file.", false, "no RIFF tag"},
      {good.substr(0, 8) + "WAVX" + good.substr(12), "This is not a WAVE file.", false, "no WAVE tag"},
      {good.substr(0, 12) + "fmx " + good.substr(16), "WAVE file has no fmt chunk.", false, "no fmt tag"},
      {good.substr(0, 18), "Failed to read format size.", false, "ends inside the fmt size"},
      {good.substr(0, 30), "Failed to read format chunk opening sound.", false, "ends inside the fmt body"},
      {huge_fmt, "Failed to read format chunk opening sound.", false, "fmt size past the end"},
      {wav(pcm16(0.1), 1, 16, 22050, 2), "The sound file is not a PCM file!", true, "ADPCM"},
      {rate_44k,
       "This sound is not saved at 22050 hz! WAVs must be saved at 22050 hz! Open this sound with any sound "
       "editing program and save it with a frequency of 22050 hz!",
       true, "44100 Hz"},
      {no_data, "WAVE file has no data chunk.", false, "no data tag"},
      {good.substr(0, 42), "Failed to read data size.", false, "ends inside the data size"},
      {zero_data, "The sound-file data chunk has no data.", false, "a data chunk of size 0"},
      {past_end, "Failed to read data chunk opening sound.", false, "data size past the end"},
      {good.substr(0, good.size() - 1), "Failed to read data chunk opening sound.", false, "one byte short"},
  };
  for (const Case& c : cases) {
    const AlertRecord a = load_fault(*this, 30, c.bytes);
    EXPECT_EQ(a.l1, c.l1) << c.note;
    EXPECT_EQ(a.kind, ALERT_FATAL) << c.note;
    EXPECT_STREQ(a.file, "sound") << c.note;
    EXPECT_EQ(c.path_on_l4 ? a.l4 : a.l2, path) << c.note;
    EXPECT_EQ(soun.buffer_inited[30], 0) << c.note;
  }
  // The two-line faults carry their own texts between.
  const AlertRecord pcm = load_fault(*this, 30, wav(pcm16(0.1), 1, 16, 22050, 3));
  EXPECT_EQ(pcm.l2, "It must be!");
  EXPECT_EQ(pcm.l3, "");
  const AlertRecord rate = load_fault(*this, 30, rate_44k);
  EXPECT_EQ(rate.l2,
            "In Windows, you can use SoundRecorder, which comes with windws and can be run from "
            "START:PROGRAMS:ACCESSORIES. Mac users SoundEdit or SoundApp.");
  EXPECT_EQ(rate.l3,
            "Notify the designer of this airplane that their sounds are not all saved at 22050 hz, like they must "
            "be!");
}

TEST_F(SoundFile, FormatsTheVoiceCannotPlayAreRefused) {
  for (int bits : {24, 32, 4}) {
    const AlertRecord a = load_fault(*this, 30, wav(std::string(600, '\x10'), 1, bits));
    EXPECT_EQ(a.l1, "Direct Sound Buffer Creation Failed") << bits;
    EXPECT_EQ(a.l2, "") << bits;
  }
  for (int channels : {0, 3, 6}) {
    const AlertRecord a = load_fault(*this, 30, wav(std::string(600, '\x10'), channels, 16));
    EXPECT_EQ(a.l1, "Direct Sound Buffer Creation Failed") << channels;
  }
}

TEST_F(SoundFile, MissingFileNamesTheDefaultPath) {
  const AlertRecord a = expect_fatal_alert([&] { soun.SOUND_fill_buffer(47, "alert:", "sink.wav"); });
  EXPECT_EQ(a.l1, "Cannot open a certain sound file!");
  EXPECT_EQ(a.l2, dir.path() + "Resources/sounds/alert/sink.wav");
  const AlertRecord b = expect_fatal_alert([&] { soun.SOUND_fill_buffer(150, "alert:", "Output/net.wav"); });
  EXPECT_EQ(b.l2, dir.path() + "Output/net.wav") << "slots 121 to 221 name the program's folder";
  EXPECT_THROW(soun.SOUND_fill_buffer(223, "alert:", "sink.wav"), TestAlert);
  EXPECT_THROW(soun.SOUND_fill_buffer(-1, "alert:", "sink.wav"), TestAlert);
}

TEST_F(SoundFile, TagsAreFoundByScanningNotByChunkSizes) {
  const std::string pcm = pcm16(0.2);  // 8820 bytes
  // Bytes before "RIFF", a wrong RIFF size, a LIST chunk before the data.
  std::string list = "LIST";
  put32(list, 12);
  list += std::string("INFOISFT\x04\x00\x00\x00", 12);
  std::string f = "junk" + wav(pcm, 1, 16, 22050, 1, list);
  f[8] = f[9] = 0;  // the RIFF size, never read
  load(30, f);
  EXPECT_FLOAT_EQ(soun.sound_duration[30], 8820.0f / 22050.0f);

  // The four bytes "data" inside another chunk are taken as the data tag:
  // the data size is then whatever follows them.
  std::string trap = "LIST";
  put32(trap, 8);
  trap += "data";
  put32(trap, 100);
  load(31, wav(pcm, 1, 16, 22050, 1, trap));
  EXPECT_FLOAT_EQ(soun.sound_duration[31], 100.0f / 22050.0f);

  // A longer fmt body (with the extension field) is read whole and its
  // first 18 bytes kept; a body of 2 bytes reaches no sample rate.
  std::string ext = wav(pcm);
  ext[16] = 40;                                     // fmt size 40
  ext.insert(36, std::string(24, '\x01'));          // 24 more body bytes
  load(32, ext);
  EXPECT_FLOAT_EQ(soun.sound_duration[32], 8820.0f / 22050.0f);
  const std::string short_fmt("RIFF\x00\x00\x00\x00WAVEfmt \x02\x00\x00\x00\x01\x00", 22);
  EXPECT_EQ(load_fault(*this, 33, short_fmt).l1.substr(0, 35), "This sound is not saved at 22050 hz");
}

TEST_F(SoundFile, AircraftsOwnSoundsComeFirst) {
  fly_trainer(*this);
  // Slot 0, the first engine: default file for a piston engine.
  dir.write("Resources/sounds/engine/ENGINE_RECIPROCATING.wav", marked(1000));
  dir.write("Aircraft/Trainer/sounds/engn1.wav", marked(9000));  // never used
  soun.SOUND_fill_buffer(0, "engine:", "ENGINE_RECIPROCATING.wav");
  EXPECT_FLOAT_EQ(soun.sound_duration[0], 2000.0f / 22050.0f) << "the default";

  dir.write("Aircraft/Trainer/sounds/Trainer engn1.wav", marked(2000));
  soun.SOUND_fill_buffer(0, "engine:", "ENGINE_RECIPROCATING.wav");
  EXPECT_FLOAT_EQ(soun.sound_duration[0], 4000.0f / 22050.0f) << "sounds:Trainer engn1.wav";

  dir.write("Aircraft/Trainer/sounds/engine/Trainer engn1.wav", marked(3000));
  soun.SOUND_fill_buffer(0, "engine:", "ENGINE_RECIPROCATING.wav");
  EXPECT_FLOAT_EQ(soun.sound_duration[0], 6000.0f / 22050.0f) << "sounds:engine:Trainer engn1.wav";

  // Slots 8 and 19 take prop1..8 and star1..8 by their place.
  dir.write("Aircraft/Trainer/sounds/Trainer prop1.wav", marked(500));
  dir.write("Aircraft/Trainer/sounds/Trainer star4.wav", marked(1500));
  dir.write("Resources/sounds/engine/PROPELLER_OF_AIRPLANE.wav", marked(1000));
  dir.write("Resources/sounds/engine/STARTER_RECIP.WAV", marked(1000));
  soun.SOUND_fill_buffer(8, "engine:", "PROPELLER_OF_AIRPLANE.wav");
  soun.SOUND_fill_buffer(19, "engine:", "STARTER_RECIP.WAV");
  EXPECT_FLOAT_EQ(soun.sound_duration[8], 1000.0f / 22050.0f);
  EXPECT_FLOAT_EQ(soun.sound_duration[19], 3000.0f / 22050.0f);

  // From slot 24 up the aircraft's copy keeps the default file name.
  dir.write("Resources/sounds/alert/sink.wav", marked(1000));
  dir.write("Aircraft/Trainer/sounds/alert/Trainer sink.wav", marked(2000));
  soun.SOUND_fill_buffer(47, "alert:", "sink.wav");
  EXPECT_FLOAT_EQ(soun.sound_duration[47], 4000.0f / 22050.0f);

  // Network and recorder sounds are never replaced.
  dir.write("Output/chime.wav", marked(1000));
  dir.write("Aircraft/Trainer/sounds/Trainer Output/chime.wav", marked(2000));
  soun.SOUND_fill_buffer(121, "", "Output/chime.wav");
  EXPECT_FLOAT_EQ(soun.sound_duration[121], 2000.0f / 22050.0f);
}

TEST_F(SoundFile, ReloadReplacesTheSoundAndKeepsThePlayback) {
  load(30, wav(sine_pcm(441, 1.0, 0.5, 1, 16)));
  soun.SOUND_set(30, 1.0f, 2.0f);
  render(0.1);
  load(30, wav(sine_pcm(1000, 1.0, 0.5, 1, 16)));
  // The old sound is silenced; the loop's state says it runs, so it is not
  // started again until SOUND_stop (the aircraft loader stops all first).
  EXPECT_FALSE(SYS_audio_playing(30));
  EXPECT_EQ(soun.buffer_playing[30], 1);
  soun.SOUND_stop();
  soun.SOUND_set(30, 1.0f, 2.0f);
  EXPECT_NEAR(frequency(render(0.5)), 1000, 10);
}

TEST_F(SoundFile, NetworkSoundsStayInTheProgramsFolder) {
  // The file exists, but the name a peer sent leads out of the folder.
  dir.write("outside.wav", marked(1000));
  set_resource_paths((dir.path() + "app/").c_str());
  dir.write("app/Output/in.wav", marked(1000));
  for (const char* name : {"../outside.wav", "Output/../../outside.wav", "/etc/passwd", "Output\\..\\..\\outside.wav"}) {
    const AlertRecord a = expect_fatal_alert([&] { soun.SOUND_fill_buffer(150, "", name); });
    EXPECT_EQ(a.l1, "Cannot open a certain sound file!") << name;
    EXPECT_EQ(soun.buffer_inited[150], 0) << name;
  }
  soun.SOUND_fill_buffer(150, "", "Output/in.wav");
  EXPECT_EQ(soun.buffer_inited[150], 1);
}

TEST_F(SoundFile, EveryFiftiethSlotShowsProgress) {
  dir.write("Output/a.wav", marked(1000));
  CapturedOutput capture;
  soun.SOUND_fill_buffer(150, "", "Output/a.wav");
  soun.SOUND_fill_buffer(151, "", "Output/a.wav");
  soun.SOUND_fill_buffer(200, "", "Output/a.wav");
  const std::string out = capture.text();
  EXPECT_EQ(out, "Loading sound Output/a.wav.\nLoading sound Output/a.wav.\n");
}

TEST_F(SoundFile, OverlongPathIsFatal) {
  const std::string name(520, 'a');
  const AlertRecord a = expect_fatal_alert([&] { soun.SOUND_fill_buffer(121, "", name); });
  EXPECT_EQ(a.l1, "String too long!");
}

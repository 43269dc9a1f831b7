// Speech output: the text kept for the display and its time-out, what is
// spoken and when, a new text cutting off the old, and the voice standing
// apart from the sound slots.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys_speech.h"
#include "platform/sys_test_seams.h"
#include "sound_test_support.h"

using namespace snd_test;

namespace {

const char* SENTENCE  = "Skyline four two seven, turn left heading two seven zero, climb and maintain five thousand.";
const char* LONG_TEXT =
    "Kavrel tower, information bravo is current. Wind two seven zero at eight, visibility ten, "
    "few clouds at four thousand, temperature one five, altimeter two niner niner two. "
    "Landing and departing runway two seven.";

struct SpeechOut : SoundFixture {
  void SetUp() override {
    SoundFixture::SetUp();
    mnw.voice_avail = mnw.voice_on = soun.SPEECH_init();
    ASSERT_EQ(mnw.voice_avail, 1);
    stl.verbal_string.clear();
    stl.verbal_timeout = 0;
  }
  // Renders until the voice falls silent (at most 'limit_s').
  static std::vector<float> render_until_quiet(double limit_s = 30) {
    std::vector<float> all;
    while (SYS_speech_busy() && all.size() < 2 * limit_s * MIX) {
      auto part = render(0.01);
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  }
  static double seconds(const std::vector<float>& mix) { return mix.size() / 2.0 / MIX; }
};

using SpeechText = SoundFixture;

}  // namespace

TEST_F(SpeechText, TextAndTimeOut) {
  // No voice here: the text is kept and timed all the same.
  mnw.voice_avail = 0;
  mnw.voice_on    = 1;
  struct Case {
    const char* text;
    int         can_write;
    float       real_time;
    float       timeout;  // stl.verbal_timeout afterwards
    const char* note;
  } cases[] = {
      {"Wave Off!", 1, 100.0f, 107.125f, "6 s + 9 x 0.125 s"},
      {"Check list: flaps", 0, 101.0f, 107.125f, "without can_write the shown text changes, the time does not"},
      {"", 1, 200.0f, 206.0f, "an empty text: 6 s"},
      {"contact departure.", 1, 300.5f, 308.75f, "18 characters"},
  };
  for (const Case& c : cases) {
    mnw.real_time = c.real_time;
    soun.SPEECH_speakstring(c.text, c.can_write);
    EXPECT_EQ(stl.verbal_string, c.text) << c.note;
    EXPECT_FLOAT_EQ(stl.verbal_timeout, c.timeout) << c.note;
    EXPECT_FALSE(SYS_speech_busy()) << c.note;
  }
  // A long text from the network is kept whole.
  const std::string long_text(800, 'a');
  soun.SPEECH_speakstring(long_text, 1);
  EXPECT_EQ(stl.verbal_string, long_text);
  EXPECT_FLOAT_EQ(stl.verbal_timeout, 300.5f + 6.0f + 100.0f);
}

TEST(SpeechInit, FailsQuietlyWithoutADevice) {
  SYS_audio_close();
  EXPECT_EQ(soun.SPEECH_init(), 0);
  EXPECT_TRUE(test_alerts().empty());
}

TEST_F(SpeechOut, SentenceIsSpokenForAsLongAsItTakes) {
  mnw.real_time = 50.0f;
  soun.SPEECH_speakstring(SENTENCE, 1);
  EXPECT_EQ(stl.verbal_string, SENTENCE);
  EXPECT_TRUE(SYS_speech_busy());
  ASSERT_TRUE(SYS_test_speech_wait_synthesized(10000));
  // Fifteen words at about three words a second.
  const auto mix = render_until_quiet();
  EXPECT_GT(seconds(mix), 3.0);
  EXPECT_LT(seconds(mix), 8.0);
  EXPECT_GT(rms(mix, 0), 0.02);
  EXPECT_NEAR(rms(mix, 1), rms(mix, 0), 1e-6);
}

TEST_F(SpeechOut, NewTextCutsOffTheOld) {
  soun.SPEECH_speakstring(LONG_TEXT, 1);
  ASSERT_TRUE(SYS_test_speech_wait_synthesized(10000));
  const double long_len = SYS_test_speech_queued_sec();
  EXPECT_GT(long_len, 8.0);
  EXPECT_GT(rms(render(0.5), 0), 0.02);  // under way

  soun.SPEECH_speakstring("Roger.", 0);
  EXPECT_EQ(stl.verbal_string, "Roger.");
  ASSERT_TRUE(SYS_test_speech_wait_synthesized(10000));
  const double short_len = SYS_test_speech_queued_sec();
  EXPECT_LT(short_len, 1.5);
  // Only the new text is heard, nothing of the old one's remaining seconds.
  EXPECT_NEAR(seconds(render_until_quiet()), short_len, 0.05);

  // An empty text only silences the voice.
  soun.SPEECH_speakstring(SENTENCE, 1);
  ASSERT_TRUE(SYS_test_speech_wait_synthesized(10000));
  render(0.3);
  soun.SPEECH_speakstring("", 1);
  EXPECT_FALSE(SYS_speech_busy());
  EXPECT_LT(rms(render(0.2), 0), 1e-6);
}

TEST_F(SpeechOut, VoiceOffKeepsTheTextButSaysNothing) {
  mnw.voice_on  = 0;
  mnw.real_time = 10.0f;
  soun.SPEECH_speakstring("Wave Off!", 1);
  EXPECT_EQ(stl.verbal_string, "Wave Off!");
  EXPECT_FLOAT_EQ(stl.verbal_timeout, 17.125f);
  EXPECT_FALSE(SYS_speech_busy());
  EXPECT_LT(rms(render(0.5), 0), 1e-6);
}

TEST_F(SpeechOut, SoundStopAndMasterVolumeLeaveTheVoiceAlone) {
  load(30, wav(sine_pcm(441, 0.5, 0.5, 1, 16)));
  soun.SOUND_set(30, 1.0f, 2.0f);
  soun.SPEECH_speakstring(SENTENCE, 1);
  ASSERT_TRUE(SYS_test_speech_wait_synthesized(10000));
  render(0.3);
  mnw.vol_rat = 0.0f;
  soun.SOUND_stop();
  EXPECT_FALSE(SYS_audio_playing(30));
  EXPECT_TRUE(SYS_speech_busy());
  const auto rest = render_until_quiet();
  EXPECT_GT(seconds(rest), 1.0);
  EXPECT_GT(rms(rest, 0), 0.02);
}

TEST_F(SpeechOut, LongTextsAreCutTo499Characters) {
  // 499 characters are spoken whole; beyond that the rest is dropped, and
  // the text shown is kept whole.
  std::string words;
  while (words.size() < 700) words += "alpha bravo ";
  for (size_t n : {499u, 700u}) {
    const std::string text = words.substr(0, n);
    soun.SPEECH_speakstring(text, 1);
    EXPECT_EQ(stl.verbal_string, text);
    ASSERT_TRUE(SYS_test_speech_wait_synthesized(20000));
    EXPECT_GT(SYS_test_speech_queued_sec(), 10.0) << n;
    soun.SPEECH_speakstring("", 0);
  }
  // Both are spoken as the same 499 characters.
  soun.SPEECH_speakstring(words.substr(0, 499), 1);
  ASSERT_TRUE(SYS_test_speech_wait_synthesized(20000));
  const double len499 = SYS_test_speech_queued_sec();
  soun.SPEECH_speakstring(words.substr(0, 700), 1);
  ASSERT_TRUE(SYS_test_speech_wait_synthesized(20000));
  EXPECT_NEAR(SYS_test_speech_queued_sec(), len499, 0.05);
}

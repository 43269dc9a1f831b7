// The speaking voice on the loopback device: a sentence is heard for about
// as long as it takes to say, a new text cuts off the old one, and speech
// stands apart from the slot voices.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sys_audio.h"
#include "platform/sys_platform.h"
#include "platform/sys_speech.h"
#include "platform/sys_test_seams.h"

namespace {

constexpr int SPEECH_MIX = 44100;

const char* SENTENCE = "Cessna one two three, turn left heading two seven zero, climb and maintain five thousand.";
const char* LONG_TEXT =
    "Tolvik tower, information bravo is current. Wind two seven zero at eight, visibility ten, "
    "few clouds at four thousand, temperature one five, altimeter two niner niner two. "
    "Landing and departing runway two seven.";

struct Speech : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(SYS_audio_open_loopback(223, SPEECH_MIX));
    ASSERT_TRUE(SYS_speech_open());
  }
  void TearDown() override { SYS_audio_close(); }

  // Says a text and waits until it is all synthesized; its length in seconds.
  static double say(const char* text) {
    SYS_speech_say(text);
    EXPECT_TRUE(SYS_test_speech_wait_synthesized(10000));
    return SYS_test_speech_queued_sec();
  }
  static std::vector<float> render(double seconds) {
    std::vector<float> out(2 * (size_t)(seconds * SPEECH_MIX));
    SYS_audio_render(out.data(), (int)(out.size() / 2));
    return out;
  }
  // Renders until the voice falls silent (at most 'limit_s').
  static std::vector<float> render_until_quiet(double limit_s = 30) {
    std::vector<float> all;
    while (SYS_speech_busy() && all.size() < 2 * limit_s * SPEECH_MIX) {
      auto part = render(0.01);
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  }
  static double seconds(const std::vector<float>& mix) { return mix.size() / 2.0 / SPEECH_MIX; }
  static double rms(const std::vector<float>& mix, int side) {
    double sq = 0;
    for (size_t i = side; i < mix.size(); i += 2) sq += (double)mix[i] * mix[i];
    return mix.empty() ? 0 : std::sqrt(sq / (mix.size() / 2));
  }
};

}  // namespace

TEST_F(Speech, SentenceIsHeardForAsLongAsItTakesToSay) {
  // Fourteen words at a speaking rate of about three words a second.
  const double length = say(SENTENCE);
  EXPECT_GT(length, 3.0);
  EXPECT_LT(length, 8.0);
  const auto mix = render_until_quiet();
  EXPECT_NEAR(seconds(mix), length, 0.05);
  EXPECT_GT(rms(mix, 0), 0.02);
  // The same on both sides.
  double worst = 0;
  for (size_t i = 0; i < mix.size(); i += 2) worst = std::max(worst, (double)std::fabs(mix[i] - mix[i + 1]));
  EXPECT_LT(worst, 1e-6);
  EXPECT_FALSE(SYS_speech_busy());
}

TEST_F(Speech, NewTextCutsOffTheOld) {
  const double long_len = say(LONG_TEXT);
  EXPECT_GT(long_len, 8.0);
  EXPECT_GT(rms(render(0.5), 0), 0.02);  // under way
  const double short_len = say("Roger.");
  EXPECT_LT(short_len, 1.5);
  // Only the new text is heard: nothing of the old one's remaining seconds.
  EXPECT_NEAR(seconds(render_until_quiet()), short_len, 0.05);

  // The same while the old text is still being synthesized: hold its
  // synthesis after its first piece, say the new text, then let it go on.
  SYS_test_speech_hold(true);
  SYS_speech_say(LONG_TEXT);
  for (int i = 0; i < 1000 && SYS_test_speech_queued_sec() == 0; i++) SYS_sleep_ms(10);
  ASSERT_GT(SYS_test_speech_queued_sec(), 0);
  SYS_speech_say("Roger.");
  SYS_test_speech_hold(false);
  EXPECT_TRUE(SYS_test_speech_wait_synthesized(10000));
  // After a cut the synthesizer ends its texts with a pause some 50 ms
  // longer; nothing more of the old text may follow.
  EXPECT_NEAR(SYS_test_speech_queued_sec(), short_len, 0.1);
  EXPECT_NEAR(seconds(render_until_quiet()), short_len, 0.1);
}

TEST_F(Speech, EmptyTextOrStopSilencesTheVoice) {
  for (int how = 0; how < 2; how++) {
    say(SENTENCE);
    EXPECT_GT(rms(render(0.5), 0), 0.02);
    if (how == 0)
      SYS_speech_say("");
    else
      SYS_speech_stop();
    EXPECT_FALSE(SYS_speech_busy());
    EXPECT_LT(rms(render(0.3), 0), 1e-6);
  }
  // Bytes above 127 are ISO 8859-1 letters ("caf\xe9" is "café").
  EXPECT_GT(say("caf\xe9 cr\xe8me"), 0.3);
}

TEST_F(Speech, IsNotASlotVoice) {
  const uint8_t loud[8] = {0xff, 0x7f, 0x01, 0x80, 0xff, 0x7f, 0x01, 0x80};
  ASSERT_TRUE(SYS_audio_load(0, loud, sizeof loud, 1, 16, 22050));
  SYS_audio_play(0, true);
  say(SENTENCE);
  render(0.3);
  // Every slot silenced and stopped: the voice goes on at full level.
  for (int s = 0; s < SYS_audio_slot_count(); s++) {
    SYS_audio_set_volume(s, -10000);
    SYS_audio_stop(s);
  }
  EXPECT_TRUE(SYS_speech_busy());
  const auto rest = render_until_quiet();
  EXPECT_GT(seconds(rest), 1.0);
  EXPECT_GT(rms(rest, 0), 0.02);
}

TEST(SpeechDevice, NeedsTheAudioDeviceAndClosesWithIt) {
  SYS_audio_close();
  EXPECT_FALSE(SYS_speech_open());
  SYS_speech_say(SENTENCE);
  EXPECT_FALSE(SYS_speech_busy());

  // Open, speak, close mid-sentence, and again: the voice starts anew.
  for (int round = 0; round < 2; round++) {
    ASSERT_TRUE(SYS_audio_open_loopback(223, SPEECH_MIX));
    ASSERT_TRUE(SYS_speech_open());
    SYS_speech_say(SENTENCE);
    std::vector<float> mix(2 * 4410);
    SYS_audio_render(mix.data(), 4410);
    SYS_audio_close();
    EXPECT_FALSE(SYS_speech_ready());
    EXPECT_FALSE(SYS_speech_busy());
  }
}

// The synthesizer loaded ahead (on a thread of its own, beside the device's
// open) is the voice's: it starts and speaks as one loaded by the open.
TEST(SpeechDevice, ALoadBegunAheadStartsTheVoice) {
  SYS_audio_close();
  SYS_speech_load_ahead();
  ASSERT_TRUE(SYS_audio_open_loopback(223, SPEECH_MIX));
  ASSERT_TRUE(SYS_speech_open());
  SYS_speech_say(SENTENCE);
  EXPECT_TRUE(SYS_speech_busy());
  std::vector<float> mix(2 * 4410);
  SYS_audio_render(mix.data(), 4410);
  SYS_audio_close();
  EXPECT_FALSE(SYS_speech_ready());
}

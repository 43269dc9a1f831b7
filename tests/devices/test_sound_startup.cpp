// Sound start-up where no sound can be heard: with the sound library's null
// driver, and with no usable device at all, sound and speech start on the
// silent device, run their course in real time, shut down, and the error
// log says so. The sound library picks its driver once per process from
// ALSOFT_DRIVERS, so each case runs this test program again in a child
// process with that variable set; the child reports through a file.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sys_platform.h"
#include "platform/sys_speech.h"
#include "sound_test_support.h"
#include "support/log_capture.h"

using namespace snd_test;

namespace {

std::string run_child(const std::string& drivers, const TestTempDir& dir) {
  const std::string cmd = "ALSOFT_DRIVERS='" + drivers + "' KAVREL_SOUND_REPORT='" + dir.path() + "' '" +
                          SYS_app_path() +
                          "test_devices' --gtest_also_run_disabled_tests "
                          "--gtest_filter=SoundChild.DISABLED_StartFlyStop >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return test_read_file(dir.file("report"));
}

}  // namespace

// Run by the tests below, never on its own: start-up, a little flying, and
// shut-down, as the shell runs them.
TEST(SoundChild, DISABLED_StartFlyStop) {
  const char* folder = std::getenv("KAVREL_SOUND_REPORT");
  ASSERT_NE(folder, nullptr);
  const std::string dir = folder;
  set_resource_paths(dir.c_str());
  LogCapture log;

  mnw.sound_avail = mnw.sound_on = soun.SOUND_init();
  mnw.voice_avail = mnw.voice_on = soun.SPEECH_init();
  mnw.vol_rat                    = 1.0f;
  ren.wpn_to_track               = -1;

  // A 0.3 s one-shot and a sentence, on the device's own clock.
  {
    FILE* f = std::fopen((dir + "ding.wav").c_str(), "wb");
    const std::string bytes = wav(sine_pcm(441, 0.3, 0.5, 1, 8), 1, 8);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  soun.SOUND_fill_buffer(121, "", "ding.wav");
  mnw.real_time = 1.0f;
  soun.SOUND_set(121, 1.0f, 1.0f);
  soun.SPEECH_speakstring("Roger.", 1);
  const double t0     = SYS_clock_sec();
  const bool   played = SYS_audio_playing(121);
  while (SYS_audio_playing(121) && SYS_clock_sec() - t0 < 5) SYS_sleep_ms(5);
  const double took = SYS_clock_sec() - t0;
  while (SYS_speech_busy() && SYS_clock_sec() - t0 < 10) SYS_sleep_ms(10);
  const bool spoke = mnw.voice_avail && !SYS_speech_busy();

  soun.SOUND_stop();
  soun.SOUND_close();

  std::string out = "avail " + std::to_string(mnw.sound_avail) + "|voice " + std::to_string(mnw.voice_avail) +
                    (played && took > 0.2 && took < 1.5 ? "|realtime" : "|took " + std::to_string(took)) +
                    (spoke ? "|spoke" : "|silent voice") + "|closed " +
                    std::to_string(SYS_audio_device() == SYS_AUDIO_CLOSED) + "|log " +
                    log.text();
  FILE* f = std::fopen((dir + "report").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs(out.c_str(), f);
  std::fclose(f);
}

TEST(SoundStartup, NullDriverRunsSilent) {
  TestTempDir       dir;
  const std::string got = run_child("null", dir);
  EXPECT_NE(got.find("avail 1|voice 1|realtime|spoke|closed 1|"), std::string::npos) << got;
  EXPECT_NE(got.find("Sound device: none, sound runs silent (silent: the null driver"), std::string::npos) << got;
}

TEST(SoundStartup, NoDeviceAtAllRunsSilent) {
  TestTempDir       dir;
  const std::string got = run_child("no_such_driver", dir);
  EXPECT_NE(got.find("avail 1|voice 1|realtime|spoke|closed 1|"), std::string::npos) << got;
  EXPECT_NE(got.find("Sound device: none, sound runs silent (silent: the default playback device did not open)"),
            std::string::npos)
      << got;
}

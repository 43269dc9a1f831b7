// test_track_ir.cpp -- the head tracker against our own client library
// (tests/devices/npclient/): found through the devices' settings file,
// proved by its signature, started with the window, 119 and 7701, read
// once a frame, stopped by close_hardware_out; and the frame conversion
// and signature compare on their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"
#include "devices/hl_track_ir.h"
#include "devices/npclient/fake_npclient.h"
#include "devices/joy_test_support.h"
#include "platform/sys_library.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "support/test_support.h"

namespace {

// The folder of the test library, and of its variant without the profile
// entry.
std::string np_folder(const char* variant = "npclient") { return std::string(test_binary_dir()) + "/tests/" + variant; }

// The controls of the test library in 'folder', reset to a genuine
// library's answers: both texts right, every call succeeding, a still head.
FakeNpControl* np_control_in(const std::string& folder) {
  void* lib = SYS_load_library((folder + "/NPClient.dll").c_str());
  if (!lib) return nullptr;
  auto fn = reinterpret_cast<FakeNpControlFn>(SYS_find_symbol(lib, "fake_np_control"));
  if (!fn) return nullptr;
  FakeNpControl* c = fn();
  memset(c, 0, sizeof *c);
  strcpy(c->signature.DllSignature, NP_EXPECTED_DLL_SIGNATURE);
  strcpy(c->signature.AppSignature, NP_EXPECTED_APP_SIGNATURE);
  return c;
}
FakeNpControl* np_control(const char* variant = "npclient") { return np_control_in(np_folder(variant)); }

// A fresh run in a folder of its own (the current folder, where the
// settings file lies).
class TrackIR : public ::testing::Test {
protected:
  void SetUp() override {
    old_cwd_ = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    track_ir_test_reset();
    ctl_ = np_control();
    ASSERT_NE(ctl_, nullptr) << "the test library is built into " << np_folder();
    if (ctl_) ctl_->log[0] = 0;
  }
  void TearDown() override {
    SYS_test_record_paths(false);
    track_ir_test_reset();
    ASSERT_EQ(chdir(old_cwd_.c_str()), 0);
  }
  // The settings file naming the folder (as written, after the name).
  void settle(const std::string& folder) {
    dir_.write("Resources/Preferences/Kavrel 8 Devices.txt", "COM1 /dev/null\r\nNPClient Location " + folder + "\r\n");
  }
  std::string log() const { return ctl_->log; }
  TestTempDir    dir_;
  std::string    old_cwd_;
  FakeNpControl* ctl_ = nullptr;
};

TEST(TrackIRFrames, RawUnitsTurnIntoDegreesOtherWayRound) {
  constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float Inf = std::numeric_limits<float>::infinity();
  struct Case {
    uint16_t status;
    float    yaw, pitch;
    int      result;
    float    psi, the;  // expected (or the old values kept: 7, 8)
    const char* note;
  } cases[] = {
      {0, 16383.0f, 16383.0f, 1, -180.0f, -90.0f, "full right and up: 180 of heading but 90 of pitch"},
      {0, -16383.0f, -16383.0f, 1, 180.0f, 90.0f, "full left and down"},
      {0, 0.0f, 0.0f, 1, 0.0f, 0.0f, "centred"},
      {0, 8191.5f, -4095.75f, 1, -90.0f, 22.5f, "half and a quarter"},
      {1, 16383.0f, 16383.0f, 0, 7.0f, 8.0f, "a status other than 0 keeps the offsets"},
      {0, NaN, 0.0f, 0, 7.0f, 8.0f, "a yaw that is no number is dropped"},
      {0, 0.0f, Inf, 0, 7.0f, 8.0f, "an infinite pitch is dropped"},
  };
  for (const Case& c : cases) {
    tagTrackIRData d{};
    d.wNPStatus = c.status;
    d.fNPYaw    = c.yaw;
    d.fNPPitch  = c.pitch;
    float psi = 7.0f, the = 8.0f;
    EXPECT_EQ(NP_frame_offsets(d, &psi, &the), c.result) << c.note;
    EXPECT_FLOAT_EQ(psi, c.psi) << c.note;
    EXPECT_FLOAT_EQ(the, c.the) << c.note;
  }
}

TEST(TrackIRSignature, ExactWithinTheFieldOnly) {
  tagTrackIRSignature s{};
  strcpy(s.DllSignature, NP_EXPECTED_DLL_SIGNATURE);
  strcpy(s.AppSignature, NP_EXPECTED_APP_SIGNATURE);
  EXPECT_TRUE(NP_signature_matches(s));
  for (int field = 0; field < 2; field++) {
    char* f = field ? s.AppSignature : s.DllSignature;
    const size_t n = strlen(f);
    for (size_t at : {(size_t)0, n / 2, n - 1}) {
      const char keep = f[at];
      f[at] ^= 0x20;  // one character off (a case change or a different one)
      EXPECT_FALSE(NP_signature_matches(s)) << "field " << field << " character " << at;
      f[at] = keep;
    }
    f[n] = 'x';  // longer than expected
    EXPECT_FALSE(NP_signature_matches(s));
    f[n] = 0;
    f[n - 1] = 0;  // shorter
    EXPECT_FALSE(NP_signature_matches(s));
    f[n - 1] = field ? NP_EXPECTED_APP_SIGNATURE[n - 1] : NP_EXPECTED_DLL_SIGNATURE[n - 1];
    EXPECT_TRUE(NP_signature_matches(s));
  }
  // A field filled to its end without a terminator: no match, and nothing
  // past the field read (ASan watches the record's end).
  auto* unterminated = new tagTrackIRSignature;
  memset(unterminated->DllSignature, 'K', sizeof unterminated->DllSignature);
  memset(unterminated->AppSignature, 'T', sizeof unterminated->AppSignature);
  EXPECT_FALSE(NP_signature_matches(*unterminated));
  delete unterminated;
}

TEST(TrackIRPath, FolderSeparatorAndName) {
  struct Case {
    std::string folder;
    bool        ok;
    std::string path;
  } cases[] = {
      {"", true, "NPClient.dll"},
      {"/opt/tracker", true, "/opt/tracker/NPClient.dll"},
      {"/opt/tracker/", true, "/opt/tracker//NPClient.dll"},  // a trailing separator still gets one
      {"Error", true, "Error/NPClient.dll"},
      {std::string(506, 'a'), true, std::string(506, 'a') + "/NPClient.dll"},
      {std::string(507, 'a'), false, ""},
  };
  for (const Case& c : cases) {
    char path[NP_PATH_CHARS];
    ASSERT_EQ(NP_library_path(c.folder.c_str(), path), c.ok) << c.folder.size();
    if (c.ok) EXPECT_EQ(std::string(path), c.path);
  }
  char path[NP_PATH_CHARS];
  EXPECT_FALSE(NP_library_path(nullptr, path));
  EXPECT_EQ(NPClient_Init(nullptr), NP_ERR_DLL_NOT_FOUND);
}

TEST_F(TrackIR, NoEntryNoLibraryFailsOnceAndNeverLooksAgain) {
  SYS_test_record_paths(true);
  float psi = 3.0f, the = 4.0f;
  EXPECT_EQ(track_ir_per_frame(&psi, &the), 0);
  EXPECT_EQ(init_tried, 1);
  EXPECT_EQ(init_ok, 0);
  EXPECT_FALSE(SYS_test_recorded_paths().empty()) << "the settings file was looked for";
  SYS_test_record_paths(true);  // forgets what was recorded
  for (int i = 0; i < 3; i++) EXPECT_EQ(track_ir_per_frame(&psi, &the), 0);
  EXPECT_TRUE(SYS_test_recorded_paths().empty()) << "no second look";
  EXPECT_EQ(psi, 3.0f);
  EXPECT_EQ(the, 4.0f);
  EXPECT_EQ(log(), "");
  track_ir_close();  // nothing bound: nothing called
  EXPECT_EQ(log(), "");
}

TEST_F(TrackIR, UnreadableSettingsLookInAFolderNamedError) {
  std::filesystem::create_directories(dir_.path() + "Resources/Preferences/Kavrel 8 Devices.txt");
  EXPECT_EQ(track_ir_init_once(), 0);
  EXPECT_EQ(log(), "");
  // A library in "Error" below the current folder is the one then asked for.
  std::filesystem::create_directories(dir_.path() + "Error");
  std::filesystem::copy_file(np_folder() + "/NPClient.dll", dir_.path() + "Error/NPClient.dll");
  FakeNpControl* copy = np_control_in(dir_.path() + "Error");
  ASSERT_NE(copy, nullptr);
  track_ir_test_reset();
  EXPECT_EQ(track_ir_init_once(), 1);
  EXPECT_EQ(std::string(copy->log).rfind("NP_GetSignature;NP_RegisterWindowHandle", 0), 0u) << copy->log;
}

TEST_F(TrackIR, StartsInOrderThenReadsEachFrame) {
  settle(np_folder());
  ctl_->frame.fNPYaw   = 16383.0f;
  ctl_->frame.fNPPitch = -16383.0f;
  float psi = 1.0f, the = 2.0f;
  ASSERT_EQ(track_ir_per_frame(&psi, &the), 1);
  EXPECT_FLOAT_EQ(psi, -180.0f);
  EXPECT_FLOAT_EQ(the, 90.0f);
  EXPECT_EQ(init_ok, 1);
  const std::string window = std::to_string(SYS_window_system_id((HWND__*)mnw.window));
  EXPECT_EQ(log(), "NP_GetSignature;NP_RegisterWindowHandle(" + window +
                       ");NP_QueryVersion;NP_RequestData(119);NP_RegisterProgramProfileID(7701);NP_StopCursor;"
                       "NP_StartDataTransmission;NP_GetData;");
  EXPECT_EQ(gpfNP_StartCursor != nullptr && gpfNP_ReCenter != nullptr, true) << "bound, never called";

  // A frame with status 1: dropped, the offsets kept; the next one is used.
  ctl_->log[0]          = 0;
  ctl_->frame.wNPStatus = 1;
  EXPECT_EQ(track_ir_per_frame(&psi, &the), 0);
  EXPECT_FLOAT_EQ(psi, -180.0f);
  ctl_->frame           = {};
  EXPECT_EQ(track_ir_per_frame(&psi, &the), 1);
  EXPECT_EQ(psi, 0.0f);
  EXPECT_EQ(the, 0.0f);
  // A failing read: dropped too.
  ctl_->data_result = NP_ERR_NO_DATA;
  psi = 5.0f;
  EXPECT_EQ(track_ir_per_frame(&psi, &the), 0);
  EXPECT_EQ(psi, 5.0f);
  EXPECT_EQ(log(), "NP_GetData;NP_GetData;NP_GetData;") << "no second start";

  // Each close (shut-down, or the equipment tab's second pulse) stops and
  // unregisters; nothing starts the tracker again.
  ctl_->log[0] = 0;
  close_hardware_out();
  close_hardware_out();
  EXPECT_EQ(log(), "NP_StopDataTransmission;NP_UnregisterWindowHandle;NP_StopDataTransmission;"
                   "NP_UnregisterWindowHandle;");
}

TEST_F(TrackIR, OneSignatureCharacterOffKeepsItOffForTheRun) {
  settle(np_folder());
  for (int field = 0; field < 2; field++) {
    track_ir_test_reset();
    ctl_ = np_control();
    char* f = field ? ctl_->signature.AppSignature : ctl_->signature.DllSignature;
    f[10] ^= 0x01;
    float psi = 0.0f, the = 0.0f;
    EXPECT_EQ(track_ir_per_frame(&psi, &the), 0);
    EXPECT_EQ(track_ir_per_frame(&psi, &the), 0);  // mouse look off and on: no retry
    EXPECT_EQ(log(), "NP_GetSignature;") << "field " << field;
    EXPECT_EQ(gpfNP_RegisterWindowHandle, nullptr);
    EXPECT_EQ(gpfNP_GetData, nullptr);
    track_ir_close();
    EXPECT_EQ(log(), "NP_GetSignature;");
  }
}

TEST_F(TrackIR, FailedStartsUndoNothing) {
  // The folder with a trailing separator: still found (the separator
  // doubled), signature failing by its result.
  settle(np_folder() + "/");
  ctl_->signature_result = NP_ERR_INTERNAL_DATA;
  EXPECT_EQ(track_ir_init_once(), 0);
  EXPECT_EQ(log(), "NP_GetSignature;");

  // The window refused.
  track_ir_test_reset();
  ctl_                  = np_control();
  ctl_->register_result = NP_ERR_DEVICE_NOT_PRESENT;
  EXPECT_EQ(track_ir_init_once(), 0);
  EXPECT_EQ(log().find("NP_QueryVersion"), std::string::npos) << log();

  // No profile entry: the start fails with the window left registered.
  track_ir_test_reset();
  FakeNpControl* other = np_control("npclient_noprofile");
  ASSERT_NE(other, nullptr);
  settle(np_folder("npclient_noprofile"));
  EXPECT_EQ(track_ir_init_once(), 0);
  EXPECT_EQ(std::string(other->log).rfind("NP_GetSignature;NP_RegisterWindowHandle(", 0), 0u) << other->log;
  EXPECT_EQ(std::string(other->log).find("Unregister"), std::string::npos);
  EXPECT_EQ(std::string(other->log).find("StartDataTransmission"), std::string::npos);
}

TEST_F(TrackIR, MouseLookTakesTheOffsetsThroughTheControllerStep) {
  joy_test::reset_records();
  settle(np_folder());
  ctl_->frame.fNPYaw   = -8191.5f;
  ctl_->frame.fNPPitch = 4095.75f;
  ren.mouse_look       = 0;
  JOY_get();
  EXPECT_EQ(init_tried, 0) << "no start while mouse look is off";
  ren.mouse_look = 1;
  JOY_get();
  EXPECT_FLOAT_EQ(ren.mouse_look_os_psi, 90.0f);
  EXPECT_FLOAT_EQ(ren.mouse_look_os_the, -22.5f);
  joy_test::reset_records();
}

}  // namespace

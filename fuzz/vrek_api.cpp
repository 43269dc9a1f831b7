// The plug-in manager's calls driven by arbitrary bytes, as a plug-in could
// make them: flight loops registered, unregistered and re-timed (also from
// inside their own callbacks while a pass runs), passes at any time,
// messages and plug-in ids of any value, path splitting of any text, folder
// listings with any first index, buffer size and index length, key names,
// held buttons. Nothing may read outside its buffers, and a listing never
// writes past the size it was given.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "pluginmgr/vrek_internal.h"

namespace {

struct VrekFzByteReader {
  const uint8_t* p;
  size_t         n;
  uint8_t        byte() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
  int32_t int32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
    return static_cast<int32_t>(v);
  }
};

VREKHooks   vrekfz_hooks = {};
std::string vrekfz_folder;  // a folder of a few entries for the listings
float       vrekfz_now = 0.0f;

constexpr int kVrekFzRefcons  = 8;
constexpr int kVrekFzMaxLoops = 64;
int           vrekfz_loops    = 0;  // registrations made by this input
// What each refcon's callback does when called: its own next interval, and
// a change to the list it makes while the pass runs.
struct VrekFzLoopState {
  float   answer;
  uint8_t action;  // 0 nothing, 1 unregister itself, 2 unregister the next refcon, 3 register one, 4 set own interval
};
VrekFzLoopState vrekfz_state[kVrekFzRefcons];

float VrekFzLoop(float, float, int32_t, void* refcon) {
  const auto index = static_cast<int>(reinterpret_cast<intptr_t>(refcon));
  if (index < 0 || index >= kVrekFzRefcons) std::abort();  // a refcon never registered
  VrekFzLoopState& s = vrekfz_state[index];
  switch (s.action) {
    case 1: VREKUnregisterFlightLoopCallback(VrekFzLoop, refcon); break;
    case 2:
      VREKUnregisterFlightLoopCallback(VrekFzLoop, reinterpret_cast<void*>(static_cast<intptr_t>((index + 1) % kVrekFzRefcons)));
      break;
    case 3:
      if (vrekfz_loops < kVrekFzMaxLoops) {
        ++vrekfz_loops;
        VREKRegisterFlightLoopCallback(VrekFzLoop, -1.0f, refcon);
      }
      break;
    case 4: VREKSetFlightLoopCallbackInterval(VrekFzLoop, 0.0f, 1, refcon); break;
    default: break;
  }
  return s.answer;
}

void  VrekFzDebugString(const char*) {}
float VrekFzElapsed() { return vrekfz_now; }
void  VrekFzSystemPath(char* out) { std::snprintf(out, 512, "%s", vrekfz_folder.c_str()); }
void  VrekFzButtons(int32_t* list, int32_t, int32_t) {
  for (int i = 0; list[i]; ++i)
    if (i > 4096) std::abort();  // the list always ends in 0
}

float VrekFzInterval(uint8_t b) {
  // Seconds and cycles of either sign, 0, and the values beyond.
  static const float kIntervals[] = {0.0f, -1.0f, -3.0f, 0.5f, 2.0f, -1e9f, 1e-9f, 1e30f, -0.5f, 7.0f};
  return kIntervals[b % (sizeof kIntervals / sizeof kIntervals[0])];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vrekfz_folder = fuzz_temp_folder("vrek_api");
  std::filesystem::create_directories(vrekfz_folder + "Resources/plugins");
  for (const char* name : {"a", "bb", "ccc.tvk", "a name with blanks", "x.TVK"}) {
    FILE* f = std::fopen((vrekfz_folder + name).c_str(), "w");
    if (f) std::fclose(f);
  }
  vrekfz_hooks.version                  = VREK_HOOKS_VERSION;
  vrekfz_hooks.structSize               = sizeof(VREKHooks);
  vrekfz_hooks.VREKDebugString_f        = VrekFzDebugString;
  vrekfz_hooks.VREKGetElapsedTime_f     = VrekFzElapsed;
  vrekfz_hooks.VREKGetSystemPath_f      = VrekFzSystemPath;
  vrekfz_hooks.VREKCommandButtonPress_f = VrekFzButtons;
  VREKInitializePlugins(vrekfz_folder.c_str(), &vrekfz_hooks);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VrekFzByteReader in{data, size};
  vrekfz_loops = 0;
  vrekfz_now   = 0.0f;
  std::vector<int32_t> pressed;
  for (int i = 0; i < kVrekFzRefcons; ++i) vrekfz_state[i] = {-1.0f, 0};
  while (in.n > 0) {
    const uint8_t op  = in.byte();
    void* const   ref = reinterpret_cast<void*>(static_cast<intptr_t>(in.byte() % kVrekFzRefcons));
    switch (op % 12) {
      case 0:
        if (vrekfz_loops < kVrekFzMaxLoops) {
          ++vrekfz_loops;
          PluginContext simulator(VREK_PLUGIN_TOLVIK);  // owned by plug-in 0, which is enabled
          VREKRegisterFlightLoopCallback(VrekFzLoop, VrekFzInterval(in.byte()), ref);
        }
        break;
      case 1: VREKUnregisterFlightLoopCallback(VrekFzLoop, ref); break;
      case 2: VREKSetFlightLoopCallbackInterval(VrekFzLoop, VrekFzInterval(in.byte()), in.byte() & 1, ref); break;
      case 3: {
        VrekFzLoopState& s = vrekfz_state[reinterpret_cast<intptr_t>(ref)];
        s.answer           = VrekFzInterval(in.byte());
        s.action           = in.byte() % 5;
        break;
      }
      case 4:
        vrekfz_now += static_cast<float>(in.byte()) * 0.05f;
        VREKEventHook(0, vrekfz_now, 0.0f, 0, 0);
        break;
      case 5: VREKEventHook(in.int32(), vrekfz_now, 0.0f, in.int32(), 0); break;
      case 6: {
        const int32_t id = in.int32();
        VREKSendMessageToPlugin(id, in.int32(), nullptr);
        char a[256], b[4096], c[256], d[256];
        VREKGetPluginInfo(id, a, b, c, d);
        VREKEnablePlugin(id);
        VREKDisablePlugin(id);
        VREKIsPluginEnabled(id);
        break;
      }
      case 7: {
        // A text of the next bytes, split in place.
        const size_t len = in.byte() % 40;
        std::vector<char> text(len + 1, '\0');
        for (size_t i = 0; i < len; ++i) text[i] = static_cast<char>(in.byte());
        const char* file = VREKExtractFileAndPath(text.data());
        if (file < text.data() || file > text.data() + len) std::abort();
        break;
      }
      case 8: {
        // A listing into a buffer of exactly the size given: anything
        // written beyond it is found by the address sanitizer.
        const int32_t first   = static_cast<int8_t>(in.byte());
        const int32_t bytes   = static_cast<int8_t>(in.byte());
        const int32_t entries = static_cast<int8_t>(in.byte()) % 12;
        std::vector<char>  names(bytes > 0 ? static_cast<size_t>(bytes) : 0);
        std::vector<char*> index(entries > 0 ? static_cast<size_t>(entries) : 0);
        int32_t total = 0, returned = 0;
        const bool with_index = in.byte() & 1;
        VREKGetDirectoryContents(vrekfz_folder.c_str(), first, names.empty() ? nullptr : names.data(), bytes,
                                 with_index && !index.empty() ? index.data() : nullptr, entries, &total, &returned);
        if (returned < 0 || returned > total) std::abort();
        break;
      }
      case 9: {
        const char* name = VREKGetVirtualKeyDescription(in.int32());
        if (!name || !*name) std::abort();
        break;
      }
      case 10: {
        const int32_t button = in.byte();
        if (pressed.size() < 32) {
          VREKCommandButtonPress(button);
          pressed.push_back(button);
        }
        break;
      }
      case 11: {
        const int32_t button = in.byte();
        VREKCommandButtonRelease(button);
        for (auto it = pressed.begin(); it != pressed.end(); ++it)
          if (*it == button) {
            pressed.erase(it);
            break;
          }
        break;
      }
    }
  }
  // The next input starts from no loops and no held buttons.
  ClearFlightLoops();
  for (const int32_t b : pressed) VREKCommandButtonRelease(b);
  return 0;
}

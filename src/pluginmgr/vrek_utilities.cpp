// vrek_utilities.cpp -- the plug-ins' utilities: commands and keys sent to
// the simulator (and the command buttons held down across frames), speech,
// scenery reload, paths, versions, language, the log, key names and folder
// listings. Most are forwards to one host callback.
// Runs: main thread; RepeatHeldButtons once per frame from the host's
// per-frame event.
// Reads and writes: the held buttons.

#include <cstring>
#include <iterator>

#include "vrek_internal.h"

namespace {

// Every press appends its button; a release removes the first occurrence.
std::vector<int32_t> sHeldButtons;
// The list handed to the host each frame: the held buttons and a closing
// 0, kept between frames so that a frame touches no heap once it has grown.
std::vector<int32_t> sButtonList;

constexpr char kSeparator[] = "/";
// The library's version, whatever the host reports.
constexpr int32_t kLibraryVersion = 100;

struct KeyName {
  uint8_t     key;
  const char* name;
};
// Key codes (the low 8 bits) and their names, searched in this order.
constexpr KeyName kVirtualKeyNames[] = {
    {0x08, "Backspace"}, {0x09, "Tab"}, {0x0C, "Clear"}, {0x0D, "Return"}, {0x1B, "Escape"},
    {0x20, "Space"}, {0x21, "Page Up"}, {0x22, "Page Down"}, {0x23, "End"}, {0x24, "Home"},
    {0x25, "Left"}, {0x26, "Up"}, {0x27, "Right"}, {0x28, "Down"}, {0x29, "Select"},
    {0x2A, "Print"}, {0x2B, "Execute"}, {0x2C, "Snapshot"}, {0x2D, "Insert"}, {0x2E, "Delete"},
    {0x2F, "Help"},
    {0x30, "0"}, {0x31, "1"}, {0x32, "2"}, {0x33, "3"}, {0x34, "4"},
    {0x35, "5"}, {0x36, "6"}, {0x37, "7"}, {0x38, "8"}, {0x39, "9"},
    {0x41, "A"}, {0x42, "B"}, {0x43, "C"}, {0x44, "D"}, {0x45, "E"}, {0x46, "F"}, {0x47, "G"},
    {0x48, "H"}, {0x49, "I"}, {0x4A, "J"}, {0x4B, "K"}, {0x4C, "L"}, {0x4D, "M"}, {0x4E, "N"},
    {0x4F, "O"}, {0x50, "P"}, {0x51, "Q"}, {0x52, "R"}, {0x53, "S"}, {0x54, "T"}, {0x55, "U"},
    {0x56, "V"}, {0x57, "W"}, {0x58, "X"}, {0x59, "Y"}, {0x5A, "Z"},
    {0x60, "Numpad-0"}, {0x61, "Numpad-1"}, {0x62, "Numpad-2"}, {0x63, "Numpad-3"},
    {0x64, "Numpad-4"}, {0x65, "Numpad-5"}, {0x66, "Numpad-6"}, {0x67, "Numpad-7"},
    {0x68, "Numpad-8"}, {0x69, "Numpad-9"},
    {0x6A, "Numpad-*"}, {0x6B, "Numpad-+"}, {0x6D, "Numpad--"}, {0x6E, "Numpad-."}, {0x6F, "Numpad-/"},
    {0x70, "F1"}, {0x71, "F2"}, {0x72, "F3"}, {0x73, "F4"}, {0x74, "F5"}, {0x75, "F6"},
    {0x76, "F7"}, {0x77, "F8"}, {0x78, "F9"}, {0x79, "F10"}, {0x7A, "F11"}, {0x7B, "F12"},
    {0x7C, "F13"}, {0x7D, "F14"}, {0x7E, "F15"}, {0x7F, "F16"}, {0x80, "F17"}, {0x81, "F18"},
    {0x82, "F19"}, {0x83, "F20"}, {0x84, "F21"}, {0x85, "F22"}, {0x86, "F23"}, {0x87, "F24"},
    {0xB0, "="}, {0xB1, "-"}, {0xB2, "]"}, {0xB3, "["}, {0xB4, "'"}, {0xB5, ";"},
    {0xB6, "\\"}, {0xB7, ","}, {0xB8, "/"}, {0xB9, "."}, {0xBA, "`"},
    {0xBB, "Enter"}, {0xBC, "Numpad-Enter"}, {0xBD, "Numpad-="},
};
static_assert(std::size(kVirtualKeyNames) == 110, "the key-name table has 110 entries");

// The host's paths in the library's convention: every ':' not directly
// followed by the separator becomes one (a drive's "C:/" stays).
void ColonsToSeparators(char* path) {
  for (char* c = path; *c; ++c)
    if (*c == ':' && c[1] != kSeparator[0]) *c = kSeparator[0];
}

void PressButtons(int32_t button, int32_t release) {
  if (!gHooks || !gHooks->VREKCommandButtonPress_f) return;
  int32_t list[2] = {button, 0};
  gHooks->VREKCommandButtonPress_f(list, release, 0);  // the one-time action
  gHooks->VREKCommandButtonPress_f(list, release, 1);  // the continuous action
}

}  // namespace

void RepeatHeldButtons() {
  if (sHeldButtons.empty() || !gHooks || !gHooks->VREKCommandButtonPress_f) return;
  sButtonList.assign(sHeldButtons.begin(), sHeldButtons.end());
  sButtonList.push_back(0);
  gHooks->VREKCommandButtonPress_f(sButtonList.data(), 0, 1);
}

extern "C" {

VREK_API void VREKSimulateKeyPress(int32_t keyType, int32_t key) {
  if (gHooks && gHooks->VREKSimulateKeyPress_f) gHooks->VREKSimulateKeyPress_f(keyType, key);
}

VREK_API void VREKSpeakString(const char* text) {
  if (gHooks && gHooks->VREKSpeakString_f) gHooks->VREKSpeakString_f(text);
}

VREK_API void VREKCommandKeyStroke(int32_t command) {
  if (gHooks && gHooks->VREKCommandKeyStroke_f) gHooks->VREKCommandKeyStroke_f(command);
}

VREK_API void VREKCommandButtonPress(int32_t button) {
  PressButtons(button, 0);
  sHeldButtons.push_back(button);
}

VREK_API void VREKCommandButtonRelease(int32_t button) {
  PressButtons(button, 1);
  for (auto it = sHeldButtons.begin(); it != sHeldButtons.end(); ++it) {
    if (*it == button) {
      sHeldButtons.erase(it);
      break;
    }
  }
}

VREK_API void VREKGetSystemPath(char* outPath) {
  if (!outPath) return;
  outPath[0] = '\0';
  if (gHooks && gHooks->VREKGetSystemPath_f) gHooks->VREKGetSystemPath_f(outPath);
  ColonsToSeparators(outPath);
}

VREK_API void VREKGetPrefsPath(char* outPath) {
  if (!outPath) return;
  outPath[0] = '\0';
  if (gHooks && gHooks->VREKGetPrefsPath_f) gHooks->VREKGetPrefsPath_f(outPath);
  ColonsToSeparators(outPath);
}

VREK_API const char* VREKGetDirectorySeparator(void) { return kSeparator; }

VREK_API char* VREKExtractFileAndPath(char* path) {
  // An empty path has no last character to look at: it comes back as it is.
  if (!path || !*path) return path;
  size_t length = std::strlen(path);
  if (path[length - 1] == kSeparator[0]) path[--length] = '\0';
  for (size_t p = length; p-- > 0;) {
    if (path[p] == kSeparator[0]) {
      path[p] = '\0';
      return path + p + 1;
    }
  }
  return path;
}

VREK_API void VREKReloadScenery(void) {
  if (gHooks && gHooks->VREKShiftScenery_f) gHooks->VREKShiftScenery_f();
}

VREK_API int32_t VREKInitialized(void) { return gHooks ? 1 : 0; }

VREK_API void VREKGetVersions(int32_t* simVersion, int32_t* libVersion, int32_t* hostID) {
  int32_t sim = 0, host = 0;
  if (gHooks && gHooks->VREKGetVersions_f) gHooks->VREKGetVersions_f(&sim, &host);
  if (simVersion) *simVersion = sim;
  if (libVersion) *libVersion = kLibraryVersion;
  if (hostID) *hostID = host;
}

VREK_API int32_t VREKGetLanguage(void) {
  return gHooks && gHooks->VREKGetLanguage_f ? gHooks->VREKGetLanguage_f() : 0;
}

VREK_API void VREKDebugString(const char* text) {
  if (text && gHooks && gHooks->VREKDebugString_f) gHooks->VREKDebugString_f(text);
}

VREK_API const char* VREKGetVirtualKeyDescription(int32_t key) {
  const auto code = static_cast<uint8_t>(key & 0xFF);
  for (const KeyName& k : kVirtualKeyNames)
    if (k.key == code) return k.name;
  return "Unknown";
}

VREK_API int32_t VREKGetDirectoryContents(const char* folder, int32_t first, char* names, int32_t namesSize,
                                          char** indices, int32_t indexCount, int32_t* totalFiles,
                                          int32_t* returnedFiles) {
  // Negative counts and sizes act as 0.
  if (first < 0) first = 0;
  if (namesSize < 0) namesSize = 0;
  if (indexCount < 0) indexCount = 0;
  std::vector<std::string> list;
  if (folder) ListMatchingFiles(folder, "*.*", list);
  if (totalFiles) *totalFiles = static_cast<int32_t>(list.size());

  size_t  room     = names ? static_cast<size_t>(namesSize) : 0;
  size_t  written  = 0;
  int32_t returned = 0;
  int32_t result   = 1;
  bool    stopped  = false;
  for (size_t i = static_cast<size_t>(first); i < list.size(); ++i) {
    const std::string& name = list[i];
    if (name.size() + 1 > room) {
      result  = 0;
      stopped = true;
      break;
    }
    if (indices) {
      if (returned == indexCount) {
        result  = 0;
        stopped = true;
        break;
      }
      indices[returned] = names + written;
    }
    std::memcpy(names + written, name.c_str(), name.size() + 1);
    written += name.size() + 1;
    room -= name.size() + 1;
    ++returned;
  }
  if (!stopped) {
    if (room == 0 || (indices && returned == indexCount)) {
      result = 0;
    } else {
      names[written] = '\0';  // the empty text that ends the list
      if (indices) indices[returned] = nullptr;
    }
  }
  if (returnedFiles) *returnedFiles = returned;
  return result;
}

}  // extern "C"

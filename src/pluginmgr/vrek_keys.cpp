// vrek_keys.cpp -- key sniffers, hot keys and the routing of every key
// message: sniffers before the windows, hot keys, the focus window, sniffers
// after the windows.
// Runs: main thread, from plug-in calls and from the host's key hook inside
// the window procedure (each key, so the routing touches no heap).
// Reads and writes: s_disp.sniffers, s_disp.hotkeys; reads s_disp.focus and
// the window layer's key state through the program's keyboard layout calls.

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/sys_keylayout.h"
#include "vrek_display.h"

// ---------------------------------------------------------------------------
// The plug-in key codes
// ---------------------------------------------------------------------------

// Plug-in codes are one byte: most system virtual keys keep their number,
// keys plug-ins have no code for give 0, and the punctuation keys move to
// 176..186 (the system's ` and the ISO key's 223 both give 186).
static constexpr std::array<uint8_t, 256> make_vkey_table() {
  std::array<uint8_t, 256> t{};
  auto keep = [&t](int lo, int hi) {
    for (int v = lo; v <= hi; ++v) t[v] = (uint8_t)v;
  };
  keep(8, 9);
  keep(12, 13);
  keep(27, 27);
  keep(32, 57);
  keep(65, 90);
  keep(96, 107);
  keep(109, 135);
  const int moved[][2] = {{186, 181}, {187, 176}, {188, 183}, {189, 177}, {190, 185}, {191, 184},
                          {192, 186}, {219, 179}, {220, 182}, {221, 178}, {222, 180}, {223, 186}};
  for (const auto& m : moved) t[m[0]] = (uint8_t)m[1];
  return t;
}
static constexpr std::array<uint8_t, 256> k_vkey_table = make_vkey_table();
static_assert(k_vkey_table.size() == 256, "one plug-in code per system virtual key");
static_assert(k_vkey_table[0] == 0 && k_vkey_table[13] == 13 && k_vkey_table[108] == 0 &&
                  k_vkey_table[135] == 135 && k_vkey_table[136] == 0 && k_vkey_table[223] == 186,
              "plug-in key table edges");

uint8_t DISP_plugin_vkey(uint32_t system_vkey) { return k_vkey_table[system_vkey & 0xFF]; }

// System key message codes and key data bits the routing reads.
enum {
  KEY_MESSAGE_DOWN = 256,
  KEY_MESSAGE_UP   = 257,
};
static constexpr uint32_t KEYDATA_EXTENDED = 1u << 24;
static constexpr uint32_t KEYDATA_REPEAT   = 1u << 30;  // the key was already down

// Set-1 scan codes of the keys that go straight to the simulator.
enum {
  SCAN_CTRL       = 29,
  SCAN_LEFT_SHIFT = 42,
  SCAN_ALT        = 56,
  SCAN_CAPS_LOCK  = 58,
  SCAN_NUM_LOCK   = 69,  // with the extended bit; without it, the Pause sequence
  SCAN_SCROLL     = 70,
};
enum {
  SYS_VK_SHIFT   = 16,
  SYS_VK_CONTROL = 17,
  SYS_VK_MENU    = 18,  // Alt
};

// ---------------------------------------------------------------------------
// Key sniffers
// ---------------------------------------------------------------------------

static KeySnifferRecord* find_sniffer(VREKKeySniffer_f callback, int32_t owner, int32_t before_windows,
                                      void* refcon) {
  for (KeySnifferRecord& r : s_disp.sniffers)
    if (!r.dead && r.callback == callback && r.owner == owner && r.before_windows == before_windows &&
        r.refcon == refcon)
      return &r;
  return nullptr;
}

int32_t VREKRegisterKeySniffer(VREKKeySniffer_f callback, int32_t before_windows, void* refcon) {
  const int32_t owner = GetCurrentPluginID();
  if (find_sniffer(callback, owner, before_windows, refcon)) return 0;
  s_disp.sniffers.push_back({callback, owner, before_windows, refcon, false});
  return 1;
}

int32_t VREKUnregisterKeySniffer(VREKKeySniffer_f callback, int32_t before_windows, void* refcon) {
  KeySnifferRecord* r = find_sniffer(callback, GetCurrentPluginID(), before_windows, refcon);
  if (!r) return 0;
  if (s_disp.walk_depth > 0) {
    r->dead      = true;  // a walk may hold its index
    s_disp.dirty = true;
  } else {
    s_disp.sniffers.erase(s_disp.sniffers.begin() + (r - s_disp.sniffers.data()));
  }
  return 1;
}

// Offers the key to the sniffers of one side; false when one consumed it.
// A null sniffer lets the key pass.
static bool offer_to_sniffers(bool before_windows, char ch, int32_t flags, char code) {
  DisplayWalk  walk;
  const size_t n = s_disp.sniffers.size();  // sniffers added by a sniffer wait for the next key
  for (size_t i = 0; i < n; ++i) {
    const KeySnifferRecord& r = s_disp.sniffers[i];
    if (r.dead || (r.before_windows != 0) != before_windows || !r.callback) continue;
    VREKKeySniffer_f cb     = r.callback;
    void*            refcon = r.refcon;
    PluginContext    ctx(r.owner);
    if (ctx.enabled() &&
        GuardedPluginCall("key sniffer", 1, [&] { return cb(ch, flags, code, refcon); }) == 0)
      return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Hot keys
// ---------------------------------------------------------------------------

static HotKeyRecord* find_hotkey(const void* id) {
  if (!id) return nullptr;
  for (HotKeyRecord* k : s_disp.hotkeys)
    if (k == id) return k;
  return nullptr;
}

VREKHotKeyID VREKRegisterHotKey(char vkey, int32_t flags, const char* description, VREKHotKey_f callback,
                                void* refcon) {
  HotKeyRecord* k = new HotKeyRecord{GetCurrentPluginID(), (uint8_t)vkey, flags,
                                     description ? description : "", callback, refcon};
  s_disp.hotkeys.push_back(k);
  return k;
}

void VREKUnregisterHotKey(VREKHotKeyID hot_key) {
  HotKeyRecord* k = find_hotkey(hot_key);
  if (!k) return;
  auto& v = s_disp.hotkeys;
  v.erase(v.begin() + (std::find(v.begin(), v.end(), k) - v.begin()));
  s_disp.retired_hotkeys.push_back(k);  // kept: the id is never handed out again
}

int32_t VREKCountHotKeys(void) { return (int32_t)s_disp.hotkeys.size(); }

VREKHotKeyID VREKGetNthHotKey(int32_t index) {
  if (index < 0 || index >= (int32_t)s_disp.hotkeys.size()) return nullptr;
  return s_disp.hotkeys[(size_t)index];
}

void VREKGetHotKeyInfo(VREKHotKeyID hot_key, char* vkey, int32_t* flags, char* description,
                       int32_t* plugin) {
  const HotKeyRecord* k = find_hotkey(hot_key);
  if (!k) return;
  if (vkey) *vkey = (char)k->vkey;
  if (flags) *flags = k->flags;
  if (description) memcpy(description, k->description.c_str(), k->description.size() + 1);
  if (plugin) *plugin = k->owner;
}

void VREKSetHotKeyCombination(VREKHotKeyID hot_key, char vkey, int32_t flags) {
  HotKeyRecord* k = find_hotkey(hot_key);
  if (!k) return;
  k->vkey  = (uint8_t)vkey;
  k->flags = flags;
}

// The first hot key with this exact combination whose plug-in is enabled is
// called; a matching hot key without a callback still consumes the key.
int32_t DispatchHotKey(int32_t code, int32_t flags) {
  DisplayWalk walk;
  for (HotKeyRecord* k : s_disp.hotkeys) {
    if (k->vkey != (uint8_t)code || k->flags != flags) continue;
    PluginContext ctx(k->owner);
    if (!ctx.enabled()) continue;
    VREKHotKey_f cb = k->callback;
    void*        refcon = k->refcon;
    if (cb) GuardedPluginCallVoid("hot key", [&] { cb(refcon); });
    return 1;  // the record may be gone now: nothing more is read from it
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Routing a key message
// ---------------------------------------------------------------------------

int32_t DispatchKeyPress(int32_t message, int32_t vkey, int32_t key_data) {
  const uint32_t data     = (uint32_t)key_data;
  const uint32_t scan     = (data >> 16) & 0xFF;
  const bool     extended = data & KEYDATA_EXTENDED;
  const bool     repeat   = data & KEYDATA_REPEAT;

  // 1. The lock keys and the modifiers alone belong to the simulator.
  if ((scan == SCAN_NUM_LOCK && extended) || scan == SCAN_CAPS_LOCK || scan == SCAN_SCROLL ||
      scan == SCAN_LEFT_SHIFT || vkey == SYS_VK_SHIFT || scan == SCAN_CTRL || scan == SCAN_ALT)
    return 1;

  // 2, 3. The layout's key for the scan code and its character in the
  // current key state; a key without a character is its message's key.
  const uint64_t layout = SYS_keyboard_layout(0);
  const uint32_t mapped = SYS_map_virtual_key(scan, SYS_MAPVK_VSC_TO_VK, layout);
  uint8_t        state[256];
  SYS_keyboard_state(state);
  uint16_t chars[2] = {0, 0};
  uint32_t key;
  uint8_t  ch;
  if (SYS_to_ascii(mapped, scan, state, chars, 0, layout) > 0) {
    ch  = (uint8_t)chars[0];
    key = extended ? (uint32_t)vkey : mapped;
  } else {
    ch  = (uint8_t)vkey;
    key = (uint32_t)vkey & 0xFF;
  }

  // 4. Flags: a key is down when any bit but the toggle bit is set.
  int32_t flags = 0;
  if (state[SYS_VK_SHIFT] & 0xFE) flags |= VREK_KEY_SHIFT;
  if (state[SYS_VK_CONTROL] & 0xFE) flags |= VREK_KEY_CTRL;
  if (state[SYS_VK_MENU] & 0xFE) flags |= VREK_KEY_OPTION;
  if (message == KEY_MESSAGE_DOWN && !repeat) flags |= VREK_KEY_DOWN;
  if (message == KEY_MESSAGE_UP) flags |= VREK_KEY_UP;

  // 5, 6. The plug-in code, and the characters plug-ins expect of the
  // editing keys, the arrows and the keypad.
  const uint8_t code = DISP_plugin_vkey(key);
  switch (code) {
    case 8: case 9: case 13: case 27: ch = code; break;
    case 37: ch = 28; break;  // left
    case 38: ch = 30; break;  // up
    case 39: ch = 29; break;  // right
    case 40: ch = 31; break;  // down
    case 110: ch = '.'; break;
    default:
      if (code >= 96 && code <= 105) ch = (uint8_t)('0' + (code - 96));
      break;
  }

  // 7. Nothing to offer.
  if (flags == 0 && ch == 0 && code == 0) return 1;

  // 8. Sniffers before the windows.
  if (!offer_to_sniffers(true, (char)ch, flags, (char)code)) return 0;
  // 9. Hot keys.
  if (DispatchHotKey(code, flags)) return 0;
  // 10. The focus window takes the key whatever its callback does.
  if (WindowRecord* w = s_disp.focus) {
    DisplayWalk   walk;
    PluginContext ctx(w->owner);
    if (ctx.enabled()) {
      if (w->key)
        GuardedPluginCallVoid("window key", [&] { w->key(w, (char)ch, flags, (char)code, w->refcon, 0); });
      return 0;
    }
  }
  // 11. Sniffers after the windows.
  if (!offer_to_sniffers(false, (char)ch, flags, (char)code)) return 0;
  return 1;
}

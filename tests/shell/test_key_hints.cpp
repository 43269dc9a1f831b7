// The shipped keys file and the key hints of the shipped English menus:
// every command slot has a key a US keyboard types through the key
// translation, and every hint in a menu label names the key that runs the
// item's command.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "core/INITGEN.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "flightmodel/hl_inline.h"
#include "platform/sys_input.h"
#include "shell/EVENT.h"
#include "shell/MENUS.h"
#include "keys_test_support.h"
#include "shell_test_support.h"

// The keys of a US keyboard that reach the slot commands as a character:
// the typing keys, and the keys of the editing block and Escape, whose
// translation is their own code's low byte.
static const int US_KEYS[] = {
    VK_SPACE,     VK_OEM_1, VK_OEM_PLUS, VK_OEM_COMMA, VK_OEM_MINUS, VK_OEM_PERIOD, VK_OEM_2, VK_OEM_3,
    VK_OEM_4,     VK_OEM_5, VK_OEM_6,    VK_OEM_7,     VK_ESCAPE,    VK_BACK,       VK_PRIOR, VK_NEXT,
    VK_END,       VK_HOME,  VK_DELETE,
};

static bool typed_by_some_key(unsigned char c, int* vk_out, bool* shift_out) {
  auto tries = [&](int vk) {
    for (bool shift : {false, true})
      if (KEY_character(vk, shift, 0) == c) {
        *vk_out    = vk;
        *shift_out = shift;
        return true;
      }
    return false;
  };
  for (int vk = '0'; vk <= '9'; vk++)
    if (tries(vk)) return true;
  for (int vk = 'A'; vk <= 'Z'; vk++)
    if (tries(vk)) return true;
  for (int vk : US_KEYS)
    if (tries(vk)) return true;
  return false;
}

// The commands the slots run that menus carry too, by the keys file's
// slot table: views and toggles by their menu id, the two zoom slots by the
// ids whose command they send.
static const std::map<int, int> SLOT_COMMAND = {
    {29, 1535}, {30, 1537}, {77, 1500}, {78, 1501}, {81, 1511}, {82, 1514}, {83, 1516},
    {84, 1517}, {85, 1519}, {86, 1520}, {87, 1522}, {88, 1526}, {89, 1525}, {90, 1532},
    {91, 1533}, {92, 1528}, {93, 1529}, {94, 1804}, {95, 1536}, {96, 1523},
};
// The fixed Ctrl commands that run a menu command, by the character.
static const std::map<int, int> CTRL_COMMAND = {
    {'/', 1805}, {'n', 1821}, {'m', 1820}, {'.', 1807}, {'q', 1512}, {'e', 1513},
    {'`', 1534}, {'o', 1531}, {';', 1542}, {'\\', 1521}, {' ', 1808},
};
static constexpr int NO_COMMAND_SLOTS[] = {16, 18, 22, 24};

struct ShippedKeys : ShippedKeysWindow {};

TEST_F(ShippedKeys, EverySlotHasItsOwnTypeableKey) {
  std::map<unsigned char, int> owner;
  for (int slot = 0; slot < 98; slot++) {
    bool spare = false;
    for (int s : NO_COMMAND_SLOTS) spare |= s == slot;
    if (spare) continue;
    const unsigned char c = (unsigned char)mnw.key[slot];
    int                 vk;
    bool                shift;
    EXPECT_TRUE(typed_by_some_key(c, &vk, &shift)) << "slot " << slot << " holds byte " << (int)c;
    EXPECT_NE(c, ' ') << "slot " << slot << ": the space bar has commands of its own";
    auto [it, fresh] = owner.emplace(c, slot);
    EXPECT_TRUE(fresh) << "slots " << it->second << " and " << slot << " share byte " << (int)c;
  }
  // The ADF's third digit, which had no key, and a slot that is typed plainly.
  int  vk;
  bool shift;
  ASSERT_TRUE(typed_by_some_key((unsigned char)mnw.key[56], &vk, &shift));
  EXPECT_EQ(vk, VK_OEM_7);
  ASSERT_TRUE(typed_by_some_key((unsigned char)mnw.key[81], &vk, &shift));
  EXPECT_EQ(vk, 'C');
  EXPECT_FALSE(shift);
}

// A hint "[Shift-;]", "[Ctrl-O]", "[C]" as the key it names.
struct HintKey {
  int  vk = 0;
  bool shift = false, ctrl = false;
};
static bool parse_hint(std::string h, HintKey* k) {
  if (h.size() < 3 || h.front() != '[' || h.back() != ']') return false;
  h = h.substr(1, h.size() - 2);
  if (h.rfind("Ctrl-", 0) == 0) k->ctrl = true, h = h.substr(5);
  if (h.rfind("Shift-", 0) == 0) k->shift = true, h = h.substr(6);
  if (h == "Space") return k->vk = VK_SPACE, true;
  if (h.size() != 1) return false;
  const char c = h[0];
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return k->vk = c, true;
  static const std::map<char, int> PUNCT = {
      {'-', VK_OEM_MINUS}, {'=', VK_OEM_PLUS},   {'[', VK_OEM_4}, {']', VK_OEM_6}, {';', VK_OEM_1}, {',', VK_OEM_COMMA},
      {'.', VK_OEM_PERIOD}, {'/', VK_OEM_2},     {'`', VK_OEM_3}, {'\\', VK_OEM_5}, {'\'', VK_OEM_7},
  };
  auto it = PUNCT.find(c);
  if (it == PUNCT.end()) return false;
  k->vk = it->second;
  return true;
}

TEST_F(ShippedKeys, MenuHintsNameTheKeysOfTheirCommands) {
  mnw.lang = 0;
  MACIBM_setupforlang(0);
  std::map<int, std::string> hints;  // command id -> hint shown
  for (int m = 0; m < (int)menu.size(); m++)
    for (const item_struct& it : menu[m].item) {
      const size_t cut = it.item_name.rfind('[');
      if (cut == std::string::npos) continue;
      const std::string hint = it.item_name.substr(cut);
      HintKey           k;
      ASSERT_TRUE(parse_hint(hint, &k)) << it.item_name;
      const int c = KEY_character(k.vk, k.shift, 0);
      if (k.ctrl) {
        auto cmd = CTRL_COMMAND.find(c);
        ASSERT_NE(cmd, CTRL_COMMAND.end()) << it.item_name;
        EXPECT_EQ(cmd->second, it.item_code) << it.item_name;
      } else {
        int slot = -1;
        for (int s = 0; s < 98; s++)
          if ((unsigned char)mnw.key[s] == c) slot = s;
        ASSERT_GE(slot, 0) << it.item_name << ": no slot holds the key";
        auto cmd = SLOT_COMMAND.find(slot);
        ASSERT_NE(cmd, SLOT_COMMAND.end()) << it.item_name << ": slot " << slot;
        EXPECT_EQ(cmd->second, it.item_code) << it.item_name << ": slot " << slot;
      }
      hints[it.item_code] = hint;
    }
  // Every menu command that a slot runs shows its key.
  for (auto [slot, code] : SLOT_COMMAND) {
    bool in_a_menu = false;
    for (const menu_struct& me : menu)
      for (const item_struct& it : me.item) in_a_menu |= it.item_code == code && !it.item_name.empty();
    if (in_a_menu) {
      EXPECT_EQ(hints.count(code), 1u) << "command " << code << " (slot " << slot << ") has no hint";
    }
  }
  EXPECT_EQ(hints[1511], "[C]") << "the rear view is the plain c";
}

TEST_F(ShippedKeys, ViewHintsSelectTheirViewsWhenTyped) {
  mnw.lang = 0;
  MACIBM_setupforlang(0);
  int typed = 0;
  for (const item_struct& it : menu[4].item) {
    const int  id   = it.item_code;
    const bool view = id == 1500 || (id >= 1505 && id <= 1526) || id == 1541 || id == 1542;
    const size_t cut = it.item_name.rfind('[');
    if (!view || cut == std::string::npos) continue;
    HintKey k;
    ASSERT_TRUE(parse_hint(it.item_name.substr(cut), &k));
    ren.view_type_act = 0;
    mnw.top_win       = 0;
    key(k.vk, k.shift, k.ctrl);
    EXPECT_EQ(ren.view_type_act, it.item_code) << it.item_name;
    typed++;
  }
  EXPECT_EQ(typed, 12) << "every view with a key but the weapon orbit";
}

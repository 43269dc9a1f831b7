// Widget labels and choice-list items come from the language text files:
// any bytes. The split of a label into its two lines and help text, the
// two-line split of a long label and the items of a choice list must stay
// inside the text and give back what they were given.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz_support.h"
#include "shell/HL_BTN.h"
#include "shell/HL_BTN_local.h"

// A view lies within the text (an empty view anywhere counts).
static bool inside(std::string_view part, std::string_view text) {
  return part.empty() || (part.data() >= text.data() && part.data() + part.size() <= text.data() + text.size());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The text exactly as long as the input, on the heap, so a read past
  // either end is seen.
  std::unique_ptr<char[]> buf(new char[size ? size : 1]);
  for (size_t i = 0; i < size; i++) buf[i] = (char)data[i];
  const std::string_view text(buf.get(), size);

  std::string_view l1, l2, help;
  label0to12h(text, &l1, &l2, &help);
  if (!inside(l1, text) || !inside(l2, text) || !inside(help, text)) __builtin_trap();
  // Line 1 is always the text's start; the three never overlap.
  if (l1.data() != text.data() && !l1.empty()) __builtin_trap();
  if (!l2.empty() && l2.data() < l1.data() + l1.size()) __builtin_trap();
  if (!help.empty() && !l2.empty() && help.data() < l2.data() + l2.size()) __builtin_trap();

  for (int align = 0; align < 3; align++) {
    std::string_view a, b;
    const bool       split = btn_split_label(text, align, &a, &b);
    if (!inside(a, text) || !inside(b, text)) __builtin_trap();
    // A split drops exactly one break character between the lines.
    if (split && a.size() + b.size() + 1 != text.size()) __builtin_trap();
    if (split && (align == 1 || text.size() <= 12)) __builtin_trap();
  }

  // The items, joined by "-", cover the text but for their dashes.
  const int n = btn_list_last(text);
  size_t    total = 0;
  for (int i = 0; i <= n && i < 400; i++) {
    const std::string_view item = btn_list_item(text, i);
    if (!inside(item, text) || item.find('-') != std::string_view::npos) __builtin_trap();
    total += item.size();
  }
  if (n < 400 && total + (size_t)n != text.size()) __builtin_trap();
  if (!btn_list_item(text, n + 1).empty()) __builtin_trap();
  return 0;
}

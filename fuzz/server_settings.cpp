// The server settings file over arbitrary bytes: whatever it holds, the
// settings it leaves are names the download slots accept (no separator at
// the end, no blank) and a web page that is an http or https address.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/hl_types.h"
#include "devices/HTTPClient.h"
#include "fuzz_support.h"

static bool is_sep(char c) { return c == '/' || c == ':' || c == '\\'; }

static bool server_ok(const std::string& s) {
  if (s.empty() || is_sep(s.back())) return false;
  for (char c : s)
    if ((unsigned char)c <= ' ') return false;
  return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = fuzz_temp_folder("servers");
  static const bool        made   = std::filesystem::create_directories(folder + "Resources/Preferences");
  (void)made;
  set_resource_paths(folder.c_str());
  {
    std::ofstream f(folder + "Resources/Preferences/Kavrel servers.txt", std::ios::binary | std::ios::trunc);
    f.write((const char*)data, (std::streamsize)size);
  }
  inf_use = 0;
  try {
    net_read_servers();
  } catch (const FuzzAlert&) {
  }
  if (!server_ok(net_version_server) || !server_ok(net_weather_server)) __builtin_trap();
  if (net_web_page.rfind("http://", 0) != 0 && net_web_page.rfind("https://", 0) != 0) __builtin_trap();
  return 0;
}

// The preference, situation and replay reader over arbitrary file bytes.
// Byte 0 chooses the file type (bits 0-1) and whether a situation or replay
// is padded or cut to a size the format allows (bit 2), so that the list and
// the snapshots are read, not only refused; the rest is the file. Every
// file read is then written back and read again, to run the writer over
// whatever the reader stored.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "core/IO_PRF.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "fuzz_support.h"

static std::string temp_path(const char* what) {
  return "/tmp/kavrel_fuzz_prefs_" + std::to_string(getpid()) + what;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int   type = data[0] & 3;
  std::string file((const char*)data + 1, size - 1);
  if ((data[0] & 4) && type == PRF_SITUATION) file.resize((data[0] & 8) ? PRF_SIT_BYTES : PRF_MAIN_BYTES, '\0');
  if ((data[0] & 4) && type == PRF_REPLAY && (data[0] & 0xF0) == 0xF0) file.resize(PRF_REPLAY_BYTES, '\0');

  const std::string in = temp_path(".in"), out = temp_path(".out");
  {
    std::ofstream f(in, std::ios::binary | std::ios::trunc);
    f.write(file.data(), (std::streamsize)file.size());
  }
  inf_use        = 0;
  mnw.track_net  = 0;
  pat.cntr_record = (data[0] >> 4) - 1;  // -1 .. 14: with or without a snapshot to write
  try {
    if (handle_prefs(type, PRF_READ, in) == 1) {
      if (type != PRF_RESOLUTION) {
        // What was stored is always a terminated text inside its field, and
        // the indices and the frame period lie in range.
        if (strnlen(veh[0].path, sizeof veh[0].path) >= sizeof veh[0].path) __builtin_trap();
        if (strnlen(msc.apt_id_str_PRF, sizeof msc.apt_id_str_PRF) >= sizeof msc.apt_id_str_PRF) __builtin_trap();
        if (strcmp(msc.apt_id_str_NOW, msc.apt_id_str_PRF) != 0) __builtin_trap();
        for (auto& ip : net.their_ip_str)
          if (strnlen(ip, sizeof ip) >= sizeof ip) __builtin_trap();
        if (!(mnw.prd_min >= 0.001f && mnw.prd_min <= 0.08f)) __builtin_trap();
        if (nav.gps_use_index < 0 || msc.lcl_rwy_ram < 0) __builtin_trap();
      }
      if (type == PRF_MAIN && (stg.num_acf < 1 || stg.num_acf > 10 || env.planet < 0 || env.planet > 1))
        __builtin_trap();
      if (handle_prefs(type, PRF_WRITE, out) == 1) handle_prefs(type, PRF_READ, out);
    }
  } catch (const FuzzAlert&) {
    // A file the reader refuses ends the program there.
  }
  std::remove(in.c_str());
  std::remove(out.c_str());
  return 0;
}

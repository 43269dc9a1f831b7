// The HTTP client's response parser over arbitrary bytes, as if a server
// had sent them. Byte 0 chooses whether the payload has a file to go to
// (bit 0) and how the bytes are cut into reads (bits 1-7: the read size);
// the rest is the response. Checks what the parser promises: a failure
// only from the bounds, a code read from three characters, the written count
// never past what came.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "devices/HTTPClient.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool   to_file = data[0] & 1;
  const size_t step    = 1 + (size_t)(data[0] >> 1) * 9;  // 1 .. 1144 bytes a read
  const char*  body    = (const char*)data + 1;
  const size_t len     = size - 1;

  // No server: no socket, so nothing is sent and only the parser runs.
  HTTPClient c("", 80, "/", false, std::map<std::string, std::string>{}, nullptr, 0,
               to_file ? "/dev/null" : nullptr);
  for (size_t at = 0; at < len; at += step) {
    const size_t n = len - at < step ? len - at : step;
    c.TestFeed(body + at, (int)n);
  }
  c.TestFeed(body, 0);  // one more read with nothing new: an interim header's successor
  if (c.mResponseNum < -99 || c.mResponseNum > 999) __builtin_trap();  // three characters read as a number
  if (c.mReceivedPayload < 0 || (size_t)c.mReceivedPayload > len) __builtin_trap();
  if (c.GetFailure() != httpfail_None && c.GetFailure() != httpfail_HeaderTooLong &&
      c.GetFailure() != httpfail_Unwritten)
    __builtin_trap();
  (void)c.GetResponseName();
  return 0;
}

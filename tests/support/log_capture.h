// log_capture.h -- a log stream ("Error.out", "Tolvik.out", "Data.out")
// read in memory: while a LogCapture lives, what the program writes to the
// stream is kept in a string as the file would hold it, and no file is made.
// Tests of what the program logged use it; end-to-end runs of the real
// program read the real file.
//   LogCapture log;                  // xer, the error log
//   handle_prefs(PRF_RESOLUTION, PRF_READ, path);
//   EXPECT_NE(log.text().find(path), std::string::npos) << log.text();
#pragma once

#include <string>

#include "core/hl_types.h"
#include "core/io_stream.h"

class LogCapture {
public:
  // Closes whatever the stream had open and captures it; 'binary' keeps LF
  // as LF (the logs are text: each LF is taken as CR LF).
  explicit LogCapture(TolvOutStream& log = xer, bool binary = false) : log_(log) {
    log_.close();
    log_.open_memory(&text_, binary);
  }
  // The stream is left closed, as a test that opened a file log closed it.
  ~LogCapture() {
    log_.close();
    log_.clear();
  }
  LogCapture(const LogCapture&)            = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Everything logged since construction (or the last forget).
  const std::string& text() {
    log_.flush();
    return text_;
  }
  // The same with each CR LF as one LF: the lines as the program wrote
  // them, for a text log.
  std::string text_lf() {
    const std::string& raw = text();
    std::string        out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
      if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) out += raw[i];
    return out;
  }
  // Drops what was logged so far; the capture goes on.
  void forget() {
    log_.flush();
    text_.clear();
  }

private:
  TolvOutStream& log_;
  std::string    text_;
};

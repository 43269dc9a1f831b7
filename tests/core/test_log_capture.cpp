// test_log_capture.cpp -- the logs' capture hook (TolvOutStream::open_memory
// and tests/support/log_capture.h): what a test reads in memory is byte for
// byte what the same writes leave in a file, and a stream that leaves the
// memory writes its file again.

#include <string>
#include <vector>

#include "core/hl_types.h"
#include "core/io_stream.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace {

// Writes the same pieces to a stream, flushing after the ones marked.
struct Piece {
  std::string bytes;
  bool        flush;
};

void write_pieces(TolvOutStream& out, const std::vector<Piece>& pieces) {
  for (const Piece& p : pieces) {
    out << p.bytes;
    if (p.flush) out.flush();
  }
}

}  // namespace

// The memory holds what the file holds: LF as CR LF in text mode only, a
// CR LF already written keeps its CR, and writes longer than the stream's
// buffer (4096 bytes) or split across its flushes lose nothing.
TEST(LogCapture, MemoryHoldsTheFilesBytes) {
  const std::string long_line(10000, 'x');
  const struct {
    const char*        note;
    bool               binary;
    std::vector<Piece> pieces;
  } cases[] = {
      {"one text line", false, {{"bad value 7\n", false}}},
      {"no line end", false, {{"half", false}}},
      {"lines across flushes", false, {{"a\nb", true}, {"\nc\n", false}}},
      {"CR LF written by hand", false, {{"x\r\ny\n", false}}},
      {"LF first and last", false, {{"\n\n", false}}},
      {"binary keeps LF", true, {{"a\nb\r\n", false}}},
      {"past the buffer, text", false, {{long_line + "\n" + long_line, false}, {"\n", true}}},
      {"past the buffer, binary", true, {{long_line, true}, {"\n" + long_line, false}}},
      {"nothing", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    TestTempDir   dir;
    TolvOutStream file;
    file.open(dir.file("log.out"), c.binary);
    write_pieces(file, c.pieces);
    file.close();

    std::string   kept;
    TolvOutStream mem;
    mem.open_memory(&kept, c.binary);
    EXPECT_TRUE(mem.is_open());
    write_pieces(mem, c.pieces);
    mem.close();
    EXPECT_FALSE(mem.fail());
    EXPECT_EQ(kept, test_read_file(dir.file("log.out")));
  }
}

// A capture ends at close and at another open: later writes reach the file
// (or nothing), never the string, and the stream is closed in between.
TEST(LogCapture, CloseAndOpenEndTheCapture) {
  TestTempDir   dir;
  std::string   kept;
  TolvOutStream out;
  out.open_memory(&kept, false);
  out << "first\n";
  out.close();
  EXPECT_FALSE(out.is_open());
  out << "lost\n";
  out.flush();
  EXPECT_EQ(kept, "first\r\n");

  out.clear();
  out.open_memory(&kept, false);
  out << "second\n";  // still in the buffer when the file opens
  out.open(dir.file("after.out"), false);
  ASSERT_TRUE(out.is_open());
  out << "to the file\n";
  out.close();
  EXPECT_EQ(kept, "first\r\nsecond\r\n");
  EXPECT_EQ(test_read_file(dir.file("after.out")), "to the file\r\n");
}

// The helper on each of the three logs: a capture takes its own stream's
// lines only, forget drops what was kept, the stream is closed when the
// capture goes, and the next capture starts empty.
TEST(LogCapture, EachLogKeepsItsOwnLines) {
  TolvOutStream* const logs[] = {&xer, &cyc, &dat};
  for (TolvOutStream* mine : logs) {
    SCOPED_TRACE(mine == &xer ? "xer" : mine == &cyc ? "cyc" : "dat");
    {
      LogCapture log(*mine);
      EXPECT_TRUE(mine->is_open());
      *mine << "kept " << 7 << "\n";
      EXPECT_EQ(log.text(), "kept 7\r\n");
      log.forget();
      *mine << "after\n";
      EXPECT_EQ(log.text(), "after\r\n");
    }
    EXPECT_FALSE(mine->is_open());
    LogCapture again(*mine);
    EXPECT_EQ(again.text(), "");
  }
}

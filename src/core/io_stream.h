// io_stream.h -- the file streams of the file layer: the shared input streams
// `inf`, the output stream `ouf` and the logs.
// Runs: any thread; one object is used by one thread at a time.
// Text files are Windows text: reading turns each CR LF into one LF (a lone
// CR arrives unchanged), writing turns each LF into CR LF. Binary files pass
// byte for byte. Numbers always read and write in the "C" locale, whatever
// the user's locale.
#pragma once

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Input: the whole file is read at open and served from memory, so every
// read after the open is a plain memory access and positions are exact.
// ---------------------------------------------------------------------------
// Every reader keeps positions in 32-bit integers: a file past 2 GiB - 1
// cannot be one of the program's files. Each reader passes the size its own
// format can hold (with a generous margin), so that a file larger than that
// is refused from its size alone, before any of it is read.
constexpr long long TOLV_IN_MAX_BYTES = 0x7FFFFFFF;

class TolvInBuf : public std::streambuf {
public:
  // Reads the whole file (a system path). False for a missing or unreadable
  // file, a folder, a file over 'max_bytes' (at most TOLV_IN_MAX_BYTES; see
  // refused_bytes) and one that does not fit in memory; nothing is held then.
  bool open(const char* path, bool binary, long long max_bytes = TOLV_IN_MAX_BYTES);
  // open() with a look at the first byte on the way, one open of the file:
  // *first gets that byte (-1 when the file has none or is no regular file),
  // and a file whose first byte 'refuse' turns down is neither read further
  // nor held (false).
  bool open_unless_first(const char* path, bool binary, bool (*refuse)(int first, bool binary), int* first,
                         long long max_bytes = TOLV_IN_MAX_BYTES);
  // The size of the last file refused for being over its maximum; -1 when
  // the last open refused none for that.
  long long refused_bytes() const { return mRefusedBytes; }
  // Serves bytes already in memory as if they were a file's.
  void open_memory(const char* data, size_t size, bool binary);
  void close();
  bool is_open() const { return mOpen; }
  // The bytes not read yet, for scanners that read them in place; skip()
  // passes n of them as reads would (n at most end() - cur()).
  const char* cur() const { return gptr(); }
  const char* end() const { return egptr(); }
  void        skip(size_t n) { setg(eback(), gptr() + n, egptr()); }

protected:
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

private:
  bool read_all(std::FILE* f, bool binary, long long max_bytes);  // the rest of open(), from the file opened
  void take(bool binary);                    // translates mData in place and sets the get area

  std::vector<char> mData;
  bool              mOpen         = false;
  long long         mRefusedBytes = -1;
};

class TolvInStream : public std::istream {
public:
  TolvInStream();
  // Opens a file of at most 'max_bytes'; on failure the stream is left
  // failed. 'binary' false reads it as Windows text.
  void open(const std::string& path, bool binary, long long max_bytes = TOLV_IN_MAX_BYTES);
  // open() unless the file's first byte is refused (TolvInBuf::open_unless_first);
  // answers that byte. A refused file leaves the stream as it was.
  int  open_unless_first(const std::string& path, bool binary, bool (*refuse)(int first, bool binary),
                         long long max_bytes = TOLV_IN_MAX_BYTES);
  void open_memory(const char* data, size_t size, bool binary);
  void close();  // sets failbit when nothing was open, as std::ifstream does
  bool is_open() const { return mBuf.is_open(); }
  TolvInBuf&       buf() { return mBuf; }
  const TolvInBuf& buf() const { return mBuf; }

private:
  TolvInBuf mBuf;
};

// ---------------------------------------------------------------------------
// Output: buffered; text mode writes each LF as CR LF when the buffer goes
// to the file.
// ---------------------------------------------------------------------------
class TolvOutBuf : public std::streambuf {
public:
  TolvOutBuf();
  ~TolvOutBuf() override;
  // Creates the file or cuts it to length 0 ('append' keeps it and writes at
  // its end). False when it cannot be opened.
  bool open(const char* path, bool binary, bool append);
  // Tests only: the bytes go to the end of *into, as a file would take
  // them, until close or another open (see TolvOutStream::open_memory).
  void open_memory(std::string* into, bool binary);
  bool close();  // false when the last bytes could not be written
  bool is_open() const { return mMemory || mFile.is_open(); }

protected:
  int_type        overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int             sync() override;
  pos_type        seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
  pos_type        seekpos(pos_type pos, std::ios_base::openmode which) override;

private:
  bool flush_buffer();  // false on a write error
  bool put(const char* p, std::streamsize n);  // to the file or the memory

  static constexpr size_t BUF_SIZE = 4096;
  std::filebuf mFile;
  std::string* mMemory = nullptr;  // open_memory's string, null for a file
  bool         mText   = false;
  char         mPut[BUF_SIZE];
};

class TolvOutStream : public std::ostream {
public:
  TolvOutStream();
  // Opens a file; on failure the stream is left failed.
  void open(const std::string& path, bool binary, bool append = false);
  // Tests only: the capture hook of the logs (xer, cyc, dat), beside the
  // alerts' (ALERT_set_test_hook), so that a test reads what was logged
  // without a file. Until close or another open, every byte goes to the end
  // of *into as the file would hold it (text mode: each LF as CR LF), at
  // each flush; the stream counts as open. A stream never given one writes
  // its file as before.
  void open_memory(std::string* into, bool binary);
  void close();  // flushes; sets failbit when nothing was open or the flush failed
  bool is_open() const { return mBuf.is_open(); }

private:
  TolvOutBuf mBuf;
};

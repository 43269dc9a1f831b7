// io_stream.cpp -- the file layer's streams: Windows text over Linux files,
// "C" locale numbers.
// Runs: any thread; one object per thread at a time.

#include "core/io_stream.h"

#include <cstdio>
#include <cstring>
#include <locale>
#include <new>

#include "platform/sys_platform.h"
#include "platform/sys_write_file.h"

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------

// Files bigger than this after reading keep no memory once closed.
static constexpr size_t KEEP_CAPACITY = 1u << 20;

namespace {
// A C file read without a buffer of its own: the reads go straight to the
// caller's memory. Closed when it goes.
struct RawFile {
  std::FILE* f;
  explicit RawFile(const char* path) : f(std::fopen(path, "rb")) {
    if (f) std::setvbuf(f, nullptr, _IONBF, 0);
  }
  ~RawFile() {
    if (f) std::fclose(f);
  }
  RawFile(const RawFile&)            = delete;
  RawFile& operator=(const RawFile&) = delete;
};
}  // namespace

bool TolvInBuf::open(const char* path, bool binary, long long max_bytes) {
  close();
  mRefusedBytes = -1;
  // Folders, devices and pipes are no files to read (a pipe would block).
  if (!path || !SYS_is_file(path)) return false;
  RawFile f(path);
  if (!f.f) return false;
  return read_all(f.f, binary, max_bytes);
}

bool TolvInBuf::open_unless_first(const char* path, bool binary, bool (*refuse)(int first, bool binary),
                                  int* first, long long max_bytes) {
  close();
  mRefusedBytes = -1;
  *first        = -1;
  if (!path || !SYS_is_file(path)) return false;
  RawFile f(path);
  if (!f.f) return false;
  const int c = std::fgetc(f.f);
  *first      = c == EOF ? -1 : c;
  if (*first >= 0 && refuse(*first, binary)) return false;
  return read_all(f.f, binary, max_bytes);
}

bool TolvInBuf::read_all(std::FILE* f, bool binary, long long max_bytes) {
  if (std::fseek(f, 0, SEEK_END) != 0) return false;
  const long n = std::ftell(f);
  if (n < 0) return false;
  // Larger than the reader's format can hold: refused from the size alone,
  // before any memory is taken or a byte past the first is read.
  if (max_bytes > TOLV_IN_MAX_BYTES || max_bytes < 0) max_bytes = TOLV_IN_MAX_BYTES;
  if ((long long)n > max_bytes) {
    mRefusedBytes = n;
    return false;
  }
  if (std::fseek(f, 0, SEEK_SET) != 0) return false;
  // Under a memory limit the file may not fit: that is a file that cannot
  // be read, not the end of the program.
  try {
    mData.resize((size_t)n);
  } catch (const std::bad_alloc&) {
    close();
    return false;
  }
  if (n > 0 && std::fread(mData.data(), 1, (size_t)n, f) != (size_t)n) {
    close();
    return false;
  }
  take(binary);
  return true;
}

void TolvInBuf::open_memory(const char* data, size_t size, bool binary) {
  close();
  mData.assign(data, data + size);
  take(binary);
}

void TolvInBuf::take(bool binary) {
  if (!binary) {
    // CR LF becomes LF; a lone CR stays. The text between CRs moves as a
    // block.
    char*        d = mData.data();
    const size_t n = mData.size();
    size_t       w = 0, r = 0;
    while (r < n) {
      const char*  cr   = (const char*)std::memchr(d + r, '\r', n - r);
      const size_t stop = cr ? (size_t)(cr - d) : n;
      if (w != r) std::memmove(d + w, d + r, stop - r);
      w += stop - r;
      r = stop;
      if (!cr) break;
      if (!(r + 1 < n && d[r + 1] == '\n')) d[w++] = '\r';  // a lone CR is kept
      ++r;
    }
    mData.resize(w);
  }
  char* b = mData.data();
  setg(b, b, b + mData.size());
  mOpen = true;
}

void TolvInBuf::close() {
  mOpen = false;
  mData.clear();
  if (mData.capacity() > KEEP_CAPACITY) mData.shrink_to_fit();
  setg(nullptr, nullptr, nullptr);
}

TolvInBuf::pos_type TolvInBuf::seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) {
  if (!mOpen || !(which & std::ios_base::in)) return pos_type(off_type(-1));
  off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? off_type(gptr() - eback())
                                                                            : off_type(egptr() - eback());
  off_type to = base + off;
  if (to < 0 || to > off_type(egptr() - eback())) return pos_type(off_type(-1));
  setg(eback(), eback() + to, egptr());
  return pos_type(to);
}

TolvInBuf::pos_type TolvInBuf::seekpos(pos_type pos, std::ios_base::openmode which) {
  return seekoff(off_type(pos), std::ios_base::beg, which);
}

TolvInStream::TolvInStream() : std::istream(nullptr) {
  init(&mBuf);
  imbue(std::locale::classic());
}

void TolvInStream::open(const std::string& path, bool binary, long long max_bytes) {
  if (mBuf.open(path.c_str(), binary, max_bytes))
    clear();
  else
    setstate(std::ios_base::failbit);
}

int TolvInStream::open_unless_first(const std::string& path, bool binary, bool (*refuse)(int first, bool binary),
                                    long long max_bytes) {
  int first = -1;
  if (mBuf.open_unless_first(path.c_str(), binary, refuse, &first, max_bytes))
    clear();
  else if (!(first >= 0 && refuse(first, binary)))
    setstate(std::ios_base::failbit);
  return first;
}

void TolvInStream::open_memory(const char* data, size_t size, bool binary) {
  mBuf.open_memory(data, size, binary);
  clear();
}

void TolvInStream::close() {
  if (!mBuf.is_open()) {
    setstate(std::ios_base::failbit);
    return;
  }
  mBuf.close();
}

// ---------------------------------------------------------------------------
// Output
// ---------------------------------------------------------------------------
TolvOutBuf::TolvOutBuf() { setp(mPut, mPut + BUF_SIZE); }

TolvOutBuf::~TolvOutBuf() { close(); }

bool TolvOutBuf::open(const char* path, bool binary, bool append) {
  close();
  if (!path) return false;
  // A FIFO, a device or a folder of that name would make the open (or a
  // later write) wait for ever: the file is first created, cut and looked at
  // without waiting, and opened for the buffer only when it is a regular one.
  std::FILE* checked = SYS_fopen_regular_write(path, append, nullptr);
  if (!checked) return false;
  std::fclose(checked);
  std::ios_base::openmode m = std::ios_base::out | std::ios_base::binary;
  m |= append ? std::ios_base::app : std::ios_base::trunc;
  if (!mFile.open(path, m)) return false;
  mText = !binary;
  setp(mPut, mPut + BUF_SIZE);
  return true;
}

void TolvOutBuf::open_memory(std::string* into, bool binary) {
  close();
  mMemory = into;
  mText   = !binary;
  setp(mPut, mPut + BUF_SIZE);
}

bool TolvOutBuf::close() {
  if (!is_open()) return false;
  bool ok = flush_buffer();
  if (mMemory) mMemory = nullptr;
  else if (!mFile.close()) ok = false;
  setp(mPut, mPut + BUF_SIZE);
  return ok;
}

bool TolvOutBuf::put(const char* p, std::streamsize n) {
  if (mMemory) {
    mMemory->append(p, (size_t)n);
    return true;
  }
  return mFile.sputn(p, n) == n;
}

bool TolvOutBuf::flush_buffer() {
  const char* p = pbase();
  const char* e = pptr();
  setp(mPut, mPut + BUF_SIZE);
  if (!is_open()) return p == e;
  bool ok = true;
  if (!mText) {
    ok = put(p, e - p);
  } else {
    // Each LF goes out as CR LF.
    while (p < e && ok) {
      const char* lf = (const char*)memchr(p, '\n', (size_t)(e - p));
      const char* stop = lf ? lf : e;
      if (stop > p) ok = put(p, stop - p);
      if (ok && lf) ok = put("\r\n", 2);
      p = lf ? lf + 1 : e;
    }
  }
  return ok;
}

TolvOutBuf::int_type TolvOutBuf::overflow(int_type c) {
  if (!flush_buffer()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize TolvOutBuf::xsputn(const char* s, std::streamsize n) {
  std::streamsize done = 0;
  while (done < n) {
    std::streamsize room = epptr() - pptr();
    if (room == 0) {
      if (!flush_buffer()) return done;
      continue;
    }
    std::streamsize k = n - done < room ? n - done : room;
    memcpy(pptr(), s + done, (size_t)k);
    pbump((int)k);
    done += k;
  }
  return done;
}

int TolvOutBuf::sync() {
  if (!flush_buffer()) return -1;
  return mMemory ? 0 : mFile.pubsync();
}

TolvOutBuf::pos_type TolvOutBuf::seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) {
  if (!(which & std::ios_base::out) || mMemory || !flush_buffer()) return pos_type(off_type(-1));
  return mFile.pubseekoff(off, dir, std::ios_base::out);
}

TolvOutBuf::pos_type TolvOutBuf::seekpos(pos_type pos, std::ios_base::openmode which) {
  if (!(which & std::ios_base::out) || mMemory || !flush_buffer()) return pos_type(off_type(-1));
  return mFile.pubseekpos(pos, std::ios_base::out);
}

TolvOutStream::TolvOutStream() : std::ostream(nullptr) {
  init(&mBuf);
  imbue(std::locale::classic());
}

void TolvOutStream::open(const std::string& path, bool binary, bool append) {
  if (mBuf.open(path.c_str(), binary, append))
    clear();
  else
    setstate(std::ios_base::failbit);
}

void TolvOutStream::open_memory(std::string* into, bool binary) {
  mBuf.open_memory(into, binary);
  clear();
}

void TolvOutStream::close() {
  if (!mBuf.close()) setstate(std::ios_base::failbit);
}

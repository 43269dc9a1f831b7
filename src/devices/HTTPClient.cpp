// HTTPClient.cpp -- one HTTP/1.1 request and its response streamed into a
// file, and the seven download slots that poll them.
// Runs: main thread, from whoever polls a slot (the real-weather step on the
// 0.05-s pulse, the about screen once per frame).
// Reads: nothing of the records. Writes: g_SOC_inited, destination files.
//
// Index
//   [SECTION] The client
//   [SECTION] Download slots

#include "devices/HTTPClient.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <istream>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "devices/PCSBSocket.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "core/hl_alert.h"

// ===========================================================================
// [SECTION] The client
// ===========================================================================

// atoi's reading (white space, a sign, digits) held to the range of int, so
// that an absurd length in a header cannot overflow.
static int clamped_atoi(const char* s) {
  errno  = 0;
  long v = strtol(s, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return (int)v;
}

HTTPClient::HTTPClient(const char* server, unsigned short port, const char* path, bool post,
                       const std::map<std::string, std::string>& fields, const char* body, int body_len,
                       const char* dest) {
  // Nothing received yet.
  mResponseNum     = 0;
  mIncomingLength  = -1;
  mReceivedPayload = 0;
  mDestFileName    = dest ? dest : "";
  mLastActivity    = SYS_clock_sec();

  // 2. No address: no socket, nothing is ever sent.
  unsigned long address = PCSBSocket::LookupAddress(server);
  if (address == 0) return;

  // Connect.
  mResponseNum = -1;
  mSocket      = new PCSBSocket(0, false);
  mSocket->Connect(address, port);

  // 4. The request, byte for byte: only spaces in the path are escaped.
  std::string req = post ? "POST " : "GET ";
  for (const char* p = path ? path : ""; *p; ++p) {
    if (*p == ' ')
      req += "%20";
    else
      req += *p;
  }
  req += " HTTP/1.1\r\n";
  for (const auto& [name, value] : fields) req += name + ": " + value + "\r\n";
  if (body) req += "Content-Length: " + std::to_string(body_len) + "\r\n";
  req += "\r\n";

  // The request and its body wait to be sent.
  mOutBuf.assign(req.begin(), req.end());
  if (body && body_len > 0) mOutBuf.insert(mOutBuf.end(), body, body + body_len);
}

HTTPClient::~HTTPClient() {
  CloseFile();
  delete mSocket;
}

void HTTPClient::CloseFile() {
  if (mDestFile) {
    fclose(mDestFile);
    mDestFile = nullptr;
  }
}

// Ends the exchange from this side as a failure: the connection is closed
// at once and the next pump closes the file.
void HTTPClient::Fail(HTTP_Failure why) {
  if (mFailure == httpfail_None) mFailure = why;
  if (mSocket) mSocket->Disconnect();
}

std::string HTTPClient::GetResponseName() { return mResponseName; }

HTTP_State HTTPClient::GetState() {
  if (!mSocket) return httpstate_Error;
  switch (mSocket->GetStatus()) {
    case pcsbstatus_Connecting: return httpstate_Connecting;
    case pcsbstatus_Error: return httpstate_Error;
    case pcsbstatus_Disconnected: return httpstate_Done;
    default: break;
  }
  if (!mOutBuf.empty()) return httpstate_Sending;
  return mGotWholeHeader ? httpstate_Receiving : httpstate_Waiting;
}

// Once the connection is over, judges whether it delivered what its header
// promised: a peer that closed inside the final header or before the stated
// length has cut the download short.
void HTTPClient::JudgeEnd() {
  if (mSawEnd || !mSocket || mSocket->GetStatus() != pcsbstatus_Disconnected) return;
  mSawEnd = true;
  if (mFailure != httpfail_None || mReachedLength) return;
  // Payload that came: what was written and what waits for a file.
  const int64_t got          = (int64_t)mReceivedPayload + (int64_t)mInBuf.size();
  const bool    short_body   = mGotWholeHeader && mIncomingLength >= 0 && got < mIncomingLength;
  const bool    short_header = !mGotWholeHeader && mResponseNum >= 200;
  if (short_body || short_header) mFailure = httpfail_CutShort;
}

void HTTPClient::DoProcessing() {
  Pump();
  JudgeEnd();
}

void HTTPClient::Pump() {
  // Nothing to do without a connection.
  if (!mSocket) return;

  // A download that stands still is given up, connecting or not.
  PCSB_Status st = mSocket->GetStatus();
  if (st != pcsbstatus_Disconnected && st != pcsbstatus_Error &&
      SYS_clock_sec() - mLastActivity > HTTP_IDLE_TIMEOUT_SEC * SYS_timeout_scale())
    Fail(httpfail_TimedOut);

  // 2, 3. The connection is over: close the file.
  JudgeEnd();
  st = mSocket->GetStatus();
  if (st == pcsbstatus_Disconnected || st == pcsbstatus_Error) CloseFile();

  // Nothing to send or read until connected.
  if (mSocket->GetStatus() != pcsbstatus_Connected) return;

  // 5. Send what is left; shut the sending side once it is all out.
  if (!mOutBuf.empty()) {
    long n = mSocket->WriteData(mOutBuf.data(), (long)mOutBuf.size());
    if (n > 0) {
      mOutBuf.erase(mOutBuf.begin(), mOutBuf.begin() + n);
      mLastActivity = SYS_clock_sec();
      if (mOutBuf.empty()) mSocket->Release();
    }
  }

  // 6, 7.
  char buf[HTTP_READ_BYTES];
  long n = mSocket->ReadData(buf, sizeof buf);
  if (n <= 0) return;
  mLastActivity = SYS_clock_sec();
  mInBuf.insert(mInBuf.end(), buf, buf + n);
  ParseMore();
}

void HTTPClient::TestFeed(const char* data, int len) {
  if (len > 0) mInBuf.insert(mInBuf.end(), data, data + len);
  ParseMore();
}

void HTTPClient::ParseMore() {
  // Until the final header has come, every byte held counts against the
  // header's cap, the interim responses' too: a call reads one interim
  // response only, so a flood of them would otherwise pile up unread.
  if (!mGotWholeHeader && mHeaderBytes + (int64_t)mInBuf.size() > HTTP_MAX_HEADER_BYTES) {
    Fail(httpfail_HeaderTooLong);
    mInBuf.clear();
    return;
  }
  // Header: lines end only at CR LF.
  while (!mGotWholeHeader) {
    size_t eol = 0;
    while (eol + 1 < mInBuf.size() && !(mInBuf[eol] == '\r' && mInBuf[eol + 1] == '\n')) ++eol;
    if (eol + 1 >= mInBuf.size()) {
      // No complete line: wait for more, unless the header is past all reason.
      if (mHeaderBytes + (int)mInBuf.size() > HTTP_MAX_HEADER_BYTES) {
        Fail(httpfail_HeaderTooLong);
        mInBuf.clear();
      }
      return;
    }
    mHeaderBytes += (int)eol + 2;
    if (mHeaderBytes > HTTP_MAX_HEADER_BYTES) {
      Fail(httpfail_HeaderTooLong);
      mInBuf.clear();
      return;
    }

    if (eol == 0) {
      // The empty line that ends a header. An interim response (below 200)
      // is followed by another status line when more bytes come.
      if (mResponseNum >= 200) {
        mGotWholeHeader = true;
        if (!mDestFileName.empty()) mDestFile = fopen(mDestFileName.c_str(), "wb");
        auto cl = mFields.find("Content-Length");
        if (cl != mFields.end()) mIncomingLength = clamped_atoi(cl->second.c_str());
      }
      mInBuf.erase(mInBuf.begin(), mInBuf.begin() + 2);
      break;
    }

    const std::string line(mInBuf.data(), eol);
    if (line.compare(0, 5, "HTTP/") == 0) {
      // "HTTP/1.1 200 OK": the code at 9 to 11, the reason from 13. A
      // shorter line gives what its characters hold: the digits it has, no
      // reason.
      mResponseNum  = line.size() > 9 ? clamped_atoi(line.substr(9, 3).c_str()) : 0;
      mResponseName = line.size() > 13 ? line.substr(13) : std::string();
    } else {
      size_t colon = line.find(": ");
      if (colon != std::string::npos) mFields.emplace(line.substr(0, colon), line.substr(colon + 2));
    }
    mInBuf.erase(mInBuf.begin(), mInBuf.begin() + (long)eol + 2);
  }

  // Payload, also in the call that completed the header.
  if (!mGotWholeHeader) return;
  if (mIncomingLength != -1 && mSocket &&
      (uint32_t)((int64_t)mReceivedPayload + (int64_t)mInBuf.size()) >= (uint32_t)mIncomingLength) {
    mReachedLength = true;
    mSocket->Disconnect();
  }
  if (mDestFile && !mInBuf.empty()) {
    const int64_t sum = (int64_t)mReceivedPayload + (int64_t)mInBuf.size();
    mReceivedPayload  = sum > INT_MAX ? INT_MAX : (int)sum;
    fwrite(mInBuf.data(), 1, mInBuf.size(), mDestFile);
    mInBuf.clear();
  } else if (!mDestFile && (int)mInBuf.size() > HTTP_MAX_IN_BUF) {
    // Nowhere to put the payload: held up to a bound, then given up.
    Fail(httpfail_Unwritten);
    mInBuf.clear();
  }
}

// ===========================================================================
// [SECTION] Download slots
// ===========================================================================

std::string net_version_server = "www.kavrel.invalid";
std::string net_weather_server = "weather.kavrel.invalid";
std::string net_web_page       = "http://www.kavrel.invalid/";

// Splits "host:port" (port 1 to 65535) into its host and port; a server
// without a colon is all host, port 0. False for any other use of ':'.
static bool split_server_port(const std::string& v, std::string* host, int* port) {
  const size_t colon = v.find(':');
  if (colon == std::string::npos) {
    *host = v, *port = 0;
    return true;
  }
  const std::string digits = v.substr(colon + 1);
  if (colon == 0 || digits.empty() || digits.size() > 5) return false;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 65535) return false;
  *host = v.substr(0, colon), *port = n;
  return true;
}

// A host name or dotted address the slots accept, with an optional ":port":
// something, no blank or control character, no separator at its end.
static bool good_server(const std::string& v) {
  if (v.empty() || v.size() > 255) return false;
  for (char c : v)
    if ((unsigned char)c <= ' ' || c == 0x7F) return false;
  std::string host;
  int         port;
  if (!split_server_port(v, &host, &port)) return false;
  const char last = host.back();
  return last != '/' && last != ':' && last != '\\';
}

// An address for the browser: http or https only, so that a setting never
// names a local file or program.
static bool good_web_page(const std::string& v) {
  if (v.size() > 499) return false;
  for (char c : v)
    if ((unsigned char)c <= ' ' || c == 0x7F) return false;
  return v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
}

int net_read_servers() {
  // A few lines of addresses: a file over 64 KiB is no servers file, and is
  // refused from its size before it is read.
  if (!inf_open(app_path + NET_SERVERS_FILE, FTYPE_ANY, 1, 0, 64ll << 10)) return 0;
  TolvInStream& in = inf[inf_use];
  std::string   line;
  while (std::getline(in, line)) {
    // The key, then the value: the rest of the line without its blanks.
    size_t a = line.find_first_not_of(" \t\r");
    if (a == std::string::npos) continue;
    size_t b = line.find_first_of(" \t\r", a);
    const std::string key = line.substr(a, b == std::string::npos ? std::string::npos : b - a);
    std::string       val;
    if (b != std::string::npos) {
      size_t v0 = line.find_first_not_of(" \t\r", b);
      size_t v1 = line.find_last_not_of(" \t\r");
      if (v0 != std::string::npos) val = line.substr(v0, v1 - v0 + 1);
    }
    if (key == "VERSION_SERVER" && good_server(val)) net_version_server = val;
    if (key == "WEATHER_SERVER" && good_server(val)) net_weather_server = val;
    if (key == "WEB_PAGE" && good_web_page(val)) net_web_page = val;
  }
  in.close();
  return 1;
}

static HTTPClient* downld_obj[NET_DOWNLOAD_SLOTS];  // the client in each slot; null: free
static int         inproc_obj[NET_DOWNLOAD_SLOTS];  // 1 while the slot's download is active
static int         inited_any;                      // the first call of the run has been made
static int         download_port = 80;

static bool is_dirchar(char c) { return c == '/' || c == ':' || c == '\\'; }

int net_check(int index, std::string server, std::string path, std::string dest) {
  // A slot that does not exist is fatal.
  if (index < 0 || index >= NET_DOWNLOAD_SLOTS) {
    __MACIBM_alert(0, "Too many download objects requested!", "", "", "", ALERT_FATAL, "HTTPClient", 239);
    return 0;
  }

  // 2. The start-up result is not examined: a failed start shows as failed
  // sockets.
  if (!inited_any) {
    inited_any = 1;
    if (!g_SOC_inited) {
      PCSBSocket::StartupNetworking(true);
      g_SOC_inited = 1;
    }
  }

  // 3. A free slot starts its download.
  if (!downld_obj[index]) {
    inproc_obj[index] = 1;
    if (!server.empty() && is_dirchar(server.back()))
      __MACIBM_alert(0, "net_check error! You have a dirchar at the end of the server name!", "You should not!",
                     "Our convention is that a server name is simply a server name... with no slash!", server,
                     ALERT_FATAL, "HTTPClient", 253);
    if (path.empty() || !is_dirchar(path[0]))
      __MACIBM_alert(0, "net_check error! You do not have a dirchar at the beginning of the directory name!",
                     "You should!",
                     "Our convention is that a directory name does start with a slash because it must include "
                     "the hard drive, which is a dir char on unix!",
                     path, ALERT_FATAL, "HTTPClient", 254);
    set_dir_chars(dest);
    dest = SYS_map_path(dest.c_str());  // the folders as they are spelt on disk
    // A setting's ":port" names the port; the Host field keeps it.
    std::string host;
    int         port = 0;
    if (!split_server_port(server, &host, &port)) host = server, port = 0;
    for (char& c : host)
      if (is_dirchar(c)) c = '/';
    for (char& c : server)
      if (is_dirchar(c)) c = '/';
    for (char& c : path)
      if (is_dirchar(c)) c = '/';
    std::map<std::string, std::string> fields{{"Host", port ? host + ":" + std::to_string(port) : server}};
    downld_obj[index] = new HTTPClient(host.c_str(), (unsigned short)(port ? port : download_port), path.c_str(),
                                       false, fields,
                                       nullptr, 0, dest.c_str());
  }

  // 4. A failed slot stays failed.
  HTTPClient* c = downld_obj[index];
  if (!c || !inproc_obj[index]) return NET_CHECK_RUNNING;

  // 5, 6.
  c->DoProcessing();
  HTTP_State st = c->GetState();
  if (st != httpstate_Done && st != httpstate_Error) return NET_CHECK_RUNNING;

  // 7, 8. A download that could not start (no such server, no socket)
  // frees its slot like any other failure, so that the next request asks
  // again: one failed lookup must not end every later download of the slot.
  inproc_obj[index] = 0;
  if (c->GetState() == httpstate_Error) {
    delete c;
    downld_obj[index] = nullptr;
    return NET_CHECK_FAILED;
  }

  // 9. Over: the slot is free again, whatever the outcome. A download that
  // failed on its way counts as failed whatever its status code said.
  const int  code   = c->mResponseNum;
  const bool failed = c->GetFailure() != httpfail_None;
  delete c;
  downld_obj[index] = nullptr;
  return (!failed && code >= 200 && code <= 300) ? NET_CHECK_OK : NET_CHECK_FAILED;
}

float percent_done(int index) {
  if (index < 0 || index >= NET_DOWNLOAD_SLOTS) return 0.0f;
  const HTTPClient* c = downld_obj[index];
  if (!c) return 0.0f;
  if (c->mIncomingLength == -1) return -1.0f;
  return (float)((double)c->mReceivedPayload * 100.0 / (double)c->mIncomingLength);
}

void net_check_test_set_port(int port) { download_port = port ? port : 80; }

void net_check_test_reset() {
  for (int k = 0; k < NET_DOWNLOAD_SLOTS; ++k) {
    delete downld_obj[k];
    downld_obj[k]  = nullptr;
    inproc_obj[k]  = 0;
  }
}

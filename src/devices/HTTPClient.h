// HTTPClient.h -- HTTP/1.1 downloads: one request over one non-blocking
// socket, its response body streamed into a file, and the seven download
// slots through which the program fetches every file from the network.
// Runs: main thread only. Nothing waits: the owner pumps a client (a slot
// is pumped once per net_check call) and each pump moves the exchange on by
// at most one send and one receive of 1024 bytes.
// Reads: mnw (nothing else). Writes: g_SOC_inited, the destination files.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class PCSBSocket;

// The state of one download as GetState reports it.
enum HTTP_State {
  httpstate_Connecting = 0,  // the socket is still connecting
  httpstate_Sending    = 1,  // request bytes remain to be sent
  httpstate_Waiting    = 2,  // the request is sent; the final header is not complete
  httpstate_Receiving  = 3,  // the final header is read; payload arrives
  httpstate_Done       = 4,  // the connection is over (however it ended: see the status code and failure)
  httpstate_Error      = 5,  // there is no socket, or the socket failed
};

// Why a download that ended Done did not deliver what its header promised.
// The owner counts any of these as a failed download.
enum HTTP_Failure {
  httpfail_None = 0,
  httpfail_HeaderTooLong,  // the header passed HTTP_MAX_HEADER_BYTES (an endless line, or endless lines)
  httpfail_Unwritten,      // payload with no open file to take it passed HTTP_MAX_IN_BUF bytes
  httpfail_CutShort,       // the peer closed before "Content-Length" bytes, or inside the final header
  httpfail_TimedOut,       // nothing moved for HTTP_IDLE_TIMEOUT_SEC
};

constexpr int   HTTP_READ_BYTES       = 1024;     // one receive per pump
constexpr int   HTTP_MAX_HEADER_BYTES = 65536;    // response header lines, all told
constexpr int   HTTP_MAX_IN_BUF       = 65536;    // payload held while no file is open
constexpr float HTTP_IDLE_TIMEOUT_SEC = 30.0f;    // s of no connection progress, no byte sent or received

class HTTPClient {
public:
  // Starts a request: 'server' (a name or dotted address) on 'port', the
  // 'path' on the server, POST when 'post' is set, else GET, the request
  // header fields 'fields' exactly (nothing is added but "Content-Length"
  // for a body), the body ('body' null for none) and the destination file
  // ('dest' null or empty: the payload is written nowhere). A server that
  // does not resolve leaves the client without a socket, in Error.
  HTTPClient(const char* server, unsigned short port, const char* path, bool post,
             const std::map<std::string, std::string>& fields, const char* body, int body_len, const char* dest);
  ~HTTPClient();  // closes the file and the socket; unconsumed bytes are dropped
  HTTPClient(const HTTPClient&)            = delete;
  HTTPClient& operator=(const HTTPClient&) = delete;

  // One pump: at most one send and one receive.
  void         DoProcessing();
  std::string  GetResponseName();
  HTTP_State   GetState();
  HTTP_Failure GetFailure() const { return mFailure; }

  // Tests and the fuzz target only: 'len' bytes as if the socket had just
  // delivered them, then parsed.
  void TestFeed(const char* data, int len);

  // Read directly by the download slots.
  int mResponseNum;      // status code of the last status line; -1 until one came; 0 when the server did not resolve
  int mIncomingLength;   // payload length from "Content-Length"; -1 while none is known
  int mReceivedPayload;  // payload bytes written to the file so far

  std::map<std::string, std::string> mFields;  // response header fields; the first value of a name wins

private:
  void Pump();
  void ParseMore();
  void JudgeEnd();
  void Fail(HTTP_Failure why);
  void CloseFile();

  PCSBSocket*       mSocket = nullptr;  // owned; null when the server did not resolve
  std::vector<char> mOutBuf;            // request bytes not yet taken by the socket
  std::vector<char> mInBuf;             // received bytes not yet consumed
  bool              mGotWholeHeader = false;  // the final header (code 200 or above) is read
  std::string       mResponseName;      // reason phrase of the last status line
  FILE*             mDestFile = nullptr;
  std::string       mDestFileName;      // empty: the payload is written nowhere
  // Beyond the exchange itself: the failures the owner must see.
  HTTP_Failure mFailure       = httpfail_None;
  bool         mReachedLength = false;  // this side disconnected on reaching "Content-Length"
  bool         mSawEnd        = false;  // the end of the connection has been judged
  int          mHeaderBytes   = 0;      // header bytes consumed so far
  double       mLastActivity  = 0.0;    // s, process clock of the last progress
};

// ---------------------------------------------------------------------------
// Download slots
// ---------------------------------------------------------------------------
constexpr int NET_DOWNLOAD_SLOTS = 7;

// The results of net_check.
enum {
  NET_CHECK_RUNNING = 0,  // under way
  NET_CHECK_OK      = 1,  // ended with a status code 200 to 300; the slot is free again
  NET_CHECK_FAILED  = 2,  // ended otherwise (code -1: closed before a status line; or cut short, timed
                          // out, overfull); the slot is free again
};

// One poll of download 'index' (0 to 6): a free slot starts a GET of 'path'
// (beginning with '/', ':' or '\') from 'server' (no trailing separator;
// "host:port" names the port, 1 to 65535, else port 80) into the file
// 'dest'; every call pumps the slot's download once.
// While a download is active its slot ignores the three texts: callers of
// one index share one download. A server that does not resolve, or a
// socket that fails, ends the download as failed (2) and frees the slot:
// the next call asks again. A bad index or a malformed server or path is a
// fatal alert.
int net_check(int index, std::string server, std::string path, std::string dest);

// Progress of slot 'index' in percent: 0 for a free slot, -1 while no
// payload length is known.
float percent_done(int index);

// The hosts the downloads go to: settings of the installation, host names or
// dotted addresses without a trailing separator. The built-in names lie under
// the reserved ".invalid", which never resolves: a copy that has not been
// given its servers fails its checks quietly, as it does with no network.
extern std::string net_version_server;  // publishes "/version.txt" for the about screen
extern std::string net_weather_server;  // publishes the weather-report cycle files
extern std::string net_web_page;        // the maker's web page the about screen opens

// The settings file, relative to the program's folder: a text file of the
// program's form (version 1) whose lines hold a key and its value:
//   VERSION_SERVER www.example.com
//   WEATHER_SERVER 192.0.2.7:8080
//   WEB_PAGE       http://www.example.com/
// A server may end in ":port" (1 to 65535; 80 without). Any other line is a
// note. A server that is empty, holds a blank, ends in a separator or has a
// colon not followed by a port, and a web page that is not an http or https
// address, are ignored (the setting keeps its value). Readers call
// net_read_servers before they use the settings, so an edit counts from then
// on.
constexpr const char* NET_SERVERS_FILE = "Resources:Preferences:Kavrel servers.txt";
// 1 when the file was there and read; 0 leaves every setting as it was.
int net_read_servers();

// Tests only: the port the slots connect to when the server names none (0
// restores 80), and every slot emptied (its client deleted) as at start.
void net_check_test_set_port(int port);
void net_check_test_reset();

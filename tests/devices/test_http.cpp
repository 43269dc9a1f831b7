// test_http.cpp -- the TCP client socket, the HTTP client and the download
// slots, against a real HTTP/1.1 server (Python's http.server) that each test
// starts on a port of 127.0.0.1, and the response parser fed by hand.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "core/hl_types.h"
#include "devices/HTTPClient.h"
#include "devices/PCSBSocket.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "support/http_test_server.h"
#include "support/test_support.h"

namespace {

// Pumps a client until its connection is over (or 10 s pass).
HTTP_State pump_to_end(HTTPClient& c) {
  const double t0 = SYS_clock_sec();
  for (;;) {
    c.DoProcessing();
    HTTP_State st = c.GetState();
    if (st == httpstate_Done || st == httpstate_Error || SYS_clock_sec() - t0 > 10.0) return st;
    SYS_sleep_ms(1);
  }
}

// Polls slot 'index' as a caller does until it gives a result (or 'limit_s'
// pass); *seconds gets the time it took.
int poll_slot(int index, const std::string& server, const std::string& path, const std::string& dest,
              double limit_s = 10.0, double* seconds = nullptr) {
  const double t0 = SYS_clock_sec();
  int          r  = 0;
  while ((r = net_check(index, server, path, dest)) == 0 && SYS_clock_sec() - t0 < limit_s) SYS_sleep_ms(1);
  if (seconds) *seconds = SYS_clock_sec() - t0;
  return r;
}

class Downloads : public ::testing::Test {
protected:
  // One server for the suite: starting Python takes most of a second.
  static void SetUpTestSuite() { server_ptr = new LocalHttpServer(); }
  static void TearDownTestSuite() {
    delete server_ptr;
    server_ptr = nullptr;
  }
  void SetUp() override {
    ASSERT_GT(server_.port(), 0) << "the local HTTP server did not start";
    net_check_test_reset();
    net_check_test_set_port(server_.port());
  }
  void TearDown() override {
    net_check_test_reset();
    net_check_test_set_port(0);
    SYS_test_set_timeout_scale(1.0f);
  }
  static LocalHttpServer* server_ptr;
  const LocalHttpServer&  server_ = *server_ptr;
  TestTempDir             out_;
};
LocalHttpServer* Downloads::server_ptr = nullptr;

}  // namespace

// ---------------------------------------------------------------------------
// The socket
// ---------------------------------------------------------------------------

TEST(Socket, LookupAddress) {
  // Dotted addresses need no lookup; the result is in network order, so its
  // bytes in memory read as the text.
  unsigned long a = PCSBSocket::LookupAddress("10.1.2.3");
  uint8_t       b[4];
  uint32_t      a32 = (uint32_t)a;
  memcpy(b, &a32, 4);
  EXPECT_EQ(b[0], 10);
  EXPECT_EQ(b[1], 1);
  EXPECT_EQ(b[2], 2);
  EXPECT_EQ(b[3], 3);
  EXPECT_EQ(PCSBSocket::LookupAddress("no-such-host.invalid"), 0u) << "a reserved name never resolves";
  EXPECT_EQ(PCSBSocket::LookupAddress(""), 0u);
}

TEST(Socket, ListenerWithoutRequestStaysReady) {
  PCSBSocket probe(0, true);
  EXPECT_TRUE(probe.mIsAServer);
  EXPECT_EQ(probe.GetStatus(), pcsbstatus_Ready);
}

TEST(Socket, RefusedConnectionEndsDisconnected) {
  // Nobody listens on the loopback's port 1.
  PCSBSocket s(0, false);
  s.Connect(PCSBSocket::LookupAddress("127.0.0.1"), 1);
  const double t0 = SYS_clock_sec();
  while (s.GetStatus() == pcsbstatus_Connecting && SYS_clock_sec() - t0 < 5.0) SYS_sleep_ms(1);
  EXPECT_EQ(s.GetStatus(), pcsbstatus_Disconnected) << "refused is Disconnected, not Error";
}

TEST_F(Downloads, ZeroByteReceiveBeforeAndAfterRelease) {
  PCSBSocket s(0, false);
  s.Connect(PCSBSocket::LookupAddress("127.0.0.1"), (unsigned short)server_.port());
  const double t0 = SYS_clock_sec();
  while (s.GetStatus() == pcsbstatus_Connecting && SYS_clock_sec() - t0 < 5.0) SYS_sleep_ms(1);
  ASSERT_EQ(s.GetStatus(), pcsbstatus_Connected);
  const char req[] = "GET /short HTTP/1.1\r\nHost: x\r\n\r\n";
  ASSERT_EQ(s.WriteData(req, (long)strlen(req)), (long)strlen(req));

  // Read everything; the server closes after its 1000 bytes.
  char buf[4096];
  long total = 0;
  while (!s.mReceivedRelease && SYS_clock_sec() - t0 < 5.0) {
    long n = s.ReadData(buf, sizeof buf);
    if (n > 0) total += n;
    if (n == 0) SYS_sleep_ms(1);
  }
  EXPECT_GT(total, 1000);
  EXPECT_EQ(s.ReadData(buf, sizeof buf), 0) << "the peer's close alone does not end the connection";
  EXPECT_EQ(s.GetStatus(), pcsbstatus_Connected);
  s.Release();
  EXPECT_TRUE(s.mSentRelease);
  EXPECT_EQ(s.ReadData(buf, sizeof buf), -1) << "closed on both sides";
  EXPECT_EQ(s.GetStatus(), pcsbstatus_Disconnected);
}

TEST_F(Downloads, WriteAfterReleaseIsDisconnected) {
  PCSBSocket s(0, false);
  s.Connect(PCSBSocket::LookupAddress("127.0.0.1"), (unsigned short)server_.port());
  const double t0 = SYS_clock_sec();
  while (s.GetStatus() == pcsbstatus_Connecting && SYS_clock_sec() - t0 < 5.0) SYS_sleep_ms(1);
  ASSERT_EQ(s.GetStatus(), pcsbstatus_Connected);
  s.Release();
  EXPECT_EQ(s.WriteData("x", 1), -1);
  EXPECT_EQ(s.GetStatus(), pcsbstatus_Disconnected);
}

// ---------------------------------------------------------------------------
// The request as the server receives it
// ---------------------------------------------------------------------------

TEST_F(Downloads, RequestBytes) {
  struct Case {
    const char*                        path;
    bool                               post;
    std::map<std::string, std::string> fields;
    const char*                        body;
    const char*                        expect;  // the echo: request line, header lines, then the body
  } cases[] = {
      // Only spaces are escaped; a percent sign goes out as it is.
      {"/echo/my file 100%.txt", false, {{"Host", "h"}}, nullptr, "GET /echo/my%20file%20100%.txt HTTP/1.1\r\nHost: h\n\n"},
      // Fields in the map's order: Accept before Host.
      {"/echo", false, {{"Host", "h"}, {"Accept", "*/*"}}, nullptr, "GET /echo HTTP/1.1\r\nAccept: */*\nHost: h\n\n"},
      // A body: its length after the fields, the bytes after the empty line.
      {"/echo", true, {{"Host", "h"}}, "twelve bytes", "POST /echo HTTP/1.1\r\nHost: h\nContent-Length: 12\n\ntwelve bytes"},
  };
  for (const Case& c : cases) {
    const std::string dest = out_.file("echo.txt");
    {
      HTTPClient cl("127.0.0.1", (unsigned short)server_.port(), c.path, c.post, c.fields, c.body,
                    c.body ? (int)strlen(c.body) : 0, dest.c_str());
      EXPECT_EQ(pump_to_end(cl), httpstate_Done) << c.path;
      EXPECT_EQ(cl.mResponseNum, 200);
      EXPECT_EQ(cl.GetResponseName(), "OK");
      EXPECT_EQ(cl.GetFailure(), httpfail_None);
    }  // the file is closed with the client
    EXPECT_EQ(test_read_file(dest), c.expect) << c.path;
  }
}

// ---------------------------------------------------------------------------
// Download slots
// ---------------------------------------------------------------------------

TEST_F(Downloads, FileDownloadsWhole) {
  const std::string body = http_test_pattern(5000);  // several reads of 1024 bytes
  server_.folder().write("version.txt", body);
  const std::string dest = out_.file("version.txt");

  EXPECT_EQ(net_check(0, "127.0.0.1", "/version.txt", dest), 0) << "the first call starts and pumps once";
  EXPECT_EQ(poll_slot(0, "127.0.0.1", "/version.txt", dest), NET_CHECK_OK);
  EXPECT_EQ(test_read_file(dest), body);
  EXPECT_EQ(percent_done(0), 0.0f) << "the slot is free again";
  EXPECT_EQ(g_SOC_inited, 1);

  // Another call with the same index starts a new download at once.
  server_.folder().write("version.txt", "second");
  EXPECT_EQ(poll_slot(0, "127.0.0.1", "/version.txt", dest), NET_CHECK_OK);
  EXPECT_EQ(test_read_file(dest), "second");
}

TEST_F(Downloads, ProgressAndSharedSlot) {
  server_.folder().write("sub/big.bin", http_test_pattern(20000));
  const std::string dest = out_.file("big.bin");
  // The ':' notation is the server's '/': ":sub:big.bin" is "/sub/big.bin".
  EXPECT_EQ(net_check(3, "127.0.0.1", ":sub:big.bin", dest), 0);
  float pct = percent_done(3);
  EXPECT_TRUE(pct == -1.0f || (pct >= 0.0f && pct <= 100.0f));
  bool saw_partial = false;
  int  r           = 0;
  const double t0  = SYS_clock_sec();
  // A caller with other texts on the active slot shares the one download.
  while ((r = net_check(3, "elsewhere", "/other", out_.file("other"))) == 0 && SYS_clock_sec() - t0 < 10.0) {
    pct = percent_done(3);
    if (pct > 0.0f && pct < 100.0f) saw_partial = true;
    SYS_sleep_ms(1);
  }
  EXPECT_EQ(r, NET_CHECK_OK);
  EXPECT_TRUE(saw_partial) << "20000 bytes at 1024 a pump show progress between 0 and 100";
  EXPECT_EQ(test_read_file(dest), http_test_pattern(20000));
  EXPECT_EQ(test_read_file(out_.file("other")), "");
}

TEST_F(Downloads, BodyWithoutLengthCompletesAtClose) {
  const std::string dest = out_.file("noclen.bin");
  EXPECT_EQ(poll_slot(1, "127.0.0.1", "/noclen/3000", dest), NET_CHECK_OK);
  EXPECT_EQ(test_read_file(dest), http_test_pattern(3000));
}

TEST_F(Downloads, StatusCodesDecideTheResult) {
  const struct {
    int code, result;
  } cases[] = {{200, 1}, {300, 1}, {301, 2}, {199, 2}, {500, 2}};
  for (auto c : cases) {
    EXPECT_EQ(poll_slot(2, "127.0.0.1", "/status/" + std::to_string(c.code), out_.file("s")), c.result) << c.code;
    EXPECT_EQ(percent_done(2), 0.0f) << "freed after code " << c.code;
  }
}

TEST_F(Downloads, FailuresEndWithinTheirTimeAndFreeTheSlot) {
  // Time-outs at 1/20: 1.5 s of standing still.
  SYS_test_set_timeout_scale(0.05f);
  const float limit = HTTP_IDLE_TIMEOUT_SEC * 0.05f;
  const struct {
    const char* path;
    double      at_least_s, at_most_s;
    const char* note;
  } cases[] = {
      {"/missing.txt", 0.0, 1.0, "404"},
      {"/short", 0.0, 1.0, "closed after 1000 of 5000 bytes"},
      {"/silent", limit - 0.1, limit + 2.0, "never answers: the time-out"},
  };
  for (auto c : cases) {
    double     took = 0.0;
    const auto dest = out_.file("fail.bin");
    EXPECT_EQ(poll_slot(0, "127.0.0.1", c.path, dest, 10.0, &took), NET_CHECK_FAILED) << c.note;
    EXPECT_GE(took, c.at_least_s) << c.note;
    EXPECT_LE(took, c.at_most_s) << c.note;
    EXPECT_EQ(percent_done(0), 0.0f) << c.note << ": the slot is free";
  }
  // The 404's body replaced its destination file (the server's error page).
  EXPECT_EQ(poll_slot(0, "127.0.0.1", "/missing.txt", out_.file("404.html")), NET_CHECK_FAILED);
  EXPECT_NE(test_read_file(out_.file("404.html")).find("404"), std::string::npos);
  // And the freed slot serves the next download.
  server_.folder().write("ok.txt", "fine");
  EXPECT_EQ(poll_slot(0, "127.0.0.1", "/ok.txt", out_.file("ok.txt")), NET_CHECK_OK);
}

TEST_F(Downloads, RefusedConnectionFreesTheSlot) {
  net_check_test_set_port(1);  // nobody listens on the loopback's port 1
  EXPECT_EQ(poll_slot(4, "127.0.0.1", "/x", out_.file("x")), NET_CHECK_FAILED);
  EXPECT_EQ(percent_done(4), 0.0f);
}

TEST_F(Downloads, UnresolvedServerFreesTheSlotForTheNextRequest) {
  // The about screen and the weather share slot 0: one failed lookup must
  // not end every later download of the run.
  EXPECT_EQ(poll_slot(5, "no-such-host.invalid", "/version.txt", out_.file("v")), NET_CHECK_FAILED);
  EXPECT_EQ(percent_done(5), 0.0f) << "the slot is free";
  server_.folder().write("v.txt", "v");
  EXPECT_EQ(poll_slot(5, "127.0.0.1", "/v.txt", out_.file("v")), NET_CHECK_OK) << "the next request is made";
  EXPECT_EQ(test_read_file(out_.file("v")), "v");
}

TEST_F(Downloads, MisuseIsFatal) {
  const struct {
    int         index;
    const char* server;
    const char* path;
    const char* first_line;
    int         line;
  } cases[] = {
      {7, "127.0.0.1", "/a", "Too many download objects requested!", 239},
      {-1, "127.0.0.1", "/a", "Too many download objects requested!", 239},
      {0, "127.0.0.1/", "/a", "net_check error! You have a dirchar at the end of the server name!", 253},
      {0, "127.0.0.1:", "/a", "net_check error! You have a dirchar at the end of the server name!", 253},
      {0, "127.0.0.1", "a", "net_check error! You do not have a dirchar at the beginning of the directory name!", 254},
  };
  for (auto c : cases) {
    net_check_test_reset();
    const AlertRecord a = expect_fatal_alert([&] { net_check(c.index, c.server, c.path, out_.file("m")); });
    EXPECT_EQ(a.l1, c.first_line);
    EXPECT_EQ(a.kind, ALERT_FATAL);
    EXPECT_STREQ(a.file, "HTTPClient");
    EXPECT_EQ(a.line, c.line);
  }
}

// ---------------------------------------------------------------------------
// The response parser, fed by hand (no socket)
// ---------------------------------------------------------------------------

TEST(HttpParse, StatusLinesAndFields) {
  const struct {
    const char* header;
    int         code;
    const char* reason;
    int         length;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\n\r\n", 200, "OK", -1},
      {"HTTP/1.0 404 Not Found\r\n\r\n", 404, "Not Found", -1},
      {"HTTP/1.1 200 OK\r\nContent-Length: 123\r\n\r\n", 200, "OK", 123},
      {"HTTP/1.1 200 OK\r\nContent-Length:123\r\n\r\n", 200, "OK", -1},      // no blank after the colon
      {"HTTP/1.1 200 OK\r\ncontent-length: 123\r\n\r\n", 200, "OK", -1},    // another case of letters
      {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n", 200, "OK", 2147483647},
      {"HTTP/1.1 200 OK\nContent-Length: 5\r\n\r\n", 200, "", -1},  // a bare LF ends no line: one long status line
  };
  for (auto c : cases) {
    HTTPClient cl("", 80, "/", false, {}, nullptr, 0, nullptr);
    EXPECT_EQ(cl.mResponseNum, 0) << "no server: no socket";
    EXPECT_EQ(cl.GetState(), httpstate_Error);
    cl.TestFeed(c.header, (int)strlen(c.header));
    EXPECT_EQ(cl.mResponseNum, c.code) << c.header;
    if (c.reason[0]) {
      EXPECT_EQ(cl.GetResponseName(), c.reason) << c.header;
    }
    EXPECT_EQ(cl.mIncomingLength, c.length) << c.header;
  }
}

TEST(HttpParse, InterimResponseThenFinal) {
  TestTempDir       dir;
  const std::string dest = dir.file("out.bin");
  HTTPClient        cl("", 80, "/", false, {}, nullptr, 0, dest.c_str());
  const char        both[] =
      "HTTP/1.1 100 Continue\r\nX-A: first\r\n\r\n"
      "HTTP/1.1 200 OK\r\nX-A: second\r\nX-B: value with: colon\r\nContent-Length: 4\r\n\r\nbody";
  cl.TestFeed(both, (int)strlen(both));
  EXPECT_EQ(cl.mResponseNum, 100) << "the scan stops after the interim header";
  EXPECT_FALSE(SYS_is_file(dest.c_str())) << "no file for an interim response";
  cl.TestFeed("", 0);  // the next read
  EXPECT_EQ(cl.mResponseNum, 200);
  EXPECT_EQ(cl.mFields["X-A"], "first") << "the first value of a name wins";
  EXPECT_EQ(cl.mFields["X-B"], "value with: colon");
  EXPECT_EQ(cl.mReceivedPayload, 4);
  EXPECT_EQ(cl.GetFailure(), httpfail_None);
}

TEST(HttpParse, PayloadGoesToTheFileAsItComes) {
  TestTempDir dir;
  const struct {
    const char* dest_name;  // null: no destination
    const char* bytes;
    int         written;
    const char* file;
  } cases[] = {
      {"a.bin", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcdef", 6, "abcdef"},  // beyond the length: written too
      {"b.bin", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", 0, ""},               // an empty file
      {"c.bin", "HTTP/1.1 404 Not Found\r\n\r\nmissing", 7, "missing"},              // an error's body replaces the file
      {nullptr, "HTTP/1.1 200 OK\r\n\r\nnowhere", 0, nullptr},                        // written nowhere
  };
  for (auto c : cases) {
    const std::string dest = c.dest_name ? dir.file(c.dest_name) : "";
    if (c.dest_name) dir.write(c.dest_name, "old contents");
    auto cl = std::make_unique<HTTPClient>("", 80, "/", false, std::map<std::string, std::string>{}, nullptr, 0,
                                           c.dest_name ? dest.c_str() : nullptr);
    cl->TestFeed(c.bytes, (int)strlen(c.bytes));
    EXPECT_EQ(cl->mReceivedPayload, c.written) << c.bytes;
    EXPECT_EQ(cl->GetFailure(), httpfail_None);
    cl.reset();  // closes the file
    if (c.file) {
      EXPECT_EQ(test_read_file(dest), c.file) << c.bytes;
    }
  }
}

TEST(HttpParse, BufferIsBounded) {
  TestTempDir dir;
  const std::string chunk(1024, 'x');
  // An endless header line.
  {
    HTTPClient cl("", 80, "/", false, {}, nullptr, 0, dir.file("h").c_str());
    cl.TestFeed("HTTP/1.1 200 OK\r\nX-Long: ", 25);
    for (int k = 0; k < HTTP_MAX_HEADER_BYTES / 1024 + 2 && cl.GetFailure() == httpfail_None; ++k)
      cl.TestFeed(chunk.data(), (int)chunk.size());
    EXPECT_EQ(cl.GetFailure(), httpfail_HeaderTooLong);
  }
  // Endless short header lines.
  {
    HTTPClient cl("", 80, "/", false, {}, nullptr, 0, dir.file("h").c_str());
    cl.TestFeed("HTTP/1.1 200 OK\r\n", 17);
    for (int k = 0; k < HTTP_MAX_HEADER_BYTES && cl.GetFailure() == httpfail_None; ++k) {
      const std::string line = "F" + std::to_string(k) + ": v\r\n";
      cl.TestFeed(line.data(), (int)line.size());
    }
    EXPECT_EQ(cl.GetFailure(), httpfail_HeaderTooLong);
  }
  // A flood of interim responses: one is read per call, the rest is held,
  // and what is held counts against the header's cap.
  {
    HTTPClient        cl("", 80, "/", false, {}, nullptr, 0, dir.file("h").c_str());
    std::string       flood;
    while (flood.size() < 1024) flood += "HTTP/1.1 100 Continue\r\n\r\n";
    int fed = 0;
    while (fed <= 4 * HTTP_MAX_HEADER_BYTES && cl.GetFailure() == httpfail_None) {
      cl.TestFeed(flood.data(), (int)flood.size());
      fed += (int)flood.size();
    }
    EXPECT_EQ(cl.GetFailure(), httpfail_HeaderTooLong);
    EXPECT_LE(fed, HTTP_MAX_HEADER_BYTES + 2 * (int)flood.size()) << "held no more than the cap";
  }
  // A file that cannot be opened: the payload is held up to the bound.
  {
    HTTPClient cl("", 80, "/", false, {}, nullptr, 0, dir.file("no such folder/f").c_str());
    cl.TestFeed("HTTP/1.1 200 OK\r\n\r\n", 19);
    int fed = 0;
    while (fed <= HTTP_MAX_IN_BUF && cl.GetFailure() == httpfail_None) {
      cl.TestFeed(chunk.data(), (int)chunk.size());
      fed += (int)chunk.size();
    }
    EXPECT_EQ(cl.GetFailure(), httpfail_Unwritten);
    EXPECT_GT(fed, HTTP_MAX_IN_BUF);
    EXPECT_EQ(cl.mReceivedPayload, 0);
  }
}

// ---------------------------------------------------------------------------
// The server settings
// ---------------------------------------------------------------------------

TEST(ServerSettings, ReadFromTheInstallation) {
  TestTempDir app;
  set_resource_paths(app.path().c_str());
  const std::string keep_v = net_version_server, keep_w = net_weather_server, keep_p = net_web_page;

  EXPECT_EQ(net_read_servers(), 0) << "no file: the settings stay";
  EXPECT_EQ(net_version_server, keep_v);

  app.write("Resources/Preferences/Kavrel servers.txt",
            "I\r\n1 version\r\nnotes come first\r\n"
            "  VERSION_SERVER   versions.example.org  \r\n"
            "WEATHER_SERVER 192.0.2.7\r\n"
            "WEB_PAGE https://www.example.org/tolvik\r\n");
  EXPECT_EQ(net_read_servers(), 1);
  EXPECT_EQ(net_version_server, "versions.example.org");
  EXPECT_EQ(net_weather_server, "192.0.2.7");
  EXPECT_EQ(net_web_page, "https://www.example.org/tolvik");

  // Values the slots or the browser must not get are ignored, one by one.
  const struct {
    const char* line;
  } refused[] = {
      {"VERSION_SERVER host.example.org/"},  // a separator at its end is a fatal alert in net_check
      {"VERSION_SERVER host:"},
      {"VERSION_SERVER host:0"},
      {"VERSION_SERVER host:65536"},
      {"VERSION_SERVER host:8o"},
      {"VERSION_SERVER host:80:81"},
      {"VERSION_SERVER :8080"},
      {"VERSION_SERVER host/:8080"},
      {"VERSION_SERVER"},
      {"VERSION_SERVER two words"},
      {"WEB_PAGE file:///etc/passwd"},
      {"WEB_PAGE /usr/bin/xterm"},
  };
  for (auto r : refused) {
    app.write("Resources/Preferences/Kavrel servers.txt", std::string("I\r\n1 version\r\n") + r.line + "\r\n");
    EXPECT_EQ(net_read_servers(), 1);
    EXPECT_EQ(net_version_server, "versions.example.org") << r.line;
    EXPECT_EQ(net_web_page, "https://www.example.org/tolvik") << r.line;
  }
  // A port after the host: the slots connect to it.
  app.write("Resources/Preferences/Kavrel servers.txt", "I\r\n1 version\r\nWEATHER_SERVER 127.0.0.1:65535\r\n");
  EXPECT_EQ(net_read_servers(), 1);
  EXPECT_EQ(net_weather_server, "127.0.0.1:65535");
  {
    LocalHttpServer server;
    ASSERT_GT(server.port(), 0);
    server.folder().write("cycle.txt", "report");
    app.write("Resources/Preferences/Kavrel servers.txt",
              "I\r\n1 version\r\nWEATHER_SERVER 127.0.0.1:" + std::to_string(server.port()) + "\r\n");
    EXPECT_EQ(net_read_servers(), 1);
    net_check_test_set_port(0);  // port 80 unless the setting names one
    int r = NET_CHECK_RUNNING;
    for (int i = 0; i < 5000 && r == NET_CHECK_RUNNING; i++) {
      r = net_check(0, net_weather_server, "/cycle.txt", app.file("got.txt"));
      SYS_sleep_ms(1);
    }
    EXPECT_EQ(r, NET_CHECK_OK);
    EXPECT_EQ(test_read_file(app.file("got.txt")), "report");
  }

  // Another version: not read at all.
  app.write("Resources/Preferences/Kavrel servers.txt", "I\r\n2 version\r\nVERSION_SERVER other.example.org\r\n");
  EXPECT_EQ(net_read_servers(), 0);
  EXPECT_EQ(net_version_server, "versions.example.org");
  EXPECT_TRUE(test_alerts().empty());

  net_version_server = keep_v;
  net_weather_server = keep_w;
  net_web_page       = keep_p;
}

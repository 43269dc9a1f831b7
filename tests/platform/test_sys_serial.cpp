// test_sys_serial.cpp -- the serial ports: the mode text, the port table and
// the exclusive open, over ptys.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "../devices/serial_test_support.h"
#include "platform/sys_serial.h"

using serial_test::PortTable;
using serial_test::PtyPeer;

// Takes the serial layer from text to a live descriptor: mode strings are parsed into a
// SysSerialMode, port names are turned into device paths, and a pty then stands in for the
// hardware. The paths come from defaults that table lines override, checked first on a string and
// then through the file that PortTable supplies. In the open tests a mapped COM1 leads to a
// descriptor, which takes the mode, the purges and the reads until it is closed. PortTable and
// PtyPeer must report ok() before a port is mapped.
TEST(SerialMode, TextsAndTheirSettings) {
  struct Case {
    const char* text;
    bool        ok;
    int         baud, data, stop;
    char        parity;
  } cases[] = {
      {"baud=9600 parity=N data=8 stop=1", true, 9600, 8, 1, 'N'},
      {"baud=4800 parity=N data=8 stop=1", true, 4800, 8, 1, 'N'},
      {"stop=2 data=7 parity=e baud=115200", true, 115200, 7, 2, 'E'},
      {"  baud=1200   ", true, 1200, 8, 1, 'N'},  // the rest defaults
      {"", true, 9600, 8, 1, 'N'},
      {"baud=9600 baud=2400", true, 2400, 8, 1, 'N'},  // the last one counts
      {"baud=9601", false, 0, 0, 0, 0},                // no standard rate
      {"baud=", false, 0, 0, 0, 0},
      {"baud=96OO", false, 0, 0, 0, 0},
      {"baud=99999999999999", false, 0, 0, 0, 0},      // no overflow into a rate
      {"data=9", false, 0, 0, 0, 0},
      {"data=4", false, 0, 0, 0, 0},
      {"stop=3", false, 0, 0, 0, 0},
      {"parity=X", false, 0, 0, 0, 0},
      {"parity=NN", false, 0, 0, 0, 0},
      {"speed=9600", false, 0, 0, 0, 0},
      {"baud 9600", false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Starting values that no row expects, so a field the parser leaves unset shows up, and baud
    // still at -1 proves a refusal wrote nothing there.
    SysSerialMode m{-1, -1, -1, '?'};
    EXPECT_EQ(SYS_serial_parse_mode(c.text, &m), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(m.baud, c.baud) << c.text;
      EXPECT_EQ(m.data_bits, c.data) << c.text;
      EXPECT_EQ(m.stop_bits, c.stop) << c.text;
      EXPECT_EQ(m.parity, c.parity) << c.text;
    } else {
      EXPECT_EQ(m.baud, -1) << c.text << ": a refused text leaves the record alone";
    }
  }
  EXPECT_FALSE(SYS_serial_parse_mode(nullptr, nullptr));
  // Blanks around a setting and an empty text are both accepted above, so it is the length of 300
  // that gets this one refused.
  const std::string long_text(300, ' ');
  SysSerialMode     m;
  EXPECT_FALSE(SYS_serial_parse_mode(long_text.c_str(), &m));
}

TEST(SerialTable, LinesReplaceTheDefaults) {
  const std::string table =
      "COM1 /dev/pts/7\n"
      "COM3   /tmp/a port with spaces \r\n"
      "NPClient Location /opt/x\n"
      "COM10 /dev/never\n"
      "COM2\n"                     // no path: the default stays
      "com4 /dev/lower\n"          // the key is written in capitals
      "COM1 /dev/pts/9";           // the last line counts, no newline needed
  // k is the COM number and the default device counts from zero, so COM4 falls back to /dev/ttyS3.
  // Only 1 to 9 are ports: 10 gives an empty path although the table has a COM10 line.
  struct Case {
    int         k;
    const char* path;
  } cases[] = {
      {1, "/dev/pts/9"}, {2, "/dev/ttyS1"}, {3, "/tmp/a port with spaces"}, {4, "/dev/ttyS3"},
      {9, "/dev/ttyS8"}, {0, ""},           {10, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SYS_serial_path_in_table(table, c.k), c.path) << c.k;
  EXPECT_EQ(SYS_serial_path_in_table("", 5), "/dev/ttyS4");
}

TEST(SerialTable, TheFileBesideThePreferences) {
  PortTable t;
  ASSERT_TRUE(t.ok());
  EXPECT_EQ(SYS_serial_path("COM2"), "/dev/ttyS1");
  // The same name is looked up before and after the mapping, so a path remembered from the first
  // lookup would fail here.
  t.map(2, "/dev/pts/42");
  EXPECT_EQ(SYS_serial_path("COM2"), "/dev/pts/42");
  for (const char* bad : {"COM0", "COM10", "LPT1", "com1", ""}) EXPECT_EQ(SYS_serial_path(bad), "") << bad;
  EXPECT_EQ(SYS_serial_path(nullptr), "");
}

TEST(SerialPort, OpenIsExclusiveAndConfigures) {
  PtyPeer   peer;
  PortTable t;
  ASSERT_TRUE(peer.ok() && t.ok());
  t.map(1, peer.path());
  const int a = SYS_serial_open("COM1");
  ASSERT_NE(a, SYS_SERIAL_NO_PORT);
  // Busy: a second open of the same port fails at once, also within this
  // process.
  EXPECT_EQ(SYS_serial_open("COM1"), SYS_SERIAL_NO_PORT);
  SysSerialMode m;
  ASSERT_TRUE(SYS_serial_parse_mode("baud=4800 parity=N data=8 stop=1", &m));
  EXPECT_TRUE(SYS_serial_set_mode(a, m));
  EXPECT_TRUE(SYS_serial_set_no_wait(a));
  termios tio;
  // The port is a plain descriptor, so the settings are read from the terminal itself and not from
  // the layer that wrote them.
  ASSERT_EQ(tcgetattr(a, &tio), 0);
  EXPECT_EQ(tio.c_cflag & CSIZE, (tcflag_t)CS8);
  // Clear bits mean no parity, one stop bit and no hardware flow control.
  EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  // With ICANON set, a read would wait for a line end that the bytes 1, 2, 3 lack; ECHO would send
  // them back to the peer.
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(cfgetospeed(&tio), (speed_t)B4800);
  for (int kind : {SYS_SERIAL_PURGE_TXABORT, SYS_SERIAL_PURGE_RXABORT, SYS_SERIAL_PURGE_RXCLEAR, SYS_SERIAL_PURGE_TXCLEAR})
    EXPECT_TRUE(SYS_serial_purge(a, kind)) << kind;
  EXPECT_FALSE(SYS_serial_purge(a, 3));

  // Reads return at once: nothing, then what the peer sent.
  uint8_t buf[16];
  EXPECT_EQ(SYS_serial_read(a, buf, sizeof buf), 0);
  peer.send({1, 2, 3});
  // The read does not wait, so the bytes get 20 ms to cross the pty first.
  usleep(20000);
  EXPECT_EQ(SYS_serial_read(a, buf, sizeof buf), 3);
  SYS_serial_write(a, (const uint8_t*)"\x78\xFA", 2);
  EXPECT_EQ(peer.received(), (std::vector<uint8_t>{0x78, 0xFA}));

  SYS_serial_close(a);
  const int b = SYS_serial_open("COM1");
  EXPECT_NE(b, SYS_SERIAL_NO_PORT) << "a closed port opens again";
  SYS_serial_close(b);
}

TEST(SerialPort, AbsentAndNonTerminalPorts) {
  PortTable t;
  ASSERT_TRUE(t.ok());
  t.map(1, t.dir().file("no such port"));
  EXPECT_EQ(SYS_serial_open("COM1"), SYS_SERIAL_NO_PORT);
  t.dir().write("not a tty", "");  // no terminal, and no lock shared with other suites as /dev/null's
  t.map(1, t.dir().file("not a tty"));
  const int n = SYS_serial_open("COM1");
  // The open itself succeeds on a plain file; only the terminal settings fail, so the descriptor
  // still has to be closed.
  ASSERT_NE(n, SYS_SERIAL_NO_PORT);
  SysSerialMode m{9600, 8, 1, 'N'};
  EXPECT_FALSE(SYS_serial_set_mode(n, m)) << "a port that is no terminal refuses its settings";
  EXPECT_FALSE(SYS_serial_set_no_wait(n));
  SYS_serial_close(n);
}

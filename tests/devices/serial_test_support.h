// serial_test_support.h -- our own peer for the serial devices: pty pairs
// the port table names, and a folder holding that table.
// Runs: the test's thread. Test code calls POSIX itself here.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "../support/test_support.h"

namespace serial_test {

// One pty pair: the test holds the master, the program opens the slave by
// its path. The slave is kept open here too (raw, no echo) so that the
// master's reads see the program's writes and never end early.
class PtyPeer {
public:
  PtyPeer() {
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0) return;
    termios t;
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
    path_  = ttyname(slave);
    slave_ = slave;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PtyPeer() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  PtyPeer(const PtyPeer&)            = delete;
  PtyPeer& operator=(const PtyPeer&) = delete;

  bool               ok() const { return master_ >= 0 && !path_.empty(); }
  const std::string& path() const { return path_; }
  // Sends bytes to the program's side.
  void send(const std::vector<uint8_t>& bytes) const {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += (size_t)n;
    }
    tcdrain(master_);
  }
  // What the program wrote so far (waits up to 'ms' for the first byte).
  std::vector<uint8_t> received(int ms = 200) const {
    std::vector<uint8_t> out;
    uint8_t              buf[512];
    for (int waited = 0; waited <= ms; waited += 5) {
      ssize_t n;
      while ((n = read(master_, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
      if (!out.empty()) break;
      usleep(5000);
    }
    return out;
  }

private:
  int         master_ = -1;
  int         slave_  = -1;
  std::string path_;
};

// A current folder holding "Resources/Preferences/Kavrel 8 Devices.txt",
// rewritten by map(); the previous current folder comes back when it goes.
class PortTable {
public:
  PortTable() {
    char buf[4096];
    if (getcwd(buf, sizeof buf)) old_ = buf;
    ok_ = chdir(dir_.path().c_str()) == 0;
    write_file();
  }
  ~PortTable() {
    if (!old_.empty() && chdir(old_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << old_;
  }
  bool ok() const { return ok_; }
  // "COMk" names 'path' from now on; an empty path drops the line.
  void map(int k, const std::string& path) {
    if (path.empty()) lines_.erase(k);
    else lines_[k] = path;
    write_file();
  }
  const TestTempDir& dir() const { return dir_; }

private:
  void write_file() {
    std::string text;
    for (const auto& [k, p] : lines_) text += "COM" + std::to_string(k) + " " + p + "\n";
    dir_.write("Resources/Preferences/Kavrel 8 Devices.txt", text);
  }
  TestTempDir                dir_;
  std::string                old_;
  bool                       ok_ = false;
  std::map<int, std::string> lines_;
};

}  // namespace serial_test

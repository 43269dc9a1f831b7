// PCSBSocket.cpp -- one non-blocking TCP socket over the platform layer.
// Runs: main thread, from the HTTP client's pump. Reads and writes only the
// object's own members.

#include "devices/PCSBSocket.h"

#include <cstdio>
#include <cstring>

#include "platform/sys_net.h"

PCSBSocket::PCSBSocket(unsigned short port, bool server) {
  // 1, 2.
  socketStatus     = pcsbstatus_Ready;
  mReceivedRelease = false;
  mSentRelease     = false;
  mIsAServer       = false;
  memset(&dataStruct, 0, sizeof dataStruct);
  sIn.family   = 2;
  sIn.port_net = (uint16_t)((port >> 8) | (port << 8));
  sIn.addr_net = 0;

  // A TCP socket.
  mWinSocket = SYS_tcp_open();
  if (mWinSocket == SYS_NET_NO_SOCKET) {
    socketStatus = pcsbstatus_Error;
    return;
  }
  // 4. Small requests go out at once; a socket without it still works.
  if (!SYS_tcp_nodelay(mWinSocket))
    printf("-----------------------Could not set TCP_NODELAY on port %d-------------\n", (int)port);
  // Bound to the port on every address.
  if (!SYS_tcp_bind_any(mWinSocket, port)) {
    socketStatus = pcsbstatus_Error;
    return;
  }
  // Reads and writes never wait.
  SYS_tcp_nonblocking(mWinSocket);
  // A server listens.
  if (server) {
    mIsAServer = true;
    if (!SYS_tcp_listen(mWinSocket)) {
      printf("Could not enable listening!");
      socketStatus = pcsbstatus_Error;
    }
  }
}

PCSBSocket::~PCSBSocket() { SYS_tcp_close(mWinSocket); }

bool PCSBSocket::StartupNetworking(bool) { return SYS_net_startup(); }

PCSB_Status PCSBSocket::GetStatus() {
  bool rd, wr, failed;
  // 1. A listener becomes Connecting when a request waits.
  if (socketStatus == pcsbstatus_Ready && mIsAServer) {
    int r = SYS_tcp_poll(mWinSocket, true, false, &rd, &wr, &failed);
    if (r > 0) {
      socketStatus = rd ? pcsbstatus_Connecting : pcsbstatus_Disconnected;
      return socketStatus;
    }
    if (r < 0) socketStatus = pcsbstatus_Error;
  }
  // 2. A connection under way: writable without an error is made.
  if (socketStatus == pcsbstatus_Connecting) {
    int r = SYS_tcp_poll(mWinSocket, false, true, &rd, &wr, &failed);
    if (r > 0)
      socketStatus = (wr && !failed) ? pcsbstatus_Connected : pcsbstatus_Disconnected;
    else if (r < 0)
      socketStatus = pcsbstatus_Error;
  }
  return socketStatus;
}

void PCSBSocket::Connect(unsigned long address, unsigned short port) {
  socketStatus = pcsbstatus_Connecting;
  SysNetErr e  = SYS_tcp_connect(mWinSocket, (uint32_t)address, port);
  if (e == SYS_NET_OK)
    socketStatus = pcsbstatus_Connected;
  else if (e != SYS_NET_WOULDBLOCK)
    socketStatus = pcsbstatus_Error;
}

long PCSBSocket::ReadData(void* buffer, long size) {
  SysNetErr e = SYS_NET_OK;
  long      n = SYS_tcp_recv(mWinSocket, buffer, size, &e);
  if (n > 0) return n;
  if (n == 0) {
    // The peer has closed its sending side; the connection is over once
    // both sides have.
    mReceivedRelease = true;
    if (mSentRelease) {
      socketStatus = pcsbstatus_Disconnected;
      return -1;
    }
    return 0;
  }
  switch (e) {
    case SYS_NET_WOULDBLOCK: return 0;
    case SYS_NET_CONNABORTED:
    case SYS_NET_CONNRESET:
    case SYS_NET_NOTCONN:
    case SYS_NET_TIMEDOUT: socketStatus = pcsbstatus_Disconnected; return -1;
    default: socketStatus = pcsbstatus_Error; return -1;  // a receive after shutdown included
  }
}

long PCSBSocket::WriteData(const void* data, long size) {
  SysNetErr e = SYS_NET_OK;
  long      n = SYS_tcp_send(mWinSocket, data, size, &e);
  if (n >= 0) return n;
  switch (e) {
    case SYS_NET_WOULDBLOCK: return 0;
    case SYS_NET_CONNABORTED:
    case SYS_NET_CONNRESET:
    case SYS_NET_NOTCONN:
    case SYS_NET_SHUTDOWN:
    case SYS_NET_TIMEDOUT: socketStatus = pcsbstatus_Disconnected; return -1;
    default: socketStatus = pcsbstatus_Error; return -1;
  }
}

void PCSBSocket::Disconnect() {
  SYS_tcp_shutdown_send(mWinSocket);
  socketStatus = pcsbstatus_Disconnected;
}

void PCSBSocket::Release() {
  if (SYS_tcp_shutdown_send(mWinSocket) != SYS_NET_OK) socketStatus = pcsbstatus_Error;
  mSentRelease = true;
}

unsigned long PCSBSocket::LookupAddress(const char* name) {
  if (!name) return 0;
  uint32_t a = SYS_inet_addr(name);
  if (a != SYS_NET_ADDR_NONE) return a;
  return SYS_host_ipv4(name);
}

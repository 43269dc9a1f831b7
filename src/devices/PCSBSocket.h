// PCSBSocket.h -- one non-blocking TCP socket: connect, send and receive
// return at once, and the progress of a connection is learnt by polling
// GetStatus. The HTTP client owns one per download.
// Runs: main thread only (the downloads). No call waits: every poll has a
// zero time-out. Nothing here raises an alert; failures show in the status
// and in the -1 results of ReadData and WriteData.
#pragma once

#include <cstdint>

// The state of a socket. There is no value 0.
enum PCSB_Status : uint8_t {
  pcsbstatus_Ready        = 1,  // created, not yet connecting (a listener waits here for a request)
  pcsbstatus_Connecting   = 2,  // a non-blocking connection is under way
  pcsbstatus_Connected    = 3,  // the connection is established
  pcsbstatus_Disconnected = 4,  // over: closed or reset by the peer, refused, timed out, or Disconnect
  pcsbstatus_Error        = 5,  // a socket call failed in a way not listed under Disconnected
};

// The local and remote address pair of a connection; nothing fills or reads
// it yet.
struct ConnectionData {
  uint32_t localIP;
  uint16_t localPort;
  uint32_t remoteIP;
  uint16_t remotePort;
};

// The local address a socket is bound to, as the system's IPv4 address
// record holds it.
struct PCSB_SockAddr {
  uint16_t family;    // 2, IPv4
  uint16_t port_net;  // network byte order
  uint32_t addr_net;  // network byte order; 0, every local address
};

class PCSBSocket {
public:
  // Creates, configures and binds a socket to 'port' (host order; 0 lets the
  // system choose); listens when 'server' is set. A socket that cannot be
  // created or bound, or a listener that cannot listen, is in Error.
  PCSBSocket(unsigned short port, bool server);
  virtual ~PCSBSocket();  // closes the socket
  PCSBSocket(const PCSBSocket&)            = delete;
  PCSBSocket& operator=(const PCSBSocket&) = delete;

  // Readies the process for sockets; once per process, before the first
  // download. The argument is not used. True when ready.
  static bool StartupNetworking(bool unused);

  // Polls a listening or connecting socket and returns the state. In
  // Connected, Disconnected and Error it makes no system call.
  PCSB_Status GetStatus();
  // Starts a connection to 'address' (network order, as LookupAddress gives
  // it) and 'port' (host order).
  void Connect(unsigned long address, unsigned short port);
  // Bytes read, 0 when nothing waits (or the peer closed before Release),
  // -1 when the connection ended or failed.
  long ReadData(void* buffer, long size);
  // Bytes the system took, 0 when it would block, -1 when the connection
  // ended or failed.
  long WriteData(const void* data, long size);
  // Shuts down sending and marks the socket Disconnected.
  void Disconnect();
  // Shuts down sending (half-close) and remembers it: a later zero-byte
  // receive then ends the connection.
  void Release();
  // A dotted IPv4 address or a host name, in network order; 0 when none.
  static unsigned long LookupAddress(const char* name);

  int            mWinSocket;  // the descriptor; -1 when creation failed
  PCSB_SockAddr  sIn;         // the bound local address
  ConnectionData dataStruct;
  PCSB_Status    socketStatus;
  bool           mReceivedRelease;  // the peer has closed its sending side
  bool           mSentRelease;      // this side has shut down its sending side
  bool           mIsAServer;        // the socket listens
};

// sys_net.h -- TCP client sockets for the downloads and the UDP socket of
// the peer network: IPv4 only, switched to non-blocking mode, polled with a
// zero time-out.
// Runs: main thread (the downloads, the network pass); the layer keeps no
// state of its own, so any thread may use a socket it owns.
//
// A socket is the system's descriptor (an int, -1 when there is none). Every
// failure comes back as one of the error classes below, so the caller never
// sees the system's error numbers.
#pragma once

#include <cstdint>

// The classes of socket failure the callers tell apart.
enum SysNetErr {
  SYS_NET_OK = 0,
  SYS_NET_WOULDBLOCK,   // nothing can be done now (a connect is under way, no data, no room)
  SYS_NET_CONNABORTED,  // the connection was aborted on this side
  SYS_NET_CONNRESET,    // the peer reset the connection
  SYS_NET_NOTCONN,      // the socket is not connected
  SYS_NET_SHUTDOWN,     // a send after this side shut down its sending half
  SYS_NET_TIMEDOUT,     // the connection timed out
  SYS_NET_OTHER,        // anything else
};

constexpr int      SYS_NET_NO_SOCKET = -1;
constexpr uint32_t SYS_NET_ADDR_NONE = 0xFFFFFFFFu;  // what a text that is no dotted address converts to

// Prepares the process for sockets: a send to a peer that has gone must
// fail with an error rather than end the process. True when ready.
bool SYS_net_startup();

// A new TCP socket (IPv4, closed on exec), or SYS_NET_NO_SOCKET.
int  SYS_tcp_open();
// Turns off the sender's coalescing of small writes. True on success.
bool SYS_tcp_nodelay(int s);
// Binds to every local address at 'port' (host order; 0 lets the system
// choose). True on success.
bool SYS_tcp_bind_any(int s, uint16_t port);
// Switches to non-blocking mode. True on success.
bool SYS_tcp_nonblocking(int s);
// Listens with the system's largest backlog. True on success.
bool SYS_tcp_listen(int s);
// Starts a connection to 'addr_net' (network byte order) and 'port' (host
// order). SYS_NET_OK when connected at once, SYS_NET_WOULDBLOCK while it is
// under way, another class when it failed.
SysNetErr SYS_tcp_connect(int s, uint32_t addr_net, uint16_t port);
// Sends / receives up to 'len' bytes. The count (0 from a receive means the
// peer has closed its sending half), or -1 with the class in *err.
long SYS_tcp_send(int s, const void* data, long len, SysNetErr* err);
long SYS_tcp_recv(int s, void* buf, long len, SysNetErr* err);
// Shuts down this side's sending half. SYS_NET_OK or the failure's class.
SysNetErr SYS_tcp_shutdown_send(int s);
// Closes the socket; SYS_NET_NO_SOCKET is ignored.
void SYS_tcp_close(int s);

// Asks, without waiting, whether the socket is readable and whether it is
// writable. '*failed' is set when the socket has a pending error or a hang-up
// (a connection that failed while being made). 1 when anything was
// reported, 0 when nothing was, -1 when the poll itself failed.
int SYS_tcp_poll(int s, bool want_read, bool want_write, bool* readable, bool* writable, bool* failed);

// A dotted IPv4 address ("10.1.2.3", also the shorter forms) in network
// byte order; SYS_NET_ADDR_NONE for any other text (and for
// "255.255.255.255", which reads as that very value).
uint32_t SYS_inet_addr(const char* text);
// The first IPv4 address of a host name, in network byte order; 0 when the
// name does not resolve. Asks the system's resolver and may wait on it.
uint32_t SYS_host_ipv4(const char* name);

// The name of this computer, zero-terminated in 'name' (at most size - 1
// characters). False when the system has none to give.
bool SYS_host_name(char* name, int size);

// UDP --------------------------------------------------------------------------
// A new UDP socket (IPv4, closed on exec, non-blocking), or SYS_NET_NO_SOCKET.
int  SYS_udp_open();
// Asks for receive and send buffers of 'bytes' each. True when both were set.
bool SYS_udp_buffers(int s, int bytes);
// Lets another socket bind the same port. True on success.
bool SYS_udp_reuse(int s);
// Binds to every local address at 'port' (host order; 0 lets the system
// choose). True on success.
bool SYS_udp_bind_any(int s, uint16_t port);
// The local port the socket is bound to (host order), 0 when unbound.
uint16_t SYS_udp_port(int s);
// One datagram of 'len' bytes to 'addr_net' (network byte order) at 'port'
// (host order). The count sent, or -1.
long SYS_udp_sendto(int s, const void* data, long len, uint32_t addr_net, uint16_t port);
// One waiting datagram into 'buf' (at most 'len' bytes; a longer one is cut
// and the result is 'len'), its sender's address (network order) in
// *from_net. The length, or -1 when none waits or the receive failed.
long SYS_udp_recvfrom(int s, void* buf, long len, uint32_t* from_net);
// Closes the socket; SYS_NET_NO_SOCKET is ignored.
void SYS_udp_close(int s);

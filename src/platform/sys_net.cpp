// sys_net.cpp -- TCP client sockets and the UDP socket over POSIX:
// non-blocking descriptors, zero-time-out polls, and the system's error
// numbers sorted into the classes of sys_net.h.
// Runs: on the thread that owns the socket (the downloads and the network
// pass: main thread).

#include "platform/sys_net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Thin wrappers over POSIX sockets that hold no state: a descriptor goes from an open call through
// its options and bind, then connect or listen, to polls, transfers and close. The TCP calls turn
// errno into a class through one shared switch, straight after the failing call, before anything
// else can overwrite it; the UDP transfers report a bare -1. A TCP socket starts out blocking and
// must be switched before its connect if that is not to wait, while a UDP socket is non-blocking
// from creation.
static SysNetErr classify(int e) {
  switch (e) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Where both names share one value, a second label for it would not compile.
    case EWOULDBLOCK:
#endif
    case EINPROGRESS:
    case EALREADY:
    case EINTR:  // interrupted before anything moved: try again at the next poll
      return SYS_NET_WOULDBLOCK;
    case ECONNABORTED: return SYS_NET_CONNABORTED;
    case ECONNRESET: return SYS_NET_CONNRESET;
    case ENOTCONN: return SYS_NET_NOTCONN;
    case EPIPE: return SYS_NET_SHUTDOWN;  // sending half shut down (or the peer gone after a reset)
    case ETIMEDOUT: return SYS_NET_TIMEDOUT;
    // A refused connection or an unreachable host ends up here.
    default: return SYS_NET_OTHER;
  }
}

bool SYS_net_startup() {
  // Sends use MSG_NOSIGNAL; ignoring SIGPIPE as well covers any other write
  // to a socket made elsewhere in the process.
  signal(SIGPIPE, SIG_IGN);
  return true;
}

int SYS_tcp_open() {
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  return s < 0 ? SYS_NET_NO_SOCKET : s;
}

bool SYS_tcp_nodelay(int s) {
  int one = 1;
  return setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) == 0;
}

static bool bind_any(int s, uint16_t port) {
  sockaddr_in a;
  memset(&a, 0, sizeof a);
  a.sin_family      = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  // The port goes out high byte first: 80 (0x0050) is stored as the bytes 00 50.
  a.sin_port        = htons(port);
  return bind(s, (const sockaddr*)&a, sizeof a) == 0;
}

bool SYS_tcp_bind_any(int s, uint16_t port) { return bind_any(s, port); }

bool SYS_tcp_nonblocking(int s) {
  int flags = fcntl(s, F_GETFL, 0);
  // F_SETFL replaces the whole set of status flags, so the current ones are read first and kept.
  return flags >= 0 && fcntl(s, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool SYS_tcp_listen(int s) { return listen(s, SOMAXCONN) == 0; }

SysNetErr SYS_tcp_connect(int s, uint32_t addr_net, uint16_t port) {
  sockaddr_in a;
  memset(&a, 0, sizeof a);
  a.sin_family      = AF_INET;
  a.sin_addr.s_addr = addr_net;
  a.sin_port        = htons(port);
  // On a non-blocking socket the usual result is EINPROGRESS, classed as SYS_NET_WOULDBLOCK;
  // SYS_tcp_poll asked for writability then tells how the attempt ended.
  if (connect(s, (const sockaddr*)&a, sizeof a) == 0) return SYS_NET_OK;
  return classify(errno);
}

long SYS_tcp_send(int s, const void* data, long len, SysNetErr* err) {
  ssize_t n = send(s, data, (size_t)len, MSG_NOSIGNAL);
  // The count may be less than 'len', leaving the rest for the caller to send again; *err is
  // written only on failure.
  if (n >= 0) return (long)n;
  *err = classify(errno);
  return -1;
}

long SYS_tcp_recv(int s, void* buf, long len, SysNetErr* err) {
  ssize_t n = recv(s, buf, (size_t)len, 0);
  if (n >= 0) return (long)n;
  *err = classify(errno);
  return -1;
}

SysNetErr SYS_tcp_shutdown_send(int s) {
  if (shutdown(s, SHUT_WR) == 0) return SYS_NET_OK;
  return classify(errno);
}

void SYS_tcp_close(int s) {
  // The caller's copy of the number is unchanged and must be dropped, since the system may give
  // the same number to the next descriptor opened.
  if (s != SYS_NET_NO_SOCKET) close(s);
}

int SYS_tcp_poll(int s, bool want_read, bool want_write, bool* readable, bool* writable, bool* failed) {
  *readable = *writable = *failed = false;
  pollfd p;
  p.fd      = s;
  // Errors and hang-ups are reported even when neither direction is asked for.
  p.events  = (short)((want_read ? POLLIN : 0) | (want_write ? POLLOUT : 0));
  p.revents = 0;
  int r     = poll(&p, 1, 0);
  // An interrupted poll counts as nothing to report, with all three flags already false.
  if (r < 0) return errno == EINTR ? 0 : -1;
  if (r == 0) return 0;
  *readable = (p.revents & POLLIN) != 0;
  *writable = (p.revents & POLLOUT) != 0;
  *failed   = (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
  if (*writable && !*failed) {
    // A refused connection may show as writable alone: its error is pending.
    int       soerr = 0;
    socklen_t sl    = sizeof soerr;
    // Reading SO_ERROR also clears it, so a later call may not report this failure again.
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, &soerr, &sl) == 0 && soerr != 0) *failed = true;
  }
  return 1;
}

uint32_t SYS_inet_addr(const char* text) {
  in_addr a;
  // inet_aton reads the dotted forms inet_addr reads, without the ambiguity
  // of the all-ones address.
  if (!text || inet_aton(text, &a) == 0) return SYS_NET_ADDR_NONE;
  // In the shorter forms the last number fills the remaining bytes: "10.1" gives 10.0.0.1.
  return a.s_addr;
}

uint32_t SYS_host_ipv4(const char* name) {
  if (!name || !*name) return 0;
  addrinfo hints;
  memset(&hints, 0, sizeof hints);
  hints.ai_family   = AF_INET;
  // Without a socket type the resolver may list the same address once for each type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res     = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &res) != 0 || !res) return 0;
  uint32_t out = 0;
  for (addrinfo* r = res; r; r = r->ai_next) {
    if (r->ai_family == AF_INET && r->ai_addr) {
      // Copied out by value, because the list is freed before the return.
      out = ((const sockaddr_in*)r->ai_addr)->sin_addr.s_addr;
      break;
    }
  }
  freeaddrinfo(res);
  return out;
}

bool SYS_host_name(char* name, int size) {
  if (!name || size <= 0) return false;
  name[0] = 0;
  if (gethostname(name, (size_t)size) != 0) return false;
  // A name cut to fit may come back without its terminator.
  name[size - 1] = 0;
  return name[0] != 0;
}

// ---------------------------------------------------------------------------
// UDP
// ---------------------------------------------------------------------------
int SYS_udp_open() {
  int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_UDP);
  return s < 0 ? SYS_NET_NO_SOCKET : s;
}

bool SYS_udp_buffers(int s, int bytes) {
  // Linux limits an oversized request without failing it, so true does not promise the full size.
  return setsockopt(s, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes) == 0 &&
         setsockopt(s, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes) == 0;
}

bool SYS_udp_reuse(int s) {
  int one = 1;
  return setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) == 0;
}

bool SYS_udp_bind_any(int s, uint16_t port) { return bind_any(s, port); }

uint16_t SYS_udp_port(int s) {
  sockaddr_in a;
  socklen_t   len = sizeof a;
  memset(&a, 0, sizeof a);
  // After a bind to port 0 this yields the port the system chose.
  if (getsockname(s, (sockaddr*)&a, &len) != 0 || a.sin_family != AF_INET) return 0;
  return ntohs(a.sin_port);
}

long SYS_udp_sendto(int s, const void* data, long len, uint32_t addr_net, uint16_t port) {
  sockaddr_in a;
  memset(&a, 0, sizeof a);
  a.sin_family      = AF_INET;
  a.sin_addr.s_addr = addr_net;
  a.sin_port        = htons(port);
  ssize_t n         = sendto(s, data, (size_t)len, MSG_NOSIGNAL, (const sockaddr*)&a, sizeof a);
  return n < 0 ? -1 : (long)n;
}

long SYS_udp_recvfrom(int s, void* buf, long len, uint32_t* from_net) {
  sockaddr_in a;
  socklen_t   alen = sizeof a;
  memset(&a, 0, sizeof a);
  ssize_t n = recvfrom(s, buf, (size_t)len, 0, (sockaddr*)&a, &alen);
  // A result of 0 is an empty datagram, not an end as in TCP; on failure *from_net stays
  // untouched.
  if (n < 0) return -1;
  if (from_net) *from_net = a.sin_addr.s_addr;
  return (long)n;
}

void SYS_udp_close(int s) {
  if (s != SYS_NET_NO_SOCKET) close(s);
}

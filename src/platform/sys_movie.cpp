// sys_movie.cpp -- the movie encoder over libavformat, libavcodec and
// libswscale, opened at run time; one movie at a time.
// Runs: main thread only (sys_movie.h). Reads and writes no global record.
//
// The libraries are opened by their ABI names (the development files'
// major versions, checked against the headers at build time), so that a
// start loads them only when the recorder starts up, and a machine without
// them runs without movies.

#include "platform/sys_movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include <cerrno>
#include <string>

#include "platform/sys_test_seams.h"

namespace {

#define SYS_STR2(x) #x
#define SYS_STR(x)  SYS_STR2(x)
constexpr const char* AVFORMAT_LIBRARY = "libavformat.so." SYS_STR(LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* AVCODEC_LIBRARY  = "libavcodec.so." SYS_STR(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* AVUTIL_LIBRARY   = "libavutil.so." SYS_STR(LIBAVUTIL_VERSION_MAJOR);
constexpr const char* SWSCALE_LIBRARY  = "libswscale.so." SYS_STR(LIBSWSCALE_VERSION_MAJOR);

// The entries the encoder uses.
struct SysAv {
  decltype(&::av_guess_format)                 av_guess_format;
  decltype(&::avformat_alloc_output_context2)  avformat_alloc_output_context2;
  decltype(&::avformat_new_stream)             avformat_new_stream;
  decltype(&::avio_open)                       avio_open;
  decltype(&::avio_closep)                     avio_closep;
  decltype(&::avformat_write_header)           avformat_write_header;
  decltype(&::av_write_frame)                  av_write_frame;
  decltype(&::av_write_trailer)                av_write_trailer;
  decltype(&::avformat_free_context)           avformat_free_context;
  decltype(&::avcodec_find_encoder)            avcodec_find_encoder;
  decltype(&::avcodec_alloc_context3)          avcodec_alloc_context3;
  decltype(&::avcodec_open2)                   avcodec_open2;
  decltype(&::avcodec_send_frame)              avcodec_send_frame;
  decltype(&::avcodec_receive_packet)          avcodec_receive_packet;
  decltype(&::avcodec_free_context)            avcodec_free_context;
  decltype(&::av_packet_alloc)                 av_packet_alloc;
  decltype(&::av_packet_free)                  av_packet_free;
  decltype(&::av_packet_unref)                 av_packet_unref;
  decltype(&::av_frame_alloc)                  av_frame_alloc;
  decltype(&::av_frame_free)                   av_frame_free;
  decltype(&::av_frame_get_buffer)             av_frame_get_buffer;
  decltype(&::av_dict_set)                     av_dict_set;
  decltype(&::av_dict_free)                    av_dict_free;
  decltype(&::av_log_set_level)                av_log_set_level;
  decltype(&::av_rescale_q)                    av_rescale_q;
  decltype(&::sws_getContext)                  sws_getContext;
  decltype(&::sws_scale)                       sws_scale;
  decltype(&::sws_freeContext)                 sws_freeContext;
};

// The open libraries' table; 'tried' once the first open was attempted
// (a test may ask for another attempt).
struct AvLibs {
  bool  tried = false;
  bool  ok    = false;
  SysAv t{};
  const char* names[4] = {nullptr, nullptr, nullptr, nullptr};  // tests: in place of the shipped names
};
AvLibs g_av;

// The open movie's objects, all null while none is open.
struct Movie {
  AVFormatContext* oc     = nullptr;
  AVStream*        st     = nullptr;
  AVCodecContext*  enc    = nullptr;
  AVFrame*         frame  = nullptr;
  AVPacket*        pkt    = nullptr;
  SwsContext*      sws    = nullptr;
  bool             header = false;  // the header was written
  bool             have   = false;  // pkt holds a compressed frame
  int              dx = 0, dy = 0;
  int64_t          next_pts = 0;    // 1/600 s: where the next sample starts
  int64_t          frames   = 0;    // pictures given to the encoder
};
Movie g_mov;

constexpr AVRational MOVIE_TIME_BASE = {1, 600};  // the track's time scale: 600 units a second

template <class F>
bool take_entry(void* lib, const char* entry, F* out) {
  *out = reinterpret_cast<F>(dlsym(lib, entry));
  return *out != nullptr;
}

void open_libs() {
  g_av.tried = true;
  g_av.ok    = false;
  const char* shipped[4] = {AVUTIL_LIBRARY, SWSCALE_LIBRARY, AVCODEC_LIBRARY, AVFORMAT_LIBRARY};
  void*       lib[4]     = {};
  for (int i = 0; i < 4; i++) {
    // Never closed: the libraries keep their own tables to the end.
    lib[i] = dlopen(g_av.names[i] ? g_av.names[i] : shipped[i], RTLD_NOW | RTLD_LOCAL);
    if (!lib[i]) return;
  }
  SysAv& t = g_av.t;
  void*  u = lib[0];
  void*  s = lib[1];
  void*  c = lib[2];
  void*  f = lib[3];
#define T(l, e) take_entry(l, #e, &t.e)
  const bool all = T(f, av_guess_format) && T(f, avformat_alloc_output_context2) && T(f, avformat_new_stream) &&
                   T(f, avio_open) && T(f, avio_closep) && T(f, avformat_write_header) && T(f, av_write_frame) &&
                   T(f, av_write_trailer) && T(f, avformat_free_context) && T(c, avcodec_find_encoder) &&
                   T(c, avcodec_alloc_context3) && T(c, avcodec_open2) && T(c, avcodec_send_frame) &&
                   T(c, avcodec_receive_packet) && T(c, avcodec_free_context) && T(c, av_packet_alloc) &&
                   T(c, av_packet_free) && T(c, av_packet_unref) && T(u, av_frame_alloc) && T(u, av_frame_free) &&
                   T(u, av_frame_get_buffer) && T(u, av_dict_set) && T(u, av_dict_free) && T(u, av_log_set_level) &&
                   T(u, av_rescale_q) && T(s, sws_getContext) && T(s, sws_scale) && T(s, sws_freeContext);
#undef T
  if (!all) return;
  // The libraries' own notes (a deprecated pixel format, a muxer's advice)
  // stay off the terminal; failures come back as error numbers.
  t.av_log_set_level(AV_LOG_ERROR);
  g_av.ok = t.av_guess_format("mov", nullptr, nullptr) != nullptr && t.avcodec_find_encoder(AV_CODEC_ID_MJPEG) != nullptr;
}

const SysAv* av() { return g_av.ok ? &g_av.t : nullptr; }

}  // namespace

bool SYS_movie_available() {
  if (!g_av.tried) open_libs();
  return g_av.ok;
}

int SYS_movie_create(const char* path) {
  const SysAv* a = av();
  if (!a) return AVERROR(ENOSYS);
  SYS_movie_close();
  int r = a->avformat_alloc_output_context2(&g_mov.oc, nullptr, "mov", path);
  if (r < 0) return r;
  if (!g_mov.oc) return AVERROR(ENOMEM);
  // Opened for writing: a file of that name is truncated, that is replaced.
  return a->avio_open(&g_mov.oc->pb, path, AVIO_FLAG_WRITE);
}

int SYS_movie_begin(int dx, int dy) {
  const SysAv* a = av();
  if (!a || !g_mov.oc || !g_mov.oc->pb) return AVERROR(EINVAL);
  g_mov.st = a->avformat_new_stream(g_mov.oc, nullptr);
  if (!g_mov.st) return AVERROR(ENOMEM);
  AVCodecParameters* p = g_mov.st->codecpar;
  p->codec_type        = AVMEDIA_TYPE_VIDEO;
  p->codec_id          = AV_CODEC_ID_MJPEG;
  p->codec_tag         = MKTAG('j', 'p', 'e', 'g');  // the JPEG still-image codec
  p->width             = dx;
  p->height            = dy;
  p->format            = AV_PIX_FMT_YUVJ420P;
  p->color_range       = AVCOL_RANGE_JPEG;
  g_mov.st->time_base  = MOVIE_TIME_BASE;
  g_mov.dx = dx;
  g_mov.dy = dy;
  // The muxer raises a video time scale below 10000 unless told to keep it.
  AVDictionary* opts = nullptr;
  a->av_dict_set(&opts, "video_track_timescale", "600", 0);
  const int r = a->avformat_write_header(g_mov.oc, &opts);
  a->av_dict_free(&opts);
  if (r < 0) return r;
  g_mov.header   = true;
  g_mov.next_pts = 0;
  return 0;
}

int SYS_movie_encoder_open(int dx, int dy) {
  const SysAv* a = av();
  if (!a) return AVERROR(ENOSYS);
  const AVCodec* codec = a->avcodec_find_encoder(AV_CODEC_ID_MJPEG);
  if (!codec) return AVERROR_ENCODER_NOT_FOUND;
  g_mov.enc = a->avcodec_alloc_context3(codec);
  if (!g_mov.enc) return AVERROR(ENOMEM);
  AVCodecContext* e = g_mov.enc;
  e->width          = dx;
  e->height         = dy;
  e->pix_fmt        = AV_PIX_FMT_YUVJ420P;
  e->color_range    = AVCOL_RANGE_JPEG;
  e->time_base      = MOVIE_TIME_BASE;
  e->gop_size       = 0;  // intra only: every frame a key frame
  e->thread_count   = 1;  // the main thread alone: no worker waits on it
  // Normal quality with a fixed quantiser: 4 is the middle of the MJPEG
  // encoder's useful 2 (best) .. 31 range that ffmpeg's own guidance gives
  // for its -q:v, about 75 on the JPEG quality scale.
  e->flags |= AV_CODEC_FLAG_QSCALE;
  e->global_quality = FF_QP2LAMBDA * 4;
  return a->avcodec_open2(e, codec, nullptr);
}

int SYS_movie_buffers(int dx, int dy) {
  const SysAv* a = av();
  if (!a || !g_mov.enc) return AVERROR(EINVAL);
  g_mov.frame = a->av_frame_alloc();
  g_mov.pkt   = a->av_packet_alloc();
  if (!g_mov.frame || !g_mov.pkt) return AVERROR(ENOMEM);
  g_mov.frame->format      = AV_PIX_FMT_YUVJ420P;
  g_mov.frame->width       = dx;
  g_mov.frame->height      = dy;
  g_mov.frame->color_range = AVCOL_RANGE_JPEG;
  int r = a->av_frame_get_buffer(g_mov.frame, 0);
  if (r < 0) return r;
  g_mov.sws = a->sws_getContext(dx, dy, AV_PIX_FMT_ARGB, dx, dy, AV_PIX_FMT_YUVJ420P, SWS_POINT, nullptr, nullptr, nullptr);
  if (!g_mov.sws) return AVERROR(EINVAL);
  g_mov.frames = 0;
  return 0;
}

int SYS_movie_compress(const uint8_t* argb) {
  const SysAv* a = av();
  if (!a || !g_mov.enc || !g_mov.sws) return AVERROR(EINVAL);
  const uint8_t* src[1]    = {argb};
  const int      stride[1] = {g_mov.dx * 4};
  a->sws_scale(g_mov.sws, src, stride, 0, g_mov.dy, g_mov.frame->data, g_mov.frame->linesize);
  g_mov.frame->pts = g_mov.frames++;
  int r = a->avcodec_send_frame(g_mov.enc, g_mov.frame);
  if (r < 0) return r;
  a->av_packet_unref(g_mov.pkt);
  g_mov.have = false;
  r = a->avcodec_receive_packet(g_mov.enc, g_mov.pkt);
  if (r < 0) return r;
  g_mov.have = true;
  return 0;
}

int SYS_movie_add_sample(int32_t duration) {
  const SysAv* a = av();
  if (!a || !g_mov.header || !g_mov.have) return AVERROR(EINVAL);
  AVPacket* p     = g_mov.pkt;
  p->stream_index = g_mov.st->index;
  p->pts = p->dts = a->av_rescale_q(g_mov.next_pts, MOVIE_TIME_BASE, g_mov.st->time_base);
  p->duration     = a->av_rescale_q(duration, MOVIE_TIME_BASE, g_mov.st->time_base);
  p->flags |= AV_PKT_FLAG_KEY;
  g_mov.next_pts += duration;
  const int r = a->av_write_frame(g_mov.oc, p);
  // The muxer copied the data; the packet is the encoder's again.
  a->av_packet_unref(p);
  g_mov.have = false;
  return r < 0 ? r : 0;
}

int SYS_movie_flush() {
  const SysAv* a = av();
  if (!a || !g_mov.header) return AVERROR(EINVAL);
  // An intra-only encoder holds no frame back; the muxer writes out what it
  // buffered.
  const int r = a->av_write_frame(g_mov.oc, nullptr);
  return r < 0 ? r : 0;
}

int SYS_movie_trailer() {
  const SysAv* a = av();
  if (!a || !g_mov.header) return AVERROR(EINVAL);
  const int r = a->av_write_trailer(g_mov.oc);
  g_mov.header = false;
  return r;
}

void SYS_movie_close() {
  const SysAv* a = av();
  if (!a) return;
  if (g_mov.sws) a->sws_freeContext(g_mov.sws);
  if (g_mov.frame) a->av_frame_free(&g_mov.frame);
  if (g_mov.pkt) a->av_packet_free(&g_mov.pkt);
  if (g_mov.enc) a->avcodec_free_context(&g_mov.enc);
  if (g_mov.oc) {
    if (g_mov.oc->pb) a->avio_closep(&g_mov.oc->pb);
    a->avformat_free_context(g_mov.oc);
  }
  g_mov = Movie{};
}

// ---------------------------------------------------------------------------
// Test seams
// ---------------------------------------------------------------------------

void SYS_test_set_movie_library_names(const char* avformat) {
  SYS_movie_close();
  g_av.names[3] = avformat;
  g_av.tried    = false;
  g_av.ok       = false;
}

// movie_reader.h -- the tests' own reading of a recorded movie through
// libavformat and libavcodec (linked to the test executables that include
// it): the video stream's size, time base and tag, each sample's duration,
// and every frame decoded to RGB, top row first.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <string>
#include <vector>

struct MovieRead {
  bool                              ok = false;
  std::string                       why;      // when not ok
  std::string                       format;   // the demuxer's names ("mov,mp4,...")
  int                               width = 0, height = 0;
  AVRational                        time_base{0, 1};
  uint32_t                          codec_tag = 0;
  std::vector<int64_t>              durations;  // each sample's, in time_base units
  std::vector<int64_t>              pts;
  std::vector<std::vector<uint8_t>> rgb;        // each frame, width x height x 3, top row first
  // One pixel of frame f.
  const uint8_t* at(size_t f, int x, int y) const { return rgb[f].data() + ((size_t)y * width + x) * 3; }
};

inline MovieRead read_movie(const std::string& path) {
  MovieRead        m;
  AVFormatContext* fc = nullptr;
  if (avformat_open_input(&fc, path.c_str(), nullptr, nullptr) < 0) {
    m.why = "does not open as a movie";
    return m;
  }
  if (avformat_find_stream_info(fc, nullptr) < 0 || fc->nb_streams != 1) {
    m.why = "not one stream";
    avformat_close_input(&fc);
    return m;
  }
  AVStream* st = fc->streams[0];
  m.format     = fc->iformat->name;
  m.width      = st->codecpar->width;
  m.height     = st->codecpar->height;
  m.time_base  = st->time_base;
  m.codec_tag  = st->codecpar->codec_tag;
  const AVCodec*  dec = avcodec_find_decoder(st->codecpar->codec_id);
  AVCodecContext* dc  = dec ? avcodec_alloc_context3(dec) : nullptr;
  if (!dc || avcodec_parameters_to_context(dc, st->codecpar) < 0 || avcodec_open2(dc, dec, nullptr) < 0) {
    m.why = "no decoder";
    avcodec_free_context(&dc);
    avformat_close_input(&fc);
    return m;
  }
  AVPacket*   pkt = av_packet_alloc();
  AVFrame*    fr  = av_frame_alloc();
  SwsContext* sws = nullptr;
  bool        bad = false;
  while (av_read_frame(fc, pkt) >= 0) {
    m.durations.push_back(pkt->duration);
    m.pts.push_back(pkt->pts);
    if (avcodec_send_packet(dc, pkt) < 0) bad = true;
    av_packet_unref(pkt);
    while (avcodec_receive_frame(dc, fr) >= 0) {
      sws = sws_getCachedContext(sws, fr->width, fr->height, (AVPixelFormat)fr->format, m.width, m.height,
                                 AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
      std::vector<uint8_t> rgb((size_t)m.width * m.height * 3);
      uint8_t*             dst[1]    = {rgb.data()};
      const int            stride[1] = {m.width * 3};
      sws_scale(sws, fr->data, fr->linesize, 0, fr->height, dst, stride);
      m.rgb.push_back(std::move(rgb));
    }
  }
  sws_freeContext(sws);
  av_frame_free(&fr);
  av_packet_free(&pkt);
  avcodec_free_context(&dc);
  avformat_close_input(&fc);
  m.ok = !bad;
  if (bad) m.why = "a sample does not decode";
  return m;
}

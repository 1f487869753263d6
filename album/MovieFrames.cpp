/*
 * Decodes the video stream of a movie file with FFmpeg into RGB QImages and moves through it frame
 * by frame. Impl owns the FFmpeg contexts, while MovieFrames keeps the current frame and its
 * timestamp pts_ in stream time base. Open decodes the first frame and takes its timestamp as
 * position zero. DecodeNext feeds packets to the decoder and receives frames, and SeekBefore jumps
 * to a key frame at or before a timestamp. DecodeUpTo then decodes to the last frame before a
 * limit and parks the frame past it in pending, which the next DecodeNext returns first; stepping
 * back and seeking are built from these.
 */
#include "album/MovieFrames.h"

#include <QFile>
#include <optional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace album {

struct MovieFrames::Impl {
  AVFormatContext* fmt = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* sws = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int stream = -1;
  bool draining = false;
  qint64 firstPts = 0;
  qint64 frameStep = 1;  // one frame in stream time, for frames without a time
  // A frame decoded past a target, handed out by the next DecodeNext.
  std::optional<std::pair<QImage, qint64>> pending;

  // The FFmpeg free functions accept null contexts, so an Impl left half-built by a failing Open
  // is released when it goes out of scope.
  ~Impl() {
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&fmt);
  }
  AVRational TimeBase() const { return fmt->streams[stream]->time_base; }
};

MovieFrames::MovieFrames() = default;
MovieFrames::~MovieFrames() = default;

void MovieFrames::Close() {
  d_.reset();
  frame_ = QImage();
  pts_ = 0;
}

bool MovieFrames::IsOpen() const { return d_ != nullptr; }

bool MovieFrames::Open(const QString& path) {
  // Any earlier movie is released first; on every failure below d_ stays null and IsOpen is false.
  Close();
  error_.clear();
  av_log_set_level(AV_LOG_ERROR);  // the reasons reach the caller through Error()
  auto d = std::make_unique<Impl>();
  const QByteArray name = QFile::encodeName(path);
  char text[256] = {};
  int rc = avformat_open_input(&d->fmt, name.constData(), nullptr, nullptr);
  if (rc < 0) {
    av_strerror(rc, text, sizeof text);
    error_ = QString::fromLocal8Bit(text);
    return false;
  }
  if (avformat_find_stream_info(d->fmt, nullptr) < 0) {
    error_ = QStringLiteral("no stream information");
    return false;
  }
  const AVCodec* decoder = nullptr;
  d->stream = av_find_best_stream(d->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (d->stream < 0 || decoder == nullptr) {
    error_ = QStringLiteral("no video stream");
    return false;
  }
  d->codec = avcodec_alloc_context3(decoder);
  avcodec_parameters_to_context(d->codec, d->fmt->streams[d->stream]->codecpar);
  // Decoding uses no extra threads.
  d->codec->thread_count = 1;
  if (avcodec_open2(d->codec, decoder, nullptr) < 0) {
    error_ = QStringLiteral("the video cannot be decoded");
    return false;
  }
  d->frame = av_frame_alloc();
  d->packet = av_packet_alloc();
  const AVStream* st = d->fmt->streams[d->stream];
  // The average frame rate is preferred; the real base rate serves when the average is unknown.
  AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
  // Example: 25 frames per second with time base 1/12800 gives 12800 / 25 = 512; the step is never
  // below 1.
  if (rate.num > 0 && rate.den > 0) d->frameStep = std::max<qint64>(1, av_rescale_q(1, av_inv_q(rate), st->time_base));
  // d_ is set before DecodeNext, which works through it.
  d_ = std::move(d);
  if (!DecodeNext()) {
    error_ = QStringLiteral("the movie has no frame");
    d_.reset();
    return false;
  }
  // PositionMs counts from this first frame's time.
  d_->firstPts = pts_;
  return true;
}

QSize MovieFrames::FrameSize() const {
  if (!d_) return {};
  return {d_->codec->width, d_->codec->height};
}

qint64 MovieFrames::PositionMs() const {
  if (!d_) return 0;
  // Example: 6400 past the first frame in time base 1/12800 is 500 ms.
  return av_rescale_q(pts_ - d_->firstPts, d_->TimeBase(), AVRational{1, 1000});
}

qint64 MovieFrames::DurationMs() const {
  if (!d_ || d_->fmt->duration <= 0) return 0;
  // The container's duration is in microseconds (AV_TIME_BASE); 0 when the container does not know
  // it.
  return d_->fmt->duration / (AV_TIME_BASE / 1000);
}

bool MovieFrames::DecodeNext() {
  Impl& d = *d_;
  // A frame parked by DecodeUpTo is handed out before decoding goes on.
  if (d.pending) {
    frame_ = std::move(d.pending->first);
    pts_ = d.pending->second;
    d.pending.reset();
    return true;
  }
  for (;;) {
    const int rc = avcodec_receive_frame(d.codec, d.frame);
    if (rc == 0) {
      // A frame without a timestamp is placed one frame step after the current one.
      const qint64 pts = d.frame->best_effort_timestamp != AV_NOPTS_VALUE ? d.frame->best_effort_timestamp
                                                                           : pts_ + d.frameStep;
      const int w = d.frame->width, h = d.frame->height;
      // The conversion context is reused while size and pixel format stay the same; the image
      // keeps the source size.
      d.sws = sws_getCachedContext(d.sws, w, h, static_cast<AVPixelFormat>(d.frame->format), w, h,
                                   AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
      QImage image(w, h, QImage::Format_RGB888);
      // On failure frame_ and pts_ keep the previous frame.
      if (d.sws == nullptr || image.isNull()) {
        av_frame_unref(d.frame);
        return false;
      }
      uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
      int dstStride[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
      sws_scale(d.sws, d.frame->data, d.frame->linesize, 0, h, dst, dstStride);
      av_frame_unref(d.frame);
      frame_ = std::move(image);
      pts_ = pts;
      return true;
    }
    // EOF comes once draining has returned every buffered frame; other errors also end decoding.
    if (rc == AVERROR_EOF) return false;
    if (rc != AVERROR(EAGAIN)) return false;
    if (d.draining) return false;
    const int read = av_read_frame(d.fmt, d.packet);
    if (read < 0) {
      // Once no packet can be read, a null packet asks the decoder for the frames it still holds,
      // and draining stops further reads.
      d.draining = true;
      avcodec_send_packet(d.codec, nullptr);
      continue;
    }
    // Packets of other streams, such as audio, are dropped.
    if (d.packet->stream_index == d.stream) avcodec_send_packet(d.codec, d.packet);
    av_packet_unref(d.packet);
  }
}

bool MovieFrames::SeekBefore(qint64 pts) {
  Impl& d = *d_;
  // A parked frame belongs to the old position and is dropped.
  d.pending.reset();
  // Seeks to the key frame at or before pts; if that fails, to the first frame, allowing a non-key
  // frame.
  if (av_seek_frame(d.fmt, d.stream, pts, AVSEEK_FLAG_BACKWARD) < 0 &&
      av_seek_frame(d.fmt, d.stream, d.firstPts, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0) {
    return false;
  }
  // Flushing keeps frames from before the seek out, and clearing draining lets reading resume
  // after the end was reached.
  avcodec_flush_buffers(d.codec);
  d.draining = false;
  return true;
}

bool MovieFrames::DecodeUpTo(qint64 limit, bool inclusive) {
  QImage last;
  qint64 lastPts = 0;
  bool got = false;
  while (DecodeNext()) {
    // With inclusive, a frame exactly at the limit is kept; otherwise only frames strictly before
    // it.
    if (inclusive ? pts_ > limit : pts_ >= limit) {
      d_->pending = std::make_pair(frame_, pts_);
      break;
    }
    last = frame_;
    lastPts = pts_;
    got = true;
  }
  // No frame before the limit means the seek landed past it; got stays false and the caller seeks
  // further back or takes the parked frame.
  if (got) {
    frame_ = std::move(last);
    pts_ = lastPts;
  }
  return got;
}

bool MovieFrames::ToStart() {
  if (!d_) return false;
  const qint64 before = pts_;
  if (!SeekBefore(d_->firstPts) || !DecodeNext()) return false;
  // True only when the shown frame changed.
  return pts_ != before;
}

bool MovieFrames::StepForward() {
  if (!d_) return false;
  const QImage kept = frame_;
  const qint64 keptPts = pts_;
  // At the end of the movie the current frame stays.
  if (DecodeNext()) return true;
  frame_ = kept;
  pts_ = keptPts;
  return false;
}

bool MovieFrames::StepBack() {
  // No frame lies before the first one.
  if (!d_ || pts_ <= d_->firstPts) return false;
  const qint64 target = pts_;
  const QImage kept = frame_;
  // A key frame can lie after the requested time in badly indexed files:
  // go back further until a frame before the target turns up.
  for (qint64 back = 1; back <= 64 * d_->frameStep + 1; back = back * 4 + d_->frameStep) {
    // Example with frameStep 512: seeks go 1, 516, 2576 and 10816 before the target, then stop
    // because 43776 passes the limit 64 * 512 + 1 = 32769.
    if (!SeekBefore(target - back)) break;
    if (DecodeUpTo(target, false)) return true;
  }
  // Last resort: from the start.
  if (SeekBefore(d_->firstPts) && DecodeUpTo(target, false)) return true;
  frame_ = kept;
  pts_ = target;
  // When no earlier frame could be decoded, the old frame is restored and the decoder is moved
  // back to its position.
  SeekTo(PositionMs());
  return false;
}

bool MovieFrames::ToEnd() {
  if (!d_) return false;
  const qint64 before = pts_;
  const AVStream* st = d_->fmt->streams[d_->stream];
  // The end comes from the stream's duration, or else from the container's rescaled to stream
  // time: 10,000,000 microseconds in time base 1/12800 is 128000.
  qint64 end = st->duration != AV_NOPTS_VALUE && st->duration > 0
                   ? d_->firstPts + st->duration
                   : (d_->fmt->duration > 0 ? av_rescale_q(d_->fmt->duration, AVRational{1, AV_TIME_BASE}, st->time_base)
                                            : 0);
  // With the end unknown, stepping starts from the current frame and decodes all the rest.
  if (end > 0) SeekBefore(end);
  // The last frame that decodes stays current.
  while (StepForward()) {
  }
  return pts_ != before;
}

bool MovieFrames::SeekTo(qint64 ms) {
  if (!d_) return false;
  // Milliseconds are turned into stream time counted from the first frame.
  const qint64 target = d_->firstPts + av_rescale_q(ms, AVRational{1, 1000}, d_->TimeBase());
  if (!SeekBefore(target)) return false;
  if (DecodeUpTo(target, true)) return true;
  // With no frame at or before the target, the first frame after it, parked by DecodeUpTo, is
  // taken.
  return DecodeNext();
}

QImage FirstMovieFrame(const QString& path) {
  MovieFrames movie;
  // An empty image when the movie cannot be opened or has no frame.
  if (!movie.Open(path)) return {};
  return movie.Frame();
}

}  // namespace album

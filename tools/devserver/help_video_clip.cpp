/*
 * Encodes a three-second MPEG-4 clip into an MP4 file and returns its bytes, or an empty array
 * when a step fails. Each frame is painted straight into YUV planes and sent to the encoder, and
 * the packets that come out go to a temporary file, which is read back once complete. Owning
 * pointers release the FFmpeg objects on early returns. The order matters: open the encoder, write
 * the header, send the frames, flush, write the trailer, close, read.
 */
#include "help_video_clip.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kFramesPerSecond = 25;
constexpr int kSeconds = 3;

struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct OutputDeleter {
    void operator()(AVFormatContext* format) const {
        // Freeing the context does not close its output, so that comes first; pb is null if the
        // file was not opened or is already closed.
        if (format->pb) avio_closep(&format->pb);
        avformat_free_context(format);
    }
};

// Each frame fades from `from` to `to` over the clip, with a bar that sweeps
// across, so that playing, pausing and seeking are visible.
void paint(AVFrame& frame, int index, QColor from, QColor to) {
    // Runs from 0 at index 0 to 1 at index 74, the last frame.
    const double t = static_cast<double>(index) / (kFramesPerSecond * kSeconds - 1);
    const QColor mixed = QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                                          from.greenF() + (to.greenF() - from.greenF()) * t,
                                          from.blueF() + (to.blueF() - from.blueF()) * t);
    // Limited-range brightness: black gives 16 and white 16 + 219 = 235, the value of the bar. The
    // chroma values below are centred on 128.
    const auto luma = [](const QColor& c) {
        return static_cast<uint8_t>(16 + 65.481 * c.redF() + 128.553 * c.greenF() + 24.966 * c.blueF());
    };
    const uint8_t cb = static_cast<uint8_t>(128 - 37.797 * mixed.redF() - 74.203 * mixed.greenF() + 112.0 * mixed.blueF());
    const uint8_t cr = static_cast<uint8_t>(128 + 112.0 * mixed.redF() - 93.786 * mixed.greenF() - 18.214 * mixed.blueF());
    // Ends at 288, so the 32-pixel bar stays within the 320 columns.
    const int barStart = static_cast<int>(t * (kWidth - 32));
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = frame.data[0] + y * frame.linesize[0];
        for (int x = 0; x < kWidth; ++x) row[x] = x >= barStart && x < barStart + 32 ? 235 : luma(mixed);
    }
    // 4:2:0 video keeps one chroma sample per 2x2 pixels, hence half the rows and columns. Rows
    // are stepped by linesize, as they may be padded.
    for (int y = 0; y < kHeight / 2; ++y) {
        std::fill_n(frame.data[1] + y * frame.linesize[1], kWidth / 2, cb);
        std::fill_n(frame.data[2] + y * frame.linesize[2], kWidth / 2, cr);
    }
}

bool drain(AVCodecContext& codec, AVFormatContext& format, AVStream& stream, AVPacket& packet) {
    while (true) {
        const int received = avcodec_receive_packet(&codec, &packet);
        // EAGAIN means the encoder wants another frame, EOF that it is fully flushed; both end the
        // loop as success.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
        if (received < 0) return false;
        // The muxer may change the stream's time base when it writes the header, so packet times
        // are converted from the encoder's units of 1/25 s.
        av_packet_rescale_ts(&packet, codec.time_base, stream.time_base);
        packet.stream_index = stream.index;
        if (av_interleaved_write_frame(&format, &packet) < 0) return false;
    }
}

}  // namespace

QByteArray makeHelpVideoClip(QColor from, QColor to) {
    // The MP4 muxer seeks back to write its index, so the clip goes through
    // a file of a private temporary directory.
    QTemporaryDir dir;
    if (!dir.isValid()) return {};
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("clip.mp4")));

    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) return {};
    AVFormatContext* rawFormat = nullptr;
    if (avformat_alloc_output_context2(&rawFormat, nullptr, "mp4", path.constData()) < 0 || !rawFormat) return {};
    std::unique_ptr<AVFormatContext, OutputDeleter> format(rawFormat);
    std::unique_ptr<AVCodecContext, CodecContextDeleter> codec(avcodec_alloc_context3(encoder));
    if (!codec) return {};
    codec->width = kWidth;
    codec->height = kHeight;
    codec->time_base = AVRational{1, kFramesPerSecond};
    codec->framerate = AVRational{kFramesPerSecond, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->gop_size = kFramesPerSecond;
    codec->bit_rate = 400'000;
    // MP4 keeps the codec's setup data in its header, and the encoder must know this before it is
    // opened.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(codec.get(), encoder, nullptr) < 0) return {};
    AVStream* stream = avformat_new_stream(format.get(), nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, codec.get()) < 0) return {};
    stream->time_base = codec->time_base;
    if (avio_open(&format->pb, path.constData(), AVIO_FLAG_WRITE) < 0) return {};
    if (avformat_write_header(format.get(), nullptr) < 0) return {};

    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    if (!frame || !packet) return {};
    frame->format = codec->pix_fmt;
    frame->width = kWidth;
    frame->height = kHeight;
    if (av_frame_get_buffer(frame.get(), 0) < 0) return {};
    for (int index = 0; index < kFramesPerSecond * kSeconds; ++index) {
        // The encoder may still hold the previous frame's buffer; this gives the frame its own
        // copy instead of painting over that one.
        if (av_frame_make_writable(frame.get()) < 0) return {};
        paint(*frame, index, from, to);
        frame->pts = index;
        if (avcodec_send_frame(codec.get(), frame.get()) < 0) return {};
        if (!drain(*codec, *format, *stream, *packet)) return {};
    }
    // A null frame starts the flush, which brings out packets the encoder still holds; without it
    // the end of the clip could be lost.
    if (avcodec_send_frame(codec.get(), nullptr) < 0 || !drain(*codec, *format, *stream, *packet)) return {};
    if (av_write_trailer(format.get()) < 0) return {};
    // Closing writes out buffered bytes before the file is read, and sets pb to null so that the
    // deleter does not close it again.
    avio_closep(&format->pb);

    QFile file(dir.filePath(QStringLiteral("clip.mp4")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

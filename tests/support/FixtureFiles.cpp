/*
 * Builds fixtures with the format libraries themselves: minizip writes packages to disk, while
 * libpng and libvorbis produce bytes gathered in a string. For a PNG, libpng calls back with each
 * piece of output; for an Ogg tone, the code drains packets and pages from the encoder itself.
 * Failed ZIP writes and libpng errors surface as std::runtime_error. The functions share no state,
 * so they can be called in any order.
 */
#include "support/FixtureFiles.h"

#include <png.h>
#include <vorbis/vorbisenc.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace testsupport {

void WriteZip(const std::string& path, const ZipEntries& entries, bool stored) {
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) throw std::runtime_error("cannot create " + path);
    for (const auto& [entry, bytes] : entries) {
        zip_fileinfo info{};
        // The chain stops at the first failing step; the archive is then closed before the throw,
        // which leaves a partial file at path.
        if (zipOpenNewFileInZip(zip, entry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                stored ? 0 : Z_DEFLATED, Z_DEFAULT_COMPRESSION) != ZIP_OK ||
            zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK ||
            zipCloseFileInZip(zip) != ZIP_OK) {
            zipClose(zip, nullptr);
            throw std::runtime_error("cannot write " + entry + " into " + path);
        }
    }
    // Closing writes the central directory, without which the archive cannot be read, so its
    // result counts too.
    if (zipClose(zip, nullptr) != ZIP_OK) throw std::runtime_error("cannot close " + path);
}

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}
// Given a null flush callback, libpng may use its default, which would treat the string as a FILE.
void NoFlush(png_structp) {}

void AppendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

}  // namespace

std::string EncodePng(const PngSpec& spec) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error during the calls below jumps back here with a nonzero value, and becomes an
    // exception once the structs are freed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the fixture");
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // An incomplete last triple is dropped: 7 bytes give two colours.
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3)
        palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    std::vector<unsigned char> trns = spec.trns;
    png_color_16 key{};
    if (!trns.empty()) {
        if (spec.colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
        } else {
            // One key serves both cases: grey reads the first byte, RGB all three, and missing
            // bytes count as 0.
            key.gray = key.red = trns[0];
            key.green = trns.size() > 1 ? trns[1] : 0;
            key.blue = trns.size() > 2 ? trns[2] : 0;
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    png_write_info(png, info);
    // The row size follows from the data, so any depth or colour type works: 16 bytes over 2 rows
    // give 8 each. Height must not be 0, and pixels must hold every row in full.
    const size_t rowBytes = spec.pixels.size() / static_cast<size_t>(spec.height);
    for (int y = 0; y < spec.height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(spec.pixels.data() + y * rowBytes));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string EncodeRgbaPng(int w, int h, const std::vector<uint8_t>& rgba) {
    PngSpec spec;
    spec.width = w;
    spec.height = h;
    spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    spec.pixels.assign(rgba.begin(), rgba.end());
    return EncodePng(spec);
}

std::string MakeOgg(int channels, int rate, double seconds, float amplitude, double hertz) {
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, 0.5f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::string out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing forces the headers onto pages of their own, since Vorbis audio must begin on a
    // fresh page.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);

    const long total = std::lround(seconds * rate);
    const double step = 2.0 * M_PI * hertz / rate;
    long written = 0;
    bool ended = false;
    while (!ended) {
        if (written <= total) {  // one last call with 0 frames marks the end
            const long chunk = std::min<long>(1024, total - written);
            if (chunk > 0) {
                float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
                for (long i = 0; i < chunk; ++i) {
                    // Counting from the start of the tone, not of the chunk, keeps the wave
                    // continuous across chunks.
                    float v = amplitude *
                              static_cast<float>(std::sin(step * static_cast<double>(written + i)));
                    for (int c = 0; c < channels; ++c) buffer[c][i] = v;
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            // The extra 1 steps past total, so the end is marked once: 2500 frames go in as 1024,
            // 1024, 452 and 0, leaving written at 2501.
            written += chunk > 0 ? chunk : 1;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    AppendPage(out, page);
                    // The end mark travels through the last packet to its page, and only that page
                    // stops the outer loop.
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }

    // The block and encoder state refer to the info, so it is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace testsupport

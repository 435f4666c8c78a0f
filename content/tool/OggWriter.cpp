/*
 * Runs mono samples through the libvorbis analysis chain and gathers the resulting Ogg pages in a
 * string. Samples go in by chunks, the encoder gives back blocks once it has enough, blocks become
 * packets and packets fill pages. The three header packets have to enter the stream before any
 * audio.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace {
void Flush(ogg_stream_state& os, std::string& out, bool force) {
    ogg_page page;
    // pageout yields a page only once enough data has gathered; flush forces out whatever is
    // pending.
    while (force ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
        out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    }
}
}  // namespace

std::string EncodeOgg(const std::vector<float>& samples, int rate) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.0f) != 0) throw std::runtime_error("vorbis encoder refused its settings");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x51560001);

    std::string out;
    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    // Forced, because Vorbis in Ogg requires the audio to begin on a fresh page after the headers.
    Flush(os, out, true);

    const size_t chunk = 4096;
    for (size_t pos = 0;; pos += chunk) {
        size_t n = pos < samples.size() ? std::min(chunk, samples.size() - pos) : 0;
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i) buf[0][i] = std::clamp(samples[pos + i], -1.f, 1.f);
        }
        // A count of 0 tells the encoder that the input has ended. The loop therefore makes one
        // more pass after the last sample, which drains the final blocks before it breaks.
        vorbis_analysis_wrote(&vd, int(n));
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                Flush(os, out, false);
            }
        }
        if (n == 0) break;
    }
    Flush(os, out, true);
    ogg_stream_clear(&os);
    // The block and the analysis state go before vi, which they still refer to.
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

#include "platform/audio/DecodeOgg.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace audio {
namespace {

// The caller's bytes as a file for libvorbisfile.
struct MemoryFile {
    const unsigned char* data;
    size_t size;
    size_t pos;
};

// Works like fread and counts whole items, not bytes: with 10 bytes left, size 4 and count 5, it
// copies 2 items and moves the cursor by 8. At the end it returns 0.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
    MemoryFile* file = static_cast<MemoryFile*>(source);
    // Avoids dividing by zero on the next line.
    if (size == 0) return 0;
    size_t items = (file->size - file->pos) / size;
    if (items > count) items = count;
    std::memcpy(out, file->data + file->pos, items * size);
    file->pos += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    MemoryFile* file = static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(file->pos);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(file->size);
    else if (whence != SEEK_SET) return -1;
    ogg_int64_t target = base + offset;
    // A target equal to the size is allowed, since seeking to the end is normal. Keeping the
    // cursor within 0 to size also stops the subtraction in ReadMemory from wrapping.
    if (target < 0 || target > static_cast<ogg_int64_t>(file->size)) return -1;
    file->pos = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->pos);
}

// A decoded sound may fill at most this many samples of the mix format
// (256 MiB, about 23 minutes of stereo at 48 kHz); a longer one is refused.
constexpr size_t kMaxSamples = (size_t{256} << 20) / sizeof(int16_t);
// The converter holds back and then converts hundreds of source frames at a
// time (its filter's reach, 512 frames when it raises the rate), so a source
// rate far below the mix rate makes one step alone huge (hundreds of MiB at
// 1 Hz); rates more than this many times slower than the mix are refused.
constexpr long kMaxUpsampling = 1024;
// Decoded source goes into the converter in pieces of at most this many mix
// frames once converted, so no single put converts much at once.
constexpr long kPieceFrames = 1 << 16;

// Converts one run of 16-bit frames of one format into the mix format,
// appending to `pcm` and refusing to make it longer than kMaxSamples.
class Converter {
public:
    Converter(std::vector<int16_t>& pcm, int mixRate)
        : pcm_(pcm), limit_(pcm.size() + kMaxSamples), mixRate_(mixRate) {}
    ~Converter() { close(); }

    // Makes sure the converter takes `channels` at `rate`; flushes the previous format.
    FMOD_RESULT use(int channels, int rate) {
        if (stream_ && channels == channels_ && rate == rate_) return FMOD_OK;
        if (stream_) {
            FMOD_RESULT flushed = drain(true);
            if (flushed != FMOD_OK) return flushed;
        }
        close();
        stream_ = SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, 2, mixRate_);
        channels_ = channels;
        rate_ = rate;
        // Source frames whose conversion stays within one piece: at least one, and
        // no more than a piece's worth when the source is faster than the mix.
        long long frames = std::clamp<long long>(static_cast<long long>(kPieceFrames) * rate / mixRate_, 1, kPieceFrames);
        pieceBytes_ = static_cast<int>(frames) * channels * 2;
        return stream_ ? FMOD_OK : FMOD_ERR_MEMORY;
    }

    // Converts `count` bytes of whole source frames piece by piece, moving each piece's output into pcm.
    FMOD_RESULT put(const char* bytes, int count) {
        for (int done = 0; done < count; done += pieceBytes_) {
            int piece = std::min(pieceBytes_, count - done);
            if (SDL_AudioStreamPut(stream_, bytes + done, piece) != 0) return FMOD_ERR_MEMORY;
            FMOD_RESULT drained = drain(false);
            if (drained != FMOD_OK) return drained;
        }
        return FMOD_OK;
    }

    // Moves what is converted into pcm; `flush` also pushes out the converter's tail.
    FMOD_RESULT drain(bool flush) {
        if (!stream_) return FMOD_OK;
        if (flush && SDL_AudioStreamFlush(stream_) != 0) return FMOD_ERR_MEMORY;
        int available = SDL_AudioStreamAvailable(stream_);
        if (available <= 0) return FMOD_OK;
        size_t old = pcm_.size();
        size_t wanted = old + static_cast<size_t>(available) / sizeof(int16_t);
        if (wanted > limit_) return FMOD_ERR_FORMAT;  // longer than a sound may be
        // Grows by doubling as usual, but never past the limit.
        if (wanted > pcm_.capacity()) pcm_.reserve(std::min(std::max(wanted, 2 * pcm_.capacity()), limit_));
        pcm_.resize(wanted);
        int got = SDL_AudioStreamGet(stream_, pcm_.data() + old, available);
        if (got < 0) return FMOD_ERR_MEMORY;
        pcm_.resize(old + static_cast<size_t>(got) / sizeof(int16_t));
        return FMOD_OK;
    }

private:
    void close() {
        if (stream_) SDL_FreeAudioStream(stream_);
        stream_ = nullptr;
    }

    std::vector<int16_t>& pcm_;
    const size_t limit_;
    const int mixRate_;
    SDL_AudioStream* stream_ = nullptr;
    int channels_ = 0;
    int rate_ = 0;
    int pieceBytes_ = 0;
};

}  // namespace

FMOD_RESULT DecodeOgg(const unsigned char* data, size_t size, int rate, std::vector<int16_t>& pcm) {
    MemoryFile file{data, size, 0};
    ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File vorbis;
    // On failure the library has already cleared the structure.
    if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0) return FMOD_ERR_FORMAT;

    FMOD_RESULT result = FMOD_OK;
    Converter converter(pcm, rate);
    char buffer[8192];
    int link = -1;
    for (;;) {
        int current = 0;
        long got = ov_read(&vorbis, buffer, sizeof buffer, 0, 2, 1, &current);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
        if (got < 0) {
            result = FMOD_ERR_FILE_BAD;
            break;
        }
        if (current != link) {  // chained streams may change format
            link = current;
            vorbis_info* info = ov_info(&vorbis, current);
            if (!info || (info->channels != 1 && info->channels != 2) || info->rate > INT_MAX ||
                info->rate * kMaxUpsampling < rate) {
                result = FMOD_ERR_FORMAT;
                break;
            }
            result = converter.use(info->channels, static_cast<int>(info->rate));
            if (result != FMOD_OK) break;
        }
        result = converter.put(buffer, static_cast<int>(got));
        if (result != FMOD_OK) break;
    }
    if (result == FMOD_OK) result = converter.drain(true);
    ov_clear(&vorbis);
    return result;
}

}  // namespace audio

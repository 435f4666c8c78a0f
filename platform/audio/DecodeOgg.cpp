/*
 * Turns a compressed stream held in memory into 16-bit stereo at the requested rate. libvorbisfile
 * pulls bytes through the read, seek and tell callbacks, which share one cursor in MemoryFile.
 * Each decoded block is put into an SDL audio stream held by Converter, and whatever is ready is
 * appended to the caller's vector. A chained link with another channel count or rate replaces that
 * stream, and a flush at the end collects what it still holds.
 */
#include "platform/audio/DecodeOgg.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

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

// Converts one run of 16-bit frames of one format into the mix format.
class Converter {
public:
    ~Converter() { close(); }

    // Makes sure the converter takes `channels` at `rate`; flushes the previous format.
    bool use(int channels, int rate, int mixRate, std::vector<int16_t>& pcm) {
        if (stream_ && channels == channels_ && rate == rate_) return true;
        // The old format's tail has to reach `pcm` before the stream is freed, or the end of the
        // previous link would be lost.
        if (stream_ && !drain(pcm, true)) return false;
        close();
        stream_ = SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, 2, mixRate);
        channels_ = channels;
        rate_ = rate;
        return stream_ != nullptr;
    }

    bool put(const char* bytes, int count) { return SDL_AudioStreamPut(stream_, bytes, count) == 0; }

    // Moves what is converted into `pcm`; `flush` also pushes out the converter's tail.
    bool drain(std::vector<int16_t>& pcm, bool flush) {
        if (!stream_) return true;
        if (flush && SDL_AudioStreamFlush(stream_) != 0) return false;
        int available = SDL_AudioStreamAvailable(stream_);
        if (available <= 0) return true;
        size_t old = pcm.size();
        // SDL counts bytes while the vector counts samples: 4096 available bytes add 2048 entries,
        // or 1024 stereo frames. The second resize trims the vector to what was delivered.
        pcm.resize(old + static_cast<size_t>(available) / sizeof(int16_t));
        int got = SDL_AudioStreamGet(stream_, pcm.data() + old, available);
        if (got < 0) return false;
        pcm.resize(old + static_cast<size_t>(got) / sizeof(int16_t));
        return true;
    }

private:
    void close() {
        if (stream_) SDL_FreeAudioStream(stream_);
        stream_ = nullptr;
    }

    SDL_AudioStream* stream_ = nullptr;
    int channels_ = 0;
    int rate_ = 0;
};

}  // namespace

FMOD_RESULT DecodeOgg(const unsigned char* data, size_t size, int rate, std::vector<int16_t>& pcm) {
    MemoryFile file{data, size, 0};
    // The null close callback leaves the bytes with the caller.
    ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File vorbis;
    // On failure the library has already cleared the structure.
    if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0) return FMOD_ERR_FORMAT;

    FMOD_RESULT result = FMOD_OK;
    Converter converter;
    char buffer[8192];
    int link = -1;
    for (;;) {
        int current = 0;
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples, which must match
        // the AUDIO_S16LSB input of the converter.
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
            if (!info || (info->channels != 1 && info->channels != 2)) {
                result = FMOD_ERR_FORMAT;
                break;
            }
            if (!converter.use(info->channels, static_cast<int>(info->rate), rate, pcm)) {
                result = FMOD_ERR_MEMORY;
                break;
            }
        }
        if (!converter.put(buffer, static_cast<int>(got)) || !converter.drain(pcm, false)) {
            result = FMOD_ERR_MEMORY;
            break;
        }
    }
    // Rate conversion can hold samples back until flushed. After an earlier error this is skipped,
    // and `pcm` keeps whatever was appended so far.
    if (result == FMOD_OK && !converter.drain(pcm, true)) result = FMOD_ERR_MEMORY;
    ov_clear(&vorbis);
    return result;
}

}  // namespace audio

/*
 * Plays decoded sounds by mixing a fixed array of channels into float stereo on SDL's audio
 * callback. init allocates the channels and opens the device, createSound decodes data into a
 * Sound, and playSound points a channel at it; mixLocked then advances that channel until the
 * sound ends. A channel is free exactly when its `sound_` is null. Callers and the callback share
 * the channels under `lock_`, and release closes the device before anything is freed.
 */
#include "platform/audio/System.h"

#include <SDL.h>

#include <algorithm>

#include "platform/audio/AudioTestHooks.h"
#include "platform/audio/Channel.h"
#include "platform/audio/ChannelGroup.h"
#include "platform/audio/DecodeOgg.h"
#include "platform/audio/Sound.h"

namespace {
constexpr int kMixRate = 48000;
constexpr int kMaxChannels = 4096;
// Brings 16-bit samples into the float range: -32768 becomes -1.0 and 16384 becomes 0.5.
constexpr float kSampleScale = 1.0f / 32768.0f;
}  // namespace

FMOD_RESULT FMOD_System_Create(FMOD::System** system) {
    if (!system) return FMOD_ERR_INVALID_PARAM;
    *system = nullptr;
    FMOD_RESULT forced = platform::audiotest::hooks().createResult;
    if (forced != FMOD_OK) return forced;
    *system = new FMOD::System();
    return FMOD_OK;
}

namespace FMOD {

System::System() = default;

System::~System() {
    // Deletes directly instead of calling Sound::release, which would erase from the list this
    // loop is walking.
    for (Sound* sound : sounds_) delete sound;
    for (ChannelGroup* group : groups_) delete group;
    delete[] channels_;
}

bool System::startSdlAudio() {
    // The flag limits this to one successful start, matched by the single SDL_QuitSubSystem in
    // release. A failed start is tried again on the next call.
    if (!sdlAudio_) sdlAudio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return sdlAudio_;
}

FMOD_RESULT System::getNumDrivers(int* numdrivers) {
    if (!numdrivers) return FMOD_ERR_INVALID_PARAM;
    const platform::audiotest::Hooks& hooks = platform::audiotest::hooks();
    if (hooks.driversResult != FMOD_OK) return hooks.driversResult;
    // A negative hook count means no forced value, so SDL is asked instead.
    if (hooks.driverCount >= 0) {
        *numdrivers = hooks.driverCount;
        return FMOD_OK;
    }
    if (!startSdlAudio()) {
        *numdrivers = 0;
        return FMOD_OK;
    }
    int count = SDL_GetNumAudioDevices(0);
    // A negative count means SDL cannot list its devices, not that there are
    // none: the default device may still open, and init falls back if not.
    *numdrivers = count < 0 ? 1 : count;
    return FMOD_OK;
}

FMOD_RESULT System::setOutput(FMOD_OUTPUTTYPE output) {
    if (initialised_) return FMOD_ERR_INITIALIZED;
    if (output != FMOD_OUTPUTTYPE_AUTODETECT && output != FMOD_OUTPUTTYPE_NOSOUND) return FMOD_ERR_INVALID_PARAM;
    output_ = output;
    return FMOD_OK;
}

FMOD_RESULT System::init(int maxchannels, FMOD_INITFLAGS, void*) {
    if (initialised_) return FMOD_ERR_INITIALIZED;
    if (maxchannels < 1 || maxchannels > kMaxChannels) return FMOD_ERR_INVALID_PARAM;
    channels_ = new Channel[static_cast<size_t>(maxchannels)];
    channelCount_ = maxchannels;
    // ChannelControl locks through this pointer, so it is set before playSound can hand out a
    // channel.
    for (int i = 0; i < channelCount_; ++i) channels_[i].system_ = this;
    mixRate_ = kMixRate;
    // Set before the device is tried, so a failed open still leaves a system that accepts sounds
    // and refuses a second init.
    initialised_ = true;
    if (output_ == FMOD_OUTPUTTYPE_NOSOUND) return FMOD_OK;

    if (startSdlAudio()) {
        SDL_AudioSpec want{};
        want.freq = kMixRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &System::deviceCallback;
        want.userdata = this;
        // No changes allowed: SDL converts to whatever the hardware takes.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }
    if (device_ == 0) {
        output_ = FMOD_OUTPUTTYPE_NOSOUND;
        return FMOD_ERR_OUTPUT_INIT;
    }
    // SDL opens devices paused; callbacks start only here, once the channels are ready.
    SDL_PauseAudioDevice(device_, 0);
    return FMOD_OK;
}

FMOD_RESULT System::createChannelGroup(const char*, ChannelGroup** channelgroup) {
    if (!channelgroup) return FMOD_ERR_INVALID_PARAM;
    ChannelGroup* group = new ChannelGroup();
    group->system_ = this;
    std::lock_guard<std::mutex> hold(lock_);
    groups_.push_back(group);
    *channelgroup = group;
    return FMOD_OK;
}

FMOD_RESULT System::createSound(const char* data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                                Sound** sound) {
    if (!sound) return FMOD_ERR_INVALID_PARAM;
    *sound = nullptr;
    if (!initialised_) return FMOD_ERR_UNINITIALIZED;
    if (!(mode & FMOD_OPENMEMORY)) return FMOD_ERR_UNSUPPORTED;  // only whole files in memory
    if (!data || !exinfo || exinfo->cbsize < static_cast<int>(sizeof(FMOD_CREATESOUNDEXINFO)) ||
        exinfo->length == 0)
        return FMOD_ERR_INVALID_PARAM;
    if ((mode & FMOD_LOOP_NORMAL) && (mode & FMOD_LOOP_OFF)) return FMOD_ERR_INVALID_PARAM;

    // Decoding runs before the lock is taken, so a long file does not hold up the callback.
    std::vector<int16_t> pcm;
    FMOD_RESULT result =
        audio::DecodeOgg(reinterpret_cast<const unsigned char*>(data), exinfo->length, mixRate_, pcm);
    if (result != FMOD_OK) return result;
    Sound* made = new Sound(this, std::move(pcm), (mode & FMOD_LOOP_NORMAL) != 0);
    std::lock_guard<std::mutex> hold(lock_);
    sounds_.push_back(made);
    *sound = made;
    return FMOD_OK;
}

FMOD_RESULT System::playSound(Sound* sound, ChannelGroup* channelgroup, bool paused, Channel** channel) {
    if (channel) *channel = nullptr;
    if (!initialised_) return FMOD_ERR_UNINITIALIZED;
    if (!sound || sound->system_ != this || (channelgroup && channelgroup->system_ != this))
        return FMOD_ERR_INVALID_PARAM;
    if (paused) return FMOD_ERR_UNSUPPORTED;

    std::lock_guard<std::mutex> hold(lock_);
    Channel* chosen = nullptr;
    Channel* oldestOnce = nullptr;
    // Stops at the first free channel and meanwhile remembers the non-looping one with the lowest
    // start number. If all are busy with starts 7 (looping), 9 and 12, the channel with 9 is taken
    // over.
    for (int i = 0; i < channelCount_ && !chosen; ++i) {
        Channel& c = channels_[i];
        if (!c.sound_) chosen = &c;
        else if (!c.loop_ && (!oldestOnce || c.started_ < oldestOnce->started_)) oldestOnce = &c;
    }
    if (!chosen) chosen = oldestOnce;
    if (!chosen) return FMOD_ERR_CHANNEL_ALLOC;
    chosen->sound_ = sound;
    chosen->group_ = channelgroup;
    chosen->position_ = 0;
    chosen->loop_ = sound->loop_;
    // Channels are reused, so the volume left by the previous play must be reset.
    chosen->volume_ = 1.0f;
    chosen->started_ = ++starts_;
    if (channel) *channel = chosen;
    return FMOD_OK;
}

// Must not hold `lock_` while closing: the callback needs it to finish, and closing waits for the
// callback.
FMOD_RESULT System::release() {
    // Closing waits for a running callback, so nothing mixes after this.
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    delete this;
    return FMOD_OK;
}

// Runs before Sound::release deletes the object. Clearing the channels under the lock keeps the
// mixer from reading freed samples.
void System::dropSound(Sound* sound) {
    std::lock_guard<std::mutex> hold(lock_);
    for (int i = 0; i < channelCount_; ++i)
        if (channels_[i].sound_ == sound) channels_[i].sound_ = nullptr;
    sounds_.erase(std::remove(sounds_.begin(), sounds_.end(), sound), sounds_.end());
}

void System::deviceCallback(void* userdata, uint8_t* stream, int len) {
    System* system = static_cast<System*>(userdata);
    std::lock_guard<std::mutex> hold(system->lock_);
    // A stereo float frame takes 8 bytes, so a `len` of 8192 gives 1024 frames.
    system->mixLocked(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

void System::mixLocked(float* out, int frames) {
    // Channels add into the buffer, so it has to start at silence.
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    for (int i = 0; i < channelCount_; ++i) {
        Channel& c = channels_[i];
        if (!c.sound_) continue;
        const float gain = c.volume_ * (c.group_ ? c.group_->volume_ : 1.0f) * kSampleScale;
        const int16_t* pcm = c.sound_->pcm_.data();
        const uint32_t length = c.sound_->frames_;
        int done = 0;
        // Each pass mixes up to the end of the sound or of the buffer. With length 100, position
        // 90 and 30 frames wanted, a looping sound mixes 10, wraps to 0, then mixes 20; a
        // non-looping one stops after 10.
        while (done < frames && c.position_ < length) {
            uint32_t run = std::min<uint32_t>(static_cast<uint32_t>(frames - done), length - c.position_);
            const int16_t* from = pcm + 2 * static_cast<size_t>(c.position_);
            float* to = out + 2 * static_cast<size_t>(done);
            for (uint32_t f = 0; f < 2 * run; ++f) to[f] += from[f] * gain;
            done += static_cast<int>(run);
            c.position_ += run;
            if (c.position_ == length && c.loop_) c.position_ = 0;
        }
        if (c.position_ >= length) c.sound_ = nullptr;  // ended (or empty): the channel is free
    }
    // Clamped only after all channels are summed, so loud ones can still cancel out: 0.7 + 0.7 is
    // cut to 1.0, but adding -0.6 gives 0.8.
    for (size_t f = 0; f < 2 * static_cast<size_t>(frames); ++f) out[f] = std::clamp(out[f], -1.0f, 1.0f);
}

}  // namespace FMOD

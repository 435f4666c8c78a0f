#include "platform/audio/Sound.h"

#include "platform/audio/System.h"

namespace FMOD {

Sound::Sound(System* system, std::vector<int16_t>&& pcm, bool loop)
    : system_(system), pcm_(std::move(pcm)), frames_(static_cast<uint32_t>(pcm_.size() / 2)), loop_(loop) {}

FMOD_RESULT Sound::setMode(FMOD_MODE mode) {
    if ((mode & FMOD_LOOP_NORMAL) && (mode & FMOD_LOOP_OFF)) return FMOD_ERR_INVALID_PARAM;
    // Only main-thread calls read the mode (playSound copies it), so no lock.
    loop_ = (mode & FMOD_LOOP_NORMAL) != 0;
    return FMOD_OK;
}

FMOD_RESULT Sound::release() {
    system_->dropSound(this);
    delete this;
    return FMOD_OK;
}

FMOD_RESULT ReleaseSound(Sound* sound) {
    if (!sound) return FMOD_ERR_INVALID_PARAM;
    return sound->release();
}

}  // namespace FMOD

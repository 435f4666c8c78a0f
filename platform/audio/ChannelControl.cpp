/*
 * Stores and reads back one volume under the owning system's lock; `system_` must already be set,
 * since both calls go through it to reach the mutex.
 */
#include "platform/audio/ChannelControl.h"

#include "platform/audio/System.h"

namespace FMOD {

FMOD_RESULT ChannelControl::setVolume(float volume) {
    if (!(volume >= 0.0f)) volume = 0.0f;  // negative or NaN
    if (volume > 1.0f) volume = 1.0f;
    std::lock_guard<std::mutex> hold(system_->lock_);
    volume_ = volume;
    return FMOD_OK;
}

FMOD_RESULT ChannelControl::getVolume(float* volume) {
    if (!volume) return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::mutex> hold(system_->lock_);
    *volume = volume_;
    return FMOD_OK;
}

}  // namespace FMOD

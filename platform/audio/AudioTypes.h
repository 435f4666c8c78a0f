#pragma once

// Result codes, flags and output kinds of the game's audio layer.

// What every call of the audio layer returns.
enum FMOD_RESULT {
    FMOD_OK = 0,
    FMOD_ERR_INVALID_PARAM,   // a null pointer or a value out of range
    FMOD_ERR_INITIALIZED,     // the call is only allowed before System::init
    FMOD_ERR_UNINITIALIZED,   // the call needs System::init first
    FMOD_ERR_OUTPUT_INIT,     // no audio device could be opened; the no-sound output runs
    FMOD_ERR_FORMAT,          // the data is not Ogg Vorbis, or of a kind the layer does not play
    FMOD_ERR_FILE_BAD,        // the Ogg Vorbis data is damaged past its headers
    FMOD_ERR_MEMORY,          // the audio converter could not be made
    FMOD_ERR_CHANNEL_ALLOC,   // every channel is busy with a looping sound
    FMOD_ERR_UNSUPPORTED,     // a mode or option the layer does not offer
    FMOD_ERR_INTERNAL,        // a failure made on purpose by a test hook, or an unexpected one
};

// Sound modes: bits of an unsigned word.
typedef unsigned int FMOD_MODE;
constexpr FMOD_MODE FMOD_LOOP_OFF = 0x00000001;     // play once (the default)
constexpr FMOD_MODE FMOD_LOOP_NORMAL = 0x00000002;  // start again at the end, for ever
constexpr FMOD_MODE FMOD_OPENMEMORY = 0x00000800;   // the data is the whole file in memory

// Flags of System::init.
typedef unsigned int FMOD_INITFLAGS;
constexpr FMOD_INITFLAGS FMOD_INIT_NORMAL = 0;

// Where the mix goes.
enum FMOD_OUTPUTTYPE {
    FMOD_OUTPUTTYPE_AUTODETECT = 0,  // SDL's default audio device; no-sound if it cannot be opened
    FMOD_OUTPUTTYPE_NOSOUND,         // no device: everything plays silently
};

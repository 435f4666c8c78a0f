#pragma once

// Extra information for System::createSound. Callers zero the record and set
// both fields; with FMOD_OPENMEMORY, `length` is the size of the data in bytes.
struct FMOD_CREATESOUNDEXINFO {
    int cbsize;           // sizeof(FMOD_CREATESOUNDEXINFO)
    unsigned int length;  // bytes of data
};

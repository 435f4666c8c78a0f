#pragma once
#include <cstddef>

// A GL function looked up by name and stored at an offset in a record of
// function pointers.
struct GL_EntryPoint {
    const char* name;
    size_t offset;
};

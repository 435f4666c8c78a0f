#pragma once
#include <string>

namespace menutest {

// Works in a fresh folder beside the working folder for the object's life,
// then goes back and removes it.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    // The fresh folder.
    const std::string& path() const { return dir; }

private:
    std::string dir;
    std::string previous;
};

}  // namespace menutest

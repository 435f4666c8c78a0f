#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "Call.h"

class CShaderSet;

namespace rendertest {

// Passes the renderer's shader, copy and fill slots through to the real GL
// back end while writing down every call, for the life of the object.
class Recorder {
public:
    explicit Recorder(SDL_Renderer* renderer);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The pass and shader calls in order as words: "A", "B" or "window" when
    // the target changes, a program's name when one is selected, a uniform's
    // name when it is set.
    std::vector<std::string> ShaderLog(const CShaderSet& set, SDL_Texture* a, SDL_Texture* b) const;
    // The value last given to the uniform of that name; NaN when none was.
    float Uniform(const std::string& name) const;
    // The copies of one texture, in order.
    std::vector<Call> CopiesOf(SDL_Texture* texture) const;
    // Forgets the calls written down so far.
    void Clear() { calls.clear(); }

    std::vector<Call> calls;
    SDL_Renderer* renderer;
};

// Whether a recorded target is that render target (or the partner it draws through).
bool IsTarget(SDL_Texture* recorded, SDL_Texture* target);

}  // namespace rendertest

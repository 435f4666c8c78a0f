/*
 * Writes down the renderer's shader, copy and fill calls by swapping its function pointers for
 * functions that append a Call and pass the arguments on. Those functions get no pointer to the
 * recorder, so they find it, and the saved originals, in file-wide variables. Only one Recorder
 * may therefore be on at a time: a second would save the hooks as the originals, and they would
 * then call themselves without end. The query methods read the finished list and change nothing.
 */
#include "Recorder.h"

#include <cmath>
#include <utility>

#include "engine/CShaderSet.h"
#include "render/SDL_Renderer.h"
#include "render/SDL_Texture.h"

namespace rendertest {

namespace {

// The recorder that is on, and the back end's own slots it passes through to.
Recorder* g_recorder = nullptr;
// The types are taken from the renderer's own members, so they follow a change in its signatures.
struct Slots {
    decltype(SDL_Renderer::SetShader) setShader;
    decltype(SDL_Renderer::GetUniform) getUniform;
    decltype(SDL_Renderer::SetUniform) setUniform;
    decltype(SDL_Renderer::RenderCopy) renderCopy;
    decltype(SDL_Renderer::RenderFillRects) fillRects;
} g_real;

// Notes the target at the moment of the call, since it may have changed by the time the list is
// read. A recorder must be on.
Call Begin(Call::Kind kind) {
    Call call{};
    call.kind = kind;
    call.target = g_recorder->renderer->target;
    return call;
}

void RecordSetShader(SDL_Renderer* r, GL_ShaderProgram* program) {
    Call call = Begin(Call::kSelect);
    call.program = program;
    g_recorder->calls.push_back(call);
    g_real.setShader(r, program);
}

int RecordGetUniform(SDL_Renderer* r, const char* name) {
    Call call = Begin(Call::kLookup);
    // A null name is stored as empty text, because a string cannot be built from null; the back
    // end still receives the null.
    call.name = name ? name : "";
    // Unlike the other hooks, this one has to forward first, as the result is part of what it
    // records.
    call.location = g_real.getUniform(r, name);
    g_recorder->calls.push_back(call);
    return call.location;
}

void RecordSetUniform(SDL_Renderer* r, int location, float value) {
    Call call = Begin(Call::kSetUniform);
    call.location = location;
    call.value = value;
    // Named after the latest lookup that gave this location (or, for -1, the latest failed one).
    for (auto it = g_recorder->calls.rbegin(); it != g_recorder->calls.rend(); ++it) {
        // Locations belong to one program, so the search must not go back past its selection:
        // location 3 may mean another uniform in the program before. A uniform whose lookup came
        // before the selection is recorded with an empty name.
        if (it->kind == Call::kSelect) break;
        if (it->kind == Call::kLookup && it->location == location) {
            call.name = it->name;
            break;
        }
    }
    g_recorder->calls.push_back(call);
    g_real.setUniform(r, location, value);
}

int RecordCopy(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst) {
    Call call = Begin(Call::kCopy);
    call.texture = texture;
    // Both rectangles are read here, so this slot must not be called with null ones.
    call.src = *src;
    call.dst = *dst;
    g_recorder->calls.push_back(call);
    return g_real.renderCopy(r, texture, src, dst);
}

int RecordFill(SDL_Renderer* r, const SDL_FRect* rects, int count) {
    // One Call per rectangle, although the back end gets them all in one go; a count of 0 records
    // nothing and is still passed on.
    for (int i = 0; i < count; ++i) {
        Call call = Begin(Call::kFill);
        call.dst = rects[i];
        g_recorder->calls.push_back(call);
    }
    return g_real.fillRects(r, rects, count);
}

}  // namespace

Recorder::Recorder(SDL_Renderer* r) : renderer(r) {
    // The originals must be saved before the slots are overwritten, or the hooks would have
    // nothing to forward to.
    g_real = {r->SetShader, r->GetUniform, r->SetUniform, r->RenderCopy, r->RenderFillRects};
    r->SetShader = RecordSetShader;
    r->GetUniform = RecordGetUniform;
    r->SetUniform = RecordSetUniform;
    r->RenderCopy = RecordCopy;
    r->RenderFillRects = RecordFill;
    g_recorder = this;
}

Recorder::~Recorder() {
    // The slots go back before g_recorder is cleared, because a hook running without a recorder
    // would follow a null pointer. The renderer has to outlive this object.
    renderer->SetShader = g_real.setShader;
    renderer->GetUniform = g_real.getUniform;
    renderer->SetUniform = g_real.setUniform;
    renderer->RenderCopy = g_real.renderCopy;
    renderer->RenderFillRects = g_real.fillRects;
    g_recorder = nullptr;
}

std::vector<std::string> Recorder::ShaderLog(const CShaderSet& set, SDL_Texture* a, SDL_Texture* b) const {
    std::vector<std::string> log;
    bool first = true;
    SDL_Texture* target = nullptr;
    for (const Call& call : calls) {
        // The window's target is null, which is also the starting value here, so the flag is
        // needed to get the opening word for a log that starts in the window. Copies, fills and
        // lookups add no word of their own but can still bring out a change of target.
        if (first || call.target != target) {
            log.push_back(IsTarget(call.target, a) ? "A" : IsTarget(call.target, b) ? "B" : call.target ? "?" : "window");
            target = call.target;
            first = false;
        }
        if (call.kind == Call::kSelect) {
            const std::pair<const GL_ShaderProgram*, const char*> names[] = {
                {&set.solid, "solid"}, {&set.rgb, "rgb"}, {&set.yv12, "yv12"}, {&set.wave, "wave"}, {&set.shadow, "shadow"}};
            // Stays for a program outside the set, and for null when shaders are switched off.
            const char* name = "other";
            for (const auto& [p, n] : names)
                if (p == call.program) name = n;
            log.push_back(name);
        } else if (call.kind == Call::kSetUniform) {
            log.push_back(call.name);
        }
    }
    return log;
}

float Recorder::Uniform(const std::string& name) const {
    // NaN equals nothing, itself included, so a uniform that was never set fails any equality
    // check. Otherwise the last value wins, whichever program was selected.
    float value = NAN;
    for (const Call& call : calls)
        if (call.kind == Call::kSetUniform && call.name == name) value = call.value;
    return value;
}

std::vector<Call> Recorder::CopiesOf(SDL_Texture* texture) const {
    std::vector<Call> copies;
    for (const Call& call : calls)
        if (call.kind == Call::kCopy && call.texture == texture) copies.push_back(call);
    return copies;
}

bool IsTarget(SDL_Texture* recorded, SDL_Texture* target) {
    // A null target matches nothing, so a texture that was not created is not mistaken for the
    // window.
    return target && (recorded == target || recorded == target->native);
}

}  // namespace rendertest

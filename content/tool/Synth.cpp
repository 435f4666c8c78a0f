/*
 * Builds sounds by adding decaying notes and drum hits into a buffer of floats. Music picks a mood
 * by name and lays bass, a wandering lead and drums on a grid of eighth notes, while Effect mostly
 * chains pitch sweeps end to end. Random values come from a generator seeded from the name, so
 * adding, removing or reordering a draw changes everything after it. The sums are not limited to
 * -1..1 here.
 */
#include "Synth.h"

#include <cmath>
#include <cstdint>

#include "Rng.h"

namespace {
const float kPi = 3.14159265f;

// Twelve semitones double the frequency: 0 gives 440 Hz and -12 gives 220 Hz.
float NoteHz(int semitonesFromA4) { return 440.f * std::pow(2.f, semitonesFromA4 / 12.f); }

enum class Wave { Sine, Square, Triangle, Saw };

float Osc(Wave w, float phase) {
    // Phase counts whole cycles, not radians, so only its fraction matters.
    float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(2 * kPi * p);
        case Wave::Square: return p < 0.5f ? 0.6f : -0.6f;
        // Starts at 1, falls to -1 in mid-cycle and climbs back.
        case Wave::Triangle: return 4.f * std::fabs(p - 0.5f) - 1.f;
        case Wave::Saw: return (2.f * p - 1.f) * 0.6f;
    }
    return 0.f;
}

// Adds one note with a short attack and an exponential decay.
void AddNote(std::vector<float>& out, size_t start, float seconds, float hz, Wave w, float vol, float decay) {
    size_t n = size_t(seconds * Synth::kRate);
    for (size_t i = 0; i < n && start + i < out.size(); ++i) {
        float t = float(i) / Synth::kRate;
        // A rise over 5 ms, the decay, and a fall to zero over the last 12.5 ms, so the note
        // neither starts nor stops with a click.
        float env = std::min(1.f, t * 200.f) * std::exp(-t * decay) * std::min(1.f, (seconds - t) * 80.f);
        out[start + i] += vol * env * Osc(w, hz * t);
    }
}

// Adds a drum: a noise burst, optionally with a falling pitch underneath.
void AddDrum(std::vector<float>& out, size_t start, float vol, float decay, float pitch, Rng& rng) {
    size_t n = size_t(0.25f * Synth::kRate);
    float phase = 0;
    for (size_t i = 0; i < n && start + i < out.size(); ++i) {
        float t = float(i) / Synth::kRate;
        float env = std::exp(-t * decay);
        // The pitch moves, so phase is summed sample by sample; multiplying the current pitch by t
        // would bend it wrongly. A pitch of 60 starts at 180 Hz and settles towards 60.
        phase += (pitch * (1.f + 2.f * std::exp(-t * 30.f))) / Synth::kRate;
        float body = pitch > 0 ? std::sin(2 * kPi * phase) : 0.f;
        // Pitch 0 selects noise. Only that branch draws from rng, so pitched drums leave the
        // random sequence as it was.
        out[start + i] += vol * env * (pitch > 0 ? body : rng.Range(-1.f, 1.f));
    }
}

struct Mood {
    int root;             // semitones from A4
    const int* scale;     // seven steps
    float bpm;
    Wave lead, bass;
    float drums;          // drum loudness, 0 for none
    uint32_t seed;
};

const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
const int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};

// Names must match exactly, except that "boss" is a prefix. Its seed uses the name's length, so
// "boss1", "boss2" and "boss3" share seed 55 and with it one loop.
Mood MoodOf(const std::string& name) {
    if (name == "menu") return {-9, kMajor, 100, Wave::Triangle, Wave::Sine, 0.15f, 11};
    if (name == "world1") return {-5, kMajor, 124, Wave::Square, Wave::Triangle, 0.3f, 21};
    if (name == "world2") return {-7, kDorian, 96, Wave::Sine, Wave::Triangle, 0.15f, 31};
    if (name == "world3") return {-12, kMinor, 80, Wave::Triangle, Wave::Sine, 0.1f, 41};
    if (name.rfind("boss", 0) == 0) return {-10, kMinor, 150, Wave::Saw, Wave::Square, 0.4f, 50u + uint32_t(name.size())};
    return {-9, kMajor, 110, Wave::Sine, Wave::Sine, 0.2f, 61};
}
}  // namespace

namespace Synth {
std::vector<float> Music(const std::string& name) {
    Mood m = MoodOf(name);
    Rng rng(m.seed);
    const int bars = 2, beatsPerBar = 4, steps = bars * beatsPerBar * 2;  // eighth notes
    float stepSec = 60.f / m.bpm / 2.f;
    // The step is cut to whole samples before the loop length is derived from it, so the steps
    // fill the loop exactly: "menu" has 0.3 s steps of 6615 samples and a loop of 105840.
    size_t stepLen = size_t(stepSec * kRate);
    const size_t loopLen = stepLen * steps;
    std::vector<float> out(loopLen + size_t(2 * kRate), 0.f);  // room for the last notes' tails
    // Scale steps, counted from 0, of the four chords; each chord lasts four eighth notes.
    int chordRoots[4] = {0, 3, 4, 0};
    // Compares the table's address, not its contents; the dorian mood keeps the default chords.
    if (m.scale == kMinor) { chordRoots[1] = 5; chordRoots[2] = 6; }
    int degree = 0;
    for (int s = 0; s < steps; ++s) {
        size_t at = size_t(s) * stepLen;
        int chord = chordRoots[(s / 4) % 4];
        if (s % 4 == 0) AddNote(out, at, stepSec * 4, NoteHz(m.root - 12 + m.scale[chord]), m.bass, 0.28f, 1.5f);
        if (rng.Unit() < 0.8f) {
            // The melody moves by -2 to 2 scale steps and stays within -2..9. The remainder
            // becomes an int before the subtraction, which would wrap around in unsigned
            // arithmetic.
            degree = std::max(-2, std::min(9, degree + int(rng.Next() % 5) - 2));
            // Splits the step into octave and scale index with the index never negative: -2 gives
            // index 5 in octave -1, and 9 gives index 2 in octave 1.
            int d = ((degree % 7) + 7) % 7, oct = (degree - d) / 7;
            AddNote(out, at, stepSec * 0.9f, NoteHz(m.root + 12 * oct + m.scale[d] + m.scale[chord] / 4), m.lead, 0.16f, 4.f);
        }
        if (m.drums > 0) {
            if (s % 4 == 0) AddDrum(out, at, m.drums, 18.f, 60.f, rng);
            if (s % 4 == 2) AddDrum(out, at, m.drums * 0.5f, 30.f, 0.f, rng);
            if (s % 2 == 1) AddDrum(out, at, m.drums * 0.15f, 60.f, 0.f, rng);
        }
    }
    // The tails that ring past the end are folded onto the start, so the loop has no seam.
    for (size_t i = loopLen; i < out.size(); ++i) out[i - loopLen] += out[i];
    out.resize(loopLen);
    return out;
}

std::vector<float> Effect(const std::string& name) {
    std::vector<float> out;
    Rng rng(uint32_t(name.size()) * 977u + uint32_t(name[0]));
    // Appends to what is already there, so successive calls play one after another. The volume
    // falls in a straight line to zero, after a fade-in of 60 samples (about 2.7 ms).
    auto sweep = [&](float seconds, float f0, float f1, Wave w, float vol) {
        size_t n = size_t(seconds * kRate);
        size_t base = out.size();
        out.resize(base + n, 0.f);
        float phase = 0;
        for (size_t i = 0; i < n; ++i) {
            float t = float(i) / n;
            phase += (f0 + (f1 - f0) * t) / kRate;
            out[base + i] += vol * (1.f - t) * std::min(1.f, float(i) / 60.f) * Osc(w, phase);
        }
    };
    // "hit" and "splash" size the buffer first because AddDrum, unlike sweep, does not grow it. An
    // unknown name matches nothing and leaves out empty.
    if (name == "shoot") sweep(0.18f, 1400, 300, Wave::Square, 0.5f);
    else if (name == "empty") sweep(0.08f, 180, 120, Wave::Square, 0.4f);
    else if (name == "coin") { sweep(0.08f, 988, 988, Wave::Square, 0.35f); sweep(0.25f, 1319, 1319, Wave::Square, 0.35f); }
    else if (name == "ammo") { sweep(0.06f, 660, 880, Wave::Triangle, 0.5f); sweep(0.12f, 880, 1320, Wave::Triangle, 0.5f); }
    else if (name == "hit") { out.resize(size_t(0.2f * kRate)); AddDrum(out, 0, 0.7f, 25.f, 0.f, rng); AddDrum(out, 0, 0.5f, 20.f, 90.f, rng); }
    else if (name == "enemy_shot") sweep(0.2f, 500, 900, Wave::Saw, 0.5f);
    else if (name == "door") { sweep(0.5f, 90, 260, Wave::Saw, 0.5f); sweep(0.2f, 520, 520, Wave::Triangle, 0.4f); }
    else if (name == "splash") { out.resize(size_t(0.35f * kRate)); AddDrum(out, 0, 0.6f, 10.f, 0.f, rng); sweep(0.15f, 300, 900, Wave::Sine, 0.4f); }
    else if (name == "freeze") for (int k = 0; k < 4; ++k) sweep(0.07f, 2000.f + 300.f * k, 2400.f + 300.f * k, Wave::Triangle, 0.3f);
    else if (name == "shield") sweep(0.35f, 300, 1200, Wave::Sine, 0.5f);
    else if (name == "switch") { sweep(0.05f, 1000, 1000, Wave::Square, 0.3f); sweep(0.3f, 500, 1500, Wave::Sine, 0.4f); }
    else if (name == "win") for (int k : {0, 4, 7, 12}) sweep(0.12f, NoteHz(3 + k), NoteHz(3 + k), Wave::Square, 0.35f);
    return out;
}
}  // namespace Synth

// Small DSP toolkit for the sound generator: oscillators, envelopes,
// filters, effects and a few ready-made building blocks for effects.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace sg {

constexpr int kSampleRate = 22050;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

using Buffer = std::vector<float>;

std::size_t samplesFor(double seconds);
inline float timeAt(std::size_t i) { return static_cast<float>(i) / static_cast<float>(kSampleRate); }
float midiToHz(float note);
float centsToRatio(float cents);
float dbToGain(float db);

// Deterministic white noise source (xorshift32), so every run renders the same files.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float uniform() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
    float bipolar() { return uniform() * 2.0f - 1.0f; }

private:
    std::uint32_t state_;
};

enum class Wave { Sine, Triangle, Saw, Square };

// Phase-accumulating oscillator; saw and square are band-limited with PolyBLEP.
class Oscillator {
public:
    explicit Oscillator(Wave wave, float phase = 0.0f) : wave_(wave), phase_(phase) {}
    float tick(float hz);

private:
    Wave wave_;
    float phase_;
};

// Classic ADSR. Times in seconds, sustain as a level; `gate` is how long the key is held.
struct Adsr {
    float attack;
    float decay;
    float sustain;
    float release;
    float at(float t, float gate) const;
};

// Percussive envelope: linear rise over `attack`, then exponential decay with time constant `tau`.
float hitEnvelope(float t, float attack, float tau);
// 1 while the key is held, then a smooth fall that reaches exactly 0 after `release`.
float releaseGain(float t, float gate, float release);

// A parameter gliding exponentially from `start` towards `end` (pitch drops, filter sweeps).
struct Glide {
    float start;
    float end;
    float tau;
    float at(float t) const { return end + (start - end) * std::exp(-t / tau); }
};

enum class FilterMode { LowPass, BandPass, HighPass };

// Topology-preserving state variable filter; safe to modulate every sample.
class Svf {
public:
    void set(float hz, float q);
    float tick(float x, FilterMode mode);

private:
    float a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f, k_ = 1.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

class OnePole {
public:
    explicit OnePole(float hz = 1000.0f) { set(hz); }
    void set(float hz);
    float lowpass(float x) {
        state_ = x + coef_ * (state_ - x);
        return state_;
    }
    float highpass(float x) { return x - lowpass(x); }

private:
    float coef_ = 0.0f;
    float state_ = 0.0f;
};

// Feedback delay with a darkening low-pass in the loop. tick() returns only the echoes.
class Echo {
public:
    Echo(float seconds, float feedback, float toneHz);
    float tick(float in);

private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
    float feedback_;
    OnePole tone_;
};

// Mono Schroeder/Moorer style reverb: eight damped combs into four allpasses.
class Reverb {
public:
    Reverb(float roomSize, float damping);
    float tick(float in);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t pos = 0;
        float store = 0.0f;
    };
    struct Allpass {
        std::vector<float> line;
        std::size_t pos = 0;
    };
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
    float feedback_;
    float damp_;
};

// --- Building blocks --------------------------------------------------------------

Buffer tone(float seconds, Glide hz, float attack, float tau, Wave wave = Wave::Sine);
Buffer filteredNoise(float seconds, std::uint32_t seed, FilterMode mode, Glide cutoff, float q,
                     float attack, float tau);
// Band-passed noise that sweeps up to `highHz` at `peakAt` and then dies away: a swing.
Buffer whoosh(float seconds, std::uint32_t seed, float lowHz, float highHz, float peakAt);

struct Partial {
    float hz;
    float tau;
    float level;
};
// Decaying sine partials; inharmonic sets give metal, wood and bells.
Buffer ring(float seconds, const std::vector<Partial>& partials);

// --- Buffer utilities -------------------------------------------------------------

void mixInto(Buffer& dst, const Buffer& src, std::size_t offset, float gain);
void layer(Buffer& dst, const Buffer& src, float atSeconds, float gain);
void applyGain(Buffer& buffer, float gain);
float peakOf(const Buffer& buffer);
float rmsOf(const Buffer& buffer);
void saturate(Buffer& buffer, float drive);
void softLimit(Buffer& buffer, float threshold);
void normalizePeak(Buffer& buffer, float db);
void fadeIn(Buffer& buffer, float seconds);
void fadeOut(Buffer& buffer, float seconds);
void removeDc(Buffer& buffer);
// Adds a reverb to a one-shot; the result keeps the length of `dry`.
Buffer withReverb(const Buffer& dry, float wet, float roomSize, float damping);

bool writeWav(const std::string& path, const Buffer& samples);

}  // namespace sg

// Attack sounds for every unit, plus the interface sounds.
#include "instruments.hpp"
#include "pieces.hpp"

namespace sg {

namespace {

constexpr auto kLow = FilterMode::LowPass;
constexpr auto kBand = FilterMode::BandPass;
constexpr auto kHigh = FilterMode::HighPass;

// Common ending for every one-shot: no DC, gentle limiting, -1 dBFS peak, silent last sample.
// `pushDb` drives the first transient into the limiter, for sounds that are all spike.
Buffer finish(Buffer sound, float fadeSeconds, float pushDb = 0.0f) {
    removeDc(sound);
    normalizePeak(sound, pushDb);
    softLimit(sound, 0.7f);
    normalizePeak(sound, -1.0f);
    fadeOut(sound, fadeSeconds);
    return sound;
}

// A low sine whose pitch drops fast: the weight of any impact.
Buffer thump(float fromHz, float toHz, float dropTau, float tau, float seconds) {
    return tone(seconds, {fromHz, toHz, dropTau}, 0.001f, tau);
}

// A very short burst of bright noise: the leading edge of a shot or a blow.
Buffer crack(std::uint32_t seed, float hz, float tau) {
    return filteredNoise(0.06f, seed, kHigh, {hz, hz, 1.0f}, 0.7f, 0.0003f, tau);
}

}  // namespace

// Robot club: a heavy swing, then a thud with a dull metal clonk.
Buffer makeClubSwing() {
    Buffer out(samplesFor(0.55f), 0.0f);
    layer(out, whoosh(0.28f, 11, 250.0f, 1400.0f, 0.21f), 0.0f, 0.6f);
    const float hit = 0.22f;
    layer(out, thump(120.0f, 42.0f, 0.04f, 0.11f, 0.3f), hit, 1.0f);
    layer(out, filteredNoise(0.25f, 12, kLow, {1800.0f, 300.0f, 0.04f}, 0.8f, 0.001f, 0.05f), hit, 0.7f);
    layer(out, ring(0.3f, {{310.0f, 0.07f, 0.3f}, {520.0f, 0.06f, 0.25f}, {790.0f, 0.05f, 0.2f}, {1230.0f, 0.03f, 0.15f}}),
          hit, 0.5f);
    saturate(out, 1.8f);
    return finish(withReverb(out, 0.12f, 0.5f, 0.5f), 0.05f);
}

// Robot fist: a quick jab of air and a hard knuckle hit with a metallic clank.
Buffer makeFistPunch() {
    Buffer out(samplesFor(0.32f), 0.0f);
    layer(out, whoosh(0.09f, 21, 600.0f, 2600.0f, 0.07f), 0.0f, 0.45f);
    const float hit = 0.06f;
    layer(out, thump(190.0f, 55.0f, 0.025f, 0.06f, 0.2f), hit, 1.0f);
    layer(out, filteredNoise(0.1f, 22, kBand, {2500.0f, 1200.0f, 0.02f}, 0.9f, 0.0005f, 0.018f), hit, 0.8f);
    layer(out, ring(0.2f, {{650.0f, 0.06f, 0.3f}, {1130.0f, 0.05f, 0.25f}, {1720.0f, 0.04f, 0.2f}, {2390.0f, 0.03f, 0.15f}}),
          hit, 0.5f);
    saturate(out, 2.0f);
    return finish(withReverb(out, 0.1f, 0.4f, 0.5f), 0.04f);
}

// Robot rifle: crack, muzzle blast, short tail and the bolt working.
Buffer makeRifleShot() {
    Buffer out(samplesFor(0.45f), 0.0f);
    layer(out, crack(31, 2000.0f, 0.01f), 0.0f, 0.9f);
    layer(out, filteredNoise(0.25f, 32, kLow, {4000.0f, 500.0f, 0.04f}, 0.9f, 0.0005f, 0.045f), 0.0f, 1.0f);
    layer(out, thump(170.0f, 60.0f, 0.02f, 0.04f, 0.15f), 0.0f, 0.8f);
    layer(out, filteredNoise(0.4f, 33, kLow, {900.0f, 300.0f, 0.2f}, 0.7f, 0.01f, 0.12f), 0.01f, 0.35f);
    for (float at : {0.29f, 0.35f}) {
        layer(out, ring(0.04f, {{2300.0f, 0.006f, 0.4f}, {3400.0f, 0.004f, 0.3f}}), at, 0.2f);
        layer(out, filteredNoise(0.03f, 34, kBand, {3500.0f, 3500.0f, 1.0f}, 2.0f, 0.0003f, 0.003f), at, 0.25f);
    }
    saturate(out, 1.5f);
    return finish(withReverb(out, 0.15f, 0.5f, 0.5f), 0.05f, 3.0f);
}

// Tank cannon: a deep boom with a blast that closes down into rumble.
Buffer makeTankCannon() {
    Buffer out(samplesFor(0.8f), 0.0f);
    layer(out, crack(41, 1500.0f, 0.008f), 0.0f, 0.6f);
    layer(out, thump(85.0f, 30.0f, 0.07f, 0.28f, 0.8f), 0.0f, 1.0f);
    layer(out, filteredNoise(0.7f, 42, kLow, {3000.0f, 120.0f, 0.08f}, 0.8f, 0.001f, 0.22f), 0.0f, 1.2f);
    layer(out, filteredNoise(0.75f, 43, kLow, {250.0f, 250.0f, 1.0f}, 0.7f, 0.01f, 0.4f), 0.02f, 0.5f);
    saturate(out, 2.5f);
    return finish(withReverb(out, 0.2f, 0.7f, 0.5f), 0.15f);
}

// Rhino close attack: a snort, two charging stomps and a crunching horn strike.
Buffer makeRhinoCharge() {
    Buffer out(samplesFor(0.7f), 0.0f);
    layer(out, filteredNoise(0.16f, 51, kBand, {650.0f, 900.0f, 0.1f}, 3.0f, 0.02f, 0.05f), 0.0f, 0.5f);
    layer(out, filteredNoise(0.16f, 52, kBand, {1300.0f, 1500.0f, 0.1f}, 3.0f, 0.02f, 0.05f), 0.0f, 0.3f);
    for (float at : {0.02f, 0.13f}) {
        layer(out, thump(95.0f, 40.0f, 0.03f, 0.05f, 0.15f), at, 0.6f);
        layer(out, filteredNoise(0.1f, 53, kLow, {600.0f, 200.0f, 0.03f}, 0.7f, 0.001f, 0.03f), at, 0.4f);
    }
    layer(out, whoosh(0.2f, 54, 300.0f, 1200.0f, 0.18f), 0.08f, 0.4f);
    const float hit = 0.27f;
    layer(out, thump(140.0f, 48.0f, 0.035f, 0.12f, 0.4f), hit, 1.0f);
    layer(out, crack(55, 2500.0f, 0.006f), hit, 0.7f);
    layer(out, filteredNoise(0.2f, 56, kBand, {1500.0f, 700.0f, 0.03f}, 1.0f, 0.001f, 0.04f), hit, 0.8f);
    layer(out, tone(0.3f, {75.0f, 60.0f, 0.2f}, 0.005f, 0.15f, Wave::Saw), hit, 0.25f);
    saturate(out, 2.0f);
    return finish(withReverb(out, 0.12f, 0.5f, 0.5f), 0.08f);
}

// Turtle sniper: a sharp crack that echoes away across the field.
Buffer makeSniperShot() {
    Buffer dry(samplesFor(0.8f), 0.0f);
    layer(dry, crack(61, 3000.0f, 0.004f), 0.0f, 1.0f);
    layer(dry, filteredNoise(0.1f, 62, kBand, {2200.0f, 1200.0f, 0.01f}, 1.2f, 0.0003f, 0.015f), 0.0f, 0.8f);
    layer(dry, thump(220.0f, 80.0f, 0.015f, 0.035f, 0.12f), 0.0f, 0.6f);
    saturate(dry, 1.6f);
    Buffer out = dry;
    Echo echo(0.14f, 0.45f, 1800.0f);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += 0.35f * echo.tick(dry[i]);
    layer(out, filteredNoise(0.75f, 63, kLow, {400.0f, 400.0f, 1.0f}, 0.7f, 0.01f, 0.35f), 0.02f, 0.2f);
    return finish(withReverb(out, 0.25f, 0.85f, 0.4f), 0.12f, 4.0f);
}

// Turtle king: a wind-up, then a huge shell slam that rings like a gong.
Buffer makeKingStrike() {
    Buffer out(samplesFor(0.8f), 0.0f);
    layer(out, whoosh(0.14f, 71, 200.0f, 900.0f, 0.12f), 0.0f, 0.5f);
    const float hit = 0.1f;
    layer(out, crack(72, 2000.0f, 0.01f), hit, 0.7f);
    layer(out, thump(65.0f, 24.0f, 0.09f, 0.32f, 0.7f), hit, 1.0f);
    layer(out, filteredNoise(0.6f, 73, kLow, {2200.0f, 100.0f, 0.12f}, 0.9f, 0.001f, 0.2f), hit, 1.1f);
    layer(out,
          ring(0.7f, {{96.0f, 0.35f, 0.35f}, {151.0f, 0.3f, 0.3f}, {229.0f, 0.25f, 0.25f}, {347.0f, 0.2f, 0.2f},
                      {462.0f, 0.12f, 0.15f}, {705.0f, 0.08f, 0.1f}}),
          hit, 0.6f);
    layer(out, filteredNoise(0.2f, 74, kBand, {900.0f, 400.0f, 0.05f}, 1.0f, 0.001f, 0.06f), hit, 0.5f);
    saturate(out, 2.8f);
    return finish(withReverb(out, 0.2f, 0.8f, 0.5f), 0.12f);
}

// Interface click: a tiny, bright tick.
Buffer makeClick() {
    Buffer out(samplesFor(0.05f), 0.0f);
    layer(out, tone(0.05f, {2000.0f, 1300.0f, 0.006f}, 0.0005f, 0.007f), 0.0f, 0.8f);
    layer(out, tone(0.05f, {420.0f, 380.0f, 1.0f}, 0.0005f, 0.006f), 0.0f, 0.4f);
    layer(out, filteredNoise(0.02f, 81, kBand, {4500.0f, 4500.0f, 1.0f}, 1.0f, 0.0002f, 0.002f), 0.0f, 0.5f);
    return finish(out, 0.01f);
}

// Results panel: an upward swish that opens into a bright, open-fifth chime.
Buffer makeResultsPanel() {
    Buffer out(samplesFor(1.2f), 0.0f);
    layer(out, whoosh(0.45f, 91, 400.0f, 4000.0f, 0.32f), 0.0f, 0.5f);
    const float notes[] = {72.0f, 79.0f, 84.0f, 91.0f};  // C5 G5 C6 G6
    for (int i = 0; i < 4; ++i) {
        const NoteOn note{midiToHz(notes[i]), 0.35f, 0.7f - 0.08f * static_cast<float>(i)};
        layer(out, bellPiano(note), 0.28f + 0.07f * static_cast<float>(i), 0.8f);
    }
    return finish(withReverb(out, 0.35f, 0.8f, 0.4f), 0.25f);
}

}  // namespace sg

// Music: two seamless loops (menu and battle) and the two end-of-battle jingles.
#include <array>

#include "pieces.hpp"
#include "sequencer.hpp"

namespace sg {

namespace {

// The reverb send is taken after the gain: a stem at gain 0.55 with send 0.5 feeds the reverb at
// 0.275, so turning a stem down lowers its reverb too.
struct Stem {
    Buffer audio;
    float gain;
    float reverbSend;
};

// Start and length are in beats from the start of the timeline. The voicing is only a view, so its
// text must outlive the slot; string literals do.
struct ChordSlot {
    float beat;
    float beats;
    std::string_view voicing;
};

// The delay is given in beats so it follows the tempo: 0.75 beats at 90 BPM is 0.5 s. The dry
// signal stays at full level and `wet` scales only what the echo returns.
Buffer withEcho(const Timeline& tl, const Buffer& dry, float beats, float feedback, float wet) {
    Echo echo(beats * tl.beatSeconds(), feedback, 2500.0f);
    const Buffer echoes = tl.apply(dry, [&](float x) { return echo.tick(x); });
    Buffer out = dry;
    mixInto(out, echoes, 0, wet);
    return out;
}

// Sums the stems, adds a shared reverb, then masters: DC filter, soft limiting, -1 dBFS peaks.
// `pushDb` is how hard the peaks are driven into the limiter.
Buffer mixdown(const Timeline& tl, const std::vector<Stem>& stems, float room, float damping, float reverbLevel,
               float pushDb) {
    Buffer mix = tl.blank();
    Buffer send = tl.blank();
    for (const Stem& stem : stems) {
        mixInto(mix, stem.audio, 0, stem.gain);
        mixInto(send, stem.audio, 0, stem.gain * stem.reverbSend);
    }
    // One reverb object serves the whole send bus. The lambda holds it by reference, so on a loop
    // its state from the priming pass carries into the pass that is kept.
    Reverb reverb(room, damping);
    mixInto(mix, tl.apply(send, [&](float x) { return reverb.tick(x); }), 0, reverbLevel);

    // The DC filter also goes through `apply`, so on a loop it has settled before the first kept
    // sample and leaves no step at the seam.
    OnePole dc(25.0f);
    mix = tl.apply(mix, [&](float x) { return dc.highpass(x); });
    // The first normalisation gives the limiter a known input level whatever the stems add up to,
    // so stem gains mainly set balance, not loudness. At 3 dB the peak enters at about 1.41. The
    // second one sets the final peak after limiting has changed it.
    normalizePeak(mix, pushDb);
    softLimit(mix, 0.6f);
    normalizePeak(mix, -1.0f);
    // A fade on a loop would be heard as a dip at each repeat, so only one-shots get it.
    if (!tl.looping()) fadeOut(mix, 0.3f);
    return mix;
}

// Eighth-note arpeggio over each chord slot, `octaves` above the voicing.
std::vector<Note> arpeggiate(const std::vector<ChordSlot>& slots, float step, float transpose,
                             const std::vector<int>& order, float velocity) {
    // `step` is in beats, so 0.5 gives eighths and 0.25 sixteenths. `transpose` is in semitones,
    // so 24 means two octaves up.
    std::vector<Note> notes;
    for (const ChordSlot& slot : slots) {
        std::vector<float> tones = pitchesOf(slot.voicing);
        // The first tone is repeated an octave higher as an extra choice, so a four-note voicing
        // offers indexes 0 to 4. The voicing must hold at least one note, because front() needs
        // one.
        tones.push_back(tones.front() + 12.0f);
        // Adding 0.5 before the cast rounds to the nearest count, so a quotient just under a whole
        // number does not lose its last step. Four beats in steps of 0.5 give 8.
        const int steps = static_cast<int>(slot.beats / step + 0.5f);
        for (int k = 0; k < steps; ++k) {
            // k restarts with each slot, and so does the order. A two-beat slot at step 0.5 plays
            // only the first four entries.
            const auto pick = static_cast<std::size_t>(order[static_cast<std::size_t>(k) % order.size()]);
            const float accent = k % 4 == 0 ? 1.0f : 0.8f;
            notes.push_back({slot.beat + static_cast<float>(k) * step, step,
                             tones[pick % tones.size()] + transpose, velocity * accent});
        }
    }
    return notes;
}

}  // namespace

// Menu theme: D lydian colour, 90 BPM, 12 bars. Pads, bell arpeggio, flute melody,
// sine bass; soft kick and shaker join in the second half.
Buffer makeMainTheme() {
    const Timeline tl(90.0f, 48.0f, true);
    // The slots cover all 48 beats without a gap and feed both the pad and the arpeggio. Bass and
    // melody are written out separately, so a changed chord must be matched there by hand.
    const std::vector<ChordSlot> chords = {
        {0, 4, "F#3 A3 C#4 E4"},   // Dmaj9
        {4, 4, "G#3 B3 D4 E4"},    // E/D, the raised fourth
        {8, 4, "F#3 A3 B3 D4"},    // Bm7
        {12, 4, "G3 B3 D4 F#4"},   // Gmaj7
        {16, 4, "F#3 A3 C#4 E4"},  // Dmaj9
        {20, 4, "G#3 B3 D4 E4"},   // E/D
        {24, 4, "F#3 A3 C#4 E4"},  // F#m7
        {28, 4, "G3 B3 D4 F#4"},   // Gmaj7
        {32, 4, "E3 G3 B3 D4"},    // Em7
        {36, 4, "F#3 A3 B3 D4"},   // Bm7
        {40, 4, "G3 B3 C#4 F#4"},  // Gmaj7#11
        {44, 2, "A3 D4 E4"},       // Asus4
        {46, 2, "A3 C#4 E4"},      // A
    };

    Buffer pad = tl.blank();
    for (const ChordSlot& slot : chords) tl.play(pad, chord(slot.voicing, slot.beat, slot.beats, 0.8f), softPad, 1.0f, 1.0f);

    Buffer arp = tl.blank();
    tl.play(arp, arpeggiate(chords, 0.5f, 24.0f, {0, 1, 2, 3, 1, 2, 4, 2}, 0.55f), bellPiano, 1.0f, 0.9f);
    // Notes fall every 0.5 beats and the echo comes 0.75 beats later, so the first repeat lands
    // midway between two notes.
    arp = withEcho(tl, arp, 0.75f, 0.35f, 0.35f);

    Buffer lead = tl.blank();
    tl.play(lead,
            phrase("F#5:1.5 E5:.5 C#5:1 A4:1 | B4:1.5 G#4:.5 B4:1 E5:1 | D5:1.5 C#5:.5 B4:1 F#4:1 | B4:1 A4:3 | "
                   "F#5:1.5 E5:.5 C#5:1 A5:1 | G#5:1.5 F#5:.5 E5:1 B4:1 | C#5:1 E5:1 F#5:1.5 E5:.5 | D5:2 B4:2 | "
                   "B4:1 D5:1 G5:1.5 F#5:.5 | F#5:1.5 D5:.5 B4:2 | D5:1 C#5:1 B4:1 D5:1 | D5:2 C#5:2 |",
                   0.0f, 0.75f),
            flute, 1.0f, 0.95f);
    lead = withEcho(tl, lead, 1.5f, 0.25f, 0.18f);

    Buffer bass = tl.blank();
    tl.play(bass,
            phrase("D2:3 D3:1 | D2:3 E2:1 | B1:3 F#2:1 | G2:3 D2:1 | D2:3 D3:1 | D2:3 E2:1 | F#2:3 C#3:1 | "
                   "G2:3 D2:1 | E2:3 B2:1 | B1:3 F#2:1 | G2:3 D2:1 | A1:2 A2:1 E2:1 |",
                   0.0f, 0.8f),
            roundBass, 1.0f, 0.9f);

    Buffer perc = tl.blank();
    // Bars count from zero, so percussion enters at beat 16 and runs to the end of the loop.
    for (int bar = 4; bar < 12; ++bar) {
        const float start = static_cast<float>(bar) * 4.0f;
        tl.pattern(perc, start, "x...o...", 0.5f, softKick, 1.0f, 101);
        tl.pattern(perc, start, "-o-o-o-x", 0.5f, shaker, 0.5f, 202);
    }

    return mixdown(tl,
                   {{pad, 0.55f, 0.5f}, {arp, 0.45f, 0.45f}, {lead, 0.6f, 0.4f}, {bass, 0.5f, 0.05f},
                    {perc, 0.45f, 0.15f}},
                   0.88f, 0.4f, 0.6f, 0.0f);
}

// Battle theme: E minor, 140 BPM, 16 bars. Drums, saw bass, strings, lead;
// a pluck arpeggio drives the first half, brass stabs the second.
Buffer makeBattleTheme() {
    const Timeline tl(140.0f, 64.0f, true);
    struct BarChord {
        std::string_view voicing;
        std::string_view root;
    };
    const BarChord em{"G3 B3 E4", "E2"}, c{"G3 C4 E4", "C2"}, d{"A3 D4 F#4", "D2"}, b{"F#3 B3 D#4", "B1"},
        am{"A3 C4 E4", "A1"};
    const std::array<BarChord, 16> bars = {em, em, c, d, em, em, c, b, am, am, em, em, c, d, b, b};

    Buffer strings = tl.blank(), bass = tl.blank(), arp = tl.blank(), stabs = tl.blank();
    std::vector<ChordSlot> arpSlots;
    // Semitone offsets for the eight eighth notes of a bar. With root E2 (40) the line is 40 40 52
    // 40 40 52 40 52.
    constexpr std::array<float, 8> kBassOctaves = {0, 0, 12, 0, 0, 12, 0, 12};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const float start = static_cast<float>(i) * 4.0f;
        tl.play(strings, chord(bars[i].voicing, start, 4.0f, 0.7f), stringPad, 1.0f, 1.0f);
        const float root = pitchesOf(bars[i].root).front();
        std::vector<Note> line;
        for (std::size_t k = 0; k < kBassOctaves.size(); ++k) {
            const float velocity = k % 4 == 0 ? 1.0f : 0.75f;
            line.push_back({start + 0.5f * static_cast<float>(k), 0.5f, root + kBassOctaves[k], velocity});
        }
        tl.play(bass, line, sawBass, 1.0f, 0.8f);
        // The first eight bars only collect slots here; the arpeggio is rendered once after the
        // loop. Later bars place their brass stabs directly.
        if (i < 8) {
            arpSlots.push_back({start, 4.0f, bars[i].voicing});
        } else {
            // Steps are sixteenths, so the stabs fall on beats 0, 0.75, 1.5, 2.5 and 3.25 of the
            // bar. Half a beat at legato 0.6 holds each for about 0.13 s at 140 BPM.
            for (int step : {0, 3, 6, 10, 13}) {
                tl.play(stabs, chord(bars[i].voicing, start + 0.25f * static_cast<float>(step), 0.5f, 0.85f),
                        brass(1.0f), 1.0f, 0.6f);
            }
        }
    }
    tl.play(arp, arpeggiate(arpSlots, 0.25f, 12.0f, {0, 1, 2, 3}, 0.6f), pluck, 1.0f, 0.8f);
    arp = withEcho(tl, arp, 0.75f, 0.3f, 0.3f);

    Buffer lead = tl.blank();
    tl.play(lead,
            phrase("E5:1.5 B4:.5 E5:.5 F#5:.5 G5:1 | F#5:1 E5:1 D5:1 B4:1 | C5:1.5 E5:.5 G5:1.5 E5:.5 | "
                   "F#5:1 A5:1 F#5:1 D5:1 | E5:1.5 B4:.5 E5:.5 F#5:.5 G5:1 | A5:1 G5:.5 F#5:.5 G5:2 | "
                   "G5:1.5 E5:.5 C5:1 E5:1 | D#5:2 F#5:1 B4:1 | "
                   "A5:1.5 G5:.5 E5:1 C5:1 | D5:.5 E5:.5 C5:1 A4:2 | B4:1.5 E5:.5 G5:1 B5:1 | "
                   "A5:.5 G5:.5 F#5:1 E5:2 | G5:1 E5:1 C5:1 E5:1 | F#5:1 D5:1 A5:1 F#5:1 | "
                   "D#5:1.5 F#5:.5 B5:2 | A5:1 F#5:1 D#5:1 B4:1 |",
                   0.0f, 0.85f),
            synthLead, 1.0f, 0.9f);
    lead = withEcho(tl, lead, 0.75f, 0.28f, 0.25f);

    Buffer drums = tl.blank();
    for (int bar = 0; bar < 16; ++bar) {
        const float s = static_cast<float>(bar) * 4.0f;
        // Bars 7 and 15 lead into the two crash hits, at bar 8 and at the loop start.
        const bool fillBar = bar == 7 || bar == 15;
        tl.pattern(drums, s, bar == 15 ? "x.....x.x......." : "x.....x.x.x.....", 0.25f, kick, 1.0f, 1);
        // The last bar drops the second backbeat and the closing snare hits, leaving that space to
        // the toms.
        const char* snares = bar == 7 ? "....x.......x-ox" : bar == 15 ? "....x..........." : "....x.......x...";
        tl.pattern(drums, s, snares, 0.25f, snare, 0.8f, 2);
        // In these bars the closed hat rests on steps 14 and 15, so the open hat on step 14 rings
        // without closed hits over it.
        const bool openBar = bar % 2 == 1 && !fillBar;
        tl.pattern(drums, s, fillBar ? "xoxoxoxoxoxo...." : openBar ? "xoxoxoxoxoxoxo.." : "xoxoxoxoxoxoxoxo",
                   0.25f, closedHat, 0.35f, 3);
        if (openBar) tl.pattern(drums, s, "..............o.", 0.25f, openHat, 0.35f, 4);
        if (bar == 0 || bar == 8) tl.pattern(drums, s, "X", 1.0f, crash, 0.4f, 5);
        if (bar == 15) {
            // The three toms split steps 8 to 15 and fall in pitch. The last hit sits just before
            // the seam, and its ring wraps into the first bar.
            tl.pattern(drums, s, "........xo......", 0.25f, tom(210.0f), 0.8f, 6);
            tl.pattern(drums, s, "..........xo....", 0.25f, tom(160.0f), 0.8f, 7);
            tl.pattern(drums, s, "............xoxX", 0.25f, tom(115.0f), 0.9f, 8);
        }
    }

    return mixdown(tl,
                   {{drums, 0.45f, 0.12f}, {bass, 0.55f, 0.02f}, {strings, 0.7f, 0.35f}, {arp, 0.4f, 0.25f},
                    {stabs, 0.6f, 0.3f}, {lead, 0.85f, 0.3f}},
                   0.75f, 0.5f, 0.45f, 3.0f);
}

// Victory: a brass fanfare over a snare roll, landing on C major with a bell sparkle.
Buffer makeVictoryJingle() {
    // Five beats at 120 BPM are 2.5 s; the extra 1.4 s leaves room for releases and reverb, 3.9 s
    // in all.
    const Timeline tl(120.0f, 5.0f, false, 1.4f);
    Buffer lead = tl.blank(), harmony = tl.blank(), bells = tl.blank(), drums = tl.blank();
    tl.play(lead, phrase("G4:1/3 C5:1/3 E5:1/3 G5:2/3 E5:1/3 C6:3", 0.0f, 0.95f), brass(1.2f), 1.0f, 0.9f);
    std::vector<Note> chords = chord("G3 B3 D4", 1.0f, 1.0f, 0.7f);
    append(chords, chord("C4 E4 G4 C5", 2.0f, 3.0f, 0.8f));
    tl.play(harmony, chords, brass(0.8f), 1.0f, 0.95f);
    tl.play(harmony, phrase("r:1 G2:1 C2:3", 0.0f, 0.9f), roundBass, 1.2f, 0.95f);
    tl.play(bells, phrase("r:2 C6:1/4 E6:1/4 G6:1/4 C7:2.25", 0.0f, 0.7f), bellPiano, 1.0f, 1.0f);
    // Sixteen steps of 0.125 beats fill exactly two beats, so the roll swells up to the C major
    // landing at beat 2, where kick, crash and the louder timpani hit meet it.
    tl.pattern(drums, 0.0f, "---ooooxxxxxXXXX", 0.125f, snare, 0.5f, 11);
    tl.pattern(drums, 2.0f, "X", 1.0f, kick, 1.0f, 12);
    tl.pattern(drums, 2.0f, "X", 1.0f, crash, 0.5f, 13);
    tl.pattern(drums, 1.0f, "xX", 1.0f, timpani(98.0f), 0.6f, 14);
    return mixdown(tl, {{lead, 1.4f, 0.35f}, {harmony, 0.35f, 0.3f}, {bells, 0.6f, 0.5f}, {drums, 0.25f, 0.2f}}, 0.8f,
                   0.45f, 0.5f, 3.0f);
}

// Defeat: a slow, muted line falling to C minor over a darkening pad and a low timpani.
Buffer makeDefeatJingle() {
    const Timeline tl(96.0f, 5.5f, false, 0.9f);
    Buffer lead = tl.blank(), pad = tl.blank(), low = tl.blank();
    tl.play(lead, phrase("G5:1 Eb5:1 D5:1 C5:2.5", 0.0f, 0.8f), brass(0.45f), 1.0f, 0.95f);
    std::vector<Note> chords = chord("Ab3 C4 Eb4", 0.0f, 2.0f, 0.7f);
    append(chords, chord("G3 B3 D4", 2.0f, 1.0f, 0.7f));
    append(chords, chord("G3 C4 Eb4", 3.0f, 2.5f, 0.7f));
    tl.play(pad, chords, stringPad, 1.0f, 1.0f);
    // Bass, timpani and bell share one stem, so their balance is set by the gains here (1.0, 0.7,
    // 0.6) and they get the same reverb send. Timpani and bell enter at beat 3 with the final
    // chord.
    tl.play(low, phrase("Ab2:2 G2:1 C2:2.5", 0.0f, 0.8f), roundBass, 1.0f, 0.95f);
    tl.pattern(low, 3.0f, "x", 1.0f, timpani(65.4f), 0.7f, 21);
    tl.play(low, phrase("r:3 C4:2.5", 0.0f, 0.4f), bellPiano, 0.6f, 1.0f);
    return mixdown(tl, {{lead, 1.6f, 0.4f}, {pad, 0.8f, 0.4f}, {low, 0.35f, 0.15f}}, 0.82f, 0.5f, 0.5f, 1.0f);
}

}  // namespace sg

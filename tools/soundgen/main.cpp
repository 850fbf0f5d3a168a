// soundgen OUTPUT_DIR — renders every game sound as 16-bit mono WAV at 22050 Hz.
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "pieces.hpp"

namespace {

struct Job {
    const char* name;
    sg::Buffer (*make)();
};

// Each name becomes the stem of a WAV file and `make` renders its samples. Entries run in table
// order and the first failed write ends the run, so earlier files stay on disk and later ones are
// not rendered.
constexpr Job kJobs[] = {
    {"bgm_main", sg::makeMainTheme},
    {"bgm_battle", sg::makeBattleTheme},
    {"bgm_battle_end_win", sg::makeVictoryJingle},
    {"bgm_battle_end_lose", sg::makeDefeatJingle},
    {"robot_purple_club", sg::makeClubSwing},
    {"robot_sky_fist", sg::makeFistPunch},
    {"robot_purple_rifle", sg::makeRifleShot},
    {"tank", sg::makeTankCannon},
    {"rhino_close", sg::makeRhinoCharge},
    {"turtle_sniper", sg::makeSniperShot},
    {"turtle_king", sg::makeKingStrike},
    {"click", sg::makeClick},
    {"resultspanelsound", sg::makeResultsPanel},
};

// log10 of zero is minus infinity, so a gain of zero or less reports a floor of -120 dB instead. A
// gain of 0.5 gives about -6.0 dB.
float toDb(float gain) { return gain > 0.0f ? 20.0f * std::log10(gain) : -120.0f; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    // Melodies are parsed while they render, so a misspelled note or a bar line off the grid
    // throws in here, as does a directory that cannot be created. Either one ends with exit status
    // 1.
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        for (const Job& job : kJobs) {
            const sg::Buffer sound = job.make();
            const std::filesystem::path path = dir / (std::string(job.name) + ".wav");
            if (!sg::writeWav(path.string(), sound)) {
                std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
                return 1;
            }
            std::printf("%-22s %6.2f s  peak %5.1f dB  rms %5.1f dB\n", job.name,
                        static_cast<double>(sound.size()) / sg::kSampleRate, static_cast<double>(toDb(sg::peakOf(sound))),
                        static_cast<double>(toDb(sg::rmsOf(sound))));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}

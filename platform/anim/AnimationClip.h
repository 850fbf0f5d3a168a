#pragma once
// A clip of sprite frames, read from resources/ (for example "Animations/Clips/robot_idle.json"):
//
//   { "frameRate": 8, "loop": true,
//     "frames": [ "Sprites/Units/robot/idle_0", "Sprites/Units/robot/idle_1" ],
//     "events": [ { "time": 0.25, "function": "AttackHit" } ] }
//
// The clip lasts frames / frameRate seconds. "loop" is false when left out, "events" may be left
// out; an event's time lies within the clip, and its function is an operation registered by the
// object's components (t.Operation(...)).
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/Resources.h"
#include "platform/render/Sprite.h"

namespace platform {

struct AnimationEvent {
    double time = 0;  // seconds from the start of the clip
    std::string function;
};

struct AnimationClip : Asset {
    static constexpr std::string_view kExtensions[] = {".json"};
    // Far above any sprite animation; keeps a damaged file from turning one frame into
    // millions of loop passes.
    static constexpr double kMaxFrameRate = 1000;

    double frameRate = 0;
    bool loop = false;
    std::vector<const Sprite*> frames;
    std::vector<AnimationEvent> events;  // by time; events at the same time keep their file order

    double length() const { return double(frames.size()) / frameRate; }
    // The frame shown at a time (seconds) into the clip. Every animated object asks in every
    // frame: from 0 up the whole part is the floor, so the usual case needs no library call.
    const Sprite* FrameAt(double time) const {
        if (frames.empty()) return nullptr;
        const double at = time * frameRate;
        const size_t n = frames.size();
        if (!(at >= 0)) return frames.front();
        if (at >= double(n)) return loop ? frames[size_t(std::fmod(std::floor(at), double(n)))] : frames.back();
        return frames[size_t(at)];
    }

    std::vector<std::string> framePaths;  // as the file names them

    // Reads and checks the file; LoadParts then loads the frames' sprites.
    Status LoadFrom();
    Status LoadParts(Resources& resources);
};

}  // namespace platform

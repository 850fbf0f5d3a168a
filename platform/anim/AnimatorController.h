#pragma once
// An animator's states, read from resources/ (for example "Animations/robot_purple_club.json"):
//
//   { "parameters": { "status": 0 },
//     "defaultState": "Idle",
//     "states": [ { "name": "Idle", "clip": "Animations/Clips/robot_purple_club_idle", "when": { "status": 0 } },
//                 { "name": "Walk", "clip": "Animations/Clips/robot_purple_club_walk", "when": { "status": 1 } } ] }
//
// Parameters are integers with their starting values. When a parameter changes, the first state
// in file order whose "when" values all match is entered; when none matches, the current state
// stays. A state without "when" is entered only as the default state or by Animator::Play.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/io/Resources.h"

namespace platform {

struct AnimatorController : Asset {
    static constexpr std::string_view kExtensions[] = {".json"};

    struct Parameter {
        std::string name;
        int defaultValue = 0;
    };
    struct Condition {
        int parameter = 0;  // index into parameters
        int value = 0;
    };
    struct State {
        std::string name;
        std::string clipPath;
        const AnimationClip* clip = nullptr;
        std::vector<Condition> when;
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    int defaultState = 0;

    int FindParameter(std::string_view name) const;  // -1 when there is none
    int FindState(std::string_view name) const;      // -1 when there is none
    // The state the parameter values choose, -1 when none matches.
    int ChooseState(const std::vector<int>& values) const;

    // Reads and checks the file; LoadParts then loads the states' clips.
    Status LoadFrom();
    Status LoadParts(Resources& resources);
};

}  // namespace platform

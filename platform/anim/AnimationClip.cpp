/*
 * Turns a clip's JSON into checked frame paths and sorted events, then into sprites. LoadFrom has
 * to run first, because LoadParts resolves the paths it stored. Either step stops at the first
 * problem and returns a message that names the offending member or entry.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace platform {

namespace {

// Refusing unknown names means a misspelt optional member, such as "Loop", fails the load rather
// than quietly leaving the default in force.
bool Only(const Json& j, std::initializer_list<std::string_view> names, std::string& error, const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(names.begin(), names.end(), it.key()) == names.end()) {
            error = where + "unknown member \"" + it.key() + "\"";
            return false;
        }
    return true;
}

// std::to_string writes six decimals: 0.250000 becomes "0.25", and 1000.000000 is cut back to
// "1000." and then "1000". The point stops the trimming, so zeros of the whole part survive.
std::string Number(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Fills the clip while checking, so after false it may hold part of the new data and must not be
// played.
bool ReadClip(const Json& data, AnimationClip& clip, std::string& error) {
    if (!data.is_object()) {
        error = "a clip is a JSON object";
        return false;
    }
    if (!Only(data, {"frameRate", "loop", "frames", "events"}, error, "")) return false;

    auto rate = data.find("frameRate");
    // Zero must be refused because the clip's length is a division by this rate.
    if (rate == data.end() || !rate->is_number() || !(rate->get<double>() > 0) ||
        rate->get<double>() > AnimationClip::kMaxFrameRate) {
        error = "\"frameRate\" must be a number of frames a second, above 0 and at most " +
                Number(AnimationClip::kMaxFrameRate);
        return false;
    }
    clip.frameRate = rate->get<double>();

    if (auto it = data.find("loop"); it != data.end()) {
        if (!it->is_boolean()) {
            error = "\"loop\" is not true or false";
            return false;
        }
        clip.loop = it->get<bool>();
    }

    auto list = data.find("frames");
    if (list == data.end() || !list->is_array() || list->empty()) {
        error = "\"frames\" must list at least one sprite";
        return false;
    }
    clip.framePaths.clear();
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& f = (*list)[i];
        if (!f.is_string() || f.get<std::string>().empty()) {
            error = "frames[" + std::to_string(i) + "] is not a sprite path";
            return false;
        }
        clip.framePaths.push_back(f.get<std::string>());
    }
    // Counted from the paths because the sprites are not loaded yet and length() would still see
    // none. Two paths at 8 frames a second give 0.25 s.
    const double clipLength = double(clip.framePaths.size()) / clip.frameRate;

    clip.events.clear();
    if (auto it = data.find("events"); it != data.end()) {
        if (!it->is_array()) {
            error = "\"events\" is not an array";
            return false;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            std::string where = "events[" + std::to_string(i) + "]: ";
            if (!e.is_object()) {
                error = where + "an event is an object with \"time\" and \"function\"";
                return false;
            }
            if (!Only(e, {"time", "function"}, error, where)) return false;
            auto t = e.find("time");
            auto fn = e.find("function");
            if (t == e.end() || !t->is_number()) {
                error = where + "\"time\" is not a number of seconds";
                return false;
            }
            if (fn == e.end() || !fn->is_string() || fn->get<std::string>().empty()) {
                error = where + "\"function\" is not the name of an operation";
                return false;
            }
            double time = t->get<double>();
            // A little slack at the end: times are written with a few decimals.
            if (!(time >= 0) || time > clipLength + 1e-6) {
                error = where + "time " + Number(time) + " lies outside the clip (0 to " + Number(clipLength) + " s)";
                return false;
            }
            // Animator never advances past the clip's length, so an event even slightly beyond it
            // would not fire. With one frame at 3 a second, a written 0.333334 passes the check
            // above and is stored as exactly the computed length.
            if (time > clipLength - 1e-6) time = clipLength;  // "at the end", however it was rounded
            clip.events.push_back({time, fn->get<std::string>()});
        }
        // Animator::FireEvents stops at the first event later than its window, so an unsorted list
        // would lose events.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return true;
}

}  // namespace

Status AnimationClip::LoadFrom() {
    Json data;
    if (Status parsed = ParseContent(data); !parsed) return parsed;
    std::string error;
    if (!ReadClip(data, *this, error)) return Status::Fail(error);
    return {};
}

// Keeps frames[i] matched to framePaths[i]. One missing sprite fails the whole clip, since
// skipping it would shorten the length against which the event times were checked.
Status AnimationClip::LoadParts(Resources& resources) {
    frames.clear();
    for (size_t i = 0; i < framePaths.size(); ++i) {
        auto s = resources.Load<Sprite>(framePaths[i]);
        if (!s) return Status::Fail("frames[" + std::to_string(i) + "]: sprite '" + framePaths[i] + "' " + PartFailure(s));
        frames.push_back(*s);
    }
    return {};
}

}  // namespace platform

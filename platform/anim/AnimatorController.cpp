/*
 * Turns a controller's JSON into states with conditions and picks the state that a set of
 * parameter values selects. Loading takes two steps: LoadFrom parses and checks the data, then
 * LoadParts walks the resulting states and attaches their clips. Conditions hold parameter indexes
 * and the default state is a state index, so parameters are read first, states next and the
 * default last. Reading stops at the first problem, with a message that says where it is.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace platform {

namespace {

// The type test refuses values such as 1.5 or "1" before any conversion is tried; the conversion's
// own result decides the rest.
bool ReadInt(const Json& j, int& out) {
    if (!j.is_number_integer()) return false;
    return json::FromValue(j, out, "").ok();
}

bool ReadController(const Json& data, AnimatorController& c, std::string& error) {
    if (!data.is_object()) {
        error = "a controller is a JSON object";
        return false;
    }
    // Unknown members are errors, so a misspelled "defaultstate" is reported by name instead of
    // being ignored.
    for (auto it = data.begin(); it != data.end(); ++it)
        if (it.key() != "parameters" && it.key() != "defaultState" && it.key() != "states") {
            error = "unknown member \"" + it.key() + "\"";
            return false;
        }

    c.parameters.clear();
    if (auto it = data.find("parameters"); it != data.end()) {
        if (!it->is_object()) {
            error = "\"parameters\" is not an object of names and whole numbers";
            return false;
        }
        for (auto p = it->begin(); p != it->end(); ++p) {
            AnimatorController::Parameter param{p.key(), 0};
            if (!ReadInt(p.value(), param.defaultValue)) {
                error = "parameter \"" + p.key() + "\" is not a whole number";
                return false;
            }
            c.parameters.push_back(std::move(param));
        }
    }

    // The duplicate check below searches this list, so a state kept from an earlier load would
    // make its own name look like a second one.
    c.states.clear();
    auto list = data.find("states");
    if (list == data.end() || !list->is_array() || list->empty()) {
        error = "\"states\" must list at least one state";
        return false;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& s = (*list)[i];
        std::string where = "states[" + std::to_string(i) + "]: ";
        if (!s.is_object()) {
            error = where + "a state is an object with \"name\" and \"clip\"";
            return false;
        }
        AnimatorController::State state;
        for (auto it = s.begin(); it != s.end(); ++it)
            if (it.key() != "name" && it.key() != "clip" && it.key() != "when") {
                error = where + "unknown member \"" + it.key() + "\"";
                return false;
            }
        auto name = s.find("name");
        if (name == s.end() || !name->is_string() || name->get<std::string>().empty()) {
            error = where + "\"name\" is not a state name";
            return false;
        }
        state.name = name->get<std::string>();
        // The new state is not in the list yet, so the search sees only the states before it.
        if (c.FindState(state.name) >= 0) {
            error = where + "a second state named \"" + state.name + "\"";
            return false;
        }
        where = "state \"" + state.name + "\": ";
        auto clip = s.find("clip");
        if (clip == s.end() || !clip->is_string() || clip->get<std::string>().empty()) {
            error = where + "\"clip\" is not a resource path";
            return false;
        }
        state.clipPath = clip->get<std::string>();
        if (auto w = s.find("when"); w != s.end()) {
            // An empty "when" is refused because ChooseState skips states without conditions: it
            // would act just like a missing one.
            if (!w->is_object() || w->empty()) {
                error = where + "\"when\" is not an object of parameter values";
                return false;
            }
            for (auto entry = w->begin(); entry != w->end(); ++entry) {
                AnimatorController::Condition cond;
                // Names become indexes here, so choosing a state compares no strings. With
                // "status" as the only parameter, "when": { "status": 1 } is stored as parameter
                // 0, value 1.
                cond.parameter = c.FindParameter(entry.key());
                if (cond.parameter < 0) {
                    error = where + "\"when\" names \"" + entry.key() + "\", which is not among the parameters";
                    return false;
                }
                if (!ReadInt(entry.value(), cond.value)) {
                    error = where + "\"when\" value of \"" + entry.key() + "\" is not a whole number";
                    return false;
                }
                state.when.push_back(cond);
            }
        }
        c.states.push_back(std::move(state));
    }

    auto def = data.find("defaultState");
    if (def == data.end() || !def->is_string()) {
        error = "\"defaultState\" is not a state name";
        return false;
    }
    // Needs the complete state list, since the default may name any state in it.
    c.defaultState = c.FindState(def->get<std::string>());
    if (c.defaultState < 0) {
        error = "\"defaultState\" names \"" + def->get<std::string>() + "\", which is not among the states";
        return false;
    }
    return true;
}

}  // namespace

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

// With Idle wanting status 0 and Walk wanting status 1, the values {1} fail on Idle and match
// Walk, so the result is 1.
int AnimatorController::ChooseState(const std::vector<int>& values) const {
    for (size_t i = 0; i < states.size(); ++i) {
        const auto& when = states[i].when;
        // all_of is true for an empty range, so without this skip a state without conditions would
        // match at once and hide the states after it.
        if (when.empty()) continue;
        bool all = std::all_of(when.begin(), when.end(), [&](const Condition& c) {
            // A values list shorter than the parameters makes the condition fail instead of
            // reading past its end.
            return size_t(c.parameter) < values.size() && values[size_t(c.parameter)] == c.value;
        });
        if (all) return int(i);
    }
    return -1;
}

Status AnimatorController::LoadFrom() {
    Json data;
    if (Status parsed = ParseContent(data); !parsed) return parsed;
    std::string error;
    // On failure the members keep whatever was read before the error.
    if (!ReadController(data, *this, error)) return Status::Fail(error);
    return {};
}

// Must follow a successful LoadFrom, which fills in the clip paths. The first clip that fails ends
// the loop, leaving the pointers of later states as they were.
Status AnimatorController::LoadParts(Resources& resources) {
    for (State& s : states) {
        auto clip = resources.Load<AnimationClip>(s.clipPath);
        if (!clip) return Status::Fail("state \"" + s.name + "\": clip '" + s.clipPath + "' " + PartFailure(clip));
        s.clip = *clip;
    }
    return {};
}

}  // namespace platform

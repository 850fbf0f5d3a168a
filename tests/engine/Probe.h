/*
 * Each lifecycle call appends "label.call" to one process-wide vector, which lets a test compare
 * the order of calls across several objects.
 */
#pragma once
// A component that writes its lifecycle calls into a shared log, for the engine tests.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace vf::testing {

// Nothing here empties the log, so entries of an earlier test in the same process stay until the
// reader clears them.
inline std::vector<std::string>& ProbeLog() {
    static std::vector<std::string> log;
    return log;
}

class Probe : public platform::Component {
public:
    std::string label = "probe";
    bool destroySelfInAwake = false;
    bool keepAcrossLoads = false;
    platform::Ref<platform::Object> target;
    int updates = 0;

    void Awake() override {
        Log("Awake");
        // Destroying wins when both flags are set; keepAcrossLoads is then not looked at.
        if (destroySelfInAwake) platform::Object::Destroy(&object());
        else if (keepAcrossLoads) platform::Object::DontDestroyOnLoad(&object());
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        ++updates;
        Log("Update");
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void Log(const std::string& what) { ProbeLog().push_back(label + "." + what); }
};

}  // namespace vf::testing

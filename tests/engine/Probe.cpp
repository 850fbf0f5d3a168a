/*
 * Registers Probe under the type name "Probe", so scene and template JSON can fill these four
 * fields by name.
 */
#include "Probe.h"

namespace {
const platform::ComponentType<vf::testing::Probe> kProbeType("Probe", [](auto& t) {
    t.Field("label", &vf::testing::Probe::label);
    t.Field("destroySelfInAwake", &vf::testing::Probe::destroySelfInAwake);
    t.Field("keepAcrossLoads", &vf::testing::Probe::keepAcrossLoads);
    t.Field("target", &vf::testing::Probe::target);
});
}  // namespace

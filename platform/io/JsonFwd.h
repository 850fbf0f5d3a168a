#pragma once
// The JSON value type by name only, for headers that pass it along without reading it.
#include <nlohmann/json_fwd.hpp>

namespace platform {

using Json = nlohmann::ordered_json;

}  // namespace platform

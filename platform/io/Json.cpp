#include "platform/io/Json.h"

namespace platform::json {

bool Parse(std::string_view text, Json& out, std::string& error) {
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::exception& e) {
        error = std::string("malformed JSON: ") + e.what();
        return false;
    }
}

}  // namespace platform::json

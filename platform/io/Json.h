#pragma once
// Plain records to and from JSON. A record lists its fields once, in declaration order:
//
//   struct Point { int x = 0; int y = 0;
//       template <class V> void Fields(V&& v) { v("x", x); v("y", y); } };
//
// Writing gives the members by field name in that order, pretty printed. Reading matches
// members by name, leaves missing members at the record's constructed values, ignores
// members without a field, and gives no record for empty text. Malformed text, nesting
// deeper than kMaxDepth, or a member of the wrong kind or outside its field's range is an
// error the caller sees; error texts are always valid UTF-8, whatever bytes the input held.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/JsonFwd.h"
#include "platform/io/Result.h"

namespace platform {

namespace json {

// Far deeper than anything the game writes (a scene is a few dozen levels), and shallow
// enough that copying, printing and destroying a value can never exhaust the stack.
inline constexpr int kMaxDepth = 256;

// The text as valid UTF-8 for messages and logs: bytes that are not UTF-8, and control
// characters, become "\xNN"; longer texts are cut at maxBytes and end in "...".
std::string Printable(std::string_view text, size_t maxBytes = std::string::npos);

template <class T>
concept Record = requires(T& t) { t.Fields([](const char*, auto&) {}); };

template <class T>
Json ToValue(const T& v);

// Reads the value into out; where names it in the reason ("member 'a.b[2]' is not a number").
// out may be partly set when the read fails.
template <class T>
Status FromValue(const Json& j, T& out, const std::string& where);

namespace detail {
inline std::string Where(const std::string& parent, std::string_view member) {
    return parent.empty() ? std::string(member) : parent + "." + std::string(member);
}
inline Status Fail(const std::string& where, std::string_view expected) {
    return Status::Fail("member '" + where + "' is not " + std::string(expected));
}
}  // namespace detail

template <class T>
Json ToValue(const T& v) {
    if constexpr (Record<T>) {
        Json j = Json::object();
        const_cast<T&>(v).Fields([&](const char* name, auto& field) { j[name] = ToValue(field); });
        return j;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(v);
    } else if constexpr (requires { typename T::value_type; typename T::allocator_type; }) {
        Json j = Json::array();
        for (const auto& e : v) j.push_back(ToValue(e));
        return j;
    } else {
        return Json(v);
    }
}

template <class T>
Status FromValue(const Json& j, T& out, const std::string& where) {
    if (j.is_null()) return {};  // null keeps the constructed value
    if constexpr (Record<T>) {
        if (!j.is_object()) return detail::Fail(where.empty() ? "(top)" : where, "an object");
        Status ok;
        out.Fields([&](const char* name, auto& field) {
            if (!ok) return;
            auto it = j.find(name);
            if (it != j.end()) ok = FromValue(*it, field, detail::Where(where, name));
        });
        return ok;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return detail::Fail(where, "a boolean");
        out = j.get<bool>();
        return {};
    } else if constexpr (std::is_integral_v<T>) {
        // Checked against the field's own range: a number that does not fit is never wrapped.
        if (j.is_number_unsigned()) {
            auto v = j.get<uint64_t>();
            if (v > uint64_t(std::numeric_limits<T>::max())) return detail::Fail(where, "a number in range");
            out = static_cast<T>(v);
            return {};
        }
        if (j.is_number_integer()) {
            auto v = j.get<int64_t>();
            if (v < 0 && !std::is_signed_v<T>) return detail::Fail(where, "a number in range");
            if constexpr (std::is_signed_v<T>)
                if (v < int64_t(std::numeric_limits<T>::min()) || v > int64_t(std::numeric_limits<T>::max()))
                    return detail::Fail(where, "a number in range");
            if constexpr (!std::is_signed_v<T>)
                if (uint64_t(v) > uint64_t(std::numeric_limits<T>::max()))
                    return detail::Fail(where, "a number in range");
            out = static_cast<T>(v);
            return {};
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            // 2^digits is one past the largest value and exact as a double, unlike max itself.
            const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
            if (std::floor(d) != d) return detail::Fail(where, "a whole number");
            if (d < double(std::numeric_limits<T>::min()) || d >= limit)
                return detail::Fail(where, "a number in range");
            out = static_cast<T>(d);
            return {};
        }
        return detail::Fail(where, "a number");
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return detail::Fail(where, "a number");
        double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<T>::max()))
            return detail::Fail(where, "a number in range");
        out = static_cast<T>(d);
        return {};
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return detail::Fail(where, "a string");
        out = j.get<std::string>();
        return {};
    } else {
        // Lists: std::vector of any readable type.
        if (!j.is_array()) return detail::Fail(where, "an array");
        T result;
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type e{};
            if (Status read = FromValue(j[i], e, where + "[" + std::to_string(i) + "]"); !read) return read;
            result.push_back(std::move(e));
        }
        out = std::move(result);
        return {};
    }
}

template <class T>
std::string ToJson(const T& record, bool pretty = true) {
    // Invalid UTF-8 in a string (only code can put it there) is replaced rather than thrown.
    return ToValue(record).dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

inline bool IsBlank(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

// Parses text into a JSON value; a failure for malformed text or for nesting deeper than
// kMaxDepth (checked before any value is built).
Status Parse(std::string_view text, Json& out);

// A record read from text; blank text gives no record (notFound(), "the text is empty"),
// anything else that is not such a record a failure saying why.
template <class T>
Result<T> FromJson(std::string_view text) {
    if (IsBlank(text)) return Result<T>::NotFound("the text is empty");
    Json j;
    if (Status parsed = Parse(text, j); !parsed) return Result<T>::FailAs(parsed);
    if (!j.is_object()) return Result<T>::Fail("the text is not a JSON object");
    T value{};
    if (Status read = FromValue(j, value, ""); !read) return Result<T>::FailAs(read);
    return value;
}

}  // namespace json
}  // namespace platform

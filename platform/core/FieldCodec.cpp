#include "platform/core/FieldCodec.h"

#include <cstdint>

#include "platform/io/Json.h"

namespace platform {

namespace codec_detail {
std::string Expected(std::string_view what) { return "expected " + std::string(what); }
}  // namespace codec_detail

template <class T>
std::string FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_same_v<T, std::string>>>::Read(
    const Json& j, LoadContext&, T& out) {
    if (j.is_null()) return codec_detail::Expected("a value, not null");
    return json::FromValue(j, out, "value").error();
}

// Every scalar a field may have.
template struct FieldCodec<bool>;
template struct FieldCodec<char>;
template struct FieldCodec<signed char>;
template struct FieldCodec<unsigned char>;
template struct FieldCodec<short>;
template struct FieldCodec<unsigned short>;
template struct FieldCodec<int>;
template struct FieldCodec<unsigned>;
template struct FieldCodec<long>;
template struct FieldCodec<unsigned long>;
template struct FieldCodec<long long>;
template struct FieldCodec<unsigned long long>;
template struct FieldCodec<float>;
template struct FieldCodec<double>;
template struct FieldCodec<std::string>;

std::string FieldCodec<Vec2>::Read(const Json& j, LoadContext&, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return codec_detail::Expected("[x, y]");
    out = {j[0].get<float>(), j[1].get<float>()};
    return {};
}

std::string FieldCodec<Vec3>::Read(const Json& j, LoadContext&, Vec3& out) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return codec_detail::Expected("[x, y] or [x, y, z]");
    for (const auto& e : j)
        if (!e.is_number()) return codec_detail::Expected("numbers");
    out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
    return {};
}

std::string FieldCodec<Color>::Read(const Json& j, LoadContext&, Color& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.empty() || s[0] != '#' || !ParseHexColor(std::string_view(s).substr(1), out))
            return "expected \"#RRGGBB\" or \"#RRGGBBAA\", not \"" + s + "\"";
        return {};
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float parts[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return "expected numbers";
            parts[i] = j[i].get<float>();
        }
        out = {parts[0], parts[1], parts[2], parts[3]};
        return {};
    }
    return "expected a colour";
}

namespace codec_detail {

std::string ReadArray(const Json& j, const std::function<void(size_t)>& resize,
                      const std::function<std::string(size_t, const Json&)>& element) {
    if (!j.is_array()) return Expected("an array");
    resize(j.size());
    for (size_t i = 0; i < j.size(); ++i)
        if (auto e = element(i, j[i]); !e.empty()) return "[" + std::to_string(i) + "]: " + e;
    return {};
}

std::string ReadReference(const Json& j, LoadContext& ctx, std::function<bool(Object*)> bind) {
    if (j.is_null()) {
        bind(nullptr);
        return {};
    }
    if (!j.is_string()) return Expected("an object path");
    std::string path = j.get<std::string>();
    ctx.Defer([path, &ctx, bind = std::move(bind)]() -> std::string {
        Object* o = ctx.findObject(path);
        if (!o) return "reference '" + path + "' does not resolve";
        if (!bind(o)) return "reference '" + path + "' has no component of the field's type";
        return {};
    });
    return {};
}

std::string ReadResourcePath(const Json& j, std::optional<std::string>& path) {
    path.reset();
    if (j.is_null()) return {};
    if (!j.is_string()) return Expected("a resource path");
    path = j.get<std::string>();
    return {};
}

int ReadName(const Json& j, const char* const* names, size_t count) {
    if (!j.is_string()) return -1;
    const std::string& s = j.get_ref<const std::string&>();
    for (size_t i = 0; i < count; ++i)
        if (s == names[i]) return int(i);
    return -1;
}

}  // namespace codec_detail
}  // namespace platform

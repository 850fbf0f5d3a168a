#pragma once
// How scene and template data set component fields: numbers, flags, strings, vectors,
// colours, lists, references to objects and components by path, and assets by resource path.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/io/Json.h"
#include "platform/io/Resources.h"

namespace platform {

// The values a number read from data may take: real content fits with room to spare, and a
// value outside (a grid of 100000 columns, a collider of 1e30) is clamped and reported
// rather than left to hang the frame that uses it.
struct FieldRange {
    double min = 0, max = 0;
};

// A number clamped into the range; none for NaN, which no clamp makes meaningful.
inline std::optional<double> ClampToRange(double v, FieldRange r) {
    if (std::isnan(v)) return std::nullopt;
    return std::clamp(v, r.min, r.max);
}

// State of one scene or template build: where the data came from and the references that are
// resolved once the whole object tree exists.
class LoadContext {
public:
    LoadContext(std::string file, Resources& resources) : file_(std::move(file)), resources_(resources) {}
    const std::string& file() const { return file_; }
    Resources& resources() { return resources_; }
    std::string currentObject;  // path of the object whose data is being read

    // Where values the build mended (clamped into range) are told; the build goes on.
    std::function<void(const std::string&)> report;
    void ReportMended(std::string_view field, const std::string& what) {
        if (report) report(file_ + ": object '" + currentObject + "': " + std::string(field) + ": " + what);
    }

    // Paths in data are relative to the template root, or start at a scene root.
    std::function<Object*(std::string_view)> findObject;
    void Defer(std::function<std::string()> resolve) { deferred_.push_back({currentObject, std::move(resolve)}); }
    // Runs the deferred resolutions; the first failure is returned as "object: error".
    std::string ResolveDeferred();

private:
    std::string file_;
    Resources& resources_;
    struct Pending {
        std::string object;
        std::function<std::string()> resolve;
    };
    std::vector<Pending> deferred_;
};

template <class T, class = void>
struct FieldCodec;

namespace codec_detail {
inline std::string Expected(std::string_view what) { return "expected " + std::string(what); }
}  // namespace codec_detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_same_v<T, std::string>>> {
    static std::string Read(const Json& j, LoadContext&, T& out) {
        std::string error;
        if (j.is_null()) return codec_detail::Expected("a value, not null");
        if (!json::FromValue(j, out, error, "value")) return error;
        return {};
    }
};

namespace codec_detail {
// The components of a vector: 2 for Vec2, 2 or 3 for Vec3 (z 0 when left out).
template <class V>
constexpr size_t kMinSize = 2;
template <class V>
constexpr size_t kMaxSize = std::is_same_v<V, Vec3> ? 3 : 2;
inline float* Component(Vec2& v, size_t i) { return i == 0 ? &v.x : &v.y; }
inline float* Component(Vec3& v, size_t i) { return i == 0 ? &v.x : i == 1 ? &v.y : &v.z; }
template <class V>
bool VectorShape(const Json& j) {
    if (!j.is_array() || j.size() < kMinSize<V> || j.size() > kMaxSize<V>) return false;
    for (const auto& e : j)
        if (!e.is_number()) return false;
    return true;
}
inline std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}
}  // namespace codec_detail

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3>>> {
    static std::string Read(const Json& j, LoadContext&, V& out) {
        if (!codec_detail::VectorShape<V>(j))
            return codec_detail::Expected(std::is_same_v<V, Vec3> ? "[x, y] or [x, y, z]" : "[x, y]");
        V v{};
        for (size_t i = 0; i < j.size(); ++i) {
            std::string error;
            if (!json::FromValue(j[i], *codec_detail::Component(v, i), error, "[" + std::to_string(i) + "]")) return error;
        }
        out = v;
        return {};
    }
};

// "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] with components 0..1.
template <>
struct FieldCodec<Color> {
    static std::string Read(const Json& j, LoadContext&, Color& out);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string Read(const Json& j, LoadContext& ctx, std::vector<T>& out) {
        if (!j.is_array()) return codec_detail::Expected("an array");
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (auto e = FieldCodec<T>::Read(j[i], ctx, out[i]); !e.empty()) return "[" + std::to_string(i) + "]: " + e;
        return {};
    }
};

// A number or vector field with a range: a value outside it (infinities included) is clamped,
// NaN leaves the field as it was, and either is reported through the context; a value of the
// wrong kind is an error as for any field.
template <class T>
std::string ReadInRange(const Json& j, LoadContext& ctx, T& out, FieldRange range, std::string_view field) {
    using codec_detail::Number;
    if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3>) {
        if (!codec_detail::VectorShape<T>(j)) return FieldCodec<T>::Read(j, ctx, out);
        T v = out;
        if constexpr (std::is_same_v<T, Vec3>)
            if (j.size() == 2) v.z = 0;
        std::string mended;
        for (size_t i = 0; i < j.size(); ++i) {
            const double d = j[i].get<double>();
            float* c = codec_detail::Component(v, i);
            if (d >= range.min && d <= range.max) {
                *c = float(d);
                continue;
            }
            auto clamped = ClampToRange(d, range);
            if (clamped) *c = float(*clamped);
            mended += (mended.empty() ? "" : ", ") + std::string("[") + std::to_string(i) + "] " + Number(d) +
                      (clamped ? " becomes " + Number(*clamped) : " is not a number; kept " + Number(*c));
        }
        if (!mended.empty())
            ctx.ReportMended(field, "outside " + Number(range.min) + ".." + Number(range.max) + ": " + mended);
        out = v;
        return {};
    } else {
        static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
        if (!j.is_number()) return FieldCodec<T>::Read(j, ctx, out);
        const double d = j.get<double>();
        // Inside the range the reader of the field's own type decides (whole numbers for ints).
        if ((d >= range.min && d <= range.max) || (std::is_integral_v<T> && std::isfinite(d) && std::floor(d) != d))
            return FieldCodec<T>::Read(j, ctx, out);
        auto clamped = ClampToRange(d, range);
        if (clamped) out = static_cast<T>(*clamped);
        ctx.ReportMended(field, Number(d) + " is outside " + Number(range.min) + ".." + Number(range.max) + "; " +
                                    (clamped ? Number(*clamped) + " is used" : "kept " + Number(double(out))));
        return {};
    }
}

// A reference to an object, or to a component of it, by path.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string Read(const Json& j, LoadContext& ctx, Ref<T>& out) {
        if (j.is_null()) {
            out = nullptr;
            return {};
        }
        if (!j.is_string()) return codec_detail::Expected("an object path");
        std::string path = j.get<std::string>();
        ctx.Defer([&out, path, &ctx]() -> std::string {
            Object* o = ctx.findObject(path);
            if (!o) return "reference '" + path + "' does not resolve";
            if constexpr (std::is_same_v<T, Object>) {
                out = o;
            } else {
                T* c = o->GetComponent<T>();
                if (!c) return "reference '" + path + "' has no component of the field's type";
                out = c;
            }
            return {};
        });
        return {};
    }
};

// An asset by resource path ("Fonts/NotoSansKR", "sound/click").
template <class T>
struct FieldCodec<const T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static std::string Read(const Json& j, LoadContext& ctx, const T*& out) {
        if (j.is_null()) {
            out = nullptr;
            return {};
        }
        if (!j.is_string()) return codec_detail::Expected("a resource path");
        std::string path = j.get<std::string>();
        out = ctx.resources().template Load<T>(path);
        if (!out) {
            const std::string& why = ctx.resources().lastError();
            return "resource '" + path + "' " + (why.empty() ? std::string("does not exist") : "cannot be loaded: " + why);
        }
        return {};
    }
};

}  // namespace platform

#pragma once
// How scene and template data set component fields: numbers, flags, strings, vectors,
// colours, lists, references to objects and components by path, and assets by resource path.
//
// This header does not bring in the JSON library, so that registering a component's fields
// (Registry.h) stays cheap to compile: the codecs that read JSON values are compiled once, in
// FieldCodec.cpp, and the ones made per field type (lists, references, assets, enums) only say
// what to do with what those read.
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/io/JsonFwd.h"
#include "platform/io/Resources.h"
#include "platform/io/Result.h"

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
    void Defer(std::function<Status()> resolve) { deferred_.push_back({currentObject, std::move(resolve)}); }
    // Runs the deferred resolutions; the first failure is returned as "object: error".
    Status ResolveDeferred();

private:
    std::string file_;
    Resources& resources_;
    struct Pending {
        std::string object;
        std::function<Status()> resolve;
    };
    std::vector<Pending> deferred_;
};

template <class T, class = void>
struct FieldCodec;

// Numbers, flags and strings (compiled for every arithmetic type and std::string).
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_same_v<T, std::string>>> {
    static Status Read(const Json& j, LoadContext& ctx, T& out);
};

template <>
struct FieldCodec<Vec2> {
    static Status Read(const Json& j, LoadContext& ctx, Vec2& out);
};

template <>
struct FieldCodec<Vec3> {
    static Status Read(const Json& j, LoadContext& ctx, Vec3& out);
};

// A number or vector field with a range (int, float, Vec2, Vec3): a value outside it
// (infinities in single precision included) is clamped and reported through the context;
// a value of the wrong kind is an error as for any field.
template <class T>
Status ReadInRange(const Json& j, LoadContext& ctx, T& out, FieldRange range, std::string_view field);

// "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] with components 0..1.
template <>
struct FieldCodec<Color> {
    static Status Read(const Json& j, LoadContext& ctx, Color& out);
};

namespace codec_detail {
Status Expected(std::string_view what);
// An array: resize(n) makes room, element(i, value) reads each; the first error names its index.
Status ReadArray(const Json& j, const std::function<void(size_t)>& resize,
                 const std::function<Status(size_t, const Json&)>& element);
// An object path or null: bind(object) runs once the whole tree exists (none for null) and
// says whether the object has what the field needs.
Status ReadReference(const Json& j, LoadContext& ctx, std::function<bool(Object*)> bind);
// A resource path or null (path left empty).
Status ReadResourcePath(const Json& j, std::optional<std::string>& path);
// The index of the name the value is, -1 when it is none of them.
int ReadName(const Json& j, const char* const* names, size_t count);
}  // namespace codec_detail

// An enum written by its values' names: a subsystem specialises EnumNames for it, with kNames
// in the order of the enum's values and kExpected for the error.
template <class E>
struct EnumNames;

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Status Read(const Json& j, LoadContext&, E& out) {
        int i = codec_detail::ReadName(j, EnumNames<E>::kNames, std::size(EnumNames<E>::kNames));
        if (i < 0) return Status::Fail(EnumNames<E>::kExpected);
        out = static_cast<E>(i);
        return {};
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static Status Read(const Json& j, LoadContext& ctx, std::vector<T>& out) {
        return codec_detail::ReadArray(
            j, [&out](size_t n) { out.clear(), out.resize(n); },
            [&out, &ctx](size_t i, const Json& e) { return FieldCodec<T>::Read(e, ctx, out[i]); });
    }
};

// A reference to an object, or to a component of it, by path.
template <class T>
struct FieldCodec<Ref<T>> {
    static Status Read(const Json& j, LoadContext& ctx, Ref<T>& out) {
        return codec_detail::ReadReference(j, ctx, [&out](Object* o) {
            if constexpr (std::is_same_v<T, Object>) {
                out = o;
                return true;
            } else {
                T* c = o ? o->GetComponent<T>() : nullptr;
                out = c;
                return c != nullptr || o == nullptr;
            }
        });
    }
};

// An asset by resource path ("Fonts/NotoSansKR", "sound/click").
template <class T>
struct FieldCodec<const T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static Status Read(const Json& j, LoadContext& ctx, const T*& out) {
        std::optional<std::string> path;
        if (auto read = codec_detail::ReadResourcePath(j, path); !read) return read;
        out = nullptr;
        if (!path) return {};
        auto loaded = ctx.resources().template Load<T>(*path);
        out = loaded.valueOr(nullptr);
        if (!loaded) return Status::Fail("resource '" + *path + "' " + PartFailure(loaded));
        return {};
    }
};

}  // namespace platform

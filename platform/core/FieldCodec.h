#pragma once
// How scene and template data set component fields: numbers, flags, strings, vectors,
// colours, lists, references to objects and components by path, and assets by resource path.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/io/Json.h"
#include "platform/io/Resources.h"

namespace platform {

// State of one scene or template build: where the data came from and the references that are
// resolved once the whole object tree exists.
class LoadContext {
public:
    LoadContext(std::string file, Resources& resources) : file_(std::move(file)), resources_(resources) {}
    const std::string& file() const { return file_; }
    Resources& resources() { return resources_; }
    std::string currentObject;  // path of the object whose data is being read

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

template <>
struct FieldCodec<Vec2> {
    static std::string Read(const Json& j, LoadContext&, Vec2& out) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return codec_detail::Expected("[x, y]");
        out = {j[0].get<float>(), j[1].get<float>()};
        return {};
    }
};

template <>
struct FieldCodec<Vec3> {
    static std::string Read(const Json& j, LoadContext&, Vec3& out) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) return codec_detail::Expected("[x, y] or [x, y, z]");
        for (const auto& e : j)
            if (!e.is_number()) return codec_detail::Expected("numbers");
        out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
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
        auto loaded = ctx.resources().template Load<T>(path);
        out = loaded.valueOr(nullptr);
        if (!loaded) return "resource '" + path + "' " + PartFailure(loaded);
        return {};
    }
};

}  // namespace platform

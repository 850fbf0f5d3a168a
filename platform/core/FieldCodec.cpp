/*
 * Turns JSON values into typed fields and answers with a Status whose text says what was expected.
 * Two kinds of bad input are treated differently: a wrong shape or type is an error, while a
 * number outside a field's declared range is mended, reported through the LoadContext and counted
 * as success. References to objects are only noted while reading and resolved later by a deferred
 * call. The codec_detail functions take callbacks or plain name tables, so one body serves many
 * field types.
 */
#include "platform/core/FieldCodec.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/io/Json.h"

namespace platform {

namespace codec_detail {
Status Expected(std::string_view what) { return Status::Fail("expected " + std::string(what)); }
}  // namespace codec_detail

// The body is defined here, so a further scalar type needs its own line in the list below; without
// it there is no definition to link to.
template <class T>
Status FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_same_v<T, std::string>>>::Read(
    const Json& j, LoadContext&, T& out) {
    if (j.is_null()) return codec_detail::Expected("a value, not null");
    return json::FromValue(j, out, "value");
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

namespace {
// The components of a vector: 2 for Vec2, 2 or 3 for Vec3 (z 0 when left out).
template <class V>
constexpr size_t kMaxSize = std::is_same_v<V, Vec3> ? 3 : 2;
float* Member(Vec2& v, size_t i) { return i == 0 ? &v.x : &v.y; }
float* Member(Vec3& v, size_t i) { return i == 0 ? &v.x : i == 1 ? &v.y : &v.z; }
template <class V>
bool VectorShape(const Json& j) {
    // [1, 2] fits both vector types, [1, 2, 3] only Vec3.
    if (!j.is_array() || j.size() < 2 || j.size() > kMaxSize<V>) return false;
    for (const auto& e : j)
        if (!e.is_number()) return false;
    return true;
}
template <class V>
Status ReadVector(const Json& j, V& out) {
    if (!VectorShape<V>(j)) return codec_detail::Expected(std::is_same_v<V, Vec3> ? "[x, y] or [x, y, z]" : "[x, y]");
    // Filled aside and copied at the end, so a bad second member does not leave the field half
    // changed.
    V v{};
    // Each member as a float field: a number beyond single precision is an error, not infinity.
    for (size_t i = 0; i < j.size(); ++i)
        if (auto r = json::FromValue(j[i], *Member(v, i), "[" + std::to_string(i) + "]"); !r) return r;
    out = v;
    return {};
}
std::string Number(double v) {
    char buffer[32];
    // At most ten significant digits, which with sign, point and exponent fit well inside the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}
}  // namespace

Status FieldCodec<Vec2>::Read(const Json& j, LoadContext&, Vec2& out) { return ReadVector(j, out); }
Status FieldCodec<Vec3>::Read(const Json& j, LoadContext&, Vec3& out) { return ReadVector(j, out); }

template <class T>
Status ReadInRange(const Json& j, LoadContext& ctx, T& out, FieldRange range, std::string_view field) {
    if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3>) {
        // A wrong shape cannot be mended; the plain reader is called for its error message.
        if (!VectorShape<T>(j)) return FieldCodec<T>::Read(j, ctx, out);
        // Starts from the field's present value, so a component that cannot be clamped keeps what
        // it had.
        T v = out;
        if constexpr (std::is_same_v<T, Vec3>)
            if (j.size() == 2) v.z = 0;
        // Collects all mended components into one report. If ClampToRange gives 10 for 12 in the
        // range 0..10, [12, 5] is stored as 10 and 5, and the text reads "outside 0..10: [0] 12
        // becomes 10".
        std::string mended;
        for (size_t i = 0; i < j.size(); ++i) {
            const double d = j[i].get<double>();
            float* c = Member(v, i);
            if (d >= range.min && d <= range.max) {
                *c = float(d);
                continue;
            }
            // NaN also arrives here, since both comparisons above are false for it.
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
        if (!j.is_number()) return FieldCodec<T>::Read(j, ctx, out);
        // For an int field with range 0..10, 7 goes to the plain reader, and so does 12.5, because
        // a fraction is a wrong type before it is a wrong size. Only 12 goes on to be clamped.
        const double d = j.get<double>();
        // Inside the range the reader of the field's own type decides (whole numbers for ints).
        if ((d >= range.min && d <= range.max) || (std::is_integral_v<T> && std::isfinite(d) && std::floor(d) != d))
            return FieldCodec<T>::Read(j, ctx, out);
        auto clamped = ClampToRange(d, range);
        if (clamped) out = static_cast<T>(*clamped);
        ctx.ReportMended(field, Number(d) + " is outside " + Number(range.min) + ".." + Number(range.max) + "; " +
                                    (clamped ? Number(*clamped) + " is used" : "kept " + Number(double(out))));
        // Success even when the old value was kept: loading goes on, and the report is the only
        // trace.
        return {};
    }
}

// The kinds of field that carry a range.
template Status ReadInRange(const Json&, LoadContext&, int&, FieldRange, std::string_view);
template Status ReadInRange(const Json&, LoadContext&, float&, FieldRange, std::string_view);
template Status ReadInRange(const Json&, LoadContext&, double&, FieldRange, std::string_view);
template Status ReadInRange(const Json&, LoadContext&, Vec2&, FieldRange, std::string_view);
template Status ReadInRange(const Json&, LoadContext&, Vec3&, FieldRange, std::string_view);

Status FieldCodec<Color>::Read(const Json& j, LoadContext&, Color& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The empty test must come first, as s[0] is read next. The parser gets the digits without
        // the '#'.
        if (s.empty() || s[0] != '#' || !ParseHexColor(std::string_view(s).substr(1), out))
            return Status::Fail("expected \"#RRGGBB\" or \"#RRGGBBAA\", not \"" + s + "\"");
        return {};
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [1, 0, 0] is an opaque red.
        float parts[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return Status::Fail("expected numbers");
            parts[i] = j[i].get<float>();
        }
        out = {parts[0], parts[1], parts[2], parts[3]};
        return {};
    }
    return Status::Fail("expected a colour");
}

namespace codec_detail {

// The caller's resize makes room before the first element is read, so element(i) has a slot to
// fill. Each level puts its index in front of the error, so nested arrays give a path such as
// "[2]: [0]: ...". Reading stops at the first failure; the elements before it stay filled.
Status ReadArray(const Json& j, const std::function<void(size_t)>& resize,
                 const std::function<Status(size_t, const Json&)>& element) {
    if (!j.is_array()) return Expected("an array");
    resize(j.size());
    for (size_t i = 0; i < j.size(); ++i)
        if (auto read = element(i, j[i]); !read) return Status::Fail("[" + std::to_string(i) + "]: " + read.error());
    return {};
}

// Null clears the reference at once. A path waits, because the object it names may not be built
// yet.
Status ReadReference(const Json& j, LoadContext& ctx, std::function<bool(Object*)> bind) {
    if (j.is_null()) {
        bind(nullptr);
        return {};
    }
    if (!j.is_string()) return Expected("an object path");
    std::string path = j.get<std::string>();
    // The path and bind are held by the deferred call itself, but ctx only by reference, so the
    // context must still exist when the call runs.
    ctx.Defer([path, &ctx, bind = std::move(bind)]() -> Status {
        Object* o = ctx.findObject(path);
        if (!o) return Status::Fail("reference '" + path + "' does not resolve");
        if (!bind(o)) return Status::Fail("reference '" + path + "' has no component of the field's type");
        return {};
    });
    return {};
}

Status ReadResourcePath(const Json& j, std::optional<std::string>& path) {
    // An empty path with success means the field was null; a wrong type also leaves it empty but
    // returns an error, so callers must look at the Status first.
    path.reset();
    if (j.is_null()) return {};
    if (!j.is_string()) return Expected("a resource path");
    path = j.get<std::string>();
    return {};
}

// Gives the index of the exact, case-sensitive match, the first one if names repeat. A value that
// is not a string and an unknown name both give -1.
int ReadName(const Json& j, const char* const* names, size_t count) {
    if (!j.is_string()) return -1;
    // Borrows the string without copying; get_ref throws on another type, hence the check above.
    const std::string& s = j.get_ref<const std::string&>();
    for (size_t i = 0; i < count; ++i)
        if (s == names[i]) return int(i);
    return -1;
}

}  // namespace codec_detail
}  // namespace platform

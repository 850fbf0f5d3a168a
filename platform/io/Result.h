#pragma once
// The outcome of every call in platform/ that can fail: a value, or the reason there is none.
//
//     Result<const Template*> t = resources.Load<Template>("Prefabs/Unit");
//     if (!t) report(t.error());        // a sentence naming the file and what is wrong
//     else use(**t);
//
// A failure may say that the thing asked for does not exist (notFound()): callers that word a
// missing resource differently from a broken one ask that, the reason still says it in full.
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace platform {

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: a value is a success
    static Result Fail(std::string reason) { return Result(std::move(reason), false); }
    static Result NotFound(std::string reason) { return Result(std::move(reason), true); }
    // The failure of another result, for passing it on.
    template <class U>
    static Result FailAs(const Result<U>& other) {
        return Result(other.error(), other.notFound());
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Empty on success.
    const std::string& error() const { return error_; }
    bool notFound() const { return notFound_; }

    // The value; asking a failure for it is a fault of the caller.
    T& value() { return Checked(); }
    const T& value() const { return const_cast<Result*>(this)->Checked(); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    // A result of a pointer forwards to what it points at: load->text.
    auto operator->() {
        if constexpr (std::is_pointer_v<T>) return value();
        else return &value();
    }
    auto operator->() const {
        if constexpr (std::is_pointer_v<T>) return value();
        else return &value();
    }
    T valueOr(T fallback) const { return ok() ? *value_ : std::move(fallback); }

private:
    Result(std::string reason, bool notFound) : error_(std::move(reason)), notFound_(notFound) {}
    T& Checked() {
        if (!value_) throw std::logic_error("no value: " + error_);
        return *value_;
    }
    std::optional<T> value_;
    std::string error_;
    bool notFound_ = false;
};

// A call that gives nothing back but may fail.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    static Result Fail(std::string reason) { return Result(std::move(reason)); }
    template <class U>
    static Result FailAs(const Result<U>& other) {
        return Result(other.error());
    }
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }
    bool notFound() const { return false; }

private:
    explicit Result(std::string reason) : error_(std::move(reason)), failed_(true) {}
    std::string error_;
    bool failed_ = false;
};

using Status = Result<void>;

}  // namespace platform

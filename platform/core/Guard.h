#pragma once
// The one run-and-report of the engine and the game: runs a piece of work, and when it throws,
// hands the failure's message to the caller's report and says it failed, so the caller goes on
// with what it has.
#include <exception>
#include <type_traits>

namespace platform {

// Runs f(). An exception of type Caught (void: any exception) is given to onFailure as its
// message (nullptr for one that is not a std::exception) and the result is false; any other
// exception passes on to the next guard out.
template <class Caught = void, class F, class OnFailure>
bool Guard(F&& f, OnFailure&& onFailure) {
    using Kind = std::conditional_t<std::is_void_v<Caught>, std::exception, Caught>;
    try {
        f();
        return true;
    } catch (const Kind& e) {
        onFailure(static_cast<const char*>(e.what()));
    } catch (...) {
        if constexpr (!std::is_void_v<Caught>) throw;
        onFailure(static_cast<const char*>(nullptr));
    }
    return false;
}

}  // namespace platform

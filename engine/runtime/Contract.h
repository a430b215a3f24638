#pragma once
// Preconditions at the engine's boundaries. A broken one is a caller's fault: test builds stop
// at once with the function and the condition, so the fault is named where it happens; release
// builds log the same line as an error and the function returns its safe default.
//
//   QUORVANE_EXPECT(width > 0, false);   // in a function returning bool
//   QUORVANE_EXPECT_VOID(object != nullptr);
//   if (!QUORVANE_CHECK(found != nullptr)) { ... }   // when the fallback needs more than a return

#include <string>
#include <string_view>

namespace Quorvane::Engine::Contract {

// True when a broken precondition stops the process (test builds).
#ifdef QUORVANE_CONTRACTS_ABORT
inline constexpr bool kAborts = true;
#else
inline constexpr bool kAborts = false;
#endif

// "Texture2D::Reinitialize" from a compiler's full function signature.
std::string FunctionName(std::string_view signature);

// The line a broken precondition writes: "[Contract] <function>: precondition failed: <text>".
std::string Message(std::string_view signature, std::string_view condition);

// Reports a broken precondition: aborts in test builds, logs an error otherwise.
void Broken(std::string_view signature, std::string_view condition);

// Evaluates a precondition; reports it and yields false when it does not hold.
inline bool Holds(bool holds, std::string_view signature, std::string_view condition)
{
    if (!holds)
    {
        Broken(signature, condition);
    }
    return holds;
}

}  // namespace Quorvane::Engine::Contract

#define QUORVANE_CHECK(condition) \
    ::Quorvane::Engine::Contract::Holds(static_cast<bool>(condition), __PRETTY_FUNCTION__, #condition)

#define QUORVANE_EXPECT(condition, fallback) \
    do                                       \
    {                                        \
        if (!QUORVANE_CHECK(condition))      \
        {                                    \
            return fallback;                 \
        }                                    \
    } while (false)

#define QUORVANE_EXPECT_VOID(condition) \
    do                                  \
    {                                   \
        if (!QUORVANE_CHECK(condition)) \
        {                               \
            return;                     \
        }                               \
    } while (false)

// Preconditions whose breach would make a function read memory it does not own: a broken one
// stops the program with its text instead. Checked wherever NDEBUG is not defined (a debug build,
// and the Debian package, which keeps them as Debian keeps assertions) and under the sanitizers,
// which therefore catch a caller that breaks one; a Release build (the README's, the Windows
// downloads) leaves the check out. The calculation takes as long either way.
#pragma once

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_SANITIZED 1
#endif
#endif

#if !defined(NDEBUG) || defined(QUORVEL_SANITIZED)
#define QUORVEL_CHECKS_PRECONDITIONS 1
#define QUORVEL_PRECONDITION(condition)                                                            \
    ((condition) ? void() : QuorvelPreconditionBroken(#condition, __FILE__, __LINE__))

[[noreturn]] inline void QuorvelPreconditionBroken(const char *condition, const char *file,
                                                   int line)
{
    std::fprintf(stderr, "%s:%d: precondition broken: %s\n", file, line, condition);
    std::abort();
}
#else
#define QUORVEL_CHECKS_PRECONDITIONS 0
#define QUORVEL_PRECONDITION(condition) static_cast<void>(0)
#endif

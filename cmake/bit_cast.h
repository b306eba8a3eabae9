// std::bit_cast for a C++20 library that lacks it (LLVM's libc++ 13, Emscripten 3.1.6's): forced
// in front of every source file by the WebAssembly build where <bit> has none. The compiler's
// builtin is what the library's own std::bit_cast is made of.
#pragma once

#include <type_traits>
#include <version>

#ifndef __cpp_lib_bit_cast
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From &from) noexcept
{
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif

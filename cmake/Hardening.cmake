# The hardening of every target, the same for a program built from the README as for the Debian
# package. A flag the builder already gives (dpkg-buildflags, a distribution's own CXXFLAGS and
# LDFLAGS) is left as it stands: ours would come after it on the command line, doubling or
# undoing it.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()

string(TOUPPER "${CMAKE_BUILD_TYPE}" quorvel_config)
set(quorvel_builder_compile_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${quorvel_config}}")
set(quorvel_builder_link_flags
    "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${quorvel_config}}")
# The checks compile with the build type's flags, as the targets do.
set(CMAKE_TRY_COMPILE_CONFIGURATION ${CMAKE_BUILD_TYPE})

# quorvel_harden(COMPILE|LINK PATTERN FLAG): adds FLAG to the compile or link options unless the
# builder's flags match PATTERN already, or the compiler or linker does not take FLAG.
function(quorvel_harden kind pattern flag)
    string(MAKE_C_IDENTIFIER "QUORVEL_TAKES_${kind}_${flag}" takes)
    if(kind STREQUAL COMPILE)
        if(NOT quorvel_builder_compile_flags MATCHES "${pattern}")
            check_cxx_compiler_flag(${flag} ${takes})
            if(${takes})
                add_compile_options(${flag})
            endif()
        endif()
    elseif(NOT quorvel_builder_link_flags MATCHES "${pattern}")
        check_linker_flag(CXX ${flag} ${takes})
        if(${takes})
            add_link_options(${flag})
        endif()
    endif()
endfunction()

# WebAssembly keeps return addresses on the engine's own stack, outside the module's memory,
# where no overflow reaches them; Emscripten's C library has no guard for the flag to link.
if(NOT EMSCRIPTEN)
    quorvel_harden(COMPILE "-f(no-)?stack-protector" -fstack-protector-strong)
endif()
# A format string that comes from outside (printf(text)) lets that text read and write the
# stack: a call with no arguments to check it against does not build.
quorvel_harden(COMPILE "-W(no-)?format( |=|$)" -Wformat)
# GCC ignores -Werror=format-security, with a warning, where -Wformat is not given too.
set(CMAKE_REQUIRED_FLAGS -Wformat)
quorvel_harden(COMPILE "format-security" -Werror=format-security)
unset(CMAKE_REQUIRED_FLAGS)

if(WIN32)
    # MinGW's stack protector lives in libssp, which the compiler driver links when it sees the
    # flag at the link too; the toolchain's -static makes it part of the program rather than a
    # DLL beside it.
    if(QUORVEL_TAKES_COMPILE__fstack_protector_strong)
        add_link_options(-fstack-protector-strong)
    endif()
    # Address space layout randomisation over the whole 64-bit range, and no code run from data:
    # the defaults of recent binutils, asked for so that an older linker gives them too.
    quorvel_harden(LINK "--(disable-)?dynamicbase" -Wl,--dynamicbase)
    quorvel_harden(LINK "--(disable-)?high-entropy-va" -Wl,--high-entropy-va)
    quorvel_harden(LINK "--(disable-)?nxcompat" -Wl,--nxcompat)
elseif(EMSCRIPTEN)
    # A module has no loader to relocate it, nor a stack or code in its memory to protect.
else()
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    quorvel_harden(COMPILE "-f(no-)?stack-clash-protection" -fstack-clash-protection)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
        quorvel_harden(COMPILE "-f(no-)?cf-protection" -fcf-protection)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
        quorvel_harden(COMPILE "-mbranch-protection" -mbranch-protection=standard)
    endif()
    quorvel_harden(LINK "-z[ ,]*(no)?relro" -Wl,-z,relro)
    quorvel_harden(LINK "-z[ ,]*(now|lazy)" -Wl,-z,now)
endif()

# The fortified string and memory functions check only where the compiler optimises. The
# compiler may define the macro itself (as Ubuntu's does), or the builder's flags name it:
# defined again, it would be redefined. The sanitizers check those calls themselves, and
# would miss the fortified ones.
check_cxx_source_compiles("
    #if !defined(__OPTIMIZE__) || defined(_FORTIFY_SOURCE)
    #error
    #endif
    int main() {}" QUORVEL_UNFORTIFIED_OPTIMISED_${quorvel_config})
# Emscripten's C library has no fortified functions.
if(QUORVEL_UNFORTIFIED_OPTIMISED_${quorvel_config} AND NOT EMSCRIPTEN AND NOT QUORVEL_SANITIZE
   AND NOT QUORVEL_FUZZ AND NOT quorvel_builder_compile_flags MATCHES "_FORTIFY_SOURCE")
    if(WIN32)
        # MinGW-w64's headers know levels 1 and 2, and their checks fail into libssp, which
        # only the stack protector's flag at the link brings in.
        if(QUORVEL_TAKES_COMPILE__fstack_protector_strong)
            add_compile_options(-D_FORTIFY_SOURCE=2)
        endif()
    else()
        # Level 3 checks sizes known only at run time too; a C library that knows only level 2
        # warns and falls back.
        set(CMAKE_REQUIRED_FLAGS "-D_FORTIFY_SOURCE=3 -Werror")
        check_cxx_source_compiles("
            #include <cstring>
            #if !__has_builtin(__builtin_dynamic_object_size)
            #error
            #endif
            int main() {}" QUORVEL_FORTIFY_3_${quorvel_config})
        unset(CMAKE_REQUIRED_FLAGS)
        if(QUORVEL_FORTIFY_3_${quorvel_config})
            add_compile_options(-D_FORTIFY_SOURCE=3)
        else()
            add_compile_options(-D_FORTIFY_SOURCE=2)
        endif()
    endif()
endif()
unset(CMAKE_TRY_COMPILE_CONFIGURATION)

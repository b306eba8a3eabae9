# The language level, default build type, warnings and hardening of every part of the project.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Release)
endif()
add_compile_options(-Wall -Wextra)
if(WIN32)
    # The Windows downloads are the same bytes from every build, whatever folder it ran in.
    add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)
    # Built for size, as Qt for Windows is: a player downloads the program, and nothing in it
    # runs long enough for -O3's speed to show.
    string(REPLACE "-O3" "-Os" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
    string(REPLACE "-O3" "-Os" CMAKE_C_FLAGS_RELEASE "${CMAKE_C_FLAGS_RELEASE}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Hardening.cmake)

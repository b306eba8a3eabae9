# In the sanitized build no library is ever unloaded: every executable defines the dlclose of
# keep_loaded.cpp, which the libraries it loads call in place of the C library's.
add_library(quorvel_keep_loaded OBJECT ${CMAKE_CURRENT_LIST_DIR}/keep_loaded.cpp)
# The libraries it loads later (Mesa's driver, through libEGL) must find its dlclose too. GNU ld
# exports it already, since the C library it links with defines one of that name; the option says
# so, whatever the libraries linked.
target_link_options(quorvel_keep_loaded INTERFACE -Wl,--export-dynamic-symbol=dlclose)

# Every executable of DIRECTORY and of the directories below it.
function(quorvel_keep_libraries_loaded directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            target_link_libraries(${target} PRIVATE quorvel_keep_loaded)
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        quorvel_keep_libraries_loaded(${subdirectory})
    endforeach()
endfunction()

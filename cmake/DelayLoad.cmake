# quorvel_delay_load(TARGET DLL...): TARGET loads each of these system DLLs when it first calls
# into it rather than before it starts, through a delay-import library made here from MinGW-w64's
# own import library and found before it. Windows looks for a DLL a program imports beside the
# program first, unless it is a known DLL; loaded late, the program chooses the folder
# (ui/systemlibraries.cpp).
function(quorvel_delay_load target)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/delay-load)
    file(MAKE_DIRECTORY ${folder})
    foreach(dll IN LISTS ARGN)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${dll}.a
                        OUTPUT_VARIABLE import OUTPUT_STRIP_TRAILING_WHITESPACE)
        execute_process(COMMAND ${CMAKE_NM} ${import} OUTPUT_VARIABLE symbols
                        COMMAND_ERROR_IS_FATAL ANY)
        string(REGEX MATCHALL " I __imp_[^\n]+" functions "${symbols}")
        list(TRANSFORM functions REPLACE " I __imp_" "")
        list(REMOVE_DUPLICATES functions)
        if(NOT functions)
            message(FATAL_ERROR "${import} imports nothing from ${dll}.dll")
        endif()
        list(JOIN functions "\n" exports)
        file(WRITE ${folder}/${dll}.def "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
        # Named after the DLL alone, so that the library's members and symbols, which dlltool
        # names after its output and temporary files, are the same from every build folder.
        execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${dll}.def
                                --output-delaylib lib${dll}.a --dllname ${dll}.dll
                                --temp-prefix ${dll}
                        WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    # Given relative to the folder the link runs in: the linker orders the import tables by the
    # paths of the libraries they come from, and an absolute path would order them by wherever
    # the build folder is.
    if(CMAKE_GENERATOR MATCHES "Ninja")
        file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${folder})
    else()
        file(RELATIVE_PATH relative ${CMAKE_CURRENT_BINARY_DIR} ${folder})
    endif()
    target_link_options(${target} BEFORE PRIVATE -L${relative})
endfunction()

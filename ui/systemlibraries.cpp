#include "systemlibraries.h"

#include <windows.h>

#include <delayimp.h>

// The system libraries that are not known DLLs would be looked for beside the program first, where
// a portable program started from Downloads or a shared folder may find anything: the program
// loads them when first called (cmake/DelayLoad.cmake), and loads each from the system folder.
static FARPROC WINAPI LoadFromTheSystemFolder(unsigned notification, PDelayLoadInfo info)
{
    if (notification != dliNotePreLoadLibrary)
        return nullptr;
    return reinterpret_cast<FARPROC>(
        LoadLibraryExA(info->szDll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
}

PfnDliHook __pfnDliNotifyHook2 = LoadFromTheSystemFolder;

void LoadSystemLibrariesFromTheSystemFolderOnly()
{
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

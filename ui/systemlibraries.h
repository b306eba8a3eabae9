// Where the Windows program loads the system's libraries from.
#pragma once

// Makes every library the process loads by name from now on come from the system folder only,
// never from the program's own folder or the current one. Call first in main, before any window.
void LoadSystemLibrariesFromTheSystemFolderOnly();

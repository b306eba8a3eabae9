// Tells every window that the regional settings changed, as the Control Panel does once it has
// written them.
#include <windows.h>

int main()
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                               reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG, 5000, &result)
               ? 0
               : 1;
}

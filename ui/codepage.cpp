#include "codepage.h"

#ifdef _WIN32
#include <windows.h>
#endif

TCodePage SystemCodePage()
{
#ifdef _WIN32
    return GetACP() == CP_UTF8 ? TCodePage::Utf8 : TCodePage::SingleByte;
#else
    // Qt 6's 8-bit encoding is UTF-8 on every other system, whatever the locale's character set.
    return TCodePage::Utf8;
#endif
}

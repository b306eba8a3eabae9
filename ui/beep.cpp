/*
 * Beeps through one replaceable function pointer, which starts as the system sound and returns to
 * it on null.
 */
#include "beep.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QApplication>
#endif

namespace {

void SystemBeep()
{
#ifdef Q_OS_WIN
    MessageBeep(MB_OK);
#else
    QApplication::beep();
#endif
}

TBeepHook BeepHook = SystemBeep;

} // namespace

void Beep()
{
    BeepHook();
}

void SetBeepHook(TBeepHook hook)
{
    BeepHook = hook ? hook : SystemBeep;
}

// The system's default beep, which the windows sound for a refused key and for Save.
#pragma once

// The system's default beep. Tests replace the sound with a hook of their own.
void Beep();
using TBeepHook = void (*)();
void SetBeepHook(TBeepHook hook);

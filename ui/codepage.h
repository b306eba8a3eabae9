// The system's 8-bit encoding, the one the unit list is written in.
#pragma once

#include "calc.h"

// How the system's 8-bit encoding encodes a character: on Windows the ANSI code page, elsewhere
// UTF-8.
TCodePage SystemCodePage();

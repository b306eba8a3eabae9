// The system's 8-bit encoding, the one the unit list is written in.
#pragma once

#include "calc.h"

#include <string>

class QLineEdit;
class QString;

// How the system's 8-bit encoding encodes a character: on Windows the ANSI code page, elsewhere
// UTF-8.
TCodePage SystemCodePage();

// The text in the system's 8-bit encoding, and back.
std::string ToSystemBytes(const QString &text);
QString FromSystemBytes(const std::string &bytes);

// Whether the system's 8-bit encoding holds every character of the text, so that the text comes
// back from its bytes as it was. UTF-8 holds every character.
bool SystemCodePageHolds(const QString &text);

// Keeps out of the edit every character that Save would not write as the edit shows it: one
// that the system's 8-bit encoding does not hold, and one the name box may not hold whatever the
// encoding (NameAccepts). An edit that would bring one in (typed, pasted, dropped, committed by
// an input method or set by an accessibility client) is refused with the beep, and the edit
// keeps its text.
void KeepToSystemCodePage(QLineEdit *edit);

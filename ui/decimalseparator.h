// The decimal separator of the user's regional settings, which the coefficient is written with
// and the spin boxes accept as a key.
#pragma once

class QLocale;

// The locale's decimal point when it is a single character that is one byte in the system's
// 8-bit encoding, else '.'.
char DecimalSeparator(const QLocale &locale);

// Has every top-level window told of a change of the regional settings (QEvent::LocaleChange)
// while the program runs. Call once, after the QApplication is made.
void WatchRegionalSettings();

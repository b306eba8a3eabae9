// The decimal separator of the user's regional settings, which the coefficient is written with
// and the spin boxes accept as a key.
#pragma once

class QString;

// The decimal point when it is a single character that is one byte in the system's 8-bit
// encoding, else '.'.
char DecimalSeparator(const QString &point);

// The user's decimal point as the system has it now: on Windows the regional "Decimal symbol",
// read afresh from the user's settings, elsewhere that of the locale the program was started in.
QString SystemDecimalPoint();

// Has every top-level window told of a change of the regional settings (QEvent::LocaleChange)
// while the program runs. Call once, after the QApplication is made.
void WatchRegionalSettings();

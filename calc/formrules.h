// The main window's rules that belong to no widget: what a spin box's text reads as and what the
// box holds after the focus leaves it or an arrow steps it, which text may enter a box, the error
// box's texts, what a screen reader is told of the results and the decimal separator. The desktop
// window and the browser page both call them. Texts are UTF-16, as Qt's strings and JavaScript's
// are; a lone surrogate is a code unit too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The text read as a 32-bit integer: spaces at the front, then an optional "+" or "-" and
// decimal digits, or (without a sign) hexadecimal digits after "$", "x", "X", "0x" or "0X" up to
// FFFFFFFF, whose 32 bits are taken as signed. Nothing may follow the digits; any other text,
// and a decimal number outside the 32-bit range, reads as none.
std::optional<std::int32_t> ReadInteger(std::u16string_view text);

// A spin box's value: its text read as an integer, or the box's minimum when it reads as none.
std::int32_t SpinValue(std::u16string_view text, std::int32_t minimum);

// The decimal text of the value limited to the bounds. Requires minimum <= maximum.
std::u16string SpinText(std::int64_t value, std::int32_t minimum, std::int32_t maximum);

// What the box holds once the focus leaves it: the nearest bound's text when its value lies
// outside the bounds, else the text as it was. Requires minimum <= maximum.
std::u16string SpinTextInRange(std::u16string_view text, std::int32_t minimum,
                               std::int32_t maximum);

// What an arrow key or button leaves in the box: its value plus delta, limited to the bounds.
// Requires minimum <= maximum.
std::u16string SpinStepText(std::u16string_view text, std::int32_t minimum, std::int32_t maximum,
                            std::int32_t delta);

// Whether typed, pasted, dropped or composed text may enter a spin box: every character a digit,
// "+", "-" or the decimal separator.
bool SpinAcceptsText(std::u16string_view text, char16_t separator);

// Whether a key with this text may act in a spin box: the text above, or a control key other
// than Enter (it edits or moves; a key without text only moves).
bool SpinAcceptsKey(std::u16string_view text, char16_t separator);

// Whether the name box may hold the text, in so far as every code page holds it: no C0 or C1
// control character nor DEL (a tab is shown as a gap, others as nothing or a stray glyph, and
// Save writes them otherwise), no line or paragraph separator (shown as a space), no lone
// surrogate. A single-byte code page may lack other characters too.
bool NameAccepts(std::u16string_view text);

// The error box's text: the message, with a "." when its last character sorts after ".".
std::u16string ErrorBoxText(std::u16string_view message);

// What a screen reader is told once Calculate has shown the results: each result after its
// label's text, as the window shows both.
std::u16string ResultsAnnouncement(std::u16string_view totalDamageText,
                                   std::u16string_view coefficientText);

// ASCII's capitals in lower case, every other character kept.
std::u16string AsciiLowerCase(std::u16string_view text);

// The application title, which the error box's caption and the taskbar entry bear: the
// executable's file name (without its folder) up to its first ".", every character after the
// first passed through lowerCase (the platform's case mapping where it has one).
std::u16string ApplicationTitle(std::u16string_view fileName,
                                std::u16string (*lowerCase)(std::u16string_view) = AsciiLowerCase);

// The one byte that UTF-8 writes for the character, if it writes one.
std::optional<char> Utf8SingleByte(char16_t character);

// The decimal separator from the locale's own separator text: its character when the text is a
// single character that the code page writes as one byte (singleByte gives that byte), else ".".
char DecimalSeparatorOf(std::u16string_view point,
                        std::optional<char> (*singleByte)(char16_t) = Utf8SingleByte);

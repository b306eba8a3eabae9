/*
 * Turns the text typed into form fields into numbers and back, filters what may be typed, and
 * builds the texts shown or announced around them. Spin box text goes through ReadInteger to
 * SpinValue, which falls back on the minimum; stepping and leaving the box both start from that
 * value and write limited results through SpinText. The functions keep no state between calls, so
 * they need no order, and platform differences come in as function pointers.
 */
#include "formrules.h"
#include "windowtexts.h"

#include <algorithm>

namespace {

// Signs and prefixes must be stripped by the caller. No digits at all reads as none, so a lone "-"
// or "$" is no number.
std::optional<std::uint64_t> ReadDigits(std::u16string_view digits, int base, std::uint64_t limit)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char16_t c : digits) {
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // Checked after each digit, so value is at most 0xFFFFFFFF before the next multiplication
        // and cannot overflow 64 bits, however long the text.
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

std::optional<std::int32_t> ReadInteger(std::u16string_view text)
{
    // For empty or all-blank text the search gives npos, which substr would reject with an
    // exception; min turns it into an empty rest.
    std::u16string_view rest = text.substr(std::min(text.find_first_not_of(u' '), text.size()));
    if (rest.starts_with(u'+') || rest.starts_with(u'-')) {
        const bool negative = rest.starts_with(u'-');
        // The negative side reaches one further, so "-2147483648" reads while "2147483648" does
        // not. The magnitude is negated in 64 bits because 32 signed bits cannot hold it.
        const auto magnitude = ReadDigits(rest.substr(1), 10, negative ? 0x80000000u : 0x7FFFFFFFu);
        if (!magnitude)
            return std::nullopt;
        return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*magnitude)
                                                  : static_cast<std::int64_t>(*magnitude));
    }
    std::optional<std::uint64_t> value;
    if (rest.starts_with(u'$') || rest.starts_with(u'x') || rest.starts_with(u'X'))
        value = ReadDigits(rest.substr(1), 16, 0xFFFFFFFFu);
    else if (rest.starts_with(u"0x") || rest.starts_with(u"0X"))
        value = ReadDigits(rest.substr(2), 16, 0xFFFFFFFFu);
    else
        value = ReadDigits(rest, 10, 0x7FFFFFFFu);
    if (!value)
        return std::nullopt;
    // Only hexadecimal input can exceed 0x7FFFFFFF here: "$FFFFFFFF" becomes -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
}

std::int32_t SpinValue(std::u16string_view text, std::int32_t minimum)
{
    return ReadInteger(text).value_or(minimum);
}

std::u16string SpinText(std::int64_t value, std::int32_t minimum, std::int32_t maximum)
{
    const std::int64_t limited = std::clamp<std::int64_t>(value, minimum, maximum);
    const std::string digits = std::to_string(limited);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string SpinTextInRange(std::u16string_view text, std::int32_t minimum, std::int32_t maximum)
{
    const std::int32_t value = SpinValue(text, minimum);
    // Unreadable text counts as the minimum, hence as in range, and stays as typed. With bounds 1
    // to 100, "250" becomes "100" but "007" is kept.
    if (value < minimum || value > maximum)
        return SpinText(value, minimum, maximum);
    return std::u16string(text);
}

std::u16string SpinStepText(std::u16string_view text, std::int32_t minimum, std::int32_t maximum,
                            std::int32_t delta)
{
    // The sum is taken in 64 bits, so stepping up from 2147483647 meets the clamp instead of
    // overflowing.
    return SpinText(std::int64_t{SpinValue(text, minimum)} + delta, minimum, maximum);
}

bool SpinAcceptsText(std::u16string_view text, char16_t separator)
{
    // Only characters are checked, not their order: "5-" passes here though ReadInteger reads it
    // as none. Empty text passes too.
    return std::all_of(text.begin(), text.end(), [separator](char16_t c) {
        return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == separator;
    });
}

bool SpinAcceptsKey(std::u16string_view text, char16_t separator)
{
    if (text.size() == 1 && text.front() != u'\r' && text.front() != u'\n' &&
        (text.front() < 0x20 || text.front() == 0x7F))
        return true;
    return SpinAcceptsText(text, separator);
}

bool NameAccepts(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029)
            return false;
        // A low surrogate met here has no partner before it, since the loop steps over the second
        // half of each valid pair.
        if (IsLowSurrogate(c))
            return false;
        if (IsHighSurrogate(c)) {
            if (i + 1 == text.size() || !IsLowSurrogate(text[i + 1]))
                return false;
            ++i;
        }
    }
    return true;
}

std::u16string ErrorBoxText(std::u16string_view message)
{
    std::u16string shown(message);
    // The comparison is by code unit: a closing letter or digit gets the stop, while "!" and ")"
    // sort before it and get none.
    if (!shown.empty() && shown.back() > u'.')
        shown += u'.';
    return shown;
}

namespace {

// A label's text, which is ASCII, without the spaces the window's layout puts at its ends.
std::u16string LabelText(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    text = first == std::string_view::npos ? std::string_view() : text.substr(first);
    // For an empty view the search gives npos, and adding 1 wraps to 0, so the result stays empty.
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    return std::u16string(text.begin(), text.end());
}

} // namespace

std::u16string ResultsAnnouncement(std::u16string_view totalDamageText,
                                   std::u16string_view coefficientText)
{
    return LabelText(Form1Text::Label10) + u' ' + std::u16string(totalDamageText) + u", " +
           LabelText(Form1Text::Label11) + u' ' + std::u16string(coefficientText);
}

std::u16string AsciiLowerCase(std::u16string_view text)
{
    std::u16string lower(text);
    for (char16_t &c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return lower;
}

std::u16string ApplicationTitle(std::u16string_view fileName,
                                std::u16string (*lowerCase)(std::u16string_view))
{
    // Without a "." the whole name is kept; a name starting with one leaves nothing, and front()
    // must not be reached. "CALC.EXE" gives "Calc" with the default mapping.
    const std::u16string_view name = fileName.substr(0, fileName.find(u'.'));
    if (name.empty())
        return {};
    return name.front() + lowerCase(name.substr(1));
}

std::optional<char> Utf8SingleByte(char16_t character)
{
    if (character < 0x80)
        return static_cast<char>(character);
    return std::nullopt;
}

char DecimalSeparatorOf(std::u16string_view point, std::optional<char> (*singleByte)(char16_t))
{
    // Empty or longer separator texts fall back to "."; so does a single character that singleByte
    // cannot write, such as U+066B with the default.
    if (point.size() != 1)
        return '.';
    return singleByte(point.front()).value_or('.');
}

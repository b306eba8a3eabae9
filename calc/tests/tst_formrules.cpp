/*
 * Checks free functions over UTF-16 text: reading an integer, limiting and stepping a typed value,
 * filtering typed characters, and forming names, messages and titles. The tests are mostly tables
 * whose rows pair an input with its expected outcome, walked by a loop that puts the row's text
 * into the failure trace. Texts pass through one escaping helper, so a failure stays readable
 * whatever characters a row holds. The tests share no mutable state and can run in any order.
 */
#include "formrules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

// Texts in failure messages, with every code unit outside printable ASCII as \uXXXX.
std::string Shown(std::u16string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char16_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            shown += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                shown += hex[(c >> shift) & 0xF];
        }
    }
    return shown;
}

constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
// Lets an expectation compare an optional result with "no value" under a short name.
constexpr std::nullopt_t None = std::nullopt;

// A plain number in a row fills the optional, so the row demands a successful read as well as that
// value.
struct TReadCase {
    std::u16string_view Text;
    std::optional<std::int32_t> Value;
};

TEST(ReadInteger, ReadsDecimalAndHexadecimalText)
{
    // Leading spaces, leading zeros and one sign are allowed before decimal digits. Hexadecimal
    // takes the prefix $, x or 0x in either case. Leading zeros do not count towards the width:
    // 0x00000000FFFFFFFF still fits 32 bits and reads as -1.
    const TReadCase cases[] = {
        {u"1", 1},
        {u"0", 0},
        {u"00012", 12},
        {u"   42", 42},
        {u"+7", 7},
        {u"-5", -5},
        {u"+0", 0},
        {u"-0", 0},
        {u"2147483647", Int32Max},
        {u"-2147483648", Int32Min},
        {u"000000000000000000000000009", 9},
        {u"$10", 16},
        {u"x1f", 31},
        {u"X1F", 31},
        {u"0x1f", 31},
        {u"0XfF", 255},
        {u"  $A", 10},
        {u"0x7FFFFFFF", Int32Max},
        // From 80000000 up, the 32 bits are a negative number.
        {u"0x80000000", Int32Min},
        {u"$FFFFFFFF", -1},
        {u"xFFFFFFFE", -2},
        {u"0x00000000FFFFFFFF", -1},
    };
    for (const TReadCase &c : cases) {
        SCOPED_TRACE(Shown(c.Text));
        EXPECT_EQ(ReadInteger(c.Text), c.Value);
    }
}

TEST(ReadInteger, AnyOtherTextIsNoNumber)
{
    // Each row sits just outside an accepted form: spaces may lead but not trail, a sign may not
    // stand before a hexadecimal prefix, and 2147483648 is one above the largest value. The last
    // three rows are digits to Unicode but not ASCII digits.
    const std::u16string_view texts[] = {
        u"",
        u" ",
        u"-",
        u"+",
        u"12 ",
        u"1 2",
        u"\t1",
        u"\u00A01",
        u"1.5",
        u"1,5",
        u"2147483648",
        u"-2147483649",
        u"99999999999999999999999",
        u"$",
        u"x",
        u"0x",
        u"$100000000",
        u"0x100000000",
        u"+$10",
        u"-0x1",
        u"0x-1",
        u"$ 1",
        u"0xg",
        u"$1h",
        u"1e3",
        u"0b1",
        u"\uFF11",
        u"\u0661",
        u"\xD835\xDFCF",
    };
    for (const std::u16string_view text : texts) {
        SCOPED_TRACE(Shown(text));
        EXPECT_EQ(ReadInteger(text), None);
        // The second argument comes back when the text is no number. Two different fallbacks show
        // that it is really used: a fixed result of 1 would pass here and fail on the next line.
        EXPECT_EQ(SpinValue(text, 1), 1);
        EXPECT_EQ(SpinValue(text, 5), 5);
    }
}

TEST(SpinValue, IsTheNumberEvenOutsideTheBounds)
{
    // The second argument is only the fallback and does not limit a number that was read: "0" with
    // 1 gives 0. Limiting is tested separately below.
    EXPECT_EQ(SpinValue(u"0", 1), 0);
    EXPECT_EQ(SpinValue(u"-3", 1), -3);
    EXPECT_EQ(SpinValue(u"$FFFFFFFF", 1), -1);
    EXPECT_EQ(SpinValue(u"100000", 1), 100000);
}

struct TRangeCase {
    std::u16string_view Text;
    std::int32_t Minimum;
    std::int32_t Maximum;
    std::u16string_view Kept;
};

TEST(SpinTextInRange, ReplacesAValueOutsideTheBoundsByTheNearest)
{
    // The value decides, not the look of the text: $FFFFFFFF reads as -1, so it becomes the
    // minimum 1 and not the maximum 9999. A replacement is written in plain decimal, while a text
    // that is kept keeps its spaces, sign and prefix.
    const TRangeCase cases[] = {
        {u"0", 1, 100, u"1"},
        {u"-5", 1, 100, u"1"},
        {u"101", 1, 100, u"100"},
        {u"10000", 1, 9999, u"9999"},
        {u"501", 1, 500, u"500"},
        {u"2147483647", 1, 9999, u"9999"},
        {u"-2147483648", 1, 100, u"1"},
        {u"$FFFFFFFF", 1, 9999, u"1"},
        {u"0x7FFFFFFF", 1, 100, u"100"},
        {u"  0", 1, 100, u"1"},
        // In range, or no number at all: the text stays as typed.
        {u"50", 1, 100, u"50"},
        {u"  50", 1, 100, u"  50"},
        {u"+0050", 1, 100, u"+0050"},
        {u"$10", 1, 100, u"$10"},
        {u"1", 1, 100, u"1"},
        {u"100", 1, 100, u"100"},
        {u"9999", 1, 9999, u"9999"},
        {u"", 1, 100, u""},
        {u"-", 1, 100, u"-"},
        {u"abc", 1, 100, u"abc"},
        {u"12 ", 1, 100, u"12 "},
        {u"2147483648", 1, 100, u"2147483648"},
        {u"1.5", 1, 100, u"1.5"},
    };
    for (const TRangeCase &c : cases) {
        SCOPED_TRACE(Shown(c.Text));
        EXPECT_EQ(Shown(SpinTextInRange(c.Text, c.Minimum, c.Maximum)), Shown(c.Kept));
    }
}

struct TStepCase {
    std::u16string_view Text;
    std::int32_t Minimum;
    std::int32_t Maximum;
    std::int32_t Delta;
    std::u16string_view After;
};

TEST(SpinStepText, StepsFromTheValueWithinTheBounds)
{
    // The step is added first and the sum limited afterwards: "200" down gives 199, then 100, and
    // "0" up gives 1, not 2. The result is always decimal, so " 0x10" becomes "17".
    const TStepCase cases[] = {
        {u"1", 1, 100, 1, u"2"},
        {u"50", 1, 100, -1, u"49"},
        {u"100", 1, 100, 1, u"100"},
        {u"1", 1, 100, -1, u"1"},
        {u"500", 1, 500, -1, u"499"},
        {u"9999", 1, 9999, 1, u"9999"},
        {u"  7", 1, 100, 1, u"8"},
        {u"+0050", 1, 100, 1, u"51"},
        {u" 0x10", 1, 100, 1, u"17"},
        // No number reads as the minimum, which the step starts from.
        {u"", 1, 100, 1, u"2"},
        {u"abc", 1, 100, -1, u"1"},
        {u"2147483648", 1, 100, 1, u"2"},
        // Outside the bounds, the step's result is brought back within them.
        {u"0", 1, 100, 1, u"1"},
        {u"0", 1, 100, -1, u"1"},
        {u"200", 1, 100, -1, u"100"},
        {u"$FFFFFFFF", 1, 500, 1, u"1"},
        // The ends of the 32-bit range do not wrap.
        {u"2147483647", 1, 9999, 1, u"9999"},
        {u"-2147483648", 1, 100, -1, u"1"},
        {u"$7FFFFFFF", 1, 100, 1, u"100"},
        {u"$80000000", 1, 100, -1, u"1"},
    };
    for (const TStepCase &c : cases) {
        // The direction is part of the trace because the same text, such as "0", occurs with both
        // steps.
        SCOPED_TRACE(Shown(c.Text) + (c.Delta > 0 ? " up" : " down"));
        EXPECT_EQ(Shown(SpinStepText(c.Text, c.Minimum, c.Maximum, c.Delta)), Shown(c.After));
    }
}

TEST(SpinText, IsTheLimitedValueInDecimal)
{
    EXPECT_EQ(Shown(SpinText(42, 1, 100)), "42");
    EXPECT_EQ(Shown(SpinText(0, 1, 100)), "1");
    // The widening comes before the addition. In 32 bits the sum would overflow, which is
    // undefined for signed integers.
    EXPECT_EQ(Shown(SpinText(std::int64_t{Int32Max} + 1, 1, 9999)), "9999");
    EXPECT_EQ(Shown(SpinText(-7, -10, 10)), "-7");
}

// Shared by the text and the key tests below.
struct TAcceptCase {
    std::u16string_view Text;
    char16_t Separator;
    bool Accepted;
};

TEST(SpinAcceptsText, TakesDigitsSignsAndTheSeparator)
{
    // Characters are checked, not the number they form, so "+-" and "1.5" pass although neither
    // reads as an integer. In the other direction "$1" and a space are refused here although
    // reading allows them. A point or comma passes only when it is the row's separator.
    const TAcceptCase cases[] = {
        {u"123", u'.', true},     {u"+-", u'.', true},      {u"1.5", u'.', true},
        {u"1,5", u',', true},     {u"", u'.', true},        {u"0123456789", u',', true},
        {u"1.5", u',', false},    {u"1,5", u'.', false},    {u"a", u'.', false},
        {u" ", u'.', false},      {u"$1", u'.', false},     {u"x1", u'.', false},
        {u"1e5", u'.', false},    {u"\t", u'.', false},     {u"\r", u'.', false},
        {u"\u00A0", u'.', false}, {u"\uFF11", u'.', false}, {u"\u0661", u'.', false},
        {u"\u066B", u'.', false}, {u"\u2212", u'.', false}, {u"12\xD800", u'.', false},
    };
    for (const TAcceptCase &c : cases) {
        SCOPED_TRACE(Shown(c.Text) + " with " + Shown(std::u16string(1, c.Separator)));
        EXPECT_EQ(SpinAcceptsText(c.Text, c.Separator), c.Accepted);
    }
}

TEST(SpinAcceptsKey, TakesControlKeysButEnter)
{
    // One control character alone passes, but two together ("\b\b") do not, and neither does
    // U+0085, which lies above ASCII. Other texts follow the same rule as typed text.
    const TAcceptCase cases[] = {
        {u"5", u'.', true},       {u"-", u'.', true},     {u",", u',', true},
        {u"", u'.', true},        {u"\b", u'.', true},    {u"\x7F", u'.', true},
        {u"\t", u'.', true},      {u"\x1B", u'.', true},  {u"\x01", u'.', true},
        {u"\x03", u'.', true},    {u"\x16", u'.', true},  {u"\r", u'.', false},
        {u"\n", u'.', false},     {u"\b\b", u'.', false}, {u"a", u'.', false},
        {u",", u'.', false},      {u" ", u'.', false},    {u"\u0085", u'.', false},
        {u"\u00A0", u'.', false},
    };
    for (const TAcceptCase &c : cases) {
        SCOPED_TRACE(Shown(c.Text) + " with " + Shown(std::u16string(1, c.Separator)));
        EXPECT_EQ(SpinAcceptsKey(c.Text, c.Separator), c.Accepted);
    }
}

// The text is an owned string because one row builds a temporary, to which a view would dangle.
// That row also needs an explicit length: a literal holding just a NUL would convert to an empty
// text, which is accepted.
struct TNameCase {
    std::u16string Text;
    bool Accepted;
};

TEST(NameAccepts, RefusesWhatSaveWouldNotWriteAsShown)
{
    // The accepted rows hug the refused ranges: U+00A0 follows the control range 7F to 9F, and
    // U+2027 and U+202A surround the two line separators. Surrogates must form a high-low pair, so
    // D83D D83D DE00 fails on its first unit although a good pair follows.
    const TNameCase cases[] = {
        {u"Knight", true},
        {u"", true},
        {u"Unit name with spaces", true},
        {u"~!@#$%^&*()_+{}|:\"<>?`-=[]\\;',./", true},
        {u"<img src=x onerror=alert(1)>", true},
        {u"Caf\u00E9", true},
        {u"\u20ACuro", true},
        {u"\u00A0", true},
        {u"\u00A1\u00FF", true},
        {u"\u0410\u0440\u0431\u0430\u043B\u0435\u0442", true},
        {u"\u2027\u202A\u202F", true},
        {u"\u30A2\u30FC\u30C1\u30E3\u30FC", true},
        {u"\uFEFF\uFFFD", true},
        {u"\xD83D\xDE00", true},
        {u"\xDBFF\xDFFF", true},
        {std::u16string(1, u'\0'), false},
        {u"Kn\tight", false},
        {u"\n", false},
        {u"\r", false},
        {u"Kn\r\night", false},
        {u"\x1A", false},
        {u"\x1F", false},
        {u"\x7F", false},
        {u"\u0080", false},
        {u"Kn\u0081ight", false},
        {u"\u0085", false},
        {u"\u009F", false},
        {u"Kn\u2028ight", false},
        {u"\u2029", false},
        {u"Kn\xD800", false},
        {u"\xDC00", false},
        {u"\xDC00\xD800", false},
        {u"\xD83D\xD83D\xDE00", false},
        {u"\xDE00\xD83D", false},
    };
    for (const TNameCase &c : cases) {
        SCOPED_TRACE(Shown(c.Text));
        EXPECT_EQ(NameAccepts(c.Text), c.Accepted);
    }
}

struct TTextCase {
    std::u16string_view From;
    std::u16string_view To;
};

TEST(ErrorBoxText, AddsAPeriodAfterACharacterThatSortsAfterIt)
{
    // The last character is compared with the period, 2E. The slash is 2F and gets one, while the
    // hyphen 2D, the closing bracket 29 and the exclamation mark 21 do not. An empty text has no
    // last character and stays empty.
    const TTextCase cases[] = {
        {u"File not found", u"File not found."},
        {u"I/O error 32", u"I/O error 32."},
        {u"Disk full", u"Disk full."},
        {u"Done.", u"Done."},
        {u"Stop!", u"Stop!"},
        {u"A-", u"A-"},
        {u"A/", u"A/."},
        {u"(1)", u"(1)"},
        {u"Caf\u00E9", u"Caf\u00E9."},
        {u"", u""},
    };
    for (const TTextCase &c : cases) {
        SCOPED_TRACE(Shown(c.From));
        EXPECT_EQ(Shown(ErrorBoxText(c.From)), Shown(c.To));
    }
}

TEST(ResultsAnnouncement, NamesEachResultByItsLabel)
{
    // The figures arrive as finished text and are inserted unchanged, so a decimal comma stays a
    // comma.
    EXPECT_EQ(Shown(ResultsAnnouncement(u"44-67", u"4.33333333333333")),
              Shown(u"Total damage 44-67, Program coefficient 4.33333333333333"));
    EXPECT_EQ(Shown(ResultsAnnouncement(u"9999-999900", u"9,91501416430595")),
              Shown(u"Total damage 9999-999900, Program coefficient 9,91501416430595"));
}

TEST(ApplicationTitle, IsTheFileNameToItsFirstDotWithTheFirstCharacterKept)
{
    // With no case mapping given, only ASCII letters after the first are lowered: in the last row
    // T becomes t and the final U+00C9 stays. A name that starts with a dot leaves nothing.
    const TTextCase cases[] = {
        {u"quorvel", u"quorvel"},
        {u"quorvel.exe", u"quorvel"},
        {u"Quorvel", u"Quorvel"},
        {u"QUORVEL.EXE", u"Quorvel"},
        {u"Project1.exe.bak", u"Project1"},
        {u"qUORVEL", u"quorvel"},
        {u".hidden", u""},
        {u"", u""},
        {u"Q", u"Q"},
        {u"\u00C9T\u00C9", u"\u00C9t\u00C9"},
    };
    for (const TTextCase &c : cases) {
        SCOPED_TRACE(Shown(c.From));
        EXPECT_EQ(Shown(ApplicationTitle(c.From)), Shown(c.To));
    }
}

TEST(ApplicationTitle, LowersWithTheCaseMappingItIsGiven)
{
    const auto latin1Lower = [](std::u16string_view text) {
        std::u16string lower(text);
        for (char16_t &c : lower) {
            // In Latin-1 the capitals C0 to DE lie 20 hex below their small letters, so C9 becomes
            // E9. D7 is the multiplication sign and has no small form.
            if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
                c += 0x20;
        }
        return lower;
    };
    // The mapping would lower the first letter too, so its unchanged 00C9 proves that the first
    // character is kept apart from it.
    EXPECT_EQ(Shown(ApplicationTitle(u"\u00C9T\u00C9.EXE", latin1Lower)), "\\u00C9t\\u00E9");
    EXPECT_EQ(Shown(ApplicationTitle(u"\u00E9T\u00C9", latin1Lower)), "\\u00E9t\\u00E9");
}

struct TSeparatorCase {
    std::u16string_view Point;
    char Separator;
};

TEST(DecimalSeparatorOf, IsTheLocalesSingleCharacterElseThePoint)
{
    // With no converter given, a single character outside ASCII falls back to the point, as do an
    // empty text and one of two code units.
    const TSeparatorCase cases[] = {
        {u".", '.'},  {u",", ','},  {u"'", '\''}, {u"\u066B", '.'},       {u"\u00B7", '.'},
        {u"..", '.'}, {u",.", '.'}, {u"", '.'},   {u"\xD835\xDFCE", '.'},
    };
    for (const TSeparatorCase &c : cases) {
        SCOPED_TRACE(Shown(c.Point));
        EXPECT_EQ(DecimalSeparatorOf(c.Point), c.Separator);
    }
}

TEST(DecimalSeparatorOf, TakesTheByteOfASingleByteCodePage)
{
    // The return type is spelled out because the two returns have different types, which a lambda
    // cannot deduce.
    const auto latin1 = [](char16_t c) -> std::optional<char> {
        if (c < 0x100)
            return static_cast<char>(c);
        return std::nullopt;
    };
    // B7 fits one byte and is taken as it is. U+066B has no byte here and gives the point, and two
    // characters give the point even though each could be converted.
    EXPECT_EQ(DecimalSeparatorOf(u"\u00B7", latin1), '\xB7');
    EXPECT_EQ(DecimalSeparatorOf(u",", latin1), ',');
    EXPECT_EQ(DecimalSeparatorOf(u"\u066B", latin1), '.');
    EXPECT_EQ(DecimalSeparatorOf(u"\u00B7\u00B7", latin1), '.');
}

} // namespace

// The unit list's lines and error messages: pure functions, tested wherever the core runs
// (the file itself is tested in tst_unitlist, on a system's own file calls).
#include "calc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(FormatUnitLine, PadsTheNameColumn)
{
    const struct {
        std::string Name;
        std::string Line;
    } cases[] = {
        {"Unit", "Unit                 1"},
        {"", std::string(21, ' ') + "1"},
        {std::string(20, 'n'), std::string(20, 'n') + " 1"},
        {std::string(21, 'n'), std::string(21, 'n') + "1"},
        {std::string(22, 'n'), std::string(22, 'n') + "1"},
        {"Black knight", "Black knight         1"},
        {"Gr\xFC"
         "n",
         "Gr\xFC"
         "n                 1"},                      // 8-bit bytes stay as they are
        {"a\rb\nc\x1A\td", "a b c  d             1"}, // control bytes cannot split the list
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatUnitLine(c.Name, "1"), c.Line) << c.Name;
}

TEST(FormatUnitLine, CountsCharactersInTheCodePage)
{
    // "Arbalester" in Cyrillic: ten letters, twenty bytes in UTF-8, ten in code page 1251.
    const std::string utf8 = "\xD0\x90\xD1\x80\xD0\xB1\xD0\xB0\xD0\xBB\xD0\xB5\xD1\x82\xD1\x87"
                             "\xD0\xB8\xD0\xBA";
    const std::string cp1251 = "\xC0\xF0\xE1\xE0\xEB\xE5\xF2\xF7\xE8\xEA";
    const struct {
        const char *What;
        std::string Name;
        TCodePage CodePage;
        std::string Line;
    } cases[] = {
        {"UTF-8 counts letters", utf8, TCodePage::Utf8, utf8 + std::string(11, ' ') + "1"},
        {"single bytes count bytes", cp1251, TCodePage::SingleByte,
         cp1251 + std::string(11, ' ') + "1"},
        {"UTF-8 bytes as single bytes", utf8, TCodePage::SingleByte, utf8 + " 1"},
        {"21 letters in UTF-8", utf8 + utf8 + "x", TCodePage::Utf8, utf8 + utf8 + "x1"},
        {"plain ASCII is the same", "Unit", TCodePage::Utf8, "Unit" + std::string(17, ' ') + "1"},
        {"a stray continuation byte is part of a letter", "ab\x80", TCodePage::Utf8,
         "ab\x80" + std::string(19, ' ') + "1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatUnitLine(c.Name, "1", c.CodePage), c.Line) << c.What;
}

TEST(InOutErrorMessage, KnownCodesAndFallback)
{
    const struct {
        std::int32_t Code;
        const char *Message;
    } cases[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {32, "I/O error 32"},
        {112, "I/O error 112"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InOutErrorMessage(c.Code), c.Message);
}

} // namespace

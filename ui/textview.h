// Qt's strings as the UTF-16 texts that the window's rules (formrules.h) take and give.
#pragma once

#include <QString>

#include <string>
#include <string_view>

// Valid while the string it views lives unchanged.
inline std::u16string_view Utf16(QStringView text)
{
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

inline QString FromUtf16(std::u16string_view text)
{
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

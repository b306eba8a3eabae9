#include "codepage.h"

#include "beep.h"
#include "formrules.h"
#include "textview.h"

#include <QLineEdit>
#include <QValidator>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

class TCodePageValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        return NameAccepts(Utf16(input)) && SystemCodePageHolds(input) ? Acceptable : Invalid;
    }
};

} // namespace

TCodePage SystemCodePage()
{
#ifdef _WIN32
    return GetACP() == CP_UTF8 ? TCodePage::Utf8 : TCodePage::SingleByte;
#else
    // Qt 6's 8-bit encoding is UTF-8 on every other system, whatever the locale's character set.
    return TCodePage::Utf8;
#endif
}

std::string ToSystemBytes(const QString &text)
{
    return text.toLocal8Bit().toStdString();
}

QString FromSystemBytes(const std::string &bytes)
{
    return QString::fromLocal8Bit(bytes);
}

bool SystemCodePageHolds(const QString &text)
{
    // Windows writes a character its code page lacks as a look-alike it holds ("e" for "é" in
    // code page 932) or as "?", and either comes back as another character than the one written.
    // UTF-8 too writes a lone surrogate, which a Windows clipboard or a client's text may carry,
    // as the replacement character.
    return FromSystemBytes(ToSystemBytes(text)) == text;
}

void KeepToSystemCodePage(QLineEdit *edit)
{
    edit->setValidator(new TCodePageValidator(edit));
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [] { Beep(); });
}

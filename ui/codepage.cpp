#include "codepage.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QStringEncoder>
#endif

TCodePage SystemCodePage()
{
#ifdef Q_OS_WIN
    return GetACP() == CP_UTF8 ? TCodePage::Utf8 : TCodePage::SingleByte;
#else
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(QStringView(u"\u0410")) == QByteArray("\xD0\x90") ? TCodePage::Utf8
                                                                            : TCodePage::SingleByte;
#endif
}

/*
 * Shows a caught exception to the user in a modal box, passing its title and message through text
 * rules that work on UTF-16 rather than QString.
 */
#include "errorbox.h"

#include "formrules.h"
#include "textview.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>

QString ApplicationTitle(const QString &executablePath)
{
    // Lower-casing is handed in as a callback, so Qt's Unicode case mapping does it.
    return FromUtf16(::ApplicationTitle(
        Utf16(QFileInfo(executablePath).fileName()),
        [](std::u16string_view text) { return FromUtf16(text).toLower().toStdU16String(); }));
}

QString ErrorBoxText(const QString &message)
{
    return FromUtf16(::ErrorBoxText(Utf16(message)));
}

void ShowError(const std::exception &error)
{
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(QApplication::applicationFilePath()),
                    ErrorBoxText(QString::fromLocal8Bit(error.what())), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName("ErrorBox");
    // The system's own box, in the system's face rather than the program's.
    box.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    box.setWindowModality(Qt::ApplicationModal);
    // Blocks in a nested event loop until the box is closed, so the box can live on the stack.
    box.exec();
}

/*
 * Shows an exception's text in a box that blocks its caller until dismissed; two pure string
 * helpers prepare the title and message.
 */
#include "errorbox.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>

QString ApplicationTitle(const QString &executablePath)
{
    QString name = QFileInfo(executablePath).fileName();
    // A name without a dot stays whole; "UNITS.bin.x" ends up as "Units", and ".units" as an empty
    // title.
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    return name.left(1) + name.mid(1).toLower();
}

QString ErrorBoxText(const QString &message)
{
    // "Failed" becomes "Failed.", while "Failed!" and "Failed." stay as they are; back() needs the
    // empty check first.
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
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
    box.exec();
}

// Linked into a copy of the program: 77 bytes that no pointer reaches, taken as the application
// starts, after which the program quits as soon as its window is up, as Quit would make it.
#include <QCoreApplication>
#include <QTimer>

#include <cstring>

char *volatile startBlock;

static void LeakAtStart()
{
    startBlock = new char[77];
    std::memset(startBlock, 1, 77);
    startBlock = nullptr;
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}
Q_COREAPP_STARTUP_FUNCTION(LeakAtStart)

// Waits that a test of something that must not happen can trust.
#pragma once

#include <QElapsedTimer>
#include <QTest>

// Whether the condition stays true for the whole of ms milliseconds while events are processed:
// a state that must not change, watched for as long as a user would notice it change.
template <typename Condition> bool HoldsFor(Condition condition, int ms = 1000)
{
    QElapsedTimer watched;
    watched.start();
    do {
        if (!condition())
            return false;
        QTest::qWait(10);
    } while (watched.elapsed() < ms);
    return condition();
}

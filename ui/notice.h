#pragma once

#include <QWidget>

// A message for screen readers alone: never drawn, it is presented as a notification each time
// it is announced, so a result is heard without the focus moving to it.
class TNotice : public QWidget {
    Q_OBJECT

public:
    explicit TNotice(QWidget *parent = nullptr);

    // Makes text the notice's name and presents it; nothing happens without a screen reader.
    void Announce(const QString &text);
};

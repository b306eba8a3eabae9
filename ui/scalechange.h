// One notice, for everything that depends on them, of the screen a window is on and its scale.
#pragma once

#include <functional>

class QObject;
class QWidget;

// Calls `changed`, for as long as `follower` lives, whenever the widget's window is shown and
// whenever the screen it is on, or that screen's scale, has changed since it was last called:
// the window moved to another screen, or the display settings gave its screen another scale.
// The widget must be in its window already.
void FollowScale(QWidget *widget, QObject *follower, std::function<void()> changed);

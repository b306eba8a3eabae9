// The sizes, in pixels, at which the window icon is drawn: those Qt's X11 backend sends to the
// window manager, and the 22 of Qt's own Wayland title bar.
#pragma once

inline constexpr int IconSizes[] = {16, 22, 32, 64, 128};

# Debian packages the game needs to build and run, and what its tests add. The fonts: a
# proportional sans for the menu bar, and a serif with the metrics of the labels' Times New Roman;
# Qt's plugins for X11 and for Wayland. The tests add, for the game heard through a screen reader,
# Orca with a speech-dispatcher and the buses it talks over; sway with grim and wtype, to show the
# game on a second compositor, look at it there and type to it; mutter, GNOME's compositor, for a
# third; and IceWM, a second X11 window manager that resizes as the pointer moves, for a drag on
# the frame.
BUILD_PACKAGES=(g++ cmake make pkg-config qt6-base-dev qt6-base-private-dev libxcb1-dev
                libwayland-dev qt6-qpa-plugins qt6-wayland fonts-dejavu-core fonts-liberation2)
TEST_PACKAGES=(libbenchmark-dev libxcb-shm0-dev xvfb openbox icewm weston sway grim wtype mutter
               xdotool wmctrl x11-utils x11-xserver-utils fontconfig
               clang-tidy clang-format dbus-daemon at-spi2-core orca speech-dispatcher
               speech-dispatcher-espeak-ng)
# What scripts/package adds to build and check the Debian package.
PACKAGE_PACKAGES=(build-essential debhelper dpkg-dev lintian)
# What scripts/windows adds to build the game for Windows, pack it and run it under Wine. Wine's
# own fonts come in fonts-wine; Liberation Serif stands in there for Times New Roman.
WINDOWS_PACKAGES=(cmake ninja-build dpkg-dev g++-mingw-w64-x86-64-posix qt6-base-dev
                  qt6-base-dev-tools nsis zip wine wine64 fonts-wine fonts-liberation2
                  fonts-dejavu-core perl xz-utils icoutils)

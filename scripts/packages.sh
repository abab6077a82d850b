# Debian packages the game needs to build and run, and what its tests add. The fonts: a
# proportional sans for the menu bar, and a serif with the metrics of the labels' Times New Roman.
BUILD_PACKAGES=(g++ cmake make qt6-base-dev libxcb1-dev qt6-qpa-plugins
                fonts-dejavu-core fonts-liberation2)
TEST_PACKAGES=(libbenchmark-dev xvfb openbox xdotool x11-utils clang-tidy clang-format)
# What scripts/package adds to build and check the Debian package.
PACKAGE_PACKAGES=(build-essential debhelper dpkg-dev lintian)

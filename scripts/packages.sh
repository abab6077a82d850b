# Debian packages the game needs to build and run, and what its tests add.
BUILD_PACKAGES=(g++ cmake make qt6-base-dev qt6-qpa-plugins fonts-liberation2)
TEST_PACKAGES=(libbenchmark-dev xvfb openbox xdotool x11-utils clang-tidy)

# Cross-compiling for 64-bit Windows with Debian's MinGW-w64, for Qt and for the game. The posix
# thread model: GCC 12's win32 one has no std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages by their own paths too: the Qt for Windows lies in the cache, not under the root.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# One .exe that needs only Windows' own DLLs: the static Qt would still take libgcc_s,
# libstdc++ and winpthread as DLLs without this.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# The test programs built here run under Wine, each in a prefix of its own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)

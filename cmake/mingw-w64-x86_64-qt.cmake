# Cross-building Qt itself for 64-bit Windows with Debian's mingw-w64 (posix thread model). Unlike
# the project's own toolchain file, the runtime stays in its DLLs (libstdc++-6.dll,
# libgcc_s_seh-1.dll, libwinpthread-1.dll): Qt is a set of DLLs, and one C++ runtime must serve them
# all and the program that uses them. Used by scripts/build-qt-windows.sh, and included by the
# project's own toolchain file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZUN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZUN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZUN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZUN_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZUN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

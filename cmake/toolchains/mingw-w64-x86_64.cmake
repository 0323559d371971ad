# Cross-compiling the Windows release on Debian with its mingw-w64 toolchain. The posix
# thread flavour is the one whose libstdc++ has std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PEKORIN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PEKORIN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PEKORIN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PEKORIN_MINGW_TRIPLET}-windres)

# The libraries built by scripts/build-windows-deps.sh, which prints this folder.
if(DEFINED ENV{PEKORIN_WINDOWS_DEPS})
  set(PEKORIN_WINDOWS_DEPS $ENV{PEKORIN_WINDOWS_DEPS} CACHE PATH "MinGW builds of SDL2 and friends")
endif()
# Given with -D instead, it must reach the compiler checks too, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PEKORIN_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${PEKORIN_MINGW_TRIPLET} ${PEKORIN_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must read the .pc files of those builds, never the machine's own.
set(ENV{PKG_CONFIG_LIBDIR} "${PEKORIN_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(ENV{PKG_CONFIG_PATH} "")

# A portable executable: the C and C++ runtimes go inside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

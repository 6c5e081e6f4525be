# Cross build for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread model, which
# std::thread and std::mutex need). Programs are linked statically so that they run on a
# bare Windows, or under Wine, without the compiler's DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZENTROVA_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZENTROVA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZENTROVA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZENTROVA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZENTROVA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# GCC 12 warns wrongly about overlapping copies inside its own std::string operator+ when
# inlined at -O2/-O3 (a known false positive of -Wrestrict); it hides real warnings.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

# Test programs are run through Wine (gtest_discover_tests, ctest).
find_program(ZENTROVA_WINE NAMES wine wine64)
if(ZENTROVA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZENTROVA_WINE})
endif()

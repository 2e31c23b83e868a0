# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the POSIX-thread
# flavour, for std::thread), against the static wxMSW, FFmpeg and GoogleTest
# that tools/windows/build-deps.sh builds outside the checkout. Every program
# is one file that needs only Windows' own DLLs; wine runs them for the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAVIX_MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVIX_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVIX_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVIX_MINGW_HOST}-windres)

# The prefix is named after what was built into it; the script knows the name.
if(NOT TAVIX_WINDOWS_DEPS)
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../tools/windows/build-deps.sh --print-prefix
                  OUTPUT_VARIABLE TAVIX_WINDOWS_DEPS OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(TAVIX_WINDOWS_DEPS ${TAVIX_WINDOWS_DEPS} CACHE PATH "The static Windows libraries of tools/windows/build-deps.sh")
endif()
if(NOT EXISTS ${TAVIX_WINDOWS_DEPS}/BUILD-INFO.txt)
  message(FATAL_ERROR "No Windows libraries in ${TAVIX_WINDOWS_DEPS}: run tools/windows/build-deps.sh first.")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAVIX_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH ${TAVIX_WINDOWS_DEPS} /usr/${TAVIX_MINGW_HOST})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# FindwxWidgets asks wx-config when cross-compiling; FFmpeg's .pc files of a
# static build list the libraries they need themselves.
set(wxWidgets_CONFIG_EXECUTABLE ${TAVIX_WINDOWS_DEPS}/bin/wx-config)
set(ENV{PKG_CONFIG_LIBDIR} ${TAVIX_WINDOWS_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The C and C++ runtimes, winpthreads and every library inside each program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_PROJECT_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/static-libraries.cmake)

# Tests run under wine, in a wine prefix of the build's own. They are listed
# when ctest runs, not after each link: wine makes its prefix on first use,
# which takes longer than the listing may.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR AND CMAKE_BINARY_DIR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/windows/wine-run.sh ${CMAKE_BINARY_DIR}/wineprefix)
endif()
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

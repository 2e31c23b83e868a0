# Included after project() in the Windows build (see mingw-w64-x86_64.cmake):
# every library found is the static one, so that the programs need no DLL
# beside them. MinGW-w64's zlib comes both ways, and CMake would take the
# import library of zlib1.dll first.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

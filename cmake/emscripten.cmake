# The web build: Debian's emscripten (WebAssembly, run by node or a browser). Exceptions are caught as on
# every other target; a routine that resumes another is a tail call (-mtail-call: node 20 and every
# current browser run them); the compiler's warning that its coroutines live under std::experimental is
# the price of its libc++ (src/platform/engine/Coroutine.h).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -mtail-call")

# Cross build for 64-bit ARM Linux (the phones' processor) with Debian's cross compiler and the arm64
# multiarch -dev packages; the programs run under qemu-aarch64 (scripts/compare-sim-platforms).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Libraries are looked up in /usr/lib/aarch64-linux-gnu (the arm64 packages); headers and CMake package
# files in /usr are shared by every architecture. pkg-config must not hand out the host's libraries.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)

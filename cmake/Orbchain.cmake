# Shared compile settings and small helpers for the orbchain targets.

add_library(orb_options INTERFACE)
target_compile_options(orb_options INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers)
# No fused multiply-add: a*b+c must round twice on every target, or a match replays differently on a
# machine that has the instruction. Target options come after CMAKE_CXX_FLAGS, so this wins over -mfma
# -ffp-contract=fast given there.
target_compile_options(orb_options INTERFACE -ffp-contract=off)
target_include_directories(orb_options INTERFACE ${CMAKE_SOURCE_DIR}/src)
if(ORB_SANITIZE)
  # GCC 12 reports false "maybe uninitialized" inside the standard library once sanitizers instrument it.
  target_compile_options(orb_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                         -fno-omit-frame-pointer -Wno-maybe-uninitialized)
  target_link_options(orb_options INTERFACE -fsanitize=address,undefined)
endif()

# A static library of the given sources, or a header-only one while a folder has no source yet.
function(orb_static_or_interface name sources)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# orb_library(NAME DIR [DEPS ...]): a static library of every source in DIR.
function(orb_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  orb_static_or_interface(${name} "${sources}" orb_options ${ARGN})
endfunction()

# orb_test(NAME DIR [DEPS ...]): one GoogleTest binary of every test source in DIR, registered with CTest.
function(orb_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE orb_options GTest::gtest GTest::gmock GTest::gtest_main ${ARGN})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE ORB_CONTENT_DIR="${ORB_CONTENT_DIR}"
                             ORB_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

#pragma once
// The libFuzzer entry point of one target: a broken property aborts, so the fuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "fuzz/Checks.h"

#define ORB_FUZZ_TARGET(check)                                                        \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    if (!Brivel::fuzz::check(data, size)) {                                           \
      std::fprintf(stderr, "%s: %s\n", #check, Brivel::fuzz::LastFailure().c_str());  \
      std::abort();                                                                   \
    }                                                                                 \
    return 0;                                                                         \
  }

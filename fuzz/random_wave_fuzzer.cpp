// libFuzzer target: random-wave composition with hostile counts.
#include "fuzz/Target.h"

ORB_FUZZ_TARGET(CheckRandomWave)

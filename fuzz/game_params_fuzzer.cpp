// libFuzzer target: a tournament match's game parameters.
#include "fuzz/Target.h"

ORB_FUZZ_TARGET(CheckGameParams)

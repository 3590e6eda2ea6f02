// libFuzzer target: ball tokens and explicit ball lists.
#include "fuzz/Target.h"

ORB_FUZZ_TARGET(CheckBallToken)

// libFuzzer target: recorded matches as the replay reads them.
#include "fuzz/Target.h"

ORB_FUZZ_TARGET(CheckMatchRecord)

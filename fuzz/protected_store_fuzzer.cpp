// libFuzzer target: the protected store reading damaged entries.
#include "fuzz/Target.h"

ORB_FUZZ_TARGET(CheckProtectedStore)

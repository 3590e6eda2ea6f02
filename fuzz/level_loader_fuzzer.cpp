// libFuzzer target: whole level files through the level loader.
#include "fuzz/Target.h"

ORB_FUZZ_TARGET(CheckLevelLoader)

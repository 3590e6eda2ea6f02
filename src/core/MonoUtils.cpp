#include "core/MonoUtils.h"

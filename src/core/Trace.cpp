#include "core/Trace.h"

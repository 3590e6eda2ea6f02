#include "core/SphereController.h"

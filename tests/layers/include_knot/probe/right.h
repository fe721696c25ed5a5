#pragma once

// The other half of the knot: right includes left by its name beside it.

#include "left.h"

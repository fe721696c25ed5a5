#pragma once

// One half of a knot the include check must find: left includes right by its path from the root.

#include "probe/right.h"

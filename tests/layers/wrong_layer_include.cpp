// Compiled only by the layer test, which expects it to fail: a file of the foundation layer may
// not include the documents layer, which sits above it.
#include "documents/file.h"

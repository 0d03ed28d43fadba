#include "table/grid.h"
#include "device/session.h"  // crosses
#include "archive/missing.h"

#include "table/grid.h"
#include "device/session.h"  // crosses
#include "archive/missing.h"

#include "device/crc16.h"  // crosses

#include "device/crc16.h"
#include "platform/codec.h"
#include "device/session.h"  // crosses
#include "helper.h"

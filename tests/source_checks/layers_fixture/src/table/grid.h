#pragma once
#include "platform/codec.h"
#include "device/session.h"  // crosses

#pragma once
#include "table/grid.h"
#include <vector>

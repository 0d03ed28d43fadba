// The texts each column of the measurement table must show whole before any row
// holds them: a late date in the current short date form, the widest time, every
// material name of the gauge's table in both languages, the widest thickness and
// speed. Read again whenever the table fits its columns, so a changed date form or
// the names of a newly read material table count at once. GUI thread.
#pragma once

#include <QStringList>
#include <vector>

#include "device/materials.h"

namespace rz47 {

// Index = grid column of the measurement table; `names` is the program's material
// name table.
std::vector<QStringList> MeasurementTypicalTexts(const MaterialNameTable& names);

}  // namespace rz47

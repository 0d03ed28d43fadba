// Large buffers that are filled at once (a million-row table's storage) spend much
// of their filling time in page faults, one per 4 KiB page. Where the kernel gives
// transparent huge pages on request, asking for them makes that one fault per 2 MiB.
#pragma once

#include <cstddef>

namespace rz47 {

// Asks for huge pages on the whole 2 MiB pages inside [data, data + size); a no-op
// where there are none or the kernel refuses. Contents and validity are unchanged.
void AdviseHugePages(void* data, std::size_t size);

}  // namespace rz47

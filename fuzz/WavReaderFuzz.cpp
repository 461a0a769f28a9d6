// WAV files as a USB memory may hold them: any bytes through the header
// reader. A header it accepts must name a data payload inside the file.

#include "console/disk/CFileReadWav.h"
#include "console/runtime/CDataStreamBuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    CDataStreamBuffer stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    CFileReadWav reader(stream);
    if (reader.ReadHeader() == 0 && reader.GetDataOffset() > size) {
        std::abort();
    }
    return 0;
}

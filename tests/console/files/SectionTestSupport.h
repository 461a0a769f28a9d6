#pragma once

// One project section written alone, or read alone from bytes.

#include "console/files/CXNPJPrm.h"
#include "tests/console/files/FilesTestSupport.h"

namespace test {

inline Bytes WriteOne(CXNPJPrm& section)
{
    CDataStreamBuffer stream;
    EXPECT_TRUE(stream.BeginWrite());
    EXPECT_TRUE(CXNPJPrm::WriteSection(section, stream));
    return Written(stream);
}

inline std::int32_t ReadOne(CXNPJPrm& section, const Bytes& file)
{
    ReadStream stream(file);
    return CXNPJPrm::ReadSection(section, *stream);
}

} // namespace test

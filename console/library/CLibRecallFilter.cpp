/*
 * Constructors of a section recall filter: new filters start cleared, and a copy takes over the
 * source's exclusions.
 */
#include "console/library/CLibRecallFilter.h"

CLibRecallFilter::CLibRecallFilter(std::int32_t sections, bool mode) : CDataBitMap(sections, nullptr), m_mode(mode)
{
    ClearAll();
}

CLibRecallFilter::CLibRecallFilter(const CLibRecallFilter& other)
    : CDataBitMap(other.GetBitCount(), nullptr), m_mode(other.m_mode)
{
    ClearAll();
    for (std::int32_t i = 0; i < other.GetBitCount(); ++i) {
        // A source whose mode is off copies no bits.
        if (other.IsExcluded(i)) {
            (void)Set(i);
        }
    }
}

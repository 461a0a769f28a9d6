/*
 * Answers the preset index's reads from its table: GetEntry hands out the body pointer and stored
 * size of row n, while GetRaw has no stored form to give and answers null with size 0.
 */
#include "console/library/CLibDataInfoPreset.h"

const std::uint8_t* CLibDataInfoPreset::GetEntry(int n, std::size_t* size)
{
    const bool inRange = n >= 0 && n < Count();
    const SLibPreset* preset = inRange ? &m_table[static_cast<std::size_t>(n)] : nullptr;
    if (size != nullptr) {
        *size = preset != nullptr ? static_cast<std::size_t>(preset->size) : 0;
    }
    return preset != nullptr ? preset->body : nullptr;
}

const std::uint8_t* CLibDataInfoPreset::GetRaw(int /*n*/, std::size_t* size)
{
    if (size != nullptr) {
        *size = 0;
    }
    return nullptr;
}

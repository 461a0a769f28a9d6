#pragma once

// The geometry of a port bank on the patch matrices: how many columns the
// bank has, which of them can be chosen and which lead to channels the unit
// on the bank's ZIRA port really has; and the unit's picture and name for the
// unit box. Computed anew on every request from the port records, the split
// port and the console model.

#include "console/hmi/CHMIPane.h"

#include <array>
#include <cstdint>

class CPBZiraInfo;

struct SPBBankLayout {
    const char* bankName = "";
    const char* bankPrefix = "";
    const SHMIPackedImage* picture = nullptr;
    std::int16_t halfWidth = 0;
    std::int16_t halfHeight = 0;
    std::array<char, 17> unitName{};
    std::uint8_t unitInputs = 0;
    std::uint8_t inputAvailable = 0;
    std::uint8_t inputCount = 0;
    std::uint8_t inputLimit = 0;
    std::uint8_t unitOutputs = 0;
    std::uint8_t outputAvailable = 0;
    std::uint8_t outputCount = 0;
    std::uint8_t outputLimit = 0;
    bool unitPresent = true;
};

// Output columns of a ZIRA port: 0 for the split port, 40 for consoles and
// the 40-channel units, else the unit's output count.
[[nodiscard]] int GetZiraPortRows(const CPBZiraInfo& info);
// False for banks other than ZIRA A, ZIRA B and CONSOLE.
bool GetPortBankLayout(int bank, SPBBankLayout& layout);
// Picture, name and presence of the unit on a port.
void FillZiraUnitInfo(const CPBZiraInfo& info, SPBBankLayout& layout);
// The picture of a unit model (0-13; 9 is this console), with its half
// sizes; null for other codes.
[[nodiscard]] const SHMIPackedImage* GetZiraUnitPicture(int model, std::int16_t* halfWidth = nullptr,
                                                        std::int16_t* halfHeight = nullptr);

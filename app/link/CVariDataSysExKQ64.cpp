/*
 * Builds the SysEx bodies for the console model and the unit model. Each body starts with the
 * manufacturer byte, the device number, two zero bytes and the model byte. Then come the command
 * byte, the checksum start mark and the packed address. GET1 bodies add the size and close the
 * checksum at once; a PUT1 body stays open for its caller's data and checksum.
 */
#include "app/link/CVariDataSysExKQ64.h"

#include "console/link/SysExWire.h"

namespace {

void PutHeader(LVariDataSysEx& body, std::int32_t device, std::uint8_t model)
{
    body.AppendByte(sysex::kManufacturer);
    // The device is masked to seven bits, so 0x85 is sent as 0x05.
    body.AppendByte(static_cast<std::uint8_t>(device & 0x7F));
    body.AppendByte(0x00);
    body.AppendByte(0x00);
    body.AppendByte(model);
}

void PutCommand(LVariDataSysEx& body, std::uint8_t command, std::int32_t packedAddress)
{
    body.AppendByte(command);
    // The mark comes after the command, so the checksum starts at the address and leaves out the
    // header and the command.
    body.MarkChecksumStart();
    body.Put7x4(static_cast<std::uint32_t>(packedAddress));
}

} // namespace

CVariDataSysExKQ64::CVariDataSysExKQ64(std::int32_t device) { PutHeader(*this, device, sysex::kModelConsole); }

CVariDataSysExKQ64PUT1::CVariDataSysExKQ64PUT1(std::int32_t device, std::int32_t packedAddress)
    : CVariDataSysExKQ64(device)
{
    PutCommand(*this, sysex::kCmdPut1, packedAddress);
}

CVariDataSysExKQ64GET1::CVariDataSysExKQ64GET1(std::int32_t device, std::int32_t packedAddress, std::int32_t size)
    : CVariDataSysExKQ64(device)
{
    PutCommand(*this, sysex::kCmdGet1, packedAddress);
    Put28(static_cast<std::uint32_t>(size));
    AppendChecksum();
}

// A negative unit is set to 0 before the masking.
CVariDataSysExZKT09::CVariDataSysExZKT09(std::int32_t unit) { PutHeader(*this, unit < 0 ? 0 : unit, sysex::kModelUnit); }

CVariDataSysExZKT09PUT1::CVariDataSysExZKT09PUT1(std::int32_t unit, std::int32_t packedAddress)
    : CVariDataSysExZKT09(unit)
{
    PutCommand(*this, sysex::kCmdPut1, packedAddress);
}

CVariDataSysExZKT09GET1::CVariDataSysExZKT09GET1(std::int32_t unit, std::int32_t packedAddress, std::int32_t size)
    : CVariDataSysExZKT09(unit)
{
    PutCommand(*this, sysex::kCmdGet1, packedAddress);
    Put28(static_cast<std::uint32_t>(size));
    AppendChecksum();
}

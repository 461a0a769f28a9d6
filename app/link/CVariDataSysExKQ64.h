#pragma once

// Body builders of the console protocol: a header (7D, device, model), a
// command, the checksum start mark and the packed address; the caller adds
// the data of a PUT1 and completes the checksum.

#include "framework/LVariDataSysEx.h"

#include <cstdint>

class CVariDataSysExKQ64 : public LVariDataSysEx {
public:
    // 7D dd 00 00 24.
    explicit CVariDataSysExKQ64(std::int32_t device);
};

class CVariDataSysExKQ64PUT1 : public CVariDataSysExKQ64 {
public:
    CVariDataSysExKQ64PUT1(std::int32_t device, std::int32_t packedAddress);
};

class CVariDataSysExKQ64GET1 : public CVariDataSysExKQ64 {
public:
    // Complete: the checksum follows the size at once.
    CVariDataSysExKQ64GET1(std::int32_t device, std::int32_t packedAddress, std::int32_t size);
};

class CVariDataSysExZKT09 : public LVariDataSysEx {
public:
    // 7D uu 00 00 38; a negative unit id is 0.
    explicit CVariDataSysExZKT09(std::int32_t unit);
};

class CVariDataSysExZKT09PUT1 : public CVariDataSysExZKT09 {
public:
    CVariDataSysExZKT09PUT1(std::int32_t unit, std::int32_t packedAddress);
};

class CVariDataSysExZKT09GET1 : public CVariDataSysExZKT09 {
public:
    CVariDataSysExZKT09GET1(std::int32_t unit, std::int32_t packedAddress, std::int32_t size);
};

#pragma once

// The personal-mixer model over a hand-driven 10 ms service, with a
// recording link and a project mirror.

#include "console/kp9/CZKT09LinkSends.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/ZKT09Image.h"
#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmSoloManager.h"
#include "console/runtime/CPeriodicalService.h"

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace test {

class CKp9Service : public CHMIPeriodicalService {
public:
    CKp9Service() : CHMIPeriodicalService(false, true) {}
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) TickAll();
    }
};

struct SRecordedSends : CZKT09LinkSends {
    struct SBulk {
        int port, unit, kind, entry, device;
        bool operator==(const SBulk&) const = default;
    };
    struct SName {
        int port, unit, entry;
        std::string name;
        bool operator==(const SName&) const = default;
    };
    std::vector<std::pair<prm::Address, std::int32_t>> values;
    std::vector<SBulk> bulks;
    std::vector<SName> names;
    std::vector<SBulk> requests;
    std::vector<int> unitLists;

    void SendValue(prm::Address address, std::int32_t value) override { values.emplace_back(address, value); }
    void SendBulk(int port, int unit, int kind, int entry, int device) override
    {
        bulks.push_back({port, unit, kind, entry, device});
    }
    void SendMemoryName(int port, int unit, int entry, const char* name16, int /*device*/) override
    {
        names.push_back({port, unit, entry, std::string(name16, 16)});
    }
    void RequestBulk(int port, int unit, int kind, int entry) override { requests.push_back({port, unit, kind, entry, 0}); }
    void SendUnitList(int port) override { unitLists.push_back(port); }
    void Clear()
    {
        values.clear();
        bulks.clear();
        names.clear();
        requests.clear();
        unitLists.clear();
    }
};

class CKp9Fixture {
public:
    CKp9Fixture()
    {
        StartPrmNotifiers(&service);
        StartZKT09Model(&service, mirror.data());
        SetZKT09LinkSends(&sends);
    }
    ~CKp9Fixture()
    {
        SetZKT09LinkSends(nullptr);
        StopZKT09Model();
        StopPrmNotifiers();
        SetOnlineStateQuery(nullptr);
    }
    CKp9Fixture(const CKp9Fixture&) = delete;
    CKp9Fixture& operator=(const CKp9Fixture&) = delete;

    static void SetOnline(bool online)
    {
        SetOnlineStateQuery(online ? +[] { return kOnlineStateOnline; } : nullptr);
    }
    CZKT09Model& Model() { return *GetZKT09Model(); }
    static prm::Address Unit(int port, int unit, prm::Address address) { return address | zkt09::UnitOffset(port, unit); }

    CKp9Service service;
    SRecordedSends sends;
    std::array<std::uint8_t, zkt09::kImageSize> mirror{};
};

} // namespace test

/*
 * Shared harness for the KP-9 tests. It provides a service ticked by hand, a link that records
 * sends instead of transmitting them, a small system-settings store, two port device managers and
 * a mirror byte array. The fixture constructor registers these with the global model, notifier and
 * link hooks, and the destructor unregisters them in reverse order. Each test therefore gets a
 * fresh model bound to its own fixture's members, and it advances time only through Tick.
 */
#pragma once

// The personal-mixer model over a hand-driven 10 ms service, with a
// recording link and a project mirror.

#include "console/kp9/CZKT09LinkSends.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/ZKT09Image.h"
#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmSoloManager.h"
#include "console/params/CPrmRW.h"
#include "console/runtime/CPeriodicalService.h"
#include "console/stage/CZiraSplitDevInfoManager.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <initializer_list>
#include <tuple>
#include <vector>

namespace test {

// Its periodic work runs only when a test calls Tick.
class CKp9Service : public CHMIPeriodicalService {
public:
    CKp9Service() : CHMIPeriodicalService(false, true) {}
    void Tick(int n = 1)
    {
        // Each step runs every registered periodic task once, so notifier marks made before the
        // call are delivered during it.
        for (int i = 0; i < n; ++i) TickAll();
    }
};

// Link sink that appends each outgoing call to a vector in call order. Clear empties every vector
// between phases of a test.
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
    // Requests reuse the bulk record with device fixed at 0.
    std::vector<SBulk> requests;
    std::vector<int> unitLists;
    std::vector<std::pair<int, int>> transferEnds;

    void SendValue(prm::Address address, std::int32_t value) override { values.emplace_back(address, value); }
    void SendBulk(int port, int unit, int kind, int entry, int device) override
    {
        bulks.push_back({port, unit, kind, entry, device});
    }
    void SendMemoryName(int port, int unit, int entry, const char* name16, int /*device*/) override
    {
        // Keeps exactly 16 bytes, padding included, so tests compare the full fixed-width name.
        names.push_back({port, unit, entry, std::string(name16, 16)});
    }
    void RequestBulk(int port, int unit, int kind, int entry) override { requests.push_back({port, unit, kind, entry, 0}); }
    void SendUnitList(int port) override { unitLists.push_back(port); }
    void SendTransferEnd(int port, int unit) override { transferEnds.emplace_back(port, unit); }
    void Clear()
    {
        values.clear();
        bulks.clear();
        names.clear();
        requests.clear();
        unitLists.clear();
        transferEnds.clear();
    }
};

// The system settings the KP-9 code reads and writes, with their ranges;
// a write marks the system notifier and is recorded with its flags.
class CTestSysStore : public CPrmFlagRW {
public:
    struct SWrite {
        prm::Address address;
        std::int32_t value;
        std::uint32_t flags;
    };

    CTestSysStore()
    {
        // Only these four addresses exist; Resolve fails for any other.
        m_values = {{0x17000031, 1}, {0x1700003A, 0}, {0x1700003B, -1}, {0x1700003C, -1}};
    }
    bool Resolve(prm::Address address, SPrmResolved& resolved) override
    {
        const auto it = m_values.find(address);
        if (it == m_values.end()) return false;
        resolved.address = address;
        resolved.member = &it->second;
        // Every address shares one descriptor and so one range.
        resolved.desc = &s_desc;
        return true;
    }
    std::int32_t GetResolved(const SPrmResolved& r) override { return *static_cast<std::int32_t*>(r.member); }
    // Stores the value as given, without clamping. Any limit comes from callers using
    // GetRangeResolved.
    bool SetResolved(const SPrmResolved& r, std::int32_t value) override
    {
        *static_cast<std::int32_t*>(r.member) = value;
        return true;
    }
    void GetRangeResolved(const SPrmResolved&, std::int32_t& minimum, std::int32_t& maximum) override
    {
        minimum = s_desc.minimum;
        maximum = s_desc.maximum;
    }
    // A plain change is recorded with flags 0.
    void OnChanged(const SPrmResolved& r, std::int32_t value) override { OnChangedFlags(r, value, 0); }
    void OnChangedFlags(const SPrmResolved& r, std::int32_t value, std::uint32_t flags) override
    {
        writes.push_back({r.address, value, flags});
        // Marks the notifier only when one is installed, so a write after StopPrmNotifiers is
        // recorded but notifies nobody.
        if (CPrmNotifier* notifier = GetSysPrmNotifier()) notifier->MarkChanged(r.address);
    }

    std::vector<SWrite> writes;

private:
    static constexpr SPrmDesc s_desc{-2, 0x17F, 0, 2, 1};
    std::map<prm::Address, std::int32_t> m_values;
};

class CKp9Fixture {
public:
    // Notifiers are started on the service and the system store is set before the model starts.
    // The recording link is installed last.
    CKp9Fixture()
    {
        memory.ResetTables(CZiraSplitDevInfoMemory::kBothPorts);
        StartPrmNotifiers(&service);
        SetSysPrmRW(&sys);
        StartZKT09Model(&service, mirror.data(), {&portA, &portB});
        SetZKT09LinkSends(&sends);
    }
    ~CKp9Fixture()
    {
        SetZKT09LinkSends(nullptr);
        StopZKT09Model();
        SetSysPrmRW(nullptr);
        StopPrmNotifiers();
        SetOnlineStateQuery(nullptr);
    }
    // Copying is deleted because the global hooks hold the addresses of this object's members.
    CKp9Fixture(const CKp9Fixture&) = delete;
    CKp9Fixture& operator=(const CKp9Fixture&) = delete;

    static void SetOnline(bool online)
    {
        // Unary plus turns the captureless lambda into a plain function pointer, so both branches
        // share one type. Passing null clears the query.
        SetOnlineStateQuery(online ? +[] { return kOnlineStateOnline; } : nullptr);
    }
    CZKT09Model& Model() { return *GetZKT09Model(); }
    // ORs the port and unit offset into a unit-free address.
    static prm::Address Unit(int port, int unit, prm::Address address) { return address | zkt09::UnitOffset(port, unit); }

    // Units reported by the console (listed at once), in this order.
    void Report(int port, std::initializer_list<int> units)
    {
        // Any port other than 0 goes to port B's manager.
        CZiraSplitDevInfoManager& manager = port == 0 ? portA : portB;
        for (const int unit : units) {
            SZiraSplitDevInfo entry;
            // The serial follows the unit so entries differ; for example, unit 5 gets serial
            // 0x105.
            entry.serial = static_cast<std::uint32_t>(0x100 + unit);
            entry.id = static_cast<std::int16_t>(unit);
            entry.model = 5;
            CZiraSplitDevInfoManager::PostAddUnit(manager, entry, false);
        }
        // Rebuilt once, after all units are posted, so the list holds them in the order given.
        manager.GetUnitList().Rebuild(false);
    }
    void SetMonitor(std::int32_t unit)
    {
        (void)SetPrmWithFlags(sys, 0x1700003C, unit, 8);
        // Ticks after writing the setting with flags 8, so the change is delivered before
        // SetMonitor returns.
        service.Tick();
    }

    CKp9Service service;
    CTestSysStore sys;
    CZiraSplitDevInfoMemory memory;
    CZiraSplitDevInfoManager portA{0, memory};
    CZiraSplitDevInfoManager portB{1, memory};
    SRecordedSends sends;
    // Zero-filled until the model writes the selected unit's image into it.
    std::array<std::uint8_t, zkt09::kImageSize> mirror{};
};

} // namespace test

#pragma once

// The console's project files for the bridge: the project writer and reader
// over the console's records and live stores. The apply step of a load
// takes the loaded sections into the live stores in their fixed order.

#include "app/bridge/EmuConsoleServices.h"
#include "console/project/CProjectHost.h"
#include "console/project/CXNPJConvInfoPrm.h"
#include "console/project/CProjectLibManagers.h"

class CConsoleRecords;
class CDspSceneRW;
class CSysPrmStores;

class CEmuProjectService : public CEmuProjectServices, public project::CProjectHost {
public:
    // The program version word this program writes into INFO.
    static constexpr std::uint16_t kProgramVersion = 0x1500;

    CEmuProjectService(CConsoleRecords& records, CSysPrmStores& systemStores, CDspSceneRW& liveMix) noexcept
        : m_records(records), m_systemStores(systemStores), m_liveMix(liveMix)
    {}

    [[nodiscard]] std::int32_t WriteProject(CDataStreamRW& stream) override;
    [[nodiscard]] std::int32_t ReadProject(CDataStreamRW& stream) override;

    [[nodiscard]] std::string GetModelName() const override;
    [[nodiscard]] std::uint16_t GetProgramVersion() const override { return kProgramVersion; }
    [[nodiscard]] std::uint16_t GetProgramRevision() const override
    {
        return project::CXNPJConvInfoPrm::kFormatRevision;
    }
    [[nodiscard]] bool IsOnline() const override;
    // The console's library managers, as the start-up built them.
    [[nodiscard]] project::CProjectLibraries* GetLibraries() override { return &m_libraries; }
    void Snapshot(project::SProjectState& state) const override;
    void Apply(const project::SProjectState& state, const CDataBitMap& sections) override;

private:
    CConsoleRecords& m_records;
    CSysPrmStores& m_systemStores;
    CDspSceneRW& m_liveMix;
    project::CProjectLibManagers m_libraries;
};

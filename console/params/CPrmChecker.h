#pragma once

// Checkers: small objects owned by a parameter store that may refuse a write
// asked with flag 1, write other parameters first, correct after the write,
// and correct a whole incoming image before it replaces the store's.

#include "console/params/SMixScenePrm.h"
#include "console/params/SPrmDesc.h"

#include <cstdint>
#include <span>

class CPrmFlagRW;
class CSceneRW;

class CPrmChecker {
public:
    explicit CPrmChecker(CPrmFlagRW& store) noexcept : m_store(&store) {}
    CPrmChecker(const CPrmChecker&) = delete;
    CPrmChecker& operator=(const CPrmChecker&) = delete;
    virtual ~CPrmChecker() = default;

    // Asked before a write with flag 1 (the unresolved address and the value
    // after clamping); false refuses the write.
    [[nodiscard]] virtual bool Check(prm::Address /*address*/, std::int32_t /*value*/) { return true; }
    // Called after a write with flag 1 was stored.
    virtual void AfterWrite(prm::Address /*address*/, std::int32_t /*value*/) {}
    // Capacity left and elements refused by the last Check.
    [[nodiscard]] virtual int GetFreeCount() const { return 0; }
    [[nodiscard]] virtual int GetRefusedCount() const { return 0; }

    [[nodiscard]] CPrmFlagRW& GetStore() const noexcept { return *m_store; }

private:
    CPrmFlagRW* m_store;
};

class CScenePrmChecker : public CPrmChecker {
public:
    explicit CScenePrmChecker(CSceneRW& store) noexcept;

    // Sees (and may correct) a complete scene image before it replaces the
    // store's; the answer is not used.
    virtual bool BeforeImage(prm::MixSceneSpan /*image*/) { return true; }
    // Sees (and may correct) a scene extras record before its values are written.
    virtual bool BeforeExtras(prm::SceneExtrasSpan /*record*/) { return true; }
    // Reason of the last refusal (1: a partner switched off by a link).
    [[nodiscard]] virtual int GetReason() const { return 0; }

    [[nodiscard]] CSceneRW& GetSceneStore() const noexcept { return *m_scene; }

private:
    CSceneRW* m_scene;
};

inline constexpr int kSysImageSize = 264;

class CSysPrmChecker : public CPrmChecker {
public:
    using CPrmChecker::CPrmChecker;
    // Sees (and may correct) a 264-byte system image before it is taken.
    virtual bool BeforeImage(std::span<std::uint8_t, kSysImageSize> /*image*/) { return true; }
};

class CUsrPrmChecker : public CPrmChecker {
public:
    using CPrmChecker::CPrmChecker;
};

// The two checkers of the user store: they leave every in-range value as asked.
class CPrmCheckerUsrValidValue : public CUsrPrmChecker {
public:
    using CUsrPrmChecker::CUsrPrmChecker;
};

class CPrmCheckerUsrAcsPrmtLayer : public CUsrPrmChecker {
public:
    using CUsrPrmChecker::CUsrPrmChecker;
    void AfterWrite(prm::Address /*address*/, std::int32_t /*value*/) override {}
};

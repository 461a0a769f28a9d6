#pragma once

// The effect rack: algorithm changes within the effect memory budget, a
// unit prepared for its new algorithm, settings mirrored across a linked
// rack pair; each insert source feeds one GEQ only; an enabled external
// insert takes its console port pair for itself.

#include "console/params/CPrmChecker.h"

class CPrmRW;

// Whether FX unit `unit` may take `type` in a store.
[[nodiscard]] bool CheckSingleReverb(CPrmRW& store, int unit, int type);
[[nodiscard]] bool CheckFxMemory(CPrmRW& store, int unit, int type);
[[nodiscard]] bool IsSelectableFxType(int type) noexcept;
// The address of the A-side counterpart of an FX element of a two-half type
// (the element's own address when it has none).
[[nodiscard]] prm::Address FoldFxAddressToA(int unit, int group, int sub, int type) noexcept;

// The console port of external insert n (0 to 3): input port, CONSOLE IN
// source code and CONSOLE OUT patch index at once.
[[nodiscard]] int ExtInsConsolePortIndex(int n) noexcept;
[[nodiscard]] int ConsoleOutPatchIndex(int n) noexcept;
[[nodiscard]] bool IsConsoleInSource(int code) noexcept;
[[nodiscard]] bool IsConsoleOutIndex(int index) noexcept;
// Enables or releases external insert n in a store; a release with force 0
// leaves the port alone when the insert did not hold it.
void ApplyExtInsert(CPrmFlagRW& store, int n, int enable, int force);

// Scene checker 9.
class CPrmCheckerFxAlgo : public CScenePrmChecker {
public:
    using CScenePrmChecker::CScenePrmChecker;

    [[nodiscard]] bool Check(prm::Address address, std::int32_t value) override;
    void AfterWrite(prm::Address address, std::int32_t value) override;
    bool BeforeImage(prm::MixSceneSpan image) override;

private:
    [[nodiscard]] bool CheckFx(int unit, int group, int n, std::int32_t value);
    [[nodiscard]] bool CheckGeq(int unit, int group, int n, std::int32_t value);
    void AfterFx(int unit, int group, int n, std::int32_t value);
    void AfterGeq(int unit, int group, int n, std::int32_t value);
};

// Scene checker 4.
class CPrmCheckerGeqSel : public CScenePrmChecker {
public:
    using CScenePrmChecker::CScenePrmChecker;

    [[nodiscard]] bool Check(prm::Address address, std::int32_t value) override;
    bool BeforeImage(prm::MixSceneSpan image) override;
};

// Scene checker 5.
class CPrmCheckerExtInsAsgn : public CScenePrmChecker {
public:
    using CScenePrmChecker::CScenePrmChecker;

    [[nodiscard]] bool Check(prm::Address address, std::int32_t value) override;
    bool BeforeImage(prm::MixSceneSpan image) override;
};

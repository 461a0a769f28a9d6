#pragma once

// Which console model the software runs as: a 4-bit code in bits 12 to 15
// of a 32-bit model word, with the model's names. The emulation is always
// the KQ-52; listeners may still register for model changes.

#include "console/runtime/CObjList.h"
#include "console/runtime/TaskMsgBase.h"

#include <cstdint>

class CModelInfo {
public:
    CModelInfo() noexcept : m_word(m_ownWord) {}
    explicit CModelInfo(uint32_t& externalWord) noexcept : m_word(externalWord) {}
    CModelInfo(const CModelInfo&) = delete;
    CModelInfo& operator=(const CModelInfo&) = delete;
    virtual ~CModelInfo() = default;

    virtual void SetModel(int code) noexcept;

    [[nodiscard]] int GetModel() const noexcept { return static_cast<int>((m_word >> 12) & 0xF); }
    [[nodiscard]] uint32_t GetModelWord() const noexcept { return m_word; }
    [[nodiscard]] const char* GetModelName() const noexcept;
    [[nodiscard]] const char* GetModelCode() const noexcept;
    [[nodiscard]] const char* GetKindText() const noexcept;
    // The program version word (0x1500 is 1.500) and the build number.
    [[nodiscard]] uint32_t GetVersionWord() const noexcept { return m_version; }
    [[nodiscard]] uint32_t GetBuildNumber() const noexcept { return m_build; }

private:
    uint32_t m_ownWord = 0x2000;
    uint32_t m_version = 0x1500;
    uint32_t m_build = 0;
    uint32_t& m_word;
};

class CModelInfoListener;

class CModelInfoServer : public CModelInfo {
public:
    using CModelInfo::CModelInfo;

    void SetModel(int code) noexcept override { SetModel(code, false); }
    // Unless silent, every listener hears of the change, in list order.
    void SetModel(int code, bool silent) noexcept;

    [[nodiscard]] CObjAnchor<CModelInfoListener>& Listeners() noexcept { return m_listeners; }

    // The console's model information, over the console model word.
    [[nodiscard]] static CModelInfoServer& Global();

private:
    std::int32_t NotifyListeners(ViaTaskParam* param);

    CObjAnchor<CModelInfoListener> m_listeners;
};

class CModelInfoListener : public CObjLinker<CModelInfoListener> {
public:
    CModelInfoListener();
    explicit CModelInfoListener(CModelInfoServer& server);
    CModelInfoListener(const CModelInfoListener&) = delete;
    CModelInfoListener& operator=(const CModelInfoListener&) = delete;
    virtual ~CModelInfoListener();

    virtual void OnModelChanged() {}

private:
    CModelInfoServer& m_server;
};

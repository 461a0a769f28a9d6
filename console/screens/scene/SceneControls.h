#pragma once

// What the scene popups' controls share: the store right that guards each
// of them, a control over a plain integer variable of any width with its
// range in the record, and the text of a KP-9 memory number.

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CUICtrlVarBitMap.h"
#include "console/lcd/CUIValueFormatter.h"
#include "console/params/CPrmListenerVar.h"
#include "console/surface/CUICtrlLock.h"

#include <memory>

namespace scene {
// The scene manager's cursor scene (-1 without a manager), and whether a scene is stored.
[[nodiscard]] int CursorScene();
[[nodiscard]] bool SceneExists(int scene);

// The store right (scene store, clear, lock and every scene popup control).
[[nodiscard]] CUICtrlLockUser& StoreLock() noexcept;
// Puts the store right on the control just built.
inline void GuardWithStoreRight(CHMILayoutBuilder& b) { b.Add<SetCtrlLockCmd>(static_cast<CHMICtrlLock*>(&StoreLock())); }

// A select-button box with its caption at (captionX, captionY); its children follow.
inline void CaptionedBox(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                         const char* caption, std::int16_t captionX, std::int16_t captionY)
{
    b.Add<CLCDPaneSelBtnBox>(x, y, width, height, caption);
    b.Add<SetSelBtnCaptionPos>(captionX, captionY);
    b.Children();
}
} // namespace scene

// A control over an integer variable of type T. Record: the variable
// (reference), the minimum and the maximum (32 bits each).
template <class T>
class CUICtrlVarInt : public CHMIControl, public CPrmListenerVar<T> {
public:
    CUICtrlVarInt(CDataStream& stream, CHMICtrlHolder* holder) : CHMIControl(holder)
    {
        this->SetStepper(GetDefaultValueStepper());
        auto* variable = HMIReadRef<T>(stream);
        m_minimum = HMIReadS32(stream);
        m_maximum = HMIReadS32(stream);
        this->BindVariable(variable);
    }
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder)
    {
        return std::make_unique<CUICtrlVarInt>(stream, holder).release();
    }
    static void WriteRecord(CHMILayoutBuilder& builder, T* variable, std::int32_t minimum, std::int32_t maximum)
    {
        builder.Ref(variable).S32(minimum).S32(maximum);
    }
    [[nodiscard]] static SHMICtrlRecord Record(T* variable, std::int32_t minimum, std::int32_t maximum)
    {
        return {&Create, [=](CHMILayoutBuilder& b) { WriteRecord(b, variable, minimum, maximum); }};
    }

    [[nodiscard]] std::int32_t GetRaw() override { return this->Read(); }
    void SetRaw(std::int32_t raw) override { (void)this->Write(raw); }
    void GetRange(std::int32_t& minimum, std::int32_t& maximum) override
    {
        minimum = m_minimum;
        maximum = m_maximum;
    }
    void OnValueChanged() override
    {
        CPrmListenerVar<T>::OnValueChanged();
        GetListeners().ForEach([](CHMICtrlListener& listener) { listener.Refresh(); });
    }

private:
    std::int32_t m_minimum = 0;
    std::int32_t m_maximum = 0;
};

// The control record of one bit of a byte array.
[[nodiscard]] inline SHMICtrlRecord BitRecord(std::uint8_t* bytes, std::int32_t index, std::int32_t count)
{
    return {&CUICtrlVarBitMap::Create,
            [=](CHMILayoutBuilder& b) { CUICtrlVarBitMap::WriteRecord(b, bytes, index, count); }};
}

// The recall filter switch of a scene info: bit 1 of its byte 0, guarded
// by the store right in itself (a refused right is reported and the bit
// stays). Record: the info (reference).
class CUICtrlScnRecallFltSw : public CUICtrlVarBitMap {
public:
    static constexpr std::int32_t kBit = 1;
    static constexpr std::int32_t kBits = 8;

    CUICtrlScnRecallFltSw(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    static void WriteRecord(CHMILayoutBuilder& builder, std::uint8_t* info) { builder.Ref(info); }
};

// A KP-9 memory number: "%03d" from 100, "%02d" from 1, else "---".
class CUIValueFormatter000M : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
};
[[nodiscard]] const CUIValueFormatter000M& KP9MemoryFormatter() noexcept;

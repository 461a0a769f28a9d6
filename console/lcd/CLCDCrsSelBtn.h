#pragma once

// Select buttons: on/off buttons that join the select-button group they are
// built in, so that the group's ALL and CLR keys switch them together. The
// ALL and CLR keys themselves, the blue buttons with a caption, a pair of
// values or a channel's name, and the reversed kinds.

#include "console/lcd/CLCDChBtnName.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/lcd/CLCDSelBtnCtrl.h"

// A 40 x 20 key whose record is only a position word; its control is the
// default byte control with no storage and the range 0..0.
class CLCDCrsSelBtnCtrl : public CLCDCrsVImgBtn {
public:
    CLCDCrsSelBtnCtrl(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsSelBtnCtrl() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSelBtnCtrl>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y);

    // The caption centred on the key.
    void DrawSelf(CHMIGraphPort& port) override;
};

// Switches every member of its group on (ALL, group value not 0) or off
// (CLR); outside a group it does nothing and answers false.
class CLCDCrsSelBtnALL : public CLCDCrsSelBtnCtrl {
public:
    CLCDCrsSelBtnALL(CDataStream& stream, CHMIPane* parent) : CLCDCrsSelBtnALL(stream, parent, 1, "ALL") {}
    ~CLCDCrsSelBtnALL() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSelBtnALL>(stream, parent);
    }

    [[nodiscard]] bool Press() override;
    [[nodiscard]] std::int32_t GetGroupValue() const noexcept { return m_groupValue; }

protected:
    CLCDCrsSelBtnALL(CDataStream& stream, CHMIPane* parent, std::int32_t groupValue, const char* caption);
    void SetGroupValue(std::int32_t value) noexcept { m_groupValue = value; }

private:
    std::int32_t m_groupValue;
};

class CLCDCrsSelBtnCLR : public CLCDCrsSelBtnALL {
public:
    CLCDCrsSelBtnCLR(CDataStream& stream, CHMIPane* parent) : CLCDCrsSelBtnALL(stream, parent, 0, "CLR") {}

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSelBtnCLR>(stream, parent);
    }
};

// An ALL key whose group value (a byte) and caption come from its record.
class CLCDCrsSelBtnAllRev : public CLCDCrsSelBtnALL {
public:
    CLCDCrsSelBtnAllRev(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSelBtnAllRev>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int8_t value,
                            const char* caption);
};

// An on/off button in a group: on while the value is not the low end of its
// range; a press sets the high end (the low end when already there).
class CLCDCrsSelBtnBase : public CLCDCrsVImgBtn, public CLCDSelBtnCtrl {
public:
    CLCDCrsSelBtnBase(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage* image = nullptr, int frames = 1);
    ~CLCDCrsSelBtnBase() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSelBtnBase>(stream, parent);
    }

    [[nodiscard]] int GetImageIndex() override;
    [[nodiscard]] bool Press() override;
    void DrawSelf(CHMIGraphPort& port) override;
    void SwitchOn() override { Select(); }
    void SwitchOff() override { Deselect(); }

    // ---- virtual operations, in their fixed order ----------------------------------
    virtual void Select();
    virtual void Deselect();
};

// The blue select button: a 16 x 48 strip of three frames and a caption.
class CLCDCrsSelBtnBlue : public CLCDCrsSelBtnBase {
public:
    // Record: the holder's fields, then the caption reference.
    CLCDCrsSelBtnBlue(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsSelBtnBlue() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSelBtnBlue>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMICtrlRecord& control,
                            const char* caption);

protected:
    struct SNoCaption {};
    // For the kinds whose record holds no caption.
    CLCDCrsSelBtnBlue(CDataStream& stream, CHMIPane* parent, SNoCaption);
};

// On while the value is A; a press goes to B from A, else to A.
class CLCDCrsSelBtnValue : public CLCDCrsSelBtnBlue {
public:
    // Record: the blue button's, then value A and value B (signed bytes).
    CLCDCrsSelBtnValue(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSelBtnValue>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMICtrlRecord& control,
                            const char* caption, std::int8_t a, std::int8_t b);

    [[nodiscard]] int GetImageIndex() override;
    [[nodiscard]] bool Press() override;
    void Select() override { SetValueTo(m_a); }
    void Deselect() override { SetValueTo(m_b); }

private:
    std::int32_t m_a;
    std::int32_t m_b;
};

// A blue select button labelled with a channel's kind, number and name.
class CLCDCrsSelBtnChName : public CLCDCrsSelBtnBlue {
public:
    // Record: the holder's fields, then the channel kind and index.
    CLCDCrsSelBtnChName(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSelBtnChName>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMICtrlRecord& control,
                            std::int8_t kind, std::int8_t index);

    void DrawCaption(CHMIGraphPort& port) override { m_channel.Draw(port, *this); }
    [[nodiscard]] CLCDChBtnName& GetChannel() noexcept { return m_channel; }

private:
    CLCDChBtnName m_channel{this};
};

// A blue select button with a caption and a channel's name box beside it.
class CLCDCrsSelBtnChNameBox : public CLCDCrsSelBtnBlue {
public:
    // Record: the blue button's, then the channel kind and index.
    CLCDCrsSelBtnChNameBox(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSelBtnChNameBox>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMICtrlRecord& control,
                            const char* caption, std::int8_t kind, std::int8_t index);

    void DrawCaption(CHMIGraphPort& port) override { m_channel.Draw(port, *this); }
    [[nodiscard]] CLCDChBtnName& GetChannel() noexcept { return m_channel; }

private:
    CLCDChBtnName m_channel{this};
};

// A blue select button on while its value is the low end of its range; a
// value step goes the other way.
class CLCDCrsSelBtnBlueRev : public CLCDCrsSelBtnBlue {
public:
    using CLCDCrsSelBtnBlue::CLCDCrsSelBtnBlue;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSelBtnBlueRev>(stream, parent);
    }

    [[nodiscard]] int GetImageIndex() override;
    [[nodiscard]] bool Press() override { return PressToggleLow(); }
    void Select() override;
    void Deselect() override;
    void StepButton(std::int32_t step, std::int32_t extra) override { CHMICtrlHolder::StepValue(-step, extra); }
};

#pragma once

// Radio buttons: each stands for one value of a shared control, is on while
// the control holds it, and sets it when pressed. Kinds with a picture from
// the record, the blue ones with a caption (and a second caption), and the
// ones labelled with a channel.

#include "console/lcd/CLCDChBtnName.h"
#include "console/lcd/CLCDPaneVImg.h"

class CLCDCrsRadioBmp : public CLCDCrsVImgBtn {
public:
    // Record: the holder's fields, the two-frame picture, the own value (signed byte).
    CLCDCrsRadioBmp(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsRadioBmp() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsRadioBmp>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMICtrlRecord& control,
                            const SHMIPackedImage* image, std::int8_t ownValue);

    [[nodiscard]] int GetImageIndex() override { return GetValueIndex() == m_ownValue ? 1 : 0; }
    [[nodiscard]] bool Press() override;

    // ---- virtual operations, in their fixed order ----------------------------------
    virtual void SetOwnValue(std::int32_t value) { m_ownValue = value; }

    [[nodiscard]] std::int32_t GetOwnValue() const noexcept { return m_ownValue; }

protected:
    // For the kinds with a picture of their own; the own value is read by them.
    CLCDCrsRadioBmp(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage* image, int frames);

private:
    std::int32_t m_ownValue = 0;
};

// The blue radio button: a 16 x 32 strip and a caption at (19, 3).
class CLCDCrsRadioBlue : public CLCDCrsRadioBmp {
public:
    // Record: the holder's fields, the caption reference, the own value.
    CLCDCrsRadioBlue(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsRadioBlue() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsRadioBlue>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMICtrlRecord& control,
                            const char* caption, std::int8_t ownValue);

    void DrawSelf(CHMIGraphPort& port) override;

protected:
    struct SNoCaption {};
    CLCDCrsRadioBlue(CDataStream& stream, CHMIPane* parent, SNoCaption);
};

// A blue radio button with a second caption drawn straight after the first.
class CLCDCrsRadioBlue2s : public CLCDCrsRadioBlue {
public:
    CLCDCrsRadioBlue2s(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsRadioBlue2s>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMICtrlRecord& control,
                            const char* caption, std::int8_t ownValue, const char* second);

    void DrawCaption(CHMIGraphPort& port) override;

private:
    const char* m_second;
};

// A blue radio button labelled through a channel-button drawer. Its record's
// first byte is taken as its own value; a screen may set another one.
class CLCDCrsRadioChName : public CLCDCrsRadioBlue {
public:
    // Record: the holder's fields, the own value byte, the channel kind and index.
    CLCDCrsRadioChName(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsRadioChName>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMICtrlRecord& control,
                            std::int8_t ownValue, std::int8_t kind, std::int8_t index);

    void DrawCaption(CHMIGraphPort& port) override { m_channel.Draw(port, *this); }
    [[nodiscard]] CLCDChBtnName& GetChannel() noexcept { return m_channel; }

private:
    CLCDChBtnName m_channel{this};
};

// A blue radio button with the channel's name box (or its caption) and its
// label beside it.
class CLCDCrsRadioChNameBox : public CLCDCrsRadioBlue {
public:
    static constexpr SPoint16 kNameOrigin{65, -1};

    // Record: the blue radio button's, then the channel kind and index.
    CLCDCrsRadioChNameBox(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsRadioChNameBox>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMICtrlRecord& control,
                            const char* caption, std::int8_t ownValue, std::int8_t kind, std::int8_t index);

    void DrawCaption(CHMIGraphPort& port) override;
    [[nodiscard]] CPrmListenerChName& GetNameListener() noexcept { return m_channel.GetNameListener(); }

protected:
    // The caption, else the name box, at the pen; then the label at the origin.
    void DrawChannel(CHMIGraphPort& port, const CPrmListenerChName& name, SPoint16 labelOrigin, bool caption);

private:
    CLCDChBtnName m_channel{this};
};

// A pair of linked outputs as one radio button: on while the control holds
// its own value or the next one; the next channel of the same kind is shown
// 20 pixels below the first, and the button reaches 10 pixels further down.
class CLCDCrsRadioOutLinkChNameBox : public CLCDCrsRadioChNameBox {
public:
    static constexpr std::int16_t kExtraHeight = 10;
    static constexpr SPoint16 kSecondPen{19, 23};
    static constexpr SPoint16 kSecondNameOrigin{65, 19};

    using CLCDCrsRadioChNameBox::CLCDCrsRadioChNameBox;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsRadioOutLinkChNameBox>(stream, parent);
    }

    // Binds the second name to the next channel and grows the button.
    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] int GetImageIndex() override;
    void DrawCaption(CHMIGraphPort& port) override;

    [[nodiscard]] CPrmListenerChName& GetSecondNameListener() noexcept { return m_second; }

private:
    CPrmListenerChName m_second{this};
};

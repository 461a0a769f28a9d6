#pragma once

#include "framework/LCGImage.h"
#include "framework/LObjLinker.h"
#include "framework/LVariData.h"

#include <array>
#include <cstdint>
#include <string>

class LDataStream;
class LGraphPort;

// A numbered image of the bank. The base is never loadable and answers an
// empty image of size 0.
class LImageData : public LObjLinker<LImageData> {
public:
    LImageData(int32_t number, const char* fileName);
    virtual ~LImageData();

    virtual LCGImage& GetImage() { return m_empty; }
    [[nodiscard]] virtual bool Load(const std::string& folder);
    virtual void Hook() {}

    int32_t GetNumber() const { return m_number; }
    const LVariString& GetFileName() const { return m_fileName; }

    // The source part (the whole image when none) scaled into the destination.
    void DrawPart(LGraphPort& port, const LRect& destination, const LRect* source);
    // The source part (the whole image when none) unscaled at the point ((0, 0) when none).
    void DrawAt(LGraphPort& port, const LRect* source, const LPoint* at);

private:
    int32_t m_number;
    LVariString m_fileName;
    LCGImage m_empty;
};

// A PNG resource decoded on first use into premultiplied ARGB.
class LImageDataRGB : public LImageData, public LCGImageARGB {
public:
    using LImageData::LImageData;

    LCGImage& GetImage() override { return *this; }
    [[nodiscard]] bool Load(const std::string& folder) override;
};

// The numbered images of the application, in eight lists by number & 7. It
// owns its entries; images load when first looked up.
class LImageBank {
public:
    // Images are read from the resources folder (see platform::ResourceDirectory).
    LImageBank();
    explicit LImageBank(std::string folder);
    ~LImageBank();
    LImageBank(const LImageBank&) = delete;
    LImageBank& operator=(const LImageBank&) = delete;

    // Nothing when the number already answers an entry.
    void Register(int32_t number, const char* fileName, bool plain = false);
    // The entry with pixels (loading it now if needed), or none.
    [[nodiscard]] LImageData* Find(int32_t number);
    // Always an entry: an empty one of size 0 when nothing can be loaded.
    LImageData& Get(int32_t number);

    const std::string& GetFolder() const { return m_folder; }

private:
    LObjAnchor<LImageData>& ListOf(int32_t number) { return m_lists[static_cast<uint32_t>(number) & 7u]; }

    std::string m_folder;
    std::array<LObjAnchor<LImageData>, 8> m_lists;
};

// A reference to a bank entry, bound by number; never frees the entry.
class LImageDataRef {
public:
    LImageDataRef() = default;

    void Bind(LImageBank& bank, int32_t number) { m_entry = &bank.Get(number); }
    // Reads a signed 32-bit little-endian number and binds to it.
    void Read(LDataStream& stream, LImageBank& bank);

    LImageData* Get() const { return m_entry; }
    LImageData* operator->() const { return m_entry; }

private:
    LImageData* m_entry = nullptr;
};

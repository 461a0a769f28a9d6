#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class LDataStream;

// Growable byte buffer. The buffer always exists and always has room for at
// least one byte, so callers may read its first byte even when empty.
class LVariData {
public:
    static constexpr uint32_t kDefaultUnitSize = 16;

    explicit LVariData(uint32_t initialSize = 0);
    // Builds the buffer from a stream's whole content.
    explicit LVariData(LDataStream& stream);
    LVariData(const LVariData& other);
    LVariData& operator=(const LVariData& other);
    virtual ~LVariData();

    virtual void SetLength(uint32_t n);
    [[nodiscard]] virtual uint32_t RoundUp(uint32_t n) const;
    virtual void OnChanged();

    void Reserve(uint32_t n);
    void SetUnitSize(int n);
    void Clear();
    void Append(const void* bytes, uint32_t n);
    void AppendByte(uint8_t b);
    // Appends the stream's whole content; false when the stream cannot be read.
    bool AppendStream(LDataStream& stream);

    [[nodiscard]] uint8_t* GetBuffer() noexcept { return m_buffer.get(); }
    [[nodiscard]] const uint8_t* GetBuffer() const noexcept { return m_buffer.get(); }
    [[nodiscard]] uint32_t GetLength() const noexcept { return m_length; }
    [[nodiscard]] uint32_t GetBufSize() const noexcept { return m_bufSize; }
    [[nodiscard]] uint32_t GetUnitSize() const noexcept { return m_unitSize; }

protected:
    // Constructs without allocating; the derived constructor allocates once it
    // can answer its own RoundUp.
    struct NoAllocate {};
    explicit LVariData(NoAllocate) noexcept {}
    void Allocate(uint32_t initialSize);

    std::unique_ptr<uint8_t[]> m_buffer;
    uint32_t m_bufSize = 0;
    uint32_t m_unitSize = kDefaultUnitSize;
    uint32_t m_length = 0;
};

// Text encodings, numbered as the stored and exchanged forms number them.
enum LTextEncoding : uint32_t {
    kTextEncodingMacRoman = 0,
    kTextEncodingUTF16 = 0x0100,
    kTextEncodingISOLatin1 = 0x0201,
    kTextEncodingWindowsLatin1 = 0x0500,
    kTextEncodingASCII = 0x0600,
    kTextEncodingUTF8 = 0x08000100,
};

// Growable C string with a text encoding. The buffer always holds a
// terminating 0; UTF-16 text may hold zero bytes, so its length is kept as set.
class LVariString : public LVariData {
public:
    static constexpr uint32_t kDefaultEncoding = kTextEncodingUTF8;

    LVariString();
    explicit LVariString(const char* text);
    explicit LVariString(std::string_view text);
    // Copies the other string's text converted into this string's encoding.
    LVariString(const LVariString& other);
    LVariString(const LVariString& other, uint32_t encoding);
    LVariString& operator=(const LVariString& other);
    ~LVariString() override;

    void SetLength(uint32_t n) override;
    [[nodiscard]] uint32_t RoundUp(uint32_t n) const override;
    void OnChanged() override;

    void Assign(const char* text);
    void Append(const char* text);
    void AppendN(const char* text, uint32_t n);
    int Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Appends the other's text, converted when the encodings differ.
    void AppendString(const LVariString& other);
    void AssignString(const LVariString& other);
    // UTF-8 text in and out (the desktop's string type).
    void AppendUTF8(std::string_view text);
    void AssignUTF8(std::string_view text);
    [[nodiscard]] std::string ToUTF8() const;

    [[nodiscard]] int Compare(const char* text) const;
    void Truncate(uint32_t position);
    // Replaces the text by the localised string for the key (the key itself
    // when none is found); always true.
    bool LoadLocalized(const char* key);
    // Looks up the key "STR%05d" of the number.
    bool LoadStringResource(int number);
    void ReplaceAll(const char* find, const char* replacement);

    void SetEncoding(uint32_t encoding) noexcept { m_encoding = encoding; }
    [[nodiscard]] uint32_t GetEncoding() const noexcept { return m_encoding; }
    [[nodiscard]] const char* c_str() const noexcept { return reinterpret_cast<const char*>(m_buffer.get()); }
    [[nodiscard]] std::string_view View() const noexcept { return {c_str(), m_length}; }

private:
    void AppendBytes(const void* bytes, uint32_t n);

    uint32_t m_encoding = kDefaultEncoding;
};

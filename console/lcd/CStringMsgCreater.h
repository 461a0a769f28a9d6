#pragma once

// Texts of the message boxes: a text with a name before or after it, the
// confirmation question "Are you sure you want to <verb> <name>?", and file
// names shortened to fit the message line with their extension kept.

#include <string>

class CStringMsgCreater {
public:
    // Names are cut to this many characters.
    static constexpr std::size_t kMaxName = 32;

    CStringMsgCreater(const char* text, const char* name, bool nameFirst);
    CStringMsgCreater(const CStringMsgCreater&) = delete;
    CStringMsgCreater& operator=(const CStringMsgCreater&) = delete;
    virtual ~CStringMsgCreater() = default;

    // Builds the text, which the creater owns until it builds again or goes.
    virtual const char* Build();

protected:
    [[nodiscard]] const char* Text() const noexcept { return m_text; }
    [[nodiscard]] const char* Name() const noexcept { return m_name; }
    std::string& Result() noexcept { return m_result; }

private:
    const char* m_text;
    const char* m_name;
    bool m_nameFirst;
    std::string m_result;
};

class CConfirmMsgCreater : public CStringMsgCreater {
public:
    // fileName may be null; shorten fits it to the message line.
    CConfirmMsgCreater(const char* verb, const char* fileName, bool shorten);

    const char* Build() override;

private:
    bool m_shorten;
};

// A file name fitted into the message line after a prefix: its stem cut
// (marked with "..") until prefix, stem and extension fit 234 pixels of the
// 20-point font; the extension stays.
class CUIFileNameFormatter {
public:
    static constexpr int kRoom = 234;

    CUIFileNameFormatter(const char* prefix, const char* name, bool shorten);

    [[nodiscard]] const std::string& Get() const noexcept { return m_result; }

private:
    std::string m_result;
};

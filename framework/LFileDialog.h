#pragma once

#include "framework/LVariData.h"

#include <cstdint>

// The standard open and save panels. A save adds the extension when the
// chosen name lacks it; the panel asks before replacing a file.
class LFileDialog {
public:
    LFileDialog() = default;
    void Init(bool open, const char* extension, const char* initialName);
    // 1 with the chosen path, 2 when cancelled.
    int32_t DoModal();

    [[nodiscard]] const LVariString& GetPath() const noexcept { return m_path; }
    [[nodiscard]] bool IsOpen() const noexcept { return m_open; }
    [[nodiscard]] const LVariString& GetInitialName() const noexcept { return m_initialName; }

private:
    bool m_open = true;
    LVariString m_initialName;
    LVariString m_extension;
    LVariString m_path;
};

// Splits a path into its folder (without the last component), its name
// (without the extension) and its extension; each output given gets at most
// 1023 characters.
void SplitPath(const char* path, LVariString* folder, LVariString* name, LVariString* extension);
// The last component of the path.
void GetFileName(const char* path, LVariString& name);

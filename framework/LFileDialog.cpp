/*
 * Runs the platform open or save panel from a stored mode, extension and initial name, and keeps
 * the chosen path. It also splits paths at the last slash and the last dot.
 */
#include "framework/LFileDialog.h"

#include "platform/WindowSystem.h"

#include <string>
#include <string_view>

namespace {

// The cap counts bytes of the UTF-8 text, not characters.
constexpr std::size_t kMaxPathPart = 1023;

void AssignPart(LVariString* out, std::string_view part)
{
    if (out != nullptr) out->AssignUTF8(part.substr(0, kMaxPathPart));
}

std::string_view LastComponent(std::string_view path)
{
    const auto slash = path.rfind('/');
    // With no slash the whole path is the name; a trailing slash gives an empty name.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

void LFileDialog::Init(bool open, const char* extension, const char* initialName)
{
    m_open = open;
    // Extensions are given with or without their dot ("q5pj", ".q5pj").
    std::string_view ext = extension != nullptr ? extension : "";
    if (!ext.empty() && ext.front() == '.') ext.remove_prefix(1);
    m_extension.AssignUTF8(ext);
    m_initialName.AssignUTF8(initialName != nullptr ? initialName : "");
    // The path is cleared so that a cancelled run does not return the path from an earlier run.
    m_path.AssignUTF8("");
}

int32_t LFileDialog::DoModal()
{
    platform::FilePanelSpec panel;
    panel.save = !m_open;
    panel.extension = m_extension.ToUTF8();
    panel.initialName = m_initialName.ToUTF8();
    std::string path;
    // On cancel, 2 is returned and m_path stays as Init left it.
    if (!platform::Windows().RunFilePanel(panel, path)) return 2;
    m_path.AssignUTF8(path);
    return 1;
}

void SplitPath(const char* path, LVariString* folder, LVariString* name, LVariString* extension)
{
    const std::string_view full = path != nullptr ? path : "";
    const auto slash = full.rfind('/');
    // For example, "/a/b.txt" gives the folder "/a", while "b.txt" and "/b" both give an empty
    // folder.
    const std::string_view dir = slash == std::string_view::npos ? std::string_view{} : full.substr(0, slash);
    const std::string_view last = LastComponent(full);
    const auto dot = last.rfind('.');
    // A leading dot names a hidden file, not an extension.
    const bool hasExtension = dot != std::string_view::npos && dot > 0;
    AssignPart(folder, dir);
    // For example, "b.tar.gz" gives the name "b.tar" and the extension "gz", while ".profile"
    // stays whole as the name with no extension.
    AssignPart(name, hasExtension ? last.substr(0, dot) : last);
    AssignPart(extension, hasExtension ? last.substr(dot + 1) : std::string_view{});
}

void GetFileName(const char* path, LVariString& name) { name.AssignUTF8(LastComponent(path != nullptr ? path : "")); }

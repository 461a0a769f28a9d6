/*
 * Shows the about box, appending the version text, which is built once, to whatever the template's
 * static item already holds.
 */
#include "app/dialogs/CDlgAbout.h"

#include "framework/LVariData.h"

#include <cstdio>
#include <string>

const char* AppVersionText()
{
    // Built on the first call into a function-local static, so the returned pointer stays valid
    // for the rest of the run.
    static const std::string version = [] {
        char text[16];
        std::snprintf(text, sizeof text, "%d.%c%c%c", 1, '5', '0', '0');
        return std::string(text);
    }();
    return version.c_str();
}

void CDlgAbout::DoDataExchange(LFrameDlgDataXchg& exchange)
{
    m_text.Attach(exchange, kText);
    LVariString text;
    m_text.GetText(text);
    std::string shown(text.View());
    shown += AppVersionText();
    m_text.SetText(shown.c_str());
}

int32_t RunAboutDialog(LThreadMsgHandler* owner)
{
    CDlgAbout dialog(owner);
    return dialog.DoModal();
}

// The layout streams of the message popups.

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDMsgIcons.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneWinClose.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CUIMsgWinRequest.h"

namespace {

// Layout sizes and positions of the popup and its icon, the icon's pen and back colours, the key
// numbers, and the answer values passed to the answer callback.
constexpr std::int16_t kPopupHeight = 184;
constexpr std::int16_t kIconX = 82;
constexpr std::int16_t kIconY = 47;
constexpr std::uint8_t kIconPen = 14;
constexpr std::uint8_t kIconBack = 255;
constexpr std::uint8_t kCancelKey = 6;
constexpr std::uint8_t kOKKey = 7;
constexpr std::int32_t kAnswerCancel = 0;
constexpr std::int32_t kAnswerOK = 1;

// The blue frame over the whole client area, without a script.
CHMILayoutBuilder& Frame(CHMILayoutBuilder& b)
{
    return b.Add<CLCDPaneFrameBlueB>(std::int16_t{0}, std::int16_t{0}, std::int16_t{-1}, std::int16_t{-1},
                                     static_cast<const SHMIDrawScript*>(nullptr));
}

CHMILayoutBuilder& Icon(CHMILayoutBuilder& b, const SHMIPackedImage& icon)
{
    return b.Add<CHMIPaneBitMap1>(kIconX, kIconY, &icon, kIconPen, kIconBack);
}

CHMILayoutBuilder& CancelKey(CHMILayoutBuilder& b)
{
    return b.Add<AddLCDFKeyCmdrCmd>(kCancelKey, "CANCEL", &PopupMsgAnswerFKeyCallback, kAnswerCancel);
}

CHMILayoutBuilder& OKKey(CHMILayoutBuilder& b, const char* label)
{
    return b.Add<AddPopupMsgOKFKeyCmd>(kOKKey, label, &PopupMsgAnswerFKeyCallback, kAnswerOK);
}

// Frame, icon, optionally CANCEL, then the OK key with its label.
void AnswerBody(CHMILayout& layout, const SHMIPackedImage& icon, bool cancel, const char* okLabel)
{
    // Adds the frame, then the icon, then the keys. The key order decides what lands in the
    // stream.
    CHMILayoutBuilder b;
    Icon(Frame(b), icon);
    if (cancel) {
        CancelKey(b);
    }
    // End closes the stream before BuildInto copies it into the layout.
    OKKey(b, okLabel).End();
    b.BuildInto(layout);
}

void WriteLayouts(SUIMsgWinLayouts& l)
{
    // One builder is reused for the window and the plain message body, with BuildInto called after
    // each stream.
    CHMILayoutBuilder b;
    b.Add<CLCDWindowPopupMsg>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{-1}, kPopupHeight, nullptr,
                              static_cast<const SHMIDrawScript*>(nullptr))
        .End();
    b.BuildInto(l.window);

    // The plain message has only an OK key, whose callback closes the window, followed by a latch
    // command.
    Frame(b).Add<AddLCDFKeyCmdrCmd>(kOKKey, "OK", &CloseWindowFKeyCallback, 0).Add<LatchFKeyCmdrCmd>().End();
    b.BuildInto(l.message);

    // Confirm and caution offer CANCEL and OK. The caution-OK and error bodies have a single key,
    // labelled CLOSE for errors.
    AnswerBody(l.confirm, LCDConfirmIcon(), true, "OK");
    AnswerBody(l.caution, LCDCautionIcon(), true, "OK");
    AnswerBody(l.cautionOK, LCDCautionIcon(), false, "OK");
    AnswerBody(l.error, LCDErrorIcon(), false, "CLOSE");

    // Includes the confirm stream built above, so it must be written first. The channel-change
    // closer is then added after it.
    b.Include(&l.confirm).Add<CLCDPaneWinCloseSelCh>(std::int16_t{0}, std::int16_t{0}).End();
    b.BuildInto(l.confirmSelCh);
    b.Add<CLCDPaneWinCloseSelCh>(std::int16_t{0}, std::int16_t{0}).End();
    b.BuildInto(l.selChCloser);
}

} // namespace

const SUIMsgWinLayouts& GetUIMsgWinLayouts()
{
    static SUIMsgWinLayouts layouts;
    // The comma expression runs WriteLayouts once, on the first call. The initialisation of a
    // local static runs only once even when calls race, and later calls return the written
    // layouts.
    static const bool written = (WriteLayouts(layouts), true);
    (void)written;
    return layouts;
}

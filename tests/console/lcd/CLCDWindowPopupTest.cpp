/*
 * Tests the LCD popup windows and message boxes. It covers where popups opened from layout streams
 * are placed and layered, how their frame draws, and which title, texts and soft-key labels each
 * message request kind brings. It also covers how key answers reach the request callbacks, and the
 * bytes and icons behind the confirmation box. Fixture tests open windows into the group held by
 * the CLCDTest base, read that group front to back, and press soft keys through function-key
 * buffer 0 after rebuilding it. Further tests cover window LEDs, focus announcing, key feeding,
 * channel-selection closers, notice cautions and the message-text builders.
 */
#include "console/lcd/CLCDWindowPopup.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDMsgIcons.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneWinClose.h"
#include "console/lcd/CLCDScenePrmCheckNoticeView.h"
#include "console/lcd/CStringMsgCreater.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a one-window layout stream for a window of type T, titled "TITLE" and with no draw
// script. When both x and y are -1 the window is placed automatically; a single -1 is kept as
// given. Each test holds the returned layout while the window opened from it is in use.
template <class T>
std::unique_ptr<CHMILayout> PopupLayout(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h)
{
    CHMILayoutBuilder b;
    b.Add<T>(x, y, w, h, "TITLE", static_cast<const SHMIDrawScript*>(nullptr)).End();
    return std::make_unique<CHMILayout>(b.Take());
}

// Walks the group from its front window through GetNext. In these tests the front window has the
// smallest layer number, so the list reads in rising order, e.g. 300 before 610.
std::vector<std::int32_t> Layers(CHMIWindowGroup& group)
{
    std::vector<std::int32_t> layers;
    for (CHMIWindow* w = group.GetFront(); w != nullptr; w = w->GetNext()) {
        layers.push_back(w->GetLayer());
    }
    return layers;
}

// Records the answers that reach it.
struct SAnswers {
    // Both answers log their kind with the argument they received and return true; the commander
    // argument is ignored.
    static bool OK(std::intptr_t argument, CHMIFKeyCmdr* /*commander*/)
    {
        log.push_back("ok " + std::to_string(argument));
        return true;
    }
    static bool Cancel(std::intptr_t argument, CHMIFKeyCmdr* /*commander*/)
    {
        log.push_back("cancel " + std::to_string(argument));
        return true;
    }
    // A static member is shared by every test, so the PopupTest constructor clears it before each
    // one.
    static inline std::vector<std::string> log;
};

class PopupTest : public test::CLCDTest {
protected:
    PopupTest() { SAnswers::log.clear(); }

    // Null when the group is empty or when its front window is not a message popup.
    CLCDWindowPopupMsg* Front() { return dynamic_cast<CLCDWindowPopupMsg*>(Group().GetFront()); }
    bool PressKey(int n)
    {
        // Rebuilding first makes buffer 0 hold the commanders of the windows now open. At(n) gives
        // null for a key without a commander, and then the press counts as failed.
        FKeys().Rebuild();
        CHMIFKeyCmdr* commander = FKeys().GetBuffer(0).At(n);
        return commander != nullptr && commander->Press();
    }
};

TEST_F(PopupTest, AutomaticPlacementStandsOnTheScreenAreaBottom)
{
    // With x and y both -1, the window's left 1, right 721 and bottom 427 match the screen area
    // used elsewhere, which starts at 1,46 with size 720 by 381 (46 + 381 = 427). A plain popup
    // goes on layer 640.
    auto layout = PopupLayout<CLCDWindowPopup>(-1, -1, -1, 184);
    CHMIWindow* popup = OpenWindowFromStream(layout.get());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetRect(), (SRect16{1, 242, 721, 427}));
    // The client rectangle, inset within the window's own coordinates.
    EXPECT_EQ(popup->GetLocalRect(), (SRect16{9, 46, 711, 176}));
    EXPECT_EQ(popup->GetLayer(), 640);

    // Only x is -1 here, so the given place is kept: right = 100 + 200 = 300 and bottom = -1 + 100
    // = 99.
    auto placed = PopupLayout<CLCDWindowPopup2>(100, -1, 200, 100);
    CHMIWindow* kept = OpenWindowFromStream(placed.get());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetRect(), (SRect16{100, -1, 300, 99})); // only both negative place it
    EXPECT_EQ(kept->GetLayer(), 630);
}

TEST_F(PopupTest, APopupXClosesThePopupsBetweenTheScreenAndItself)
{
    auto screen = PopupLayout<CLCDWindow>(1, 46, 720, 381);
    CHMIWindow* back = OpenWindowFromStream(screen.get());
    ASSERT_NE(back, nullptr);
    // Layer 700 puts the screen behind every popup opened below.
    back->SetLayer(700);
    auto plain = PopupLayout<CLCDWindowPopup>(-1, -1, -1, 100);
    auto second = PopupLayout<CLCDWindowPopup2>(-1, -1, -1, 100);
    ASSERT_NE(OpenWindowFromStream(plain.get()), nullptr);
    ASSERT_NE(OpenWindowFromStream(second.get()), nullptr);
    // The same request is opened twice: first on its default layer 300, then on layer 610.
    CUIMsgWinReqMessage message("kept");
    ASSERT_TRUE(message.Open());
    message.layer = 610;
    ASSERT_TRUE(message.Open());
    // Front to back: the messages on 300 and 610, CLCDWindowPopup2 on 630, CLCDWindowPopup on 640,
    // and the screen on 700.
    EXPECT_EQ(Layers(Group()), (std::vector<std::int32_t>{300, 610, 630, 640, 700}));

    auto x = PopupLayout<CLCDWindowPopupX>(-1, -1, -1, 100);
    ASSERT_NE(OpenWindowFromStream(x.get()), nullptr);
    // Once X opens, the box on 610 is gone and X stands on 620. The message on 300 and the popups
    // on 630 and 640 stay.
    EXPECT_EQ(Layers(Group()), (std::vector<std::int32_t>{300, 620, 630, 640, 700}));
}

TEST_F(PopupTest, TheFrameDrawsTheBorderTheTopLineAndTheClient)
{
    auto layout = PopupLayout<CLCDWindowPopup>(-1, -1, -1, 184);
    CHMIWindow* popup = OpenWindowFromStream(layout.get());
    ASSERT_NE(popup, nullptr);
    // Pixels are read after two ticks. Each point is the window origin 1,242 plus an offset, and
    // the last argument is the pen expected there.
    Ticks(2);
    EXPECT_TRUE(PixelIs(1 + 100, 242, 0));        // the top line
    EXPECT_TRUE(PixelIs(1 + 5, 242 + 100, 76));   // the left border
    EXPECT_TRUE(PixelIs(1 + 300, 242 + 100, 67)); // the client
}

TEST_F(PopupTest, AMessageRequestOpensOnLayer300UnlessItNamesAnother)
{
    CUIMsgWinReqMessage message("Hello.");
    // The request's windowId is handed on to the popup it opens.
    message.windowId = 77;
    ASSERT_TRUE(message.Open());
    CLCDWindowPopupMsg* popup = Front();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetLayer(), 300);
    EXPECT_EQ(popup->GetWindowId(), 77);
    EXPECT_EQ(popup->GetRect(), (SRect16{1, 242, 721, 427}));
    EXPECT_STREQ(popup->GetTitle(), "MESSAGE");
    EXPECT_EQ(popup->GetText1(), "Hello.");
    EXPECT_EQ(KeyLabel(7), "OK");
    // An open box latches the soft keys.
    EXPECT_TRUE(FKeys().IsAnyLatched());

    // The second box on 450 stands behind the first one on 300, so its layer is read through
    // GetNext.
    message.layer = 450;
    ASSERT_TRUE(message.Open());
    EXPECT_EQ(Group().GetFront()->GetNext()->GetLayer(), 450);
}

TEST_F(PopupTest, EachKindHasItsTitleTextAndButton)
{
    struct SCase {
        const char* name;
        std::unique_ptr<CUIMsgWinRequest> request;
        const char* title;
        const char* text1;
        const char* key6;
        const char* key7;
    };
    // Each kind lists its title, its default first text and the labels on keys 6 and 7. An empty
    // label means the key carries none, and the message kind has no default text.
    SCase cases[] = {
        {"message", std::make_unique<CUIMsgWinReqMessage>(), "MESSAGE", "", "", "OK"},
        {"caution", std::make_unique<CUIMsgWinReqCaution>(), "CAUTION", "Are you sure?", "CANCEL", "OK"},
        {"caution OK", std::make_unique<CUIMsgWinReqCautionOK>(), "CAUTION", "Are you sure?", "", "OK"},
        {"error", std::make_unique<CUIMsgWinReqError>(), "ERROR", "Error.", "", "CLOSE"},
        {"confirm", std::make_unique<CUIMsgWinReqConfirm>(), "CONFIRMATION", "Are you sure?", "CANCEL", "OK"},
    };
    for (SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.request->Open());
        CLCDWindowPopupMsg* popup = Front();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetTitleText(), c.title);
        EXPECT_EQ(popup->GetText1(), c.text1);
        EXPECT_EQ(KeyLabel(6), c.key6);
        EXPECT_EQ(KeyLabel(7), c.key7);
        // Closing each box before the next case keeps Front on the box that case opened.
        EXPECT_TRUE(popup->RequestClose());
    }
}

TEST_F(PopupTest, AButtonLabelChangedBeforeOpeningShowsOnKey7)
{
    CUIMsgWinReqConfirm flat("Flat the EQ?");
    // Set before Open, the label replaces OK on key 7, while key 6 keeps CANCEL.
    flat.buttonLabel = "FLAT";
    ASSERT_TRUE(flat.Open());
    EXPECT_EQ(KeyLabel(7), "FLAT");
    EXPECT_EQ(KeyLabel(6), "CANCEL");
}

TEST_F(PopupTest, AnswersCallTheRequestCallbacks)
{
    CUIMsgWinReqConfirm confirm("Sure?", "Really?");
    confirm.onOK = &SAnswers::OK;
    confirm.onCancel = &SAnswers::Cancel;
    // The argument 42 reaches onOK, but the log shows onCancel receiving 0.
    confirm.argument = 42;
    ASSERT_TRUE(confirm.Open());
    CLCDWindowPopupMsg* popup = Front();
    ASSERT_NE(popup, nullptr);
    // Both keys are pressed on the same open box. The box reports itself answered afterwards.
    EXPECT_TRUE(PressKey(7));
    EXPECT_TRUE(PressKey(6));
    EXPECT_EQ(SAnswers::log, (std::vector<std::string>{"ok 42", "cancel 0"}));
    EXPECT_TRUE(popup->IsAnswered());
}

TEST_F(PopupTest, TheDefaultAnswersClose)
{
    // With no callbacks set, CANCEL on a caution box and CLOSE on an error box each close the box,
    // so the group empties.
    CUIMsgWinReqCaution caution;
    ASSERT_TRUE(caution.Open());
    EXPECT_TRUE(PressKey(6));
    EXPECT_EQ(Group().CountWindows(), 0);
    CUIMsgWinReqError error;
    ASSERT_TRUE(error.Open());
    EXPECT_TRUE(PressKey(7));
    EXPECT_EQ(Group().CountWindows(), 0);
}

TEST_F(PopupTest, TheAnswerKeyOfAnotherWindowAnswersNothing)
{
    // A plain window whose key 7 carries the popup answer callback. That callback answers only a
    // message popup, so both the key press and a direct call with a null commander return false.
    CHMILayoutBuilder b;
    b.Add<CLCDWindow>(std::int16_t{1}, std::int16_t{46}, std::int16_t{720}, std::int16_t{381}, nullptr,
                      static_cast<const SHMIDrawScript*>(nullptr))
        .Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "OK", &PopupMsgAnswerFKeyCallback, 1)
        .End();
    CHMILayout layout(b.Take());
    ASSERT_NE(OpenWindowFromStream(&layout), nullptr);
    FKeys().Rebuild();
    CHMIFKeyCmdr* key = FKeys().GetBuffer(0).At(7);
    ASSERT_NE(key, nullptr);
    EXPECT_FALSE(key->Press());
    EXPECT_FALSE(PopupMsgAnswerFKeyCallback(1, nullptr));
}

TEST_F(PopupTest, TheTextsStandAroundTheClientCentre)
{
    CUIMsgWinReqCaution two("One", "Two");
    ASSERT_TRUE(two.Open());
    CLCDWindowPopupMsg* popup = Front();
    ASSERT_NE(popup, nullptr);
    // The client spans rows 46 to 176. (46 + 176) / 2 = 111, less 8 gives y0 = 103, so two texts
    // stand on 84 and 123 and a lone text on 103.
    const std::int32_t y0 = (46 + 176) / 2 - 8;
    EXPECT_EQ(popup->GetTextY(1), y0 - 19);
    EXPECT_EQ(popup->GetTextY(2), y0 + 20);
    CUIMsgWinReqMessage one("One");
    ASSERT_TRUE(one.Open());
    EXPECT_EQ(Front()->GetTextY(1), y0);
}

// The texts of a box with an icon keep clear of it: 10 pixels right of the
// icon's picture (its pane is only a position), and as far from the client's
// right edge. A lone text too long breaks at a space onto the second line's
// place; a line still too long is cut.
TEST_F(PopupTest, ALongTextBreaksOrIsCutBesideTheIcon)
{
    // The pen that text pixels are drawn with.
    constexpr int kTextPen = 34;
    // The popup's client in LCD coordinates, the icon's right edge in it.
    constexpr SRect16 kClient{1 + 9, 242 + 46, 1 + 711, 242 + 176};
    // The icon pane sits at x 82, its picture is 34 wide, and 10 pixels of gap follow. With the
    // client running from 10 to 712, text may use x from 136 up to, but not including, 586.
    constexpr int kInset = 82 + 34 + 10;
    constexpr int kCentreY = (46 + 176) / 2 - 8;
    struct SCase {
        const char* text;
        bool twoLines;
    };
    // The unbroken string has no space to break at, so it must stay on one line and be cut. The
    // spaced string breaks onto the second line's place.
    const std::string unbroken(60, 'W');
    const std::string spaced = "Are you sure you want to copy " + std::string(40, 'W') + "?";
    const SCase cases[] = {
        {"Are you sure you want to copy?", false},
        {spaced.c_str(), true},
        {unbroken.c_str(), false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        CUIMsgWinReqConfirm request(c.text);
        ASSERT_TRUE(request.Open());
        Ticks(3);
        int outside = 0;
        int inside = 0;
        // Rows in the popup's coordinates.
        int top = kClient.bottom - 242;
        int bottom = kClient.top - 242;
        for (int y = kClient.top; y < kClient.bottom; ++y) {
            for (int x = kClient.left; x < kClient.right; ++x) {
                if (!PixelIs(x, y, kTextPen)) continue;
                (x < kClient.left + kInset || x >= kClient.right - kInset ? outside : inside)++;
                top = std::min(top, y - 242);
                bottom = std::max(bottom, y - 242);
            }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, 0);
        // One line hangs from the centre row; two stand 19 above and 20 below it.
        if (c.twoLines) {
            // Two lines reach above row 93 and down to row 123 or lower. One line stays between
            // 103 and 122.
            EXPECT_LT(top, kCentreY - 10);
            EXPECT_GE(bottom, kCentreY + 20);
        } else {
            EXPECT_GE(top, kCentreY);
            EXPECT_LT(bottom, kCentreY + 20);
        }
        ASSERT_TRUE(Front()->RequestClose());
        // Each case is closed and ticked, so the next case opens its box with none on screen.
        Ticks(2);
    }
}

TEST_F(PopupTest, TheConfirmationStreamsAreTheDocumentedBytes)
{
    const SUIMsgWinLayouts& layouts = GetUIMsgWinLayouts();
    CHMIRefRegistry& r = GetHMIRefRegistry();
    CHMILayoutBuilder w;
    // The window record holds the creator reference, x, y, width and height (-1, -1, -1, 184),
    // then three zero words.
    w.U32(r.AddFn(&CLCDWindowPopupMsg::Create)).S16(-1).S16(-1).S16(-1).S16(184).U32(0).U32(0).U32(0);
    EXPECT_EQ(std::vector<std::uint8_t>(layouts.window.Bytes().begin(), layouts.window.Bytes().end()), w.Bytes());

    CHMILayoutBuilder c;
    c.U32(r.AddFn(&CLCDPaneFrameBlueB::Create)).S16(0).S16(0).S16(-1).S16(-1).U32(0);
    c.U32(r.AddFn(&CHMIPaneBitMap1::Create)).S16(82).S16(47).Ref(&LCDConfirmIcon()).U8(14).U8(255);
    c.U32(r.AddFn(&AddLCDFKeyCmdrCmd::Create)).U8(6).Str("CANCEL").Fn(&PopupMsgAnswerFKeyCallback).S32(0);
    c.U32(r.AddFn(&AddPopupMsgOKFKeyCmd::Create)).U8(7).Str("OK").Fn(&PopupMsgAnswerFKeyCallback).S32(1);
    // A zero word ends the stream.
    c.U32(0);
    std::vector<std::uint8_t> bytes(layouts.confirm.Bytes().begin(), layouts.confirm.Bytes().end());
    // Record sizes are 16 for the frame (4 + 4×2 + 4), 14 for the bitmap (4 + 2×2 + 4 + 2) and 17
    // for each key (4 + 1 + 4 + 4 + 4), plus 4 for the end: 68 in all, as the last check states.
    ASSERT_EQ(bytes.size(), c.Bytes().size());
    // The labels are string references: each names its text.
    struct SLabel {
        std::size_t offset;
        const char* text;
    };
    // The CANCEL label word sits at 16 + 14 + 4 + 1 = 35, and the OK label word at 16 + 14 + 17 +
    // 4 + 1 = 52.
    for (const SLabel& label : {SLabel{35, "CANCEL"}, SLabel{52, "OK"}}) {
        SCOPED_TRACE(label.text);
        std::uint32_t word = 0;
        // The word is read little-endian: the byte at the offset becomes the lowest byte.
        for (int i = 3; i >= 0; --i) {
            word = word << 8 | bytes[label.offset + static_cast<std::size_t>(i)];
        }
        const char* text = r.Get<const char>(word);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, label.text);
        // Once the label word resolves to its text, the builder's word is copied over it. The two
        // words need not be equal, and this way the full compare checks every other byte.
        std::copy_n(c.Bytes().begin() + static_cast<std::ptrdiff_t>(label.offset), 4,
                    bytes.begin() + static_cast<std::ptrdiff_t>(label.offset));
    }
    EXPECT_EQ(bytes, c.Bytes());
    EXPECT_EQ(layouts.confirm.Bytes().size(), 16u + 14 + 17 + 17 + 4);
}

TEST_F(PopupTest, TheIconsHaveTheirSizes)
{
    struct SCase {
        const char* name;
        const SHMIPackedImage& icon;
        int width;
        int height;
    };
    const SCase cases[] = {{"confirm", LCDConfirmIcon(), 34, 34},
                           {"caution", LCDCautionIcon(), 32, 34},
                           {"error", LCDErrorIcon(), 34, 34}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The two header bytes form a little-endian word that carries both format and width. Bytes
        // 2 and 3 hold the height, and the rows of pixels follow the 4-byte head.
        const std::uint16_t header = static_cast<std::uint16_t>(c.icon.bytes[0] | (c.icon.bytes[1] << 8));
        EXPECT_EQ(packed_image::Format(header), packed_image::kFormat1Bit);
        EXPECT_EQ(packed_image::Width(header), c.width);
        EXPECT_EQ(c.icon.bytes[2] | (c.icon.bytes[3] << 8), c.height);
        EXPECT_EQ(c.icon.bytes.size(), 4u + static_cast<std::size_t>(PackedImageRowBytes(0, c.width) * c.height));
    }
}

TEST_F(PopupTest, TheWindowLedIsLitWhileTheWindowIsOpen)
{
    CHMILayoutBuilder b;
    b.Add<CLCDWindow>(std::int16_t{1}, std::int16_t{46}, std::int16_t{720}, std::int16_t{381}, nullptr,
                      static_cast<const SHMIDrawScript*>(nullptr))
        .Add<SetWindowLedCmd>(std::int16_t{12})
        .End();
    CHMILayout layout(b.Take());
    CHMIWindow* window = OpenWindowFromStream(&layout);
    ASSERT_NE(window, nullptr);
    // The LED's use count is 1 while the window is open and drops to 0 once it closes.
    EXPECT_EQ(leds.GetUseCount(12), 1);
    EXPECT_TRUE(window->RequestClose());
    EXPECT_EQ(leds.GetUseCount(12), 0);
}

// Records the focus changes its window announces.
struct SFocusLog {
    // Only focus-change events are logged, and their argument is taken as the focused cursor.
    static void OnEvent(std::int32_t event, std::intptr_t argument, CHMIWindow* /*window*/)
    {
        if (event == CHMIWindow::kEventFocusChanged) {
            focused.push_back(reinterpret_cast<CHMICursor*>(argument));
        }
    }
    // A static member is shared across tests, so it is cleared at the start of the test and again
    // before activation.
    static inline std::vector<CHMICursor*> focused;
};

TEST_F(PopupTest, AWindowThatAnnouncesItsFocusTellsItOnActivation)
{
    SFocusLog::focused.clear();
    CHMILayoutBuilder b;
    b.Add<CLCDWindow>(std::int16_t{1}, std::int16_t{46}, std::int16_t{720}, std::int16_t{381}, nullptr,
                      static_cast<const SHMIDrawScript*>(nullptr))
        .Add<SetWindowEventCallbackCmd>(&SFocusLog::OnEvent)
        .Children()
        .Add<test::CCrsPane>(std::int16_t{1}, SRect16{10, 10, 50, 30})
        .End()
        .End();
    CHMILayout layout(b.Take());
    auto* window = dynamic_cast<CLCDWindow*>(OpenWindowFromStream(&layout));
    ASSERT_NE(window, nullptr);
    auto* cursor = dynamic_cast<test::CCrsPane*>(window->GetChildren().Head());
    ASSERT_NE(cursor, nullptr);
    // Focus and the cursor group are set before activation, so the window has a cursor to
    // announce.
    window->SetFocus(cursor);
    window->SetCurrentCrsGroup(window);
    EXPECT_EQ(window->GetSelHandler(), nullptr);
    EXPECT_EQ(window->GetEqBandHandler(), nullptr);

    SFocusLog::focused.clear();
    window->Activate(); // quiet by default
    EXPECT_TRUE(SFocusLog::focused.empty());
    window->SetAnnounceFocus(true);
    window->Activate();
    // With announcing on, activation reports the focused cursor exactly once.
    EXPECT_EQ(SFocusLog::focused, (std::vector<CHMICursor*>{cursor}));
}

TEST_F(PopupTest, AWindowOffTheLcdDrawsNothing)
{
    auto inside = PopupLayout<CLCDWindow>(1, 46, 720, 381);
    // This window starts at x 700 and is 200 wide, so it reaches x 900, past the right edge 721 of
    // the full-screen window. It gets no graph port, while the inside window draws through its own
    // port.
    auto outside = PopupLayout<CLCDWindow>(700, 46, 200, 100);
    CHMIWindow* on = OpenWindowFromStream(inside.get());
    CHMIWindow* off = OpenWindowFromStream(outside.get());
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(on->GetGraphPort(), on->GetOwnPort());
    EXPECT_EQ(off->GetGraphPort(), nullptr);
}

TEST_F(PopupTest, SoftKeyCommandsWithoutAHandlerAddNothing)
{
    CHMILayoutBuilder b;
    // Soft-key commands given at top level, with no window to take them.
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "OK", &CloseWindowFKeyCallback, 0)
        .Add<AddPopupMsgOKFKeyCmd>(std::uint8_t{6}, "OK", &PopupMsgAnswerFKeyCallback, 1)
        .End();
    CHMILayout layout(b.Take());
    // The count of live keys is taken before the build.
    const int liveKeys = FKeys().GetBuffer(0).Count();
    EXPECT_EQ(BuildStream(&layout), nullptr); // the commanders went at once (no leak under ASan)
    EXPECT_EQ(FKeys().GetBuffer(0).Count(), liveKeys);
    EXPECT_EQ(KeyLabel(7), "");
}

TEST_F(PopupTest, KeyFeedingStopsWhileAWindowRefusesIt)
{
    auto layout = PopupLayout<CLCDWindow>(1, 46, 720, 381);
    CHMIWindow* window = OpenWindowFromStream(layout.get());
    ASSERT_NE(window, nullptr);
    test::CRecManager manager;
    // A recording manager takes the key downs. It is restored before it goes out of scope, so
    // nothing is left pointing at the local manager.
    SetCurrentHMIManager(&manager);
    EXPECT_FALSE(LCDWindowsHaveFlag(Group(), CHMIWindow::kFlagNoKeyFeed));
    EXPECT_TRUE(FeedKeyUnlessFlagged(Group()));
    window->SetFlags(window->GetFlags() | CHMIWindow::kFlagNoKeyFeed);
    EXPECT_TRUE(LCDWindowsHaveFlag(Group(), CHMIWindow::kFlagNoKeyFeed));
    EXPECT_TRUE(FeedKeyUnlessFlagged(Group()));
    EXPECT_EQ(manager.downs, std::vector<std::int32_t>{257}); // fed once, while no window refused
    SetCurrentHMIManager(&toolkit->manager);
}

TEST_F(PopupTest, ChangingTheSelectedChannelClosesTheBoxWithoutAnAnswer)
{
    CTargetChServer selected;
    // A selection server is registered so the channel-selection request can listen to it. It is
    // cleared at the end, because `selected` is local.
    SetHMISelectionServers(&selected, nullptr);
    CUIMsgWinReqConfirmSelCh confirm("Flat the EQ?");
    confirm.onOK = &SAnswers::OK;
    confirm.onCancel = &SAnswers::Cancel;
    ASSERT_TRUE(confirm.Open());
    EXPECT_EQ(KeyLabel(6), "CANCEL");
    EXPECT_EQ(KeyLabel(7), "OK");
    EXPECT_EQ(Group().CountWindows(), 1);
    // Changing the selected channel closes the box, calls neither callback and detaches the box's
    // listener.
    EXPECT_TRUE(selected.Set(0, 3));
    EXPECT_EQ(Group().CountWindows(), 0);
    EXPECT_TRUE(SAnswers::log.empty());
    EXPECT_EQ(selected.GetListeners().Count(), 0);

    // The closer alone, as a second body of a plain confirmation.
    CUIMsgWinReqConfirm flat("Flat the EQ?");
    // The channel closer is added as a second body of a plain confirmation, and it closes that box
    // in the same way.
    flat.body2 = &GetUIMsgWinLayouts().selChCloser;
    flat.buttonLabel = "FLAT";
    ASSERT_TRUE(flat.Open());
    EXPECT_EQ(KeyLabel(7), "FLAT");
    EXPECT_TRUE(selected.Set(0, 4));
    EXPECT_EQ(Group().CountWindows(), 0);
    SetHMISelectionServers(nullptr, nullptr);
}

TEST_F(PopupTest, RefusedSwitchesWithinOneNoticePeriodShowOneCaution)
{
    // 0x7123 becomes the window id of the caution box.
    CLCDScenePrmCheckNoticeView view(0x7123);
    CScenePrmCheckNotifier notice(&toolkit->service, &view);
    // Two equal posts before the ticks produce one caution box.
    notice.Post(CScenePrmCheckNotifier::kKindGate, 2);
    notice.Post(CScenePrmCheckNotifier::kKindGate, 2);
    Ticks(20);
    ASSERT_EQ(Group().CountWindows(), 1);
    CLCDWindowPopupMsg* popup = Front();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTitleText(), "CAUTION");
    EXPECT_EQ(popup->GetText1(), "Cannot turn on GATE.");
    EXPECT_EQ(popup->GetText2(), "Maximum number of 24 exceeded.");
    EXPECT_EQ(popup->GetWindowId(), 0x7123);
    EXPECT_EQ(KeyLabel(6), "");
    EXPECT_EQ(KeyLabel(7), "OK");

    // A second notice replaces the box that is still open.
    notice.Post(CScenePrmCheckNotifier::kKindComp, CScenePrmCheckNotifier::kReasonLinkOff);
    Ticks(20);
    ASSERT_EQ(Group().CountWindows(), 1);
    EXPECT_EQ(Front()->GetText1(), "COMP is turned off.");
}

// ---- message texts ----------------------------------------------------------------------------

TEST(MsgCreaterTest, NamesAreCutTo32Characters)
{
    // A 40-character name is cut to 32. With false the name follows the verb, with true it comes
    // first, and a null name leaves the verb alone.
    const std::string forty(40, 'n');
    CStringMsgCreater after("deleted", forty.c_str(), false);
    EXPECT_EQ(std::string(after.Build()), "deleted " + std::string(32, 'n'));
    CStringMsgCreater first("deleted", "FILE", true);
    EXPECT_STREQ(first.Build(), "FILE deleted");
    CStringMsgCreater plain("Done.", nullptr, true);
    EXPECT_STREQ(plain.Build(), "Done.");
}

TEST(MsgCreaterTest, ConfirmationsAskWithTheVerbAndTheName)
{
    // A confirmation wraps the verb and the name in a question, and a null name leaves only the
    // verb.
    CConfirmMsgCreater withName("delete", "SONG.WAV", false);
    EXPECT_STREQ(withName.Build(), "Are you sure you want to delete SONG.WAV?");
    CConfirmMsgCreater bare("initialize", nullptr, true);
    EXPECT_STREQ(bare.Build(), "Are you sure you want to initialize?");
    const std::string forty(40, 'a');
    CConfirmMsgCreater longName("load", forty.c_str(), false);
    EXPECT_EQ(std::string(longName.Build()), "Are you sure you want to load " + std::string(32, 'a') + "?");
}

TEST(MsgCreaterTest, ALongFileNameIsShortenedWithItsExtensionKept)
{
    const CLCDTextFont20pl font;
    // The long name keeps its extension behind "...", and the shortened name plus the verb fits
    // within kRoom plus the width of "..".
    const CUIFileNameFormatter shortened("load", "A_VERY_LONG_PROJECT_FILE_NAME_OF_MANY_WORDS.Q5PJ", true);
    const std::string& text = shortened.Get();
    ASSERT_GE(text.size(), 7u);
    EXPECT_EQ(text.substr(text.size() - 7), "...Q5PJ");
    EXPECT_LE(font.GetStringWidth(text.c_str()) + font.GetStringWidth("load"),
              CUIFileNameFormatter::kRoom + font.GetStringWidth(".."));

    EXPECT_EQ(CUIFileNameFormatter("load", "SHORT.Q5PJ", true).Get(), "SHORT.Q5PJ");
    EXPECT_EQ(CUIFileNameFormatter("load", ".HIDDEN", true).Get(), ".HIDDEN"); // a leading dot is no extension
    const std::string unchanged(60, 'x');
    // With false the name is left as given, even at 60 characters.
    EXPECT_EQ(CUIFileNameFormatter("load", unchanged.c_str(), false).Get(), unchanged);
}

} // namespace

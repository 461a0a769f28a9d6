/*
 * Layouts written with CHMILayoutBuilder become byte streams, and these tests build pane trees
 * from them through BuildStream or BuildPanesFromStream. They then check the tree shape, the read,
 * built and gone entries that test::CRecPane adds to Log(), the exact bytes, and the result code a
 * failed build leaves on its CHMIPaneStream. Functions, images, texts and other objects enter a
 * stream as words from GetHMIRefRegistry, and several tests check that those words are stable and
 * keep their type. Builds and command records share the global HMIBuildContext, so every test
 * starts and ends with it reset.
 */
#include "console/hmi/CHMIStream.h"

#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/HMIRefArgument.h"
#include "console/lcd/CLCDTabScreenMemorizer.h"
#include "tests/console/hmi/HMITestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using test::CRecPane;
using test::Log;

class StreamTest : public testing::Test {
protected:
    void SetUp() override
    {
        // One test's log entries must not leak into the next test's expected sequences.
        Log().clear();
        HMIBuildContext() = SHMIBuildContext{};
    }
    // Resetting after the test matters as well as before it, because the nested-build test fills
    // the shared context with fake pointers.
    void TearDown() override { HMIBuildContext() = SHMIBuildContext{}; }

    // Walks the first-level children by GetNextLinked until null. Every child must be a CRecPane,
    // since the cast is not checked.
    static std::vector<char> Names(CHMIPane* pane)
    {
        std::vector<char> names;
        for (CHMIPane* c = pane->GetChildren().Head(); c != nullptr; c = c->GetNextLinked()) {
            names.push_back(static_cast<CRecPane*>(c)->Name());
        }
        return names;
    }
    // Splits a word into little-endian bytes, the order the builder writes; for example 0x01020304
    // gives 04 03 02 01.
    static std::vector<std::uint8_t> LE32(std::uint32_t v)
    {
        return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
                static_cast<std::uint8_t>(v >> 24)};
    }
};

TEST_F(StreamTest, ReadPropertiesAndBuiltRunInTheDocumentedOrder)
{
    CHMILayoutBuilder b;
    // The first End closes A's child level and the second closes the top level.
    b.Add<CRecPane>('A').Children().Add<CRecPane>('B').Add<CRecPane>('C').End().Add<CRecPane>('D').End();
    CHMILayout layout(b.Take());

    std::unique_ptr<CHMIPane> root(BuildStream(&layout));

    ASSERT_NE(root, nullptr);
    // A level reads its objects as they come but builds them only when its end word arrives. B and
    // C are built at the first End, before D is read, and A and D at the last.
    const std::vector<std::string> expected{"A read", "B read", "C read", "B built", "C built",
                                            "D read", "A built", "D built"};
    EXPECT_EQ(Log(), expected);
    // A is the parent of B and C (its children) and of D (the top level's parent).
    EXPECT_EQ(Names(root.get()), (std::vector<char>{'B', 'C', 'D'}));
}

TEST_F(StreamTest, EmptyAndNullStreamsBuildNothing)
{
    // Four zero bytes are a single end word, so the top level closes without any object and the
    // result is null.
    CHMILayout endOnly(std::vector<std::uint8_t>{0, 0, 0, 0});
    EXPECT_EQ(BuildStream(&endOnly), nullptr);
    EXPECT_EQ(BuildStream(nullptr), nullptr);
    CHMIPaneStream nullStream(nullptr);
    EXPECT_EQ(BuildPanesFromStream(nullStream, nullptr, nullptr), nullptr);
    // Having no data is not an error: the stream still reports success.
    EXPECT_TRUE(nullStream.IsSuccess());
}

TEST_F(StreamTest, ThreeFactoriesAtTheTopBuildOneTree)
{
    CHMILayoutBuilder b;
    b.Add<CRecPane>('W').Add<CRecPane>('X').Add<CRecPane>('Y').End();
    CHMILayout layout(b.Take());

    std::unique_ptr<CHMIPane> root(BuildStream(&layout));

    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetParent(), nullptr);
    // The first top-level object becomes the root, and each later top-level object becomes its
    // child.
    EXPECT_EQ(Names(root.get()), (std::vector<char>{'X', 'Y'}));
}

TEST_F(StreamTest, ChildrenWordAgainAddsToTheSameObject)
{
    CHMILayoutBuilder b;
    // After P's child level has ended, a second children word reopens it, so b is appended after a
    // instead of starting a new list.
    b.Add<CRecPane>('W').Add<CRecPane>('P').Children().Add<CRecPane>('a').End().Children().Add<CRecPane>('b').End().End();
    CHMILayout layout(b.Take());

    std::unique_ptr<CHMIPane> root(BuildStream(&layout));

    ASSERT_NE(root, nullptr);
    CHMIPane* p = root->GetChildren().Head();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Names(p), (std::vector<char>{'a', 'b'}));
}

TEST_F(StreamTest, IncludeKeepsTheLastObjectAndItsLeadingChildrenWordUsesTheIncludersLast)
{
    // The included stream starts with -2: its children go to the includer's
    // last object; its own objects join the includer's parent.
    CHMILayoutBuilder inc;
    // A leading children word is only valid here because the stream is included; the ChildrenFirst
    // case below shows the same word at the start of a top stream failing.
    inc.Children().Add<CRecPane>('c').End().Add<CRecPane>('i').End();
    CHMILayout included(inc.Take());

    CHMILayoutBuilder b;
    b.Add<CRecPane>('W').Add<CRecPane>('P').Include(&included).Children().Add<CRecPane>('d').End().End();
    CHMILayout layout(b.Take());

    std::unique_ptr<CHMIPane> root(BuildStream(&layout));

    ASSERT_NE(root, nullptr);
    // The included i joins P as a child of W.
    EXPECT_EQ(Names(root.get()), (std::vector<char>{'P', 'i'}));
    // The -2 after the include still refers to P.
    EXPECT_EQ(Names(root->GetChildren().Head()), (std::vector<char>{'c', 'd'}));
}

TEST_F(StreamTest, IncludeAtTheTopGivesTheLevelItsParent)
{
    CHMILayoutBuilder inc;
    inc.Add<CRecPane>('W').End();
    CHMILayout included(inc.Take());
    CHMILayoutBuilder b;
    // The included W becomes the top level's first object, and so the root, and the outer stream's
    // X becomes its child.
    b.Include(&included).Add<CRecPane>('X').End();
    CHMILayout layout(b.Take());

    std::unique_ptr<CHMIPane> root(BuildStream(&layout));

    ASSERT_NE(root, nullptr);
    EXPECT_EQ(static_cast<CRecPane*>(root.get())->Name(), 'W');
    EXPECT_EQ(Names(root.get()), (std::vector<char>{'X'}));
}

TEST_F(StreamTest, RecordsAreWrittenByteExact)
{
    // This image's bytes are only carried as a reference; the test never interprets them.
    static const std::array<std::uint8_t, 8> image{0x08, 0x00, 0x01, 0x00, 0xFF, 0x00, 0, 0};
    static const SHMIPackedImage icon{image};
    CHMILayoutBuilder b;
    // The bitmap is the root and the rect its child; a single End closes the top level.
    b.Add<CHMIPaneBitMap1>(82, 47, &icon, 14, 255).Add<CHMIPaneRect>(0, 0, -1, -1).End();

    // The builder already registered these items, so asking the registry again must return the
    // same words for the comparison to hold.
    const std::uint32_t bitmapWord = GetHMIRefRegistry().AddFn(&CHMIPaneBitMap1::Create);
    const std::uint32_t rectWord = GetHMIRefRegistry().AddFn(&CHMIPaneRect::Create);
    const std::uint32_t iconWord = GetHMIRefRegistry().Add(&icon);
    std::vector<std::uint8_t> expected = LE32(bitmapWord);
    // The position is written as two 16-bit values: 82 and 47, each followed by a zero high byte.
    for (std::uint8_t byte : {82, 0, 47, 0}) {
        expected.push_back(byte);
    }
    for (std::uint8_t byte : LE32(iconWord)) {
        expected.push_back(byte);
    }
    // The last two bitmap arguments are written as one byte each.
    expected.push_back(14);
    expected.push_back(255);
    for (std::uint8_t byte : LE32(rectWord)) {
        expected.push_back(byte);
    }
    // Fields 0, 0, -1, -1 become two zero pairs and then four 0xFF bytes, and the final four zeros
    // are the end word.
    for (std::uint8_t byte : {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}) {
        expected.push_back(byte);
    }
    EXPECT_EQ(b.Bytes(), expected);
}

TEST_F(StreamTest, ReferencesAreStableIndicesAndKeepTheirType)
{
    static const char title[] = "SETUP";
    CHMIRefRegistry& registry = GetHMIRefRegistry();
    const std::uint32_t index = registry.Add(title);
    // Adding the same item again returns its existing index instead of creating a new entry.
    EXPECT_EQ(registry.Add(title), index);
    EXPECT_STREQ(registry.Get<const char>(index), title);
    // Each lookup checks the stored type: a text index asked for as an image or as a function
    // gives null.
    EXPECT_EQ(registry.Get<const SHMIPackedImage>(index), nullptr);
    EXPECT_EQ(registry.GetFn<HMIElementFn>(index), nullptr);
    // Both index 0 and an index far past any entry read back as null instead of failing.
    EXPECT_EQ(registry.Get<const char>(0), nullptr);
    EXPECT_EQ(registry.Get<const char>(0x7FFFFFF0u), nullptr);
}

// Two files' equal literals may or may not share their bytes (a batched build
// merges them, a file-by-file build under the address sanitizer does not):
// the stream words must be the same either way. Two arrays are two objects
// whatever the build, so they stand for the unmerged literals.
TEST_F(StreamTest, EqualTextsAreOneReferenceWhereverTheirBytesLie)
{
    static const char first[] = "SAME TEXT";
    static const char second[] = "SAME TEXT";
    ASSERT_NE(static_cast<const void*>(first), static_cast<const void*>(second));
    CHMIRefRegistry& registry = GetHMIRefRegistry();
    const std::uint32_t index = registry.Add(first);
    // Texts are matched by their characters, so two distinct arrays holding equal text share one
    // index, while one extra character gives a new index.
    EXPECT_EQ(registry.Add(second), index);
    EXPECT_STREQ(registry.Get<const char>(index), "SAME TEXT");
    static const char other[] = "SAME TEXT.";
    EXPECT_NE(registry.Add(other), index);

    CHMILayoutBuilder a;
    CHMILayoutBuilder b;
    // Layout streams and draw scripts both write the shared index, so their bytes agree whichever
    // array was passed.
    a.Str(first);
    b.Str(second);
    EXPECT_EQ(a.Bytes(), b.Bytes());
    CHMIDrawScriptBuilder c;
    CHMIDrawScriptBuilder d;
    c.TextAt(1, 2, first);
    d.TextAt(1, 2, second);
    EXPECT_EQ(c.Bytes(), d.Bytes());

    // A text from a buffer that dies before the registry (a screen family's
    // names, made each time the console is built) reads back whole when the
    // next buffer of the same characters asks for it.
    std::uint32_t named = CHMIRefRegistry::kNone;
    {
        const std::string name = "A NAME THAT DIES";
        named = registry.Add(name.c_str());
    }
    const std::string again = "A NAME THAT DIES";
    EXPECT_EQ(registry.Add(again.c_str()), named);
    EXPECT_STREQ(registry.Get<const char>(named), "A NAME THAT DIES");

    // A char variable is an object: equal values are still two references.
    static char choice = 'A';
    static char copy = 'A';
    // Unlike const char texts, a plain char pointer is matched by address: two variables that hold
    // equal values still get two indices.
    EXPECT_NE(registry.Add(&choice), registry.Add(&copy));
    // Reading back as char returns the exact address that was registered.
    EXPECT_EQ(registry.Get<char>(registry.Add(&copy)), &copy);
}

TEST_F(StreamTest, ASoftKeyArgumentNamesItsObjectAndReadsBackAsThatTypeOnly)
{
    static CHMILayout page;
    static std::uint32_t word = 0;
    // A registered object becomes a positive int32 that a soft key can carry as its argument.
    const std::int32_t argument = HMIRefArgument(&page);
    EXPECT_GT(argument, 0);
    // Adding const does not change the argument, because both forms name the same registry entry.
    EXPECT_EQ(HMIRefArgument(static_cast<const CHMILayout*>(&page)), argument);
    EXPECT_EQ(HMIRefOfArgument<const CHMILayout>(argument), &page);
    // Reading the argument back as another type gives null.
    EXPECT_EQ(HMIRefOfArgument<std::uint32_t>(argument), nullptr);
    const std::int32_t other = HMIRefArgument(&word);
    EXPECT_NE(other, argument);
    EXPECT_EQ(HMIRefOfArgument<std::uint32_t>(other), &word);
    // A null object maps to 0, and 0 reads back as null, so 0 can mean "no object".
    EXPECT_EQ(HMIRefArgument(static_cast<const CHMILayout*>(nullptr)), 0);
    EXPECT_EQ(HMIRefOfArgument<const CHMILayout>(0), nullptr);
}

// A class that reads its record twice, as a screen does: the window record,
// then back to the mark for a longer record of its own.
class CRereadPane : public CHMIPane {
public:
    CRereadPane(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
    {
        // Returning to the mark rereads from where the base constructor started. The four 32-bit
        // words therefore go beyond the short record the base read, and a stream that ends too
        // early reports a short read.
        stream.SeekToMark();
        for (int i = 0; i < 4; ++i) {
            words[static_cast<std::size_t>(i)] = HMIReadS32(stream);
        }
    }
    // Created through HMICreatePane, as every element named by a stream word is in these tests.
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CRereadPane>(stream, parent); }
    std::array<std::int32_t, 4> words{};
};

TEST_F(StreamTest, ReadingPastTheEndFailsTheBuildCleanly)
{
    CHMILayoutBuilder b;
    // The raw element word and position are written with no end word, which leaves too few bytes
    // for the pane's second read.
    b.Element(&CRereadPane::Create).Point(1, 2);
    CHMILayout layout(b.Take()); // 8 bytes: the element word and a position, no end

    EXPECT_EQ(BuildStream(&layout), nullptr);

    CHMIPaneStream stream(&layout);
    // The unique_ptr owns whatever the call returns. The short-read code is read afterwards from
    // the stream itself.
    std::unique_ptr<CHMIPane> partial(BuildPanesFromStream(stream, nullptr, nullptr));
    EXPECT_EQ(stream.GetResult(), CExceptionResult::kResultShortRead);
}

TEST_F(StreamTest, MissingEndWordIsAShortRead)
{
    CHMILayoutBuilder b;
    b.Add<CRecPane>('W').Add<CRecPane>('X');
    CHMILayout layout(b.Take());
    // Without an end word, W and X are read but the level never closes, so the build fails.
    EXPECT_EQ(BuildStream(&layout), nullptr);
    // What had been built was deleted again.
    EXPECT_NE(std::find(Log().begin(), Log().end(), "W gone"), Log().end());
}

// One bad stream: its name for the failure trace, the function that writes it, and the result code
// the stream must report.
struct SMalformedCase {
    const char* name;
    std::vector<std::uint8_t> (*make)();
    std::int32_t result;
};

std::vector<std::uint8_t> UnknownWord()
{
    CHMILayoutBuilder b;
    // A raw word that was never registered sits where an element reference should be.
    b.Add<CRecPane>('W').U32(0x12345).End();
    return b.Take();
}
std::vector<std::uint8_t> ChildrenFirst()
{
    CHMILayoutBuilder b;
    // The top stream opens with a children word, before any object exists to own the children.
    b.Children().Add<CRecPane>('a').End().End();
    return b.Take();
}
std::vector<std::uint8_t> NestedChildrenFirst()
{
    CHMILayoutBuilder b;
    // A children word directly after another children word has no object on the new level to
    // attach to.
    b.Add<CRecPane>('W').Children().Children().Add<CRecPane>('a').End().End().End();
    return b.Take();
}
std::vector<std::uint8_t> LatePrecondition()
{
    CHMILayoutBuilder b;
    // A precondition word after the first object; the precondition test below puts it first, where
    // it is accepted.
    b.Add<CRecPane>('W').S32(kHMIWordPrecondition).U32(0).End();
    return b.Take();
}
std::vector<std::uint8_t> WrongTypeReference()
{
    static const char text[] = "not a stream";
    CHMILayoutBuilder b;
    // The include word is followed by a text reference, where the reader needs a reference to
    // another layout.
    b.Add<CRecPane>('W').S32(kHMIWordInclude).Str(text).End();
    return b.Take();
}
std::vector<std::uint8_t> WindowBelowAPane()
{
    CHMILayoutBuilder b;
    // A window placed as the child of a pane is rejected as a stray object.
    b.Add<CRecPane>('W').Add<CHMIWindow>(0, 0, 10, 10, nullptr, nullptr).End();
    return b.Take();
}

TEST_F(StreamTest, MalformedStreamsFailTheBuildAndLeaveNothingBehind)
{
    const SMalformedCase cases[] = {
        {"unknown word", &UnknownWord, kHMIResultBadReference},
        {"-2 at the start", &ChildrenFirst, kHMIResultMisplacedWord},
        {"-2 at the start of a nested level", &NestedChildrenFirst, kHMIResultMisplacedWord},
        {"-3 after the first word", &LatePrecondition, kHMIResultMisplacedWord},
        {"include of a string", &WrongTypeReference, kHMIResultBadReference},
        {"window below a pane", &WindowBelowAPane, kHMIResultStrayObject},
    };
    // Each case is checked twice: BuildStream must return null, and a direct build over its own
    // stream must leave the expected code.
    for (const SMalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        CHMILayout layout(c.make());
        EXPECT_EQ(BuildStream(&layout), nullptr);
        CHMIPaneStream stream(&layout);
        std::unique_ptr<CHMIPane> partial(BuildPanesFromStream(stream, nullptr, nullptr));
        EXPECT_EQ(stream.GetResult(), c.result);
    }
}

TEST_F(StreamTest, AStreamThatIncludesItselfStopsAtTheDepthLimit)
{
    CHMILayout layout;
    CHMILayoutBuilder b;
    b.Add<CRecPane>('W').Include(&layout).End();
    // BuildInto fills the layout in place, so the stream's include word refers to the same layout.
    // Each include nests one level deeper until the limit stops the build.
    b.BuildInto(layout);

    EXPECT_EQ(BuildStream(&layout), nullptr);
}

bool g_allow = false;
std::int32_t g_preconditionArg = 0;
// Reads the single argument word that follows the precondition in the stream, then answers from
// the flag the test sets.
bool Allow(CHMIPaneStream& stream)
{
    g_preconditionArg = HMIReadS32(stream);
    return g_allow;
}

TEST_F(StreamTest, PreconditionDecidesAndMayReadWords)
{
    CHMILayoutBuilder b;
    // The precondition word and its argument 77 come first, before any object.
    b.Precondition(&Allow).S32(77).Add<CRecPane>('W').End();
    CHMILayout layout(b.Take());

    g_allow = false;
    EXPECT_EQ(BuildStream(&layout), nullptr);
    EXPECT_EQ(g_preconditionArg, 77);
    // A refused precondition stops the build before any pane is read.
    EXPECT_TRUE(Log().empty());

    g_allow = true;
    std::unique_ptr<CHMIPane> root(BuildStream(&layout));
    EXPECT_NE(root, nullptr);

    CHMILayoutBuilder plain;
    plain.Add<CRecPane>('X').End();
    CHMILayout plainLayout(plain.Take());
    CHMIPaneStream stream(&plainLayout);
    // A stream that does not start with a precondition passes and stays at position 0, so the
    // check consumed nothing.
    EXPECT_TRUE(CheckStreamPrecondition(stream));
    EXPECT_EQ(stream.GetPosition(), 0u);
}

TEST_F(StreamTest, SizeCommandKeepsNegativeDimensionsAndRectsCountFromTheParentsEdge)
{
    CHMILayoutBuilder b;
    // The root is 720 by 380. The second rect's width of -1 reaches the parent's right edge, which
    // gives right 720 and bottom 0 + 10 = 10.
    b.Add<CHMIPaneRect>(0, 0, 720, 380)
        .Add<CHMIPaneRect>(0, 0, -1, 10)
        .Add<CHMIPaneRect>(5, 6, 30, 40)
        .Add<SetPaneSizeCmd>(-1, 20)
        .Add<SetPaneIdCmd>(42)
        .End();
    CHMILayout layout(b.Take());

    std::unique_ptr<CHMIPane> root(BuildStream(&layout));

    ASSERT_NE(root, nullptr);
    CHMIPane* flush = root->GetChildren().Head();
    EXPECT_EQ(flush->GetRect(), (SRect16{0, 0, 720, 10}));
    CHMIPane* sized = root->FindById(42);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->GetRect(), (SRect16{5, 6, 35, 26}));
}

CHMIPane* g_outerPaneSeen = nullptr;
CHMILayout* g_innerLayout = nullptr;
// Runs as a command in the middle of the outer build. It builds and deletes a whole inner tree,
// then records which pane the shared context names.
void OpenInnerBuild(CHMIPaneStream& /*stream*/, CHMIPane* /*parent*/)
{
    std::unique_ptr<CHMIPane> inner(BuildStream(g_innerLayout));
    g_outerPaneSeen = HMIBuildContext().pane;
}

TEST_F(StreamTest, ANestedBuildLeavesTheOuterContextUntouched)
{
    CHMILayoutBuilder ib;
    ib.Add<CRecPane>('I').Add<SetPaneIdCmd>(9).End();
    CHMILayout inner(ib.Take());
    g_innerLayout = &inner;

    CHMILayoutBuilder ob;
    // The id command after the callback must still reach P, which only works if the inner build
    // restored the context.
    ob.Add<CRecPane>('O').Add<CRecPane>('P').Add<CallFunctionCmd>(&OpenInnerBuild).Add<SetPaneIdCmd>(5).End();
    CHMILayout outer(ob.Take());

    // Every entry of the enclosing context survives a build, the pane included.
    SHMIBuildContext& context = HMIBuildContext();
    // Each entry gets the context's own address, cast to the entry's type. The values are only
    // compared afterwards, to show that the build restored them.
    auto* fake = reinterpret_cast<CHMIPane*>(&context);
    context.pane = fake;
    context.control = reinterpret_cast<CHMIControl*>(&context);
    context.cursor = reinterpret_cast<CHMICursor*>(&context);
    context.mouseCommander = reinterpret_cast<CHMIMouseCommander*>(&context);
    context.fkeyCommander = reinterpret_cast<CHMIFKeyCmdr*>(&context);
    context.window = reinterpret_cast<CHMIWindow*>(&context);
    context.fkeyHandler = reinterpret_cast<CHMIFKeyHandler*>(&context);
    std::unique_ptr<CHMIPane> root(BuildStream(&outer));

    ASSERT_NE(root, nullptr);
    CHMIPane* p = root->GetChildren().Head();
    // After the inner build returns, the callback still sees P as the current pane.
    EXPECT_EQ(g_outerPaneSeen, p);
    EXPECT_EQ(p->GetId(), 5);
    EXPECT_EQ(context.pane, fake);
    EXPECT_EQ(context.control, reinterpret_cast<CHMIControl*>(&context));
    EXPECT_EQ(context.cursor, reinterpret_cast<CHMICursor*>(&context));
    EXPECT_EQ(context.mouseCommander, reinterpret_cast<CHMIMouseCommander*>(&context));
    EXPECT_EQ(context.fkeyCommander, reinterpret_cast<CHMIFKeyCmdr*>(&context));
    EXPECT_EQ(context.window, reinterpret_cast<CHMIWindow*>(&context));
    EXPECT_EQ(context.fkeyHandler, reinterpret_cast<CHMIFKeyHandler*>(&context));
}

TEST_F(StreamTest, CommandsWithoutTheirContextEntryReadTheirFieldsOnly)
{
    CHMILayoutBuilder b;
    // These commands come before any pane exists, so they read their fields and change nothing.
    // The root W keeps the default id of -1.
    b.Add<SetPaneIdCmd>(3).Add<SetWindowLedCmd>(12).Add<LatchFKeyCmdrCmd>().Add<CRecPane>('W').End();
    CHMILayout layout(b.Take());

    std::unique_ptr<CHMIPane> root(BuildStream(&layout));

    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetId(), -1);
}

} // namespace

namespace {

bool g_keyCallbackRan = false;
// Records whether the window passed key 42 to it, and returns true, which is what OnKeyDown
// reports back.
bool KeyCallback(CHMIWindow* /*window*/, std::int32_t key)
{
    g_keyCallbackRan = key == 42;
    return true;
}
void EventCallback(std::int32_t /*event*/, std::intptr_t /*argument*/, CHMIWindow* /*window*/) {}

TEST_F(StreamTest, WindowCommandsTuneTheWindowBeingBuilt)
{
    test::CTestGroup group;
    SHMICrsMemory memory;
    CHMILayoutBuilder b;
    // The window commands follow a child pane, yet they still tune the window, not p.
    b.Add<CHMIWindow>(0, 0, 64, 32, "TITLE", nullptr)
        .Add<CRecPane>('p')
        .Add<SetWindowKeyCallbackCmd>(&KeyCallback)
        .Add<SetWindowEventCallbackCmd>(&EventCallback)
        .Add<SetWindowFocusMemoryCmd>(&memory)
        .Add<SetWindowLedCmd>(-5)
        .End();
    CHMILayout layout(b.Take());

    std::unique_ptr<CHMIPane> root(BuildStream(&layout));
    auto* window = dynamic_cast<CHMIWindow*>(root.get());
    ASSERT_NE(window, nullptr);

    EXPECT_STREQ(window->GetTitle(), "TITLE");
    // An LED value of -5 reads back as -1.
    EXPECT_EQ(window->GetLed(), -1);
    EXPECT_EQ(&window->GetFocusMemory(), &memory);
    EXPECT_TRUE(window->OnKeyDown(42));
    EXPECT_TRUE(g_keyCallbackRan);
}

TEST_F(StreamTest, MemorizerCommandsSetTheCurrentEntry)
{
    CHMILayout a;
    CHMILayout b2;
    CHMILayout other;
    // Only the first two of the eight slots hold layouts.
    CLCDTabScreenMemorizer memorizer({&a, &b2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    CHMILayoutBuilder b;
    b.Add<SetMemorizerIndexCmd>(&memorizer, 1).End();
    CHMILayout setIndex(b.Take());
    // A stream made only of commands builds no pane, so the result is null even though the command
    // ran.
    EXPECT_EQ(BuildStream(&setIndex), nullptr);
    EXPECT_EQ(memorizer.GetCurrent(), 1);
    EXPECT_EQ(memorizer.GetCurrentEntry(), &b2);

    b.Add<SelectMemorizerEntryCmd>(&memorizer, &a).Add<SelectMemorizerEntryCmd>(&memorizer, &other).End();
    CHMILayout select(b.Take());
    EXPECT_EQ(BuildStream(&select), nullptr);
    // Selecting &a sets entry 0. The layout that is not in the table leaves the index as it was.
    EXPECT_EQ(memorizer.GetCurrent(), 0); // the unknown stream changed nothing
}

} // namespace

namespace {

TEST_F(StreamTest, TheMessageBoxWindowStreamHasTheDocumentedBytes)
{
    CHMILayoutBuilder b;
    b.Add<CHMIWindow>(-1, -1, -1, 184, nullptr, nullptr).End();
    std::vector<std::uint8_t> expected = LE32(GetHMIRefRegistry().AddFn(&CHMIWindow::Create));
    // Six 0xFF bytes are the three -1 fields, followed by 184 and 0. Eight zero bytes hold the two
    // null references and four more the end word, so 4 + 20 = 24 bytes.
    const std::uint8_t rest[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 184, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    expected.insert(expected.end(), std::begin(rest), std::end(rest));
    EXPECT_EQ(b.Bytes(), expected);
    EXPECT_EQ(b.Bytes().size(), 24u);

    // Without a parent a window takes its size unchanged.
    CHMILayout layout(b.Take());
    std::unique_ptr<CHMIPane> window(BuildStream(&layout));
    ASSERT_NE(window, nullptr);
    // Without a parent, width -1 is not measured from any edge: right = -1 + -1 = -2 and bottom =
    // -1 + 184 = 183.
    EXPECT_EQ(window->GetRect(), (SRect16{-1, -1, -2, 183}));
}

TEST_F(StreamTest, TheConsoleLockScreenShapeBuildsEightTabsUnderTheKeyRow)
{
    CHMILayoutBuilder b;
    b.Add<CHMIWindow>(0, 0, 800, 480, nullptr, nullptr).Add<CHMIPane>(1, 427).Children();
    for (int i = 0; i < 8; ++i) {
        // Tab i starts at x = 8 + 78 * i inside the row.
        b.Add<CRecPane>(static_cast<char>('0' + i), static_cast<std::int16_t>(8 + 78 * i), 0);
    }
    b.End().End();
    CHMILayout layout(b.Take());

    std::unique_ptr<CHMIPane> window(BuildStream(&layout));

    ASSERT_NE(window, nullptr);
    CHMIPane* row = window->GetChildren().Head();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->CountChildren(), 8);
    CHMIPane* last = row->GetChildren().Tail();
    // The absolute x adds the row's x of 1 to the last tab's 8 + 78 * 7, giving 555. The window at
    // 0, 0 adds nothing.
    EXPECT_EQ(last->GetAbsOrigin().x, 1 + 8 + 78 * 7);
    EXPECT_EQ(last->GetAbsOrigin().y, 427);
}

} // namespace

namespace {

// A pane that carries a cursor, as a widget with a cursor part does.
class CCursorPane : public CHMIPane {
public:
    // Registers its own cursor member, so cursor commands that follow this pane have a cursor to
    // tune.
    CCursorPane(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent) { SetCursor(&cursor); }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CCursorPane>(stream, parent); }
    CHMICursor cursor;
};

TEST_F(StreamTest, CursorCommandsTuneTheCurrentCursor)
{
    CHMILayoutBuilder b;
    b.Add<CRecPane>('W')
        .Element(&CCursorPane::Create)
        .Point(0, 0)
        .Add<SetCursorFlagsCmd>(0x101)
        .Add<SetCursorNeighboursCmd>(std::uint8_t{2}, std::int16_t{7})
        .Element(&CCursorPane::Create)
        .Point(0, 0)
        .Add<SetCursorNeighboursCmd>(-2, 3, -1, 4)
        .End();
    CHMILayout layout(b.Take());

    std::unique_ptr<CHMIPane> root(BuildStream(&layout));

    ASSERT_NE(root, nullptr);
    auto* first = static_cast<CCursorPane*>(root->GetChildren().Head());
    auto* second = static_cast<CCursorPane*>(root->GetChildren().Tail());
    EXPECT_EQ(first->cursor.GetRefreshFlags(), 0x121);
    EXPECT_EQ(first->cursor.GetNeighbour(CHMICursor::kLeft), 7);
    EXPECT_EQ(first->cursor.GetNeighbour(CHMICursor::kUp), CHMICursor::kNeighbourNearest);
    EXPECT_EQ(second->cursor.GetNeighbour(CHMICursor::kUp), CHMICursor::kNeighbourNone);
    EXPECT_EQ(second->cursor.GetNeighbour(CHMICursor::kDown), 3);
    EXPECT_EQ(second->cursor.GetNeighbour(CHMICursor::kRight), 4);
    EXPECT_EQ(second->cursor.GetRefreshFlags(), CHMICursor::kDefaultRefreshFlags);
}

} // namespace

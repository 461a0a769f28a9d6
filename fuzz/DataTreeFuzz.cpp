// A data tree read from words that name texts and element factories: any
// words, including references past the tables and lists without their end.

#include "console/runtime/CDataStream.h"
#include "console/runtime/CDataTree.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

const char* const kTexts[] = {"MENU", "SCENE", "LIBRARY", "METER"};

std::unique_ptr<CDataTree> MakeElements()
{
    return std::make_unique<CDataTreeWithElements>();
}
std::unique_ptr<CDataTree> MakeStrings()
{
    return std::make_unique<CDataTreeWithStrings>();
}
std::unique_ptr<CDataTree> MakeLeaf()
{
    return std::make_unique<CDataTree>();
}
std::unique_ptr<CDataTree> MakeNothing()
{
    return nullptr;
}

const DataTreeFactory kFactories[] = {&MakeLeaf, &MakeStrings, &MakeNothing, &MakeElements};
const SDataTreeRefs kRefs{kTexts, kFactories};

// Reads every node's text and walks the children through the indexed access.
void Walk(const CDataTree& node, int depth)
{
    (void)node.GetText();
    for (std::int32_t i = 0; i < node.GetChildCount() && depth < 64; ++i) {
        (void)node.GetChildText(i);
        if (const CDataTree* child = node.GetChild(i)) {
            Walk(*child, depth + 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A size of 0 stands for a compiled-in table of unbounded size, which
    // only the build's own tables are.
    if (size == 0) {
        return 0;
    }
    CDataTreeWithElements root;
    CDataStreamTable stream(data, static_cast<std::uint32_t>(size));
    root.SetRefs(&kRefs);
    (void)root.ReadFromStream(stream, nullptr);
    Walk(root, 0);
    return 0;
}

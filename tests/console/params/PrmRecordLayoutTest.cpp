/*
 * Checks the byte offsets that prm::PrmFieldOffset computes from the record layouts. It covers
 * named places in scene blocks, parameters that have no place, instance strides in the system
 * records, and every place of every layout against the record size. SceneOffset pairs a block's
 * descriptor with its scene layout, so the tables can name a place by block, parameter and
 * sub-index alone. ExpectNoOverlap claims each byte that each place covers, so a field that runs
 * past the record end or onto another parameter fails. The last test strips the index from a copy
 * of each layout and requires the indexed lookup and the plain search to agree.
 */
#include "console/params/PrmRecordLayout.h"

#include "console/params/PrmDescriptors.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

using prm::PrmFieldOffset;

// Gives -1 when the block lacks either a descriptor for the pair or a scene layout, so a missing
// block reads like a missing place. Otherwise the descriptor's count bounds the sub-index, and
// kind is passed through unchanged. The port blocks 1 and 2 use kind; -1 means no kind.
int SceneOffset(int block, int param, int sub, int kind = -1)
{
    const SPrmDesc* d = prm::GetBlockPrmDesc(block, param, sub);
    const prm::SPrmRecordLayout* layout = prm::SceneBlockLayout(block);
    if (d == nullptr || layout == nullptr) {
        return -1;
    }
    return PrmFieldOffset(*layout, param, sub, d->count, kind);
}

// Expected offsets are written as sums so each part can be matched against the layout. Block 15
// answers sub-index 9 at its single place. Block 1 parameter 11 with kind 3 gives byte 1 for
// sub-indices 0 and 3 alike.
TEST(PrmRecordLayoutTest, DocumentedPlaces)
{
    const struct {
        int block;
        int param;
        int sub;
        int kind;
        int offset;
    } cases[] = {
        {4, 57, 3, -1, 96 + 4 + 24 + 1}, // CH band 3 type
        {4, 0, 5, -1, 5},
        {4, 3, 0, -1, 9},                // stereo link
        {4, 7, 0, -1, 11},               // solo
        {4, 8, 0, -1, 16},
        {4, 72, 7, -1, 132 + 42 + 2},    // AUX send 8 level
        {4, 86, 3, -1, 180 + 18 + 2},    // MTX send 4 level
        {4, 81, 0, -1, 204 + 2},
        {4, 42, 0, -1, 72 + 4},
        {4, 38, 0, -1, 32 + 38},
        {7, 42, 0, -1, 96 + 16},         // AUX compressor threshold in the dynamics
        {7, 3, 0, -1, 9},
        {7, 100, 0, -1, 148 + 4},
        {8, 98, 0, -1, 154},
        {19, 59, 7, -1, 18 + 4 + 56 + 4},
        {17, 101, 0, -1, 116 + 8},
        {17, 62, 0, -1, 86 + 1},
        {11, 5, 0, -1, 10},
        {11, 6, 31, -1, 12 + 31},
        {10, 8, 0, -1, 55},
        {13, 7, 1, -1, 276 + 6},
        {14, 7, 0, -1, 276},
        {5, 6, 0, -1, 2},
        {6, 3, 0, -1, 8},
        {6, 8, 7, -1, 12 + 7},
        {9, 14, 0, -1, 30},
        {16, 0, 1, -1, 4 + 2},
        {15, 5, 9, -1, 6},               // no sub-index: any addresses the value
        {3, 0, 7, -1, 0},
        {1, 11, 0, 3, 1},
        {1, 11, 3, 3, 1},                // every sub-index addresses one byte
        {1, 18, 14, 128, 15},
        {1, 17, 7, 5, 1},
        {2, 2, 3, 2, 5},
    };
    for (const auto& c : cases) {
        // Tags each failure with block/param/sub; otherwise the rows of the table could not be
        // told apart in the output.
        SCOPED_TRACE(testing::Message() << c.block << "/" << c.param << "/" << c.sub);
        EXPECT_EQ(SceneOffset(c.block, c.param, c.sub, c.kind), c.offset);
    }
}

TEST(PrmRecordLayoutTest, ParametersWithoutPlace)
{
    // Each call must give -1 in one of these cases: a descriptor without a field, a kind that
    // lacks the parameter, or a block's layout that does not hold that parameter. A sub-index
    // equal to the count also gives -1. Block 4 parameter 57 has a place at sub 3 but not at sub
    // 4, so its count is 4. A negative sub-index gives -1 too.
    EXPECT_EQ(SceneOffset(7, 4, 0), -1);   // AUX phase has a descriptor but no place
    EXPECT_EQ(SceneOffset(7, 10, 0), -1);
    EXPECT_EQ(SceneOffset(7, 49, 0), -1);  // buses keep no key-in filter
    EXPECT_EQ(SceneOffset(8, 3, 0), -1);
    EXPECT_EQ(SceneOffset(8, 72, 0), -1);
    EXPECT_EQ(SceneOffset(1, 1, 0, 3), -1); // kind 3 has no parameter 1
    EXPECT_EQ(SceneOffset(1, 11, 0, 128), -1);
    EXPECT_EQ(SceneOffset(2, 1, 0, 0), -1);
    EXPECT_EQ(SceneOffset(4, 57, 4), -1);  // past the band count
    EXPECT_EQ(SceneOffset(4, 0, -1), -1);
    EXPECT_EQ(SceneOffset(5, 0, 0), -1);   // oscillator fields are not talkback's
    EXPECT_EQ(SceneOffset(6, 4, 0), -1);
}

TEST(PrmRecordLayoutTest, SystemInstancesAndSecondRecord)
{
    const SPrmDesc* d25 = prm::SysParamDescriptor(25, 4);
    ASSERT_NE(d25, nullptr);
    // The two trailing arguments are an instance and an instance count. Instance 2 of 4 adds its
    // stride to the place, while instance 4 of 4 lies past the last one and gives -1.
    EXPECT_EQ(PrmFieldOffset(prm::SysRecordLayout(), 25, 4, d25->count, -1, 2, 4), 97 + 10 + 4);
    EXPECT_EQ(PrmFieldOffset(prm::SysRecordLayout(), 25, 4, d25->count, -1, 4, 4), -1);
    // Here the count is passed directly rather than taken from a descriptor; sub 15 is the last
    // valid one of 16.
    EXPECT_EQ(PrmFieldOffset(prm::SysRecordLayout(), 33, 15, 16), 146 + 90);
    EXPECT_EQ(PrmFieldOffset(prm::Sys2RecordLayout(), 71, 3, 16, -1, 1, 2), 42 + 24 + 3);
    EXPECT_EQ(PrmFieldOffset(prm::Sys2RecordLayout(), 67, 1, 2), 42 + 1);
    EXPECT_EQ(PrmFieldOffset(prm::UserRecordLayout(), 18, 15, 16), 190 + 60 + 2);
    EXPECT_EQ(PrmFieldOffset(prm::NetRecordLayout(), 10, 0, 1), 576);
    EXPECT_EQ(PrmFieldOffset(prm::NetStatusRecordLayout(), 20, 5, 6), 128);
    EXPECT_EQ(PrmFieldOffset(prm::OutChannelLibLayout(), 98, 0, 1), 162);
}

// Every place of every described (parameter, sub-index) lies inside the
// record, and no two parameters share a byte unless the record says so.
void ExpectNoOverlap(const prm::SPrmRecordLayout& layout, const char* name,
                     const SPrmDesc* (*descOf)(int param, int sub), int kind = -1, int instances = 1)
{
    SCOPED_TRACE(name);
    // Maps each byte claimed so far to the parameter and instance that claimed it. emplace fails
    // on a byte already present, which is how an overlap shows up, and the message names the
    // earlier owner.
    std::map<int, std::pair<int, int>> owner; // byte -> (param, instance)
    for (const prm::SPrmField& f : layout.fields) {
        // A field with a non-negative kind belongs to that kind only. Fields with a negative kind
        // are shared, so every pass checks them.
        if (f.kind >= 0 && f.kind != kind) {
            continue;
        }
        // The descriptor of sub-index 0 supplies both the width and the count, so every sub-index
        // of a parameter is taken to have the same width.
        const SPrmDesc* d = descOf(f.param, 0);
        ASSERT_NE(d, nullptr) << "no descriptor for " << f.param;
        const int width = PrmValueWidth(d);
        // A stride of 0 puts all sub-indices at one place, and an instance stride of 0 does the
        // same for instances, so that place is claimed once. For example, a field at offset 10
        // with stride 2, width 2 and count 3 claims bytes 10 to 15.
        const int subs = f.stride == 0 ? 1 : d->count;
        const int insts = f.instStride == 0 ? 1 : instances;
        for (int inst = 0; inst < insts; ++inst) {
            for (int s = 0; s < subs; ++s) {
                const int at = f.offset + s * f.stride + inst * f.instStride;
                // ASSERT_LE returns from this helper at the first place past the record end, so
                // later fields of the same layout go unchecked.
                ASSERT_LE(at + width, layout.size) << "parameter " << f.param << " sub " << s;
                for (int b = at; b < at + width; ++b) {
                    auto [it, fresh] = owner.emplace(b, std::make_pair(f.param, inst));
                    EXPECT_TRUE(fresh) << "byte " << b << " of parameter " << f.param << " also holds "
                                       << it->second.first;
                }
            }
        }
    }
}

// Adapters to the plain function-pointer signature that ExpectNoOverlap takes; the FX and GEQ ones
// go through the block lookup with a fixed block.
const SPrmDesc* Ch(int p, int s) { return prm::ChannelParamDescriptor(p, s); }
const SPrmDesc* Aux(int p, int s) { return prm::AuxParamDescriptor(p, s); }
const SPrmDesc* Main(int p, int s) { return prm::MainParamDescriptor(p, s); }
const SPrmDesc* Mtx(int p, int s) { return prm::MatrixParamDescriptor(p, s); }
const SPrmDesc* OutCh(int p, int s) { return prm::OutChannelParamDescriptor(p, s); }
const SPrmDesc* Mute(int p, int s) { return prm::MuteGroupParamDescriptor(p, s); }
const SPrmDesc* Dca(int p, int s) { return prm::DcaParamDescriptor(p, s); }
const SPrmDesc* Mon(int p, int s) { return prm::MonitorParamDescriptor(p, s); }
const SPrmDesc* Fx(int p, int s) { return prm::GetBlockPrmDesc(prm::kBlockFx, p, s); }
const SPrmDesc* Geq(int p, int s) { return prm::GetBlockPrmDesc(prm::kBlockGeq, p, s); }
const SPrmDesc* Sys(int p, int s) { return prm::SysParamDescriptor(p, s); }
const SPrmDesc* User(int p, int s) { return prm::UserParamDescriptor(p, s); }
const SPrmDesc* Net(int p, int s) { return prm::NetParamDescriptor(p, s); }
const SPrmDesc* InPort(int p, int s) { return prm::InputPortParamDescriptor(p, s); }
const SPrmDesc* OutPort(int p, int s) { return prm::OutputPortParamDescriptor(p, s); }

TEST(PrmRecordLayoutTest, RecordsHoldTheirParametersWithoutOverlap)
{
    ExpectNoOverlap(*prm::SceneBlockLayout(4), "CH", Ch);
    ExpectNoOverlap(*prm::SceneBlockLayout(7), "AUX", Aux);
    ExpectNoOverlap(*prm::SceneBlockLayout(8), "MAIN", Main);
    ExpectNoOverlap(*prm::SceneBlockLayout(17), "MTX", Mtx);
    ExpectNoOverlap(prm::OutChannelLibLayout(), "output channel", OutCh);
    ExpectNoOverlap(*prm::SceneBlockLayout(10), "mute group", Mute);
    ExpectNoOverlap(*prm::SceneBlockLayout(11), "DCA", Dca);
    ExpectNoOverlap(*prm::SceneBlockLayout(9), "monitor", Mon);
    ExpectNoOverlap(*prm::SceneBlockLayout(13), "FX", Fx);
    ExpectNoOverlap(*prm::SceneBlockLayout(14), "GEQ", Geq);
    // The two system layouts are walked over four and two instances and both take the system
    // descriptors; the two network layouts share the network descriptors.
    ExpectNoOverlap(prm::SysRecordLayout(), "system", Sys, -1, 4);
    ExpectNoOverlap(prm::Sys2RecordLayout(), "system 2", Sys, -1, 2);
    ExpectNoOverlap(prm::UserRecordLayout(), "user", User);
    ExpectNoOverlap(prm::NetRecordLayout(), "network", Net);
    ExpectNoOverlap(prm::NetStatusRecordLayout(), "network status", Net);
    for (int kind = 1; kind <= 5; ++kind) {
        // The raw parameter 18 overlays every kind's fields; leave it out.
        prm::SPrmRecordLayout l = *prm::SceneBlockLayout(1);
        // Copying all but the last field drops parameter 18, so that parameter must stay the last
        // field of the block 1 layout. The shared layout itself is left untouched.
        std::vector<prm::SPrmField> fields(l.fields.begin(), l.fields.end() - 1);
        l.fields = fields;
        ExpectNoOverlap(l, "input port", InPort, kind);
    }
    // The output port layout also loses its last field and is checked for kind 2 only.
    prm::SPrmRecordLayout out = *prm::SceneBlockLayout(2);
    std::vector<prm::SPrmField> outFields(out.fields.begin(), out.fields.end() - 1);
    out.fields = outFields;
    ExpectNoOverlap(out, "output port", OutPort, 2);
}

// The indexed tables answer as a search from the first field does.
TEST(PrmRecordLayoutTest, IndexedLookupsAnswerAsTheSearch)
{
    // Covers the six named layouts and every scene block from 1 to 19. Each block in that range
    // must have a layout here, whereas SceneOffset turns a missing one into -1.
    std::vector<const prm::SPrmRecordLayout*> layouts = {&prm::SysRecordLayout(), &prm::Sys2RecordLayout(),
                                                         &prm::UserRecordLayout(), &prm::NetRecordLayout(),
                                                         &prm::NetStatusRecordLayout(), &prm::OutChannelLibLayout()};
    for (int block = 1; block <= 19; ++block) {
        layouts.push_back(prm::SceneBlockLayout(block));
    }
    for (const prm::SPrmRecordLayout* layout : layouts) {
        ASSERT_NE(layout, nullptr);
        prm::SPrmRecordLayout searched = *layout;
        // With index cleared, the copy can only be answered by the search, so any difference
        // points at a wrong index entry.
        searched.index = nullptr;
        // The sweep includes -1 and 128 at its edges, so out-of-range parameters must agree too. A
        // fixed count of 8 keeps sub 7 valid, and the second comparison repeats each lookup for
        // instance 1 of 4.
        for (int param = -1; param <= 128; ++param) {
            for (int kind = -1; kind <= 5; ++kind) {
                for (const int sub : {0, 1, 7}) {
                    SCOPED_TRACE(testing::Message() << "param " << param << ", kind " << kind << ", sub " << sub);
                    EXPECT_EQ(prm::PrmFieldOffset(*layout, param, sub, 8, kind),
                              prm::PrmFieldOffset(searched, param, sub, 8, kind));
                    EXPECT_EQ(prm::PrmFieldOffset(*layout, param, sub, 8, kind, 1, 4),
                              prm::PrmFieldOffset(searched, param, sub, 8, kind, 1, 4));
                }
            }
        }
    }
}

} // namespace

/*
 * Tests CurrentInstance, which makes the most recently constructed object of a class the one that
 * the class's Get returns, until that object is destroyed. It can be used either as a base, as
 * SHolder does, or as a member, as SOther does. LiveCurrentInstances counts classes that have a
 * current instance, not objects.
 */
#include "common/CurrentInstance.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct SHolder : common::CurrentInstance<SHolder> {
    // The base is given this, so Get returns the SHolder itself.
    SHolder() : CurrentInstance(this) {}
};

struct SOther {
    // Used as a member, Get is reached through the CurrentInstance<SOther> type and not through
    // SOther.
    common::CurrentInstance<SOther> m_current{this};
};

TEST(CurrentInstanceTest, AnInstanceIsCurrentFromItsMakingToItsEnd)
{
    const std::size_t before = common::LiveCurrentInstances();
    EXPECT_EQ(SHolder::Get(), nullptr);
    {
        SHolder holder;
        EXPECT_EQ(SHolder::Get(), &holder);
        EXPECT_EQ(common::LiveCurrentInstances(), before + 1);
        SOther other;
        EXPECT_EQ(common::CurrentInstance<SOther>::Get(), &other);
        EXPECT_EQ(SHolder::Get(), &holder) << "each class has its own current instance";
        EXPECT_EQ(common::LiveCurrentInstances(), before + 2);
    }
    EXPECT_EQ(SHolder::Get(), nullptr);
    EXPECT_EQ(common::CurrentInstance<SOther>::Get(), nullptr);
    EXPECT_EQ(common::LiveCurrentInstances(), before);
}

TEST(CurrentInstanceTest, TheNewerOfTwoStaysCurrentWhenTheOlderGoes)
{
    const std::size_t before = common::LiveCurrentInstances();
    auto older = std::make_unique<SHolder>();
    auto newer = std::make_unique<SHolder>();
    EXPECT_EQ(SHolder::Get(), newer.get());
    // Two SHolder objects are alive, but the count goes up by one because it counts classes with a
    // current instance.
    EXPECT_EQ(common::LiveCurrentInstances(), before + 1) << "one class counts once";
    older.reset();
    EXPECT_EQ(SHolder::Get(), newer.get());
    newer.reset();
    EXPECT_EQ(SHolder::Get(), nullptr);
    EXPECT_EQ(common::LiveCurrentInstances(), before);
}

TEST(CurrentInstanceTest, TheNewerGoingFirstLeavesNoneCurrent)
{
    auto older = std::make_unique<SHolder>();
    auto newer = std::make_unique<SHolder>();
    newer.reset();
    // The older instance does not become current again: a route that a
    // newer instance replaced must not silently fall back to an older one.
    EXPECT_EQ(SHolder::Get(), nullptr);
    older.reset();
    EXPECT_EQ(SHolder::Get(), nullptr);
}

} // namespace

#pragma once

// The safe-walk rules both intrusive list families keep (the console's
// CObjAnchor and the desktop's LObjAnchor): a walk with First/Next survives
// members removed or added by the member being visited. One table of
// scenarios runs against each family, so the two cannot drift apart.
//
// A family supplies, as a struct:
//   using List = ...;   using Item = ...;  (Item(int) and an int `value`)
//   static Item* Head(const List&);  static Item* Tail(const List&);
//   static Item* Next(const Item&);   (the link, without touching the cursor)
//   static void Walk(List&, Fn visit);  (one walk of the family's kind;
//                                         SCursorWalk gives the First/Next one)

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace test {

struct SListAction {
    enum class Op { kRemove, kAppend, kInsertHead };
    int at;      // value of the member being visited
    Op op;
    int member;  // value of the member acted on
};

struct SListWalkCase {
    const char* name;
    std::vector<SListAction> actions;
    std::vector<int> visited;
    std::vector<int> after;
};

inline const std::vector<SListWalkCase>& ListWalkCases()
{
    using Op = SListAction::Op;
    static const std::vector<SListWalkCase> cases = {
        {"a plain walk", {}, {1, 2, 3}, {1, 2, 3}},
        {"the visited member removes itself", {{2, Op::kRemove, 2}}, {1, 2, 3}, {1, 3}},
        {"the member under the cursor is removed", {{1, Op::kRemove, 2}}, {1, 3}, {1, 3}},
        {"the tail is removed from the head", {{1, Op::kRemove, 3}}, {1, 2}, {1, 2}},
        {"the head is removed from the tail", {{3, Op::kRemove, 1}}, {1, 2, 3}, {2, 3}},
        {"every member is removed at the first", {{1, Op::kRemove, 1}, {1, Op::kRemove, 2}, {1, Op::kRemove, 3}},
         {1}, {}},
        {"an append before the tail is visited", {{1, Op::kAppend, 4}}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"an append at the tail is not", {{3, Op::kAppend, 4}}, {1, 2, 3}, {1, 2, 3, 4}},
        {"a new head is not visited", {{2, Op::kInsertHead, 4}}, {1, 2, 3}, {4, 1, 2, 3}},
        {"removed and appended again", {{1, Op::kRemove, 2}, {1, Op::kAppend, 2}}, {1, 3, 2}, {1, 3, 2}},
        {"the tail is removed and another appended", {{1, Op::kRemove, 3}, {1, Op::kAppend, 4}}, {1, 2, 4}, {1, 2, 4}},
    };
    return cases;
}

struct SCursorWalk {
    template <class List, class Fn>
    static void Walk(List& list, Fn visit)
    {
        for (auto* p = list.First(); p != nullptr; p = list.Next()) {
            visit(*p);
        }
    }
};

template <class Family>
class ListWalkBehaviour : public testing::Test {
protected:
    using List = typename Family::List;
    using Item = typename Family::Item;

    static std::vector<int> Values(const List& list)
    {
        std::vector<int> values;
        for (const Item* p = Family::Head(list); p != nullptr; p = Family::Next(*p)) {
            values.push_back(p->value);
        }
        return values;
    }
};

TYPED_TEST_SUITE_P(ListWalkBehaviour);

TYPED_TEST_P(ListWalkBehaviour, WalksSurviveChangesMadeByTheVisitedMember)
{
    using List = typename TypeParam::List;
    using Item = typename TypeParam::Item;
    for (const SListWalkCase& c : ListWalkCases()) {
        SCOPED_TRACE(c.name);
        std::array<Item, 4> items{Item(1), Item(2), Item(3), Item(4)};
        auto item = [&items](int value) { return &items[static_cast<std::size_t>(value - 1)]; };
        List list;
        for (int value : {1, 2, 3}) {
            list.Append(item(value));
        }
        std::vector<int> visited;
        TypeParam::Walk(list, [&](Item& visiting) {
            visited.push_back(visiting.value);
            for (const SListAction& action : c.actions) {
                if (action.at != visiting.value) {
                    continue;
                }
                switch (action.op) {
                case SListAction::Op::kRemove:
                    list.Remove(item(action.member));
                    break;
                case SListAction::Op::kAppend:
                    list.Append(item(action.member));
                    break;
                case SListAction::Op::kInsertHead:
                    list.InsertHead(item(action.member));
                    break;
                }
            }
        });
        EXPECT_EQ(visited, c.visited);
        EXPECT_EQ(this->Values(list), c.after);
        EXPECT_EQ(TypeParam::Head(list), c.after.empty() ? nullptr : item(c.after.front()));
        EXPECT_EQ(TypeParam::Tail(list), c.after.empty() ? nullptr : item(c.after.back()));
        while (Item* head = TypeParam::Head(list)) {
            list.Remove(head);
        }
    }
}

REGISTER_TYPED_TEST_SUITE_P(ListWalkBehaviour, WalksSurviveChangesMadeByTheVisitedMember);

} // namespace test

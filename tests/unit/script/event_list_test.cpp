#include <cstdlib>
#include <cstring>

#include "script_test_support.h"

namespace {

Event* MakeEvent(int32_t kind, const char16_t* text = nullptr) {
    auto* e = static_cast<Event*>(std::calloc(1, sizeof(Event)));
    e->kind = kind;
    if (text) {
        size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
        e->text = static_cast<char16_t*>(std::malloc(bytes));
        std::memcpy(e->text, text, bytes);
    }
    return e;
}

TEST_F(ScriptTest, AppendingKeepsTheOrderOfAppending) {
    Event* first = MakeEvent(Key);
    AppendEvent(context, first);
    EXPECT_EQ(context.head, first);
    Event* second = MakeEvent(Wait);
    Event* third = MakeEvent(CaptionOff);
    AppendEvent(context, second);
    AppendEvent(context, third);
    EXPECT_EQ(context.head, first);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->next, third);
    EXPECT_EQ(third->next, nullptr);
}

// Every text and event must be freed exactly once: the sanitizer build reports a leak or a
// double free.
TEST_F(ScriptTest, ClearingFreesTextsAndEventsAndNullsHeadAndCursor) {
    AppendEvent(context, MakeEvent(Description, u"Fireball"));
    AppendEvent(context, MakeEvent(Description));
    AppendEvent(context, MakeEvent(Caption, u"Go"));
    AppendEvent(context, MakeEvent(Caption));
    AppendEvent(context, MakeEvent(Key));
    context.cursor = context.head->next;
    ClearEvents(context);
    EXPECT_EQ(context.head, nullptr);
    EXPECT_EQ(context.cursor, nullptr);
    ClearEvents(context);  // an empty list is harmless
    EXPECT_EQ(context.head, nullptr);
}

TEST(ScriptContextAtStart, IsReadyWithAnEmptyList) {
    const ScriptContext scriptContext{};
    EXPECT_EQ(scriptContext.state, Ready);
    EXPECT_EQ(scriptContext.head, nullptr);
    EXPECT_EQ(scriptContext.cursor, nullptr);
    EXPECT_EQ(scriptContext.busy, 0u);
    EXPECT_STREQ(scriptContext.errorText, "");
    EXPECT_STREQ(scriptContext.listingText, "");
}

// What a playback frees at exit is checked by playback/at_exit_test.cpp, a program of its own.

// A parse rebuilds the list: the events and texts of the previous one are freed.
TEST_F(ScriptTest, EachParseReplacesThePreviousList) {
    ASSERT_EQ(Parse(u"\"one\" #1 \"two\" 6"), 0);
    ASSERT_EQ(Parse(u"\"three\""), 0);
    EXPECT_EQ(DescribeEvents(context), "Description(three)");
    ASSERT_EQ(Parse(u"\"x\" \"y\""), 1);
    EXPECT_EQ(context.head, nullptr);
}

// An allocator that fails from its n-th call on.
int allocationsLeft = 0;
void* FailingAllocate(size_t size) {
    if (allocationsLeft == 0) return nullptr;
    --allocationsLeft;
    return std::malloc(size);
}

struct AllocatorSwap {
    AllocatorSwap() { scriptAllocate = FailingAllocate; }
    ~AllocatorSwap() { scriptAllocate = std::malloc; }
};

// Running out of memory anywhere in a parse ends it as a failure without a message, with no
// partial list and nothing leaked; the next parse works as usual.
TEST_F(ScriptTest, RunningOutOfMemoryFailsTheParseCleanly) {
    const std::u16string command = u"\"Title\" (A1 B2) 6+A .. [12] #FF8000 \"Go\" # _ 0";
    const int allocations = 12;  // 2 texts and 10 events
    {
        AllocatorSwap swap;
        for (int n = 0; n < allocations; ++n) {
            SCOPED_TRACE(n);
            allocationsLeft = n;
            int result = Parse(command);
            EXPECT_EQ(result, 1);
            ExpectConsistent(result);
            EXPECT_STREQ(context.errorText, "");
        }
        allocationsLeft = allocations;
        EXPECT_EQ(Parse(command), 0);
    }
    EXPECT_EQ(DescribeEvents(context),
              "Description(Title) Let(A,1) Let(B,2) Key(6+) Key(A) Wait(2) Wait(12) "
              "Caption(#0080FF \"Go\") Caption(#FFFFFF) CaptionOff");
}

}  // namespace

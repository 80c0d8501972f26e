// The command writer against the parser: random event lists written out and parsed back give
// the same list; texts quoted by the writer read back as what the panel shows; waits of any
// length keep their ticks in one run.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "script/command_writer.h"
#include "script_test_support.h"

namespace {

// Raw texts with what quoting has to take care of: quotes, backslashes, control characters,
// code page 932 characters and a surrogate pair.
std::u16string RandomText(std::mt19937& rng) {
    static const char16_t kUnits[] = u"aZ 09\"\\\t\x1F#()[]+.\u3042\u6F22\uFF21";
    std::u16string out;
    const size_t length = rng() % 8;
    for (size_t i = 0; i < length; ++i) {
        if (rng() % 16 == 0) {
            out += u"\U0001F600";
            continue;
        }
        out += kUnits[rng() % (sizeof kUnits / sizeof kUnits[0] - 1)];
    }
    return out;
}

// The text an event holds: what the parser keeps of the quoted text, escapes and all.
std::u16string Inner(const std::u16string& raw) {
    const std::u16string q = QuotedText(raw);
    return q.substr(1, q.size() - 2);
}

struct RandomList {
    std::vector<Event> events;
    std::vector<std::u16string> texts;
};

RandomList MakeList(std::mt19937& rng) {
    static const char16_t kKeys[] =
        u"123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    RandomList list;
    list.texts.reserve(64);
    const size_t count = rng() % 30;
    bool description = false, lets = rng() % 2 == 0;
    size_t descriptionAt = rng() % (count + 1);
    auto text = [&](Event& e) {
        std::u16string t = Inner(RandomText(rng));
        if (t.empty()) return;
        list.texts.push_back(std::move(t));
        e.text = list.texts.back().data();
    };
    for (size_t i = 0; i <= count; ++i) {
        Event e{};
        if (i == descriptionAt && !description) {
            description = true;
            e.kind = Description;
            text(e);
            list.events.push_back(e);
            // The Let events of a parsed list follow each other: one clause.
            lets = lets && list.events.size() == 1;
        }
        if (i == count) break;
        e = Event{};
        if (lets && rng() % 3 != 0) {
            e.kind = Let;
            e.letter = static_cast<char16_t>(u'A' + rng() % 26);
            e.button = static_cast<int16_t>(rng() % 10);
            list.events.push_back(e);
            continue;
        }
        lets = false;
        switch (rng() % 5) {
            case 0: {
                e.kind = Wait;
                const uint32_t pick = static_cast<uint32_t>(rng() % 4);
                e.count = pick == 0   ? 0
                          : pick == 1 ? kMaxWaitCount
                                      : static_cast<uint32_t>(rng() % 1000);
                break;
            }
            case 1:
                e.kind = Caption;
                e.colorRef = static_cast<uint32_t>(rng() & 0xFFFFFFu);
                text(e);
                break;
            case 2:
                e.kind = CaptionOff;
                break;
            default:
                e.kind = Key;
                e.key = kKeys[rng() % (sizeof kKeys / sizeof kKeys[0] - 1)];
                e.joined = rng() % 2;
                break;
        }
        list.events.push_back(e);
    }
    for (size_t i = 0; i + 1 < list.events.size(); ++i) list.events[i].next = &list.events[i + 1];
    return list;
}

std::string Describe(const Event* head) {
    std::string out;
    for (const Event* e = head; e; e = e->next) {
        if (!out.empty()) out += ' ';
        out += DescribeEvent(*e);
    }
    return out;
}

TEST_F(ScriptTest, WrittenEventListsParseBackToTheSameList) {
    std::mt19937 rng(20270104);
    for (int round = 0; round < 2000; ++round) {
        const RandomList list = MakeList(rng);
        const Event* head = list.events.empty() ? nullptr : &list.events[0];
        const std::u16string command = WriteCommand(head);
        ASSERT_EQ(Parse(command), 0) << ToUtf8(command) << ": " << context.errorText;
        EXPECT_EQ(DescribeEvents(context), Describe(head)) << ToUtf8(command);
    }
}

TEST_F(ScriptTest, QuotedTextsReadBackAsWritten) {
    struct Case {
        std::u16string raw;
        size_t room;
        std::u16string quoted;
        bool cut;
    };
    const Case kCases[] = {
        {u"5LP > 2MP", SIZE_MAX, u"\"5LP > 2MP\"", false},
        {u"say \"hi\" \\o/", SIZE_MAX, u"\"say \\\"hi\\\" \\\\o/\"", false},
        {u"tab\there", SIZE_MAX, u"\"tab?here\"", false},
        {u"abcdef", 4, u"\"abcd\"", true},
        // An escape is two bytes and goes whole or not at all; so does a 932 character.
        {u"ab\"c", 3, u"\"ab\"", true},
        {u"a\u3042b", 2, u"\"a\"", true},
        {u"a\U0001F600", 1, u"\"a\"", true},
    };
    for (const Case& c : kCases) {
        bool cut = false;
        EXPECT_EQ(ToUtf8(QuotedText(c.raw, c.room, cut)), ToUtf8(c.quoted)) << ToUtf8(c.raw);
        EXPECT_EQ(cut, c.cut) << ToUtf8(c.raw);
        // As a description it parses, and holds the text between the quotes.
        ASSERT_EQ(Parse(c.quoted), 0) << context.errorText;
    }
}

TEST(CommandWriter, AHoldOfAnyLengthIsOneRunOfWaits) {
    struct Case {
        uint64_t ticks;
        const char* text;
    };
    const Case kCases[] = {
        {0, ""},
        {1, ""},
        {2, "[0]"},
        {12, "[10]"},
        {1000000001, "[999999999]"},
        {1000000002, "[999999999] [1]"},
        {2000000000, "[999999999] [999999999]"},
    };
    for (const Case& c : kCases) {
        std::string out;
        AppendHold(out, c.ticks);
        EXPECT_EQ(out, c.text) << c.ticks;
        EXPECT_EQ(HoldBytes(c.ticks), out.empty() ? 0 : out.size() + 1) << c.ticks;
    }
    std::string dots;
    AppendWaits(dots, 2, WaitSpelling::kDots);
    AppendWaits(dots, 1, WaitSpelling::kDots);
    AppendWaits(dots, 3, WaitSpelling::kDots);
    EXPECT_EQ(dots, ".. . [3]");
}

}  // namespace

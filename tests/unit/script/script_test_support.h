#pragma once
// Shared pieces of the script tests: a context of their own, freed after each test, and
// events written out in a short notation that a reader can check against a command.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "script/event_list.h"
#include "test_text.h"

// Key(6+) is a joined key; Caption(#BBGGRR "text") shows the stored COLORREF; null texts
// are written as Description() and Caption(#BBGGRR).
inline std::string DescribeEvent(const Event& e) {
    char colour[16];
    switch (e.kind) {
        case Description:
            return "Description(" + (e.text ? ToUtf8(e.text) : std::string()) + ")";
        case Let:
            return "Let(" + ToUtf8(std::u16string(1, e.letter)) + "," + std::to_string(e.button) +
                   ")";
        case Wait:
            return "Wait(" + std::to_string(e.count) + ")";
        case Key:
            return "Key(" + ToUtf8(std::u16string(1, e.key)) + (e.joined ? "+" : "") + ")";
        case Caption:
            std::snprintf(colour, sizeof colour, "#%06X", static_cast<unsigned>(e.colorRef));
            return std::string("Caption(") + colour +
                   (e.text ? " \"" + ToUtf8(e.text) + "\"" : std::string()) + ")";
        case CaptionOff:
            return "CaptionOff";
    }
    return "Kind(" + std::to_string(e.kind) + ")";
}

inline std::string DescribeEvents(const ScriptContext& context) {
    std::string out;
    for (const Event* e = context.head; e; e = e->next) {
        if (!out.empty()) out += ' ';
        out += DescribeEvent(*e);
    }
    return out;
}

class ScriptTest : public ::testing::Test {
protected:
    void TearDown() override { ClearEvents(context); }

    int Parse(const std::u16string& command) { return ParseScript(context, command.c_str()); }

    // What a reader of the context sees after a parse must hold whatever the command was.
    void ExpectConsistent(int result) {
        EXPECT_EQ(context.state, Ready);
        EXPECT_EQ(context.busy, 0u);
        EXPECT_EQ(context.errorText[kScriptTextSize - 1], '\0');
        EXPECT_EQ(context.listingText[kScriptTextSize - 1], '\0');
        if (result) {
            EXPECT_EQ(context.head, nullptr);
            EXPECT_EQ(context.cursor, nullptr);
            EXPECT_STREQ(context.listingText, "");
        } else {
            EXPECT_EQ(context.cursor, context.head);
            EXPECT_STREQ(context.errorText, "");
        }
    }

    ScriptContext context{};
};

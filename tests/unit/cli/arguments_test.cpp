// How kazanami-cli reads its words, from its tables: every option of every subcommand refused
// alike without its value or with one it does not take, -f read the same way everywhere, the
// options before a subcommand, and the forms of -o as their table names them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/option_table.h"
#include "cli/output_forms.h"
#include "cli/subcommands.h"
#include "cli_run.h"

namespace {

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// Each option of each subcommand's table, given last without its value, or (taking none) with
// one, is refused with its name, as wrong use, before anything is done.
TEST(Arguments, EveryOptionOfEveryTableIsRefusedAlikeWithoutItsValue) {
    size_t options = 0;
    for (const Subcommand& sub : kSubcommands) {
        for (const OptionShown& shown : sub.options()) {
            const Option& o = *shown.option;
            SCOPED_TRACE(std::string(sub.name) + " " + o.name);
            std::string said = "kazanami-cli: " + std::string(o.name);
            std::vector<std::string> args = {sub.name, o.name};
            if (!o.metavar) {
                if (o.name[1] != '-') continue;  // a short switch (-q) has no = form
                args[1] += "=1";
                said += " takes no value";
            } else if (std::strchr(shown.values, '|')) {
                // "a, b or c" of "a|b|c".
                std::string choices = shown.values;
                choices.replace(choices.rfind('|'), 1, " or ");
                for (size_t bar; (bar = choices.find('|')) != std::string::npos;)
                    choices.replace(bar, 1, ", ");
                said += " needs a value (" + choices + ")";
            } else {
                said += " needs a value";
            }
            CliRun r = Cli(args);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(FirstLine(r.err), said);
            EXPECT_EQ(r.out, "");
            ++options;
        }
    }
    EXPECT_GE(options, 30u);
}

// -f FILE is an option of every subcommand that reads a file of commands, read the same way.
TEST(Arguments, FileOptionIsReadTheSameWayByEverySubcommand) {
    const std::string file = Temp("lines.txt");
    std::ofstream(file) << "6\n";
    const struct {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"check", "-f"}, "-f needs a value"},
        {{"sheet", "-f"}, "-f needs a value"},
        {{"translate", "--game", "sf6", "-f"}, "-f needs a value"},
        {{"check", "-f=" + file}, "unknown option -f=" + file},
        {{"translate", "--game", "sf6", "-f=" + file}, "unknown option -f=" + file},
        {{"check", "-f", file, "6"}, "check takes a COMMAND or -f FILE, not both"},
        {{"check", "6", "-f", file}, "check takes a COMMAND or -f FILE, not both"},
        {{"sheet", "6", "-f", file, "-o", "x/"}, "sheet takes a COMMAND or -f FILE, not both"},
        {{"translate", "--game", "sf6", "5LP", "-f", file},
         "translate takes a NOTATION or -f FILE, not both"},
        {{"check", "6", "7"}, "check takes one COMMAND (quote it)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(FirstLine(r.err), "kazanami-cli: " + c.said);
    }
    // Anywhere among the words, and after the other options as before them.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check", "-f", file, "--strict"},
          std::vector<std::string>{"check", "--strict", "-f", file}}) {
        CliRun r = Cli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, file + ":1:\n  Key(6)\n");
    }
    // "--" ends the options of every subcommand: what follows is the COMMAND.
    CliRun dashed = Cli({"check", "--no-warnings", "--", "-f"});
    EXPECT_EQ(dashed.status, 0) << dashed.err;
    std::filesystem::remove(file);
}

// The options before a subcommand give what the subcommands' own give.
TEST(Arguments, ProgramOptionsGiveTheSubcommandsLists) {
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> same;  // a subcommand's words that print the same
    } lists[] = {
        {{"--skin", "list"}, {"render", "--skin", "list"}},
        {{"--skin=list"}, {"sheet", "--skin", "list"}},
        {{"--games"}, {"translate", "--games"}},
        {{"-h"}, {"--help"}},
        {{"help"}, {"--help"}},
    };
    for (const auto& c : lists) {
        SCOPED_TRACE(c.args[0]);
        CliRun r = Cli(c.args), same = Cli(c.same);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out, "");
        EXPECT_EQ(r.out, same.out);
    }
    const struct {
        std::vector<std::string> args;
        const char* said;
    } refused[] = {
        {{"--skin"}, "--skin needs a value"},
        {{"--skin", "arcade"}, "before a subcommand, --skin takes only list"},
        {{"--skin", ""},
         "--skin takes the name of a built-in skin or a skin file, not an empty word"},
        {{"--games", "--games"}, "--games takes nothing else"},
        {{"--games=1"}, "--games takes no value"},
        {{"--games", "--bogus"}, "unknown option --bogus"},
        {{"--skin=list", "x"}, ""},  // listed as it is read: nothing more is read
        {{"--bogus"}, "unknown subcommand --bogus"},
        {{"-"}, "unknown subcommand -"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        CliRun r = Cli(c.args);
        if (!*c.said) {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out, Cli({"--skin", "list"}).out);
            continue;
        }
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, std::string("kazanami-cli: ") + c.said + "\nTry 'kazanami-cli --help'.\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST(OutputForms, TheNameChoosesTheRowInEitherCase) {
    const struct {
        const char* path;
        const char* ending;  // null: no form
    } cases[] = {
        {"a.gif", ".gif"},   {"A.GIF", ".gif"}, {"x.tar.webp", ".webp"}, {"v.Mp4", ".mp4"},
        {"v.webm", ".webm"}, {"v.mov", ".mov"}, {"s.png", ".png"},       {"s.svg", ".svg"},
        {"frames/", "/"},    {"gif", nullptr},  {"x.jpg", nullptr},      {"", nullptr},
        {"x.gif/", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const OutputForm* form = FormOf(c.path);
        ASSERT_EQ(form != nullptr, c.ending != nullptr);
        if (form) {
            EXPECT_STREQ(form->ending, c.ending);
        }
    }
    // An existing folder is one without its slash.
    const std::string folder = Temp("held");
    std::filesystem::create_directories(folder);
    ASSERT_NE(FormOf(folder), nullptr);
    EXPECT_TRUE(IsFolder(*FormOf(folder)));
    std::filesystem::remove_all(folder);
}

// The words --form takes in each subcommand, as its table says for the documentation, are the
// forms' words that subcommand writes.
TEST(OutputForms, FormOptionValuesAreTheFormsWords) {
    const struct {
        const char* sub;
        bool (*pick)(const OutputForm&);
    } cases[] = {
        {"render", [](const OutputForm& f) { return (f.supports & kToStandardOutput) != 0; }},
        {"sheet", [](const OutputForm& f) { return f.sheet != SheetForm::kNone; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sub);
        const Subcommand* sub = nullptr;
        for (const Subcommand& s : kSubcommands)
            if (std::strcmp(s.name, c.sub) == 0) sub = &s;
        ASSERT_NE(sub, nullptr);
        std::string values;
        for (const OptionShown& o : sub->options())
            if (o.option == Opt("--form")) values = o.values;
        EXPECT_EQ(values, FormList(c.pick, &OutputForm::word, false, "|"));
        for (size_t bar; (bar = values.find('|')) != std::string::npos;)
            values.replace(bar, 1, " ");
        for (const char* word = values.c_str(); *word;) {
            const std::string one(word, std::strcspn(word, " "));
            ASSERT_NE(FormNamed(one), nullptr) << one;
            EXPECT_TRUE(c.pick(*FormNamed(one))) << one;
            word += one.size() + (word[one.size()] ? 1 : 0);
        }
    }
}

}  // namespace

// kazanami-cli sheet: its options, and one command's sheet or a sheet for every line of a file.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/command_check.h"
#include "cli/notation_input.h"
#include "cli/option_table.h"
#include "cli/output_file.h"
#include "cli/output_folder.h"
#include "cli/output_forms.h"
#include "cli/render.h"
#include "cli/sheet.h"
#include "cli/skin_option.h"
#include "cli/subcommands.h"
#include "cli/terminal_text.h"
#include "text/utf8.h"

namespace {

constexpr int kOk = kExitOk;
constexpr int kCommandError = kExitCommandError;
constexpr int kUsageError = kExitUsageOrIo;

struct SheetSettings {
    const GameProfile* game = nullptr;  // each COMMAND is this game's notation
    const SkinFile* skin = nullptr;
    std::string skinName;
    int scale = 2;
    int width = kSheetDefaultWidth;
    bool transparent = false;
    bool names = false;   // --steps writes the skin's button names
    bool strict = false;  // a command without a step, or a note, makes the exit status 1
    // --windows: the game whose input windows give each step its band and --steps its
    // earliest and latest; `notation` is the line a translated command comes from.
    const GameProfile* windows = nullptr;
    std::u16string notation;
};

// What one sheet came to.
struct SheetWritten {
    size_t steps = 0;
    bool strictFailed = false;  // under --strict: nothing to draw, or a note
    int width = 0, height = 0;  // of the picture, scaled
};

SheetLayout Layout(const ComboSteps& steps, const SheetSettings& s, SheetWritten& written) {
    SheetLayout layout = LayOutSheet(steps, s.width / s.scale);
    written.steps = steps.steps.size();
    written.width = layout.width * s.scale;
    written.height = layout.height * s.scale;
    return layout;
}

// With --windows, `text` (the translation of `notation` where that is given) judged by its
// windows: the slack of its steps, in `judged`; else null.
const std::vector<StepSlack>* JudgeSheet(const std::u16string& text, const SheetSettings& s,
                                         const std::u16string& notation, WindowJudgement& judged) {
    if (!s.windows) return nullptr;
    if (s.game && !notation.empty()) {
        JudgeNotationWindows(*s.windows, notation, text, judged);
    } else {
        JudgeCommandWindows(*s.windows, text.substr(0, text.find(u'\n')), judged);
    }
    return &judged.slack;
}

// Records the steps of `text` and, unless `path` is empty, writes its sheet there as `form`;
// with `printSteps` the steps go to standard output. No step is a warning, and the sheet is
// written all the same. The exit status (a parse error has been said by ReadCommand already;
// a write error is said here).
int MakeSheet(const std::u16string& text, const SheetSettings& s, const std::string& path,
              SheetForm form, bool printSteps, SheetWritten& written) {
    ComboSteps steps;
    Player player;
    ParseOutcome o = CaptureSteps(player, text, s.skin, s.skinName.c_str(), steps);
    if (o.failed) return kCommandError;
    written.steps = steps.steps.size();
    if (steps.steps.empty()) {
        SayNothingToDraw(nullptr, 1);
        written.strictFailed = written.strictFailed || s.strict;
    }
    WindowJudgement judged;
    const std::vector<StepSlack>* slack = JudgeSheet(text, s, s.notation, judged);
    if (printSteps)
        std::fputs(TerminalText(ComboStepsText(steps, s.names, slack), true).c_str(), stdout);
    if (path.empty()) return kOk;
    SheetLayout layout = Layout(steps, s, written);
    if (slack) AddSlackBands(layout, SlackOfSteps(steps, *slack));
    std::vector<uint8_t> bytes;
    std::string error;
    if (!EncodeSheet(player.panel, layout, form, s.scale, s.transparent, bytes, error)) {
        error = path + ": " + error;
    } else if (WriteWholeFile(path, bytes.data(), bytes.size(), error)) {
        return kOk;
    }
    TerminalPrintf(stderr, "kazanami-cli: %s\n", error.c_str());
    return kUsageError;
}

// The names of sheets in a folder: a safe file name ending in .png or .svg (line_0012.png,
// or one made from a title). Not sheets.txt, its lock, a hidden name or a path.
bool IsSheetName(const std::string& name) {
    return (EndsWith(name, ".png") || EndsWith(name, ".svg")) && name.size() > 4 &&
           IsSafeFileName(name);
}

// The list of the sheets that sheet -f wrote into a folder, each with its line.
const FolderManifest kSheetsManifest = {
    "sheets.txt", "# file line (sheets of kazanami-cli sheet -f)", IsSheetName};

bool BlankLine(const std::string& bytes) {
    for (char c : bytes)
        if (c != ' ' && c != '\t' && c != '\r') return false;
    return true;
}

// The stem of a line's sheet with --names-from-titles: its title as the sheet shows it, else
// the line's text, made safe; `numbered` where neither leaves anything.
std::string TitledStem(const ComboSteps& steps, const InputLine& line,
                       const std::string& numbered) {
    std::u16string title;
    if (!Utf8ToUtf16(Utf8From932(steps.title932), title) || SafeFileStem(title).empty()) {
        title = CommandText(line.kept);
        title = title.substr(0, title.find(u'\n'));
    }
    const std::string stem = SafeFileStem(title);
    return stem.empty() ? numbered : stem;
}

// sheet -f FILE -o FOLDER/: a sheet for every line that is not blank, named by its line (or,
// with `titled`, by its title or text, each name once in the folder), in an output folder
// whose manifest is sheets.txt: the folder then holds the sheets of this file in this form,
// and those of the other form that it held. A line that does not parse, or whose PNG would be
// too large, is that line's error and has no sheet.
int SheetsOfFile(const std::string& file, const std::string& folder, SheetForm form,
                 Encoding encoding, const SheetSettings& s, bool quiet, bool titled) {
    LineReader reader;
    reader.fd = OpenInput(file.c_str());
    if (reader.fd < 0) {
        TerminalPrintf(stderr, "kazanami-cli: %s: %s\n", file.c_str(), std::strerror(errno));
        return kUsageError;
    }
    OutputFolder out;
    std::string error;
    auto waiting = [quiet](const std::string& f) {
        if (!quiet) SayWaiting(f);
    };
    auto reclaimed = [quiet](const std::string& f, const std::vector<std::string>& names) {
        if (!quiet) SayReclaimed(f, names);
    };
    if (!OpenOutputFolder(folder, kSheetsManifest, out, error, waiting, reclaimed)) {
        close(reader.fd);
        TerminalPrintf(stderr, "kazanami-cli: %s\n", error.c_str());
        return kUsageError;
    }
    const char* extension = form == SheetForm::kSvg ? ".svg" : ".png";
    const char* other = form == SheetForm::kSvg ? ".png" : ".svg";
    int status = kOk;
    std::string list = std::string(kSheetsManifest.header) + "\n";
    size_t sheets = 0;
    uint64_t bytes = 0;
    bool failed = false;
    std::set<std::string> taken;  // the names given, in lower case
    InputLine line;
    for (uint64_t number = 1; !failed && ReadLine(reader, line); ++number) {
        if (BlankLine(line.kept) && line.length == line.kept.size()) continue;
        DecodeNote decoded;
        std::u16string text;
        size_t notes = 0;
        if (!ReadCommand(line, encoding, &file, number, text, s.game, &notes)) {
            status = kCommandError;
            continue;
        }
        ComboSteps steps;
        Player player;
        if (CaptureSteps(player, text, s.skin, s.skinName.c_str(), steps).failed) {
            status = kCommandError;
            continue;
        }
        char numbered[48];
        std::snprintf(numbered, sizeof numbered, "line_%04llu",
                      static_cast<unsigned long long>(number));
        const std::string name =
            titled ? UniqueFileName(TitledStem(steps, line, numbered), extension, taken)
                   : numbered + std::string(extension);
        if (steps.steps.empty()) SayNothingToDraw(&file, number);
        if (s.strict && (steps.steps.empty() || notes > 0)) status = kCommandError;
        SheetWritten written;
        SheetLayout layout = Layout(steps, s, written);
        WindowJudgement judged;
        std::u16string notation;
        if (s.game) notation = DecodeLine(line, encoding, decoded);
        if (const std::vector<StepSlack>* slack = JudgeSheet(text, s, notation, judged))
            AddSlackBands(layout, SlackOfSteps(steps, *slack));
        std::vector<uint8_t> sheet;
        if (form == SheetForm::kPng && !SheetPngFits(layout.width, layout.height, s.scale, error)) {
            TerminalPrintf(stderr, "%s:%llu: error: %s\n", file.c_str(),
                           static_cast<unsigned long long>(number), error.c_str());
            status = kCommandError;
            continue;
        }
        if (!EncodeSheet(player.panel, layout, form, s.scale, s.transparent, sheet, error)) {
            error = std::string(out.base).append(name).append(": ").append(error);
            failed = true;
        } else if (!StageFile(out, name, sheet.data(), sheet.size(), error)) {
            failed = true;
        } else {
            list += std::string(name) + " " + std::to_string(number) + "\n";
            ++sheets;
            bytes += sheet.size();
        }
    }
    close(reader.fd);
    if (!failed && reader.error) {
        error = file + ": " + std::strerror(reader.error);
        failed = true;
    }
    // The sheets of the other form stay, still listed as they were.
    for (const auto& [name, listed] : out.earlierLines) {
        struct stat st {};
        if (!failed && EndsWith(name, other) && lstat((out.base + name).c_str(), &st) == 0 &&
            S_ISREG(st.st_mode))
            list += listed + "\n";
    }
    if (failed || !CommitOutputFolder(out, list, error)) {
        AbandonOutputFolder(out);
        TerminalPrintf(stderr, "kazanami-cli: %s\n", error.c_str());
        return kUsageError;
    }
    if (!quiet) {
        TerminalPrintf(stderr, "kazanami-cli: wrote %zu sheet%s into %s (%llu bytes)\n", sheets,
                       sheets == 1 ? "" : "s", folder.c_str(),
                       static_cast<unsigned long long>(bytes));
    }
    return status;
}

bool SheetFile(const OutputForm& f) {
    return f.sheet != SheetForm::kNone;
}

// What sheet is told by its words.
struct SheetArgs : Operands {
    std::string out, skin, file, form;
    GameChoice game;
    GameChoice windows;  // --windows: the game whose input windows give the bands
    bool printSteps = false, quiet = false, namesFromTitles = false;
    SheetSettings settings;
    Encoding encoding = Encoding::kAuto;
};

const OptionUse<SheetArgs> kSheetOptions[] = {
    {Opt("-o"), [](SheetArgs& a, const std::string& v) { return a.out = v, kGoOn; }},
    {Opt("-f"), [](SheetArgs& a, const std::string& v) { return a.file = v, kGoOn; }},
    {Opt("--skin"), [](SheetArgs& a, const std::string& v) { return TakeSkin(v, a.skin); }},
    {Opt("--scale"),
     [](SheetArgs& a, const std::string& v) { return TakeScale(v, a.settings.scale); }},
    {Opt("--width"),
     [](SheetArgs& a, const std::string& v) {
         long n = 0;
         if (!ParseWholeNumber(v, 100, 100000, n))
             return Usage("--width takes a whole number of pixels from 100 to 100000");
         return a.settings.width = static_cast<int>(n), kGoOn;
     }},
    {Opt("--encoding"),
     [](SheetArgs& a, const std::string& v) { return TakeEncoding(v, a.encoding); }},
    {Opt("--form"),
     [](SheetArgs& a, const std::string& v) {
         const OutputForm* f = FormNamed(v);
         if (!f || !SheetFile(*f))
             return Usage("--form takes " + FormList(SheetFile, &OutputForm::word));
         return a.form = v, kGoOn;
     },
     "png|svg"},
    {Opt("--game"),
     [](SheetArgs& a, const std::string& v) { return TakeGame("--game", v, a.game); }},
    {Opt("--profile"),
     [](SheetArgs& a, const std::string& v) { return TakeGame("--profile", v, a.game); }},
    {Opt("--steps"), [](SheetArgs& a, const std::string&) { return a.printSteps = true, kGoOn; }},
    {Opt("--transparent"),
     [](SheetArgs& a, const std::string&) { return a.settings.transparent = true, kGoOn; }},
    {Opt("--names"),
     [](SheetArgs& a, const std::string&) { return a.settings.names = true, kGoOn; }},
    {Opt("--strict"),
     [](SheetArgs& a, const std::string&) { return a.settings.strict = true, kGoOn; }},
    {Opt("--names-from-titles"),
     [](SheetArgs& a, const std::string&) { return a.namesFromTitles = true, kGoOn; }},
    {Opt("-q"), [](SheetArgs& a, const std::string&) { return a.quiet = true, kGoOn; }},
    {Opt("--windows"),
     [](SheetArgs& a, const std::string& v) {
         if (a.windows.chosen) return Usage("--windows chooses one game: give it once");
         if (ChooseWindows(v, a.windows) != kExitOk) return kUsageError;
         return a.settings.windows = &a.windows.profile, kGoOn;
     }},
};

// The form of the sheets: OUT's, or -f's in --form's; kNone with --steps alone. The exit
// status of wrong use where the words do not go together, else kGoOn.
int SheetFormOf(const SheetArgs& a, SheetForm& form) {
    const bool fromFile = !a.file.empty();
    form = SheetForm::kNone;
    if (fromFile && !a.words.empty()) return Usage("sheet takes a COMMAND or -f FILE, not both");
    if (!fromFile && a.words.empty()) return Usage("sheet needs a COMMAND or -f FILE");
    if (fromFile && a.printSteps) return Usage("--steps takes one COMMAND, not -f FILE");
    if (a.settings.names && !a.printSteps) return Usage("--names is for --steps");
    if (a.namesFromTitles && !fromFile) return Usage("--names-from-titles is for -f FILE");
    if (!fromFile && !a.form.empty())
        return Usage("--form is for -f FILE; the form of OUT comes from its name");
    if (a.out.empty() && !a.printSteps)
        return Usage(fromFile ? "sheet -f needs -o FOLDER/" : "sheet needs -o OUT (or --steps)");
    const OutputForm* out = a.out.empty() ? nullptr : FormOf(a.out);
    if (fromFile) {
        form = FormNamed(a.form.empty() ? "png" : a.form)->sheet;
        if (!out || !IsFolder(*out)) {
            TerminalPrintf(stderr,
                           "kazanami-cli: %s: sheet -f writes a sheet a line into a folder; -o "
                           "takes a folder NAME/\n",
                           a.out.c_str());
            return kUsageError;
        }
    } else if (!a.out.empty()) {
        if (!out || !SheetFile(*out)) {
            TerminalPrintf(stderr, "kazanami-cli: %s: not a form sheet writes; -o takes %s\n",
                           a.out.c_str(), FormList(SheetFile, &OutputForm::listed).c_str());
            return kUsageError;
        }
        form = out->sheet;
    }
    if (std::string what = a.out.empty() ? "" : WhatIsThere(a.out, fromFile); !what.empty()) {
        TerminalPrintf(stderr, "kazanami-cli: %s: %s\n", a.out.c_str(), what.c_str());
        return kUsageError;
    }
    return kGoOn;
}

}  // namespace

std::vector<OptionShown> SheetOptionsShown() {
    return ShownOptions(kSheetOptions);
}

int RunSheet(int argc, char** argv) {
    SheetArgs a;
    if (int status = ReadArguments("sheet", "COMMAND", kSheetOptions, argc, argv, a);
        status != kGoOn)
        return status;
    SheetForm form = SheetForm::kNone;
    if (int status = SheetFormOf(a, form); status != kGoOn) return status;

    SheetSettings& settings = a.settings;
    if (a.game.chosen) settings.game = &a.game.profile;
    SkinFile skin;
    if (!a.skin.empty()) {
        if (int status = OpenSkin(a.skin, skin, settings.skinName)) return status;
        settings.skin = &skin;
    } else {
        GameSkin(a.game, skin, settings.skinName, settings.skin);
    }
    if (!a.file.empty())
        return SheetsOfFile(a.file, a.out, form, a.encoding, settings, a.quiet, a.namesFromTitles);

    std::u16string text;
    size_t notes = 0;
    if (!TypedCommand(a.words[0], a.encoding, text, settings.game, &notes, a.quiet))
        return kCommandError;
    if (settings.game && !Utf8ToUtf16(a.words[0], settings.notation)) settings.notation.clear();
    SheetWritten written;
    written.strictFailed = settings.strict && notes > 0;
    if (int status = MakeSheet(text, settings, a.out, form, a.printSteps, written); status != kOk)
        return status;
    const int status = written.strictFailed ? kCommandError : kOk;
    if (a.out.empty() || a.quiet) return status;
    std::error_code e;
    TerminalPrintf(stderr, "kazanami-cli: wrote %s (%zu step%s, %dx%d, %llu bytes)\n",
                   a.out.c_str(), written.steps, written.steps == 1 ? "" : "s", written.width,
                   written.height,
                   static_cast<unsigned long long>(std::filesystem::file_size(a.out, e)));
    return status;
}

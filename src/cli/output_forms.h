#pragma once
// The forms kazanami-cli writes, one row each: the ending of the name that chooses it, how
// messages name it, what writes it (render's writer, sheet's form) and what it can hold. The
// form of -o comes from its name alone (a folder also by being one), and every message that
// lists forms is made from these rows.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cli/frame_writers.h"
#include "cli/sheet.h"
#include "cli/video_writer.h"

// What a playback is written with: where, and how.
struct WriteRequest {
    std::string path;                       // a file or a folder; standard output's name
    std::vector<uint8_t>* bytes = nullptr;  // not null: the bytes for standard output, no file
    const Playback* playback = nullptr;
    OutputSettings settings;
    WriteProgress progress = nullptr;
    FolderWait waiting;         // a folder: told when another run is writing into it
    FolderReclaimed reclaimed;  // a folder: told what a killed run had left there, now removed
};

struct OutputForm;

// Writes `request` as `form`, setting `pictures` to the number of pictures the output holds:
// false with the reason (naming the file).
using RenderWriter = bool (*)(const WriteRequest& request, const OutputForm& form, size_t& pictures,
                              std::string& error);

// What a form can hold, besides the pictures.
enum OutputSupport : unsigned {
    kToStandardOutput = 1,   // -o - writes it (--form names it)
    kAlpha = 2,              // transparency (--transparent)
    kMergedShortFrames = 4,  // --merge-short
    kFrameRate = 8,          // --fps
};

struct OutputForm {
    const char* ending;   // of the name: ".gif"; "/" for a folder
    const char* word;     // --form's word for it: "gif"
    const char* listed;   // as -o's forms are listed: "NAME.gif", "a folder NAME/ for PNG frames"
    const char* held;     // what it holds, in a list: "NAME.gif", "PNG frames"
    const char* written;  // what is written, in a message: "a GIF"
    RenderWriter render;  // null: render does not write it
    const VideoForm* video;  // a video's container and codec
    SheetForm sheet;         // kNone: sheet does not write it
    unsigned supports;       // OutputSupport
};

extern const std::span<const OutputForm> kOutputForms;

// The form `path` names (a name ending as a row's, or a folder: ending in '/' or an existing
// one); null for none.
const OutputForm* FormOf(const std::string& path);

// The form whose --form word is `word`; null for none.
const OutputForm* FormNamed(const std::string& word);

// Whether `form` is a folder of files.
bool IsFolder(const OutputForm& form);

// The forms that `pick` takes, in the rows' order (videos first with `videosFirst`), each named
// by its `name`, listed "A, B or C" (`last` joins the last two).
std::string FormList(bool (*pick)(const OutputForm&), const char* OutputForm::*name,
                     bool videosFirst = false, const char* last = " or ");

/*
 * Keeps the table of output forms and answers questions from it. Each row ties a name ending to
 * the function that writes it and to flags for what it can hold; FormOf and FormNamed return
 * pointers to rows, and the caller starts the writing through the row's render pointer. The small
 * adapters give the different writers one signature, and FormList builds message text from the
 * same rows.
 */
#include "cli/output_forms.h"

#include <sys/stat.h>

#include "cli/arguments.h"

namespace {

bool WriteGifForm(const WriteRequest& r, const OutputForm&, size_t& pictures, std::string& error) {
    if (r.bytes)
        return EncodeGif(r.path, *r.playback, r.settings, *r.bytes, error, r.progress, &pictures);
    return WriteGif(r.path, *r.playback, r.settings, error, r.progress, &pictures);
}

bool WriteWebpForm(const WriteRequest& r, const OutputForm&, size_t& pictures, std::string& error) {
    if (r.bytes)
        return EncodeWebp(r.path, *r.playback, r.settings, *r.bytes, error, r.progress, &pictures);
    return WriteWebp(r.path, *r.playback, r.settings, error, r.progress, &pictures);
}

bool WriteVideoForm(const WriteRequest& r, const OutputForm& form, size_t& pictures,
                    std::string& error) {
    // Set before the writing starts, so the count is there even when WriteVideo fails. The row
    // must have a non-null video, as form.video is dereferenced.
    pictures = static_cast<size_t>(VideoFrameCount(*r.playback, r.settings));
    return WriteVideo(r.path, *form.video, *r.playback, r.settings, error, r.progress);
}

bool WritePngFramesForm(const WriteRequest& r, const OutputForm&, size_t& pictures,
                        std::string& error) {
    pictures = r.playback->frames.size();
    return WritePngFrames(r.path, *r.playback, r.settings, error, r.progress, r.waiting,
                          r.reclaimed);
}

// In this order the messages list them.
const OutputForm kForms[] = {
    {".gif", "gif", "NAME.gif", "NAME.gif", "a GIF", WriteGifForm, nullptr, SheetForm::kNone,
     kToStandardOutput | kAlpha | kMergedShortFrames},
    {".webp", "webp", "NAME.webp", "NAME.webp", "a WebP", WriteWebpForm, nullptr, SheetForm::kNone,
     kToStandardOutput | kAlpha},
    {".mp4", "mp4", "NAME.mp4", "NAME.mp4", "an H.264 video", WriteVideoForm, &kMp4Video,
     SheetForm::kNone, kFrameRate},
    {".webm", "webm", "NAME.webm", "NAME.webm", "a VP9 video", WriteVideoForm, &kWebmVideo,
     SheetForm::kNone, kFrameRate | kAlpha},
    {".mov", "mov", "NAME.mov", "NAME.mov", "a ProRes video", WriteVideoForm, &kMovVideo,
     SheetForm::kNone, kFrameRate | kAlpha},
    {"/", "", "a folder NAME/ for PNG frames", "PNG frames", "PNG frames", WritePngFramesForm,
     nullptr, SheetForm::kNone, kAlpha},
    {".png", "png", "NAME.png", "NAME.png", "a PNG picture", nullptr, nullptr, SheetForm::kPng,
     kAlpha},
    {".svg", "svg", "NAME.svg", "NAME.svg", "an SVG picture", nullptr, nullptr, SheetForm::kSvg,
     kAlpha},
};

}  // namespace

const std::span<const OutputForm> kOutputForms = kForms;

const OutputForm* FormOf(const std::string& path) {
    const OutputForm* folder = nullptr;
    for (const OutputForm& f : kOutputForms) {
        // The folder row is only remembered here, so a file ending wins over it: an existing
        // folder named "x.gif" still gives the GIF row.
        if (IsFolder(f)) {
            folder = &f;
        } else if (EndsWith(path, f.ending)) {
            return &f;
        }
    }
    // The emptiness test must come before back(). stat follows links, so a link to a folder counts
    // as a folder.
    struct stat st {};
    if (!path.empty() &&
        (path.back() == '/' || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))))
        return folder;
    return nullptr;
}

const OutputForm* FormNamed(const std::string& word) {
    // The folder row's word is empty; testing *f.word keeps an empty `word` from matching it.
    for (const OutputForm& f : kOutputForms)
        if (*f.word && word == f.word) return &f;
    return nullptr;
}

bool IsFolder(const OutputForm& form) {
    return form.ending[0] == '/';
}

std::string FormList(bool (*pick)(const OutputForm&), const char* OutputForm::*name,
                     bool videosFirst, const char* last) {
    std::vector<const char*> names;
    // With videosFirst, pass 0 takes the video rows and pass 1 the others. Without it only pass 1
    // runs and takes whatever `pick` accepts.
    for (int pass = videosFirst ? 0 : 1; pass < 2; ++pass)
        for (const OutputForm& f : kOutputForms)
            if (pick(f) && (!videosFirst || (pass == 0) == (f.video != nullptr)))
                names.push_back(f.*name);
    std::string list;
    // One name stands alone, two give "A or B", three "A, B or C"; no names give an empty string.
    for (size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? last : ", ") + std::string(names[i]);
    return list;
}

/*
 * Turns a Playback into an animated GIF, an animated WebP or a folder of numbered PNG pictures
 * with a timing list. A GIF is planned first, from timings and pictures together, and PutGif then
 * stores the plan through giflib, into an open file or a byte vector. A WebP is built in memory
 * and reaches the disk only when whole. Ticks count from 1, so the WebP and PNG times are taken
 * from startTick - 1. The GIF file and the PNG folder are opened first and put in place last.
 */
#include "cli/frame_writers.h"

#include <gif_lib.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unordered_map>

#include "cli/output_file.h"
#include "cli/sheet.h"
#include "display/picture.h"
#include "playback/gif_plan.h"

namespace {

ColorMapObject* MakeColorMap(const GifPalette& p) {
    // giflib makes a colour map only in sizes that are powers of two, so the size is rounded up: 5
    // colours give 8 entries, the last three black. One colour still gets two entries.
    int size = 2;
    while (size < static_cast<int>(p.colors.size())) size *= 2;
    std::vector<GifColorType> colors(static_cast<size_t>(size), GifColorType{0, 0, 0});
    for (size_t i = 0; i < p.colors.size(); ++i) {
        colors[i] = GifColorType{static_cast<GifByteType>(p.colors[i] >> 16),
                                 static_cast<GifByteType>(p.colors[i] >> 8),
                                 static_cast<GifByteType>(p.colors[i])};
    }
    return GifMakeMapObject(size, colors.data());
}

// Writes the graphic control block, which applies to the image that follows it, so it has to come
// right before that image's PutRect.
bool PutDelay(GifFileType* gif, const GifPlan& plan, const GifPlanFrame& frame) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = plan.clearsEachFrame ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = static_cast<int>(frame.delay);
    gcb.TransparentColor =
        plan.palette.transparent < 0 ? NO_TRANSPARENT_COLOR : plan.palette.transparent;
    GifByteType ext[4];
    size_t n = EGifGCBToExtension(&gcb, ext);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext) == GIF_OK;
}

// The frame's rectangle of its picture, both enlarged `scale` times.
bool PutRect(GifFileType* gif, const std::vector<uint32_t>& picture, int width, const GifPlan& plan,
             GifRect r, int scale) {
    const int w = r.width * scale;
    if (EGifPutImageDesc(gif, r.left * scale, r.top * scale, w, r.height * scale, false, nullptr) !=
        GIF_OK)
        return false;
    std::vector<GifPixelType> row(static_cast<size_t>(w));
    for (int y = r.top; y < r.top + r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            const uint8_t index =
                GifIndex(plan.palette, picture[static_cast<size_t>(y) * width + r.left + x]);
            // One picture pixel fills `scale` entries: with scale 3, x = 2 fills entries 6 to 8.
            // The finished row is then put `scale` times, which enlarges it downwards.
            std::fill_n(row.begin() + static_cast<ptrdiff_t>(x) * scale, scale, index);
        }
        for (int k = 0; k < scale; ++k)
            if (EGifPutLine(gif, row.data(), w) != GIF_OK) return false;
    }
    return true;
}

std::string GifError(const std::string& path, int code) {
    // A failed write says why in errno (a full disk, a file size limit).
    if ((code == E_GIF_ERR_WRITE_FAILED || code == E_GIF_ERR_DISK_IS_FULL ||
         code == E_GIF_ERR_CLOSE_FAILED) &&
        errno != 0)
        return path + ": " + std::strerror(errno);
    return path + ": " + (GifErrorString(code) ? GifErrorString(code) : "GIF error");
}

}  // namespace

std::vector<GifFrameTiming> GifTimings(const Playback& playback, const OutputSettings& settings) {
    std::vector<uint64_t> starts;
    starts.reserve(playback.frames.size());
    for (const Frame& f : playback.frames) starts.push_back(f.startTick);
    return GifTimings(starts, playback.totalTicks, settings.rate, settings.shortFrames);
}

std::string TickLengthText(TickRate rate) {
    // Whole milliseconds are shown as such: 2/125 s is 2000 / 125, "16 ms". For 1/60 s the
    // division leaves 40, so the fraction itself is given.
    if (rate.seconds * 1000 % rate.per == 0)
        return std::to_string(rate.seconds * 1000 / rate.per) + " ms";
    return std::to_string(rate.seconds) + "/" + std::to_string(rate.per) + " s";
}

namespace {

// Puts the whole GIF into `gif` and closes it; false with the reason naming `name`. `pictures`
// (if given) is set to the number of pictures stored.
bool PutGif(GifFileType* gif, const std::string& name, const Playback& playback,
            const OutputSettings& settings, std::string& error, WriteProgress progress,
            size_t* storedPictures) {
    const int scale = settings.scale;
    const int width = playback.width * scale;
    const int height = playback.height * scale;
    const std::vector<GifFrameTiming> timings = GifTimings(playback, settings);
    GifPlanner planner = StartGifPlan(timings, playback.width, playback.height, playback.alpha);
    // The planner sees the pictures in the order of the timings, through t.frame, and all of them
    // before FinishGifPlan, as one palette serves the whole file.
    for (const GifFrameTiming& t : timings)
        AddGifPicture(planner, playback.frames[t.frame].pixels.data());
    const GifPlan plan = FinishGifPlan(planner);

    int code = 0;
    // The extension blocks below belong to GIF89a. The version goes out with the screen
    // descriptor, so it is set before.
    EGifSetGifVersion(gif, true);
    ColorMapObject* map = MakeColorMap(plan.palette);
    const int background = plan.palette.transparent < 0 ? 0 : plan.palette.transparent;
    bool ok = EGifPutScreenDesc(gif, width, height, 8, background, map) == GIF_OK;
    // giflib keeps its own copy of the map, so this one is freed whether or not the call
    // succeeded.
    GifFreeMapObject(map);
    // Loop for ever.
    static const GifByteType kLoop[3] = {1, 0, 0};
    // The application block that players read for looping: a sub-block number 1, then a 16-bit
    // count, low byte first, where 0 means without end. It stands before the first picture.
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, kLoop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;

    errno = 0;
    size_t stored = 0, pictures = 0;
    for (size_t i = 0; ok && i < plan.frames.size(); ++i) {
        const GifPlanFrame& frame = plan.frames[i];
        // An opaque repeat is one pixel of the file, whatever the scale.
        const int rectScale = frame.repeat && !plan.clearsEachFrame ? 1 : scale;
        ok = PutDelay(gif, plan, frame) && PutRect(gif, playback.frames[frame.picture].pixels,
                                                   playback.width, plan, frame.rect, rectScale);
        // `stored` counts image blocks, repeats included, while `pictures` moves on only when the
        // next frame is no repeat. A plan of four frames, the third a repeat, stores 4 and reports
        // progress after the first, third and fourth.
        ++stored;
        // A picture is done once its last repeat is.
        if (progress && (i + 1 == plan.frames.size() || !plan.frames[i + 1].repeat))
            progress(++pictures, timings.size());
    }
    // gif->Error has to be read here, since EGifCloseFile frees `gif`. The close is made after a
    // failure too, but then leaves the first reason standing.
    if (!ok) error = GifError(name, gif->Error);
    // Closing flushes the last bytes: a full disk may show only here.
    if (EGifCloseFile(gif, &code) != GIF_OK && ok) {
        error = GifError(name, code);
        ok = false;
    }
    if (ok && storedPictures) *storedPictures = stored;
    return ok;
}

// giflib's output into a byte vector (the GIF's user data).
int AppendGifBytes(GifFileType* gif, const GifByteType* bytes, int size) {
    auto& out = *static_cast<std::vector<uint8_t>*>(gif->UserData);
    out.insert(out.end(), bytes, bytes + size);
    // giflib takes a count other than `size` as a failed write.
    return size;
}

}  // namespace

bool WriteGif(const std::string& path, const Playback& playback, const OutputSettings& settings,
              std::string& error, WriteProgress progress, size_t* pictures) {
    int code = 0;
    OutputFile out;
    if (!OpenOutput(path, out, error)) return false;
    GifFileType* gif = EGifOpenFileHandle(out.fd, &code);
    if (!gif) {
        AbandonOutput(out);
        error = GifError(path, code);
        return false;
    }
    // giflib closes the file, whatever comes of it.
    const bool put = PutGif(gif, path, playback, settings, error, progress, pictures);
    // CloseOutput stands first so that it is called even when PutGif failed. Either failure
    // abandons the output, and PutOutputInPlace is reached only after both succeed.
    if (!CloseOutput(out, error, true) || !put) {
        AbandonOutput(out);
        return false;
    }
    return PutOutputInPlace(out, error);
}

bool EncodeGif(const std::string& name, const Playback& playback, const OutputSettings& settings,
               std::vector<uint8_t>& bytes, std::string& error, WriteProgress progress,
               size_t* pictures) {
    bytes.clear();
    int code = 0;
    // `bytes` is handed over as the user data AppendGifBytes writes to, so it must outlive the
    // handle, which PutGif closes. After a failure it may hold part of a GIF.
    GifFileType* gif = EGifOpen(&bytes, AppendGifBytes, &code);
    if (!gif) {
        error = GifError(name, code);
        return false;
    }
    return PutGif(gif, name, playback, settings, error, progress, pictures);
}

namespace {
// The longest duration a WebP frame holds, in milliseconds (24 bits).
constexpr uint64_t kMaxWebpDuration = (1u << 24) - 1;
}  // namespace

bool EncodeWebp(const std::string& name, const Playback& playback, const OutputSettings& settings,
                std::vector<uint8_t>& bytes, std::string& error, WriteProgress progress,
                size_t* pictures) {
    bytes.clear();
    const int scale = settings.scale;
    const uint64_t totalMs = TickTime(playback.totalTicks, settings.rate, 1000);
    if (totalMs > static_cast<uint64_t>(INT_MAX)) {
        error =
            name +
            ": the playback is too long for an animated WebP (its times are 31-bit milliseconds)";
        return false;
    }
    const int width = playback.width * scale;
    const int height = playback.height * scale;
    WebPAnimEncoderOptions options;
    WebPConfig config;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config)) {
        error = "libwebp version mismatch";
        return false;
    }
    options.anim_params.loop_count = 0;
    options.anim_params.bgcolor = playback.alpha ? 0x00FFFFFFu : 0xFFFFFFFFu;
    options.allow_mixed = 0;
    // Lossless with `exact` keeps each pixel's colour, also under full transparency. `quality` and
    // `method` then only trade time for size.
    config.lossless = 1;
    config.exact = 1;
    config.method = 4;
    config.quality = 75;
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
    if (!encoder) {
        error = name + ": cannot start the WebP encoder";
        return false;
    }
    bool ok = true;
    WebPPicture picture;
    for (size_t i = 0; ok && i < playback.frames.size(); ++i) {
        const Frame& f = playback.frames[i];
        std::vector<uint32_t> pixels =
            ScalePicture(f.pixels, playback.width, playback.height, scale);
        if (!playback.alpha)
            for (uint32_t& p : pixels) p |= 0xFF000000u;  // opaque
        // Init resets the picture and so comes before the fields are set. use_argb and the size
        // have to be there before WebPPictureAlloc, which picks and sizes the buffer by them.
        ok = WebPPictureInit(&picture) != 0;
        picture.use_argb = 1;
        picture.width = width;
        picture.height = height;
        ok = ok && WebPPictureAlloc(&picture);
        if (ok) {
            // Copied row by row because argb_stride may be wider than the picture, while `pixels`
            // has no gaps.
            for (int y = 0; y < height; ++y)
                std::memcpy(picture.argb + static_cast<size_t>(y) * picture.argb_stride,
                            pixels.data() + static_cast<size_t>(y) * width,
                            static_cast<size_t>(width) * 4);
            // A frame of 2^24 ms or more does not fit the format's duration field: its picture
            // is added again within each such span, and the encoder, which merges a repeat into
            // the frame before it, stores the repeats it needs.
            const uint64_t start = TickTime(f.startTick - 1, settings.rate, 1000);
            const uint64_t end = TickTime(f.startTick - 1 + f.ticks, settings.rate, 1000);
            // A frame from 0 to 20000000 ms is added at 0 and again at 16777215. One whose start
            // and end round to the same millisecond is not added at all.
            for (uint64_t at = start; ok && at < end; at += kMaxWebpDuration) {
                ok = WebPAnimEncoderAdd(encoder, &picture, static_cast<int>(at), &config) != 0;
            }
            WebPPictureFree(&picture);
        }
        if (progress) progress(i + 1, playback.frames.size());
    }
    WebPData data;
    WebPDataInit(&data);
    // The null picture ends the animation; its time, totalMs, is what gives the last frame its
    // duration.
    ok = ok && WebPAnimEncoderAdd(encoder, nullptr, static_cast<int>(totalMs), nullptr) &&
         WebPAnimEncoderAssemble(encoder, &data);
    if (!ok) {
        // The message belongs to the encoder, so it is copied into `error` before the encoder is
        // deleted.
        const char* why = WebPAnimEncoderGetError(encoder);
        error = name + ": " + (why && *why ? why : "WebP encoding failed");
    }
    WebPAnimEncoderDelete(encoder);
    if (ok && pictures) {
        // The encoder chose which repeats to store: the file says how many frames it has.
        *pictures = 0;
        // With 0 the mux reads `data` in place instead of copying it, so it is deleted before
        // WebPDataClear. If the count cannot be read, `pictures` stays 0.
        if (WebPMux* mux = WebPMuxCreate(&data, 0)) {
            int frames = 0;
            if (WebPMuxNumChunks(mux, WEBP_CHUNK_ANMF, &frames) == WEBP_MUX_OK)
                *pictures = static_cast<size_t>(frames);
            WebPMuxDelete(mux);
        }
    }
    if (ok) bytes.assign(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    return ok;
}

bool WriteWebp(const std::string& path, const Playback& playback, const OutputSettings& settings,
               std::string& error, WriteProgress progress, size_t* pictures) {
    std::vector<uint8_t> bytes;
    return EncodeWebp(path, playback, settings, bytes, error, progress, pictures) &&
           WriteWholeFile(path, bytes.data(), bytes.size(), error);
}

namespace {

// The number of a frame file's name (frame_0012.png: 12), or 0 for any other name.
uint64_t FrameNumber(const std::string& name) {
    // 14 characters are "frame_", four digits and ".png", the shortest name WritePngFrames makes.
    // frame_12.png therefore gives 0, while a five-digit number is read.
    if (name.size() < 14 || name.compare(0, 6, "frame_") != 0 ||
        name.compare(name.size() - 4, 4, ".png") != 0)
        return 0;
    uint64_t n = 0;
    for (size_t i = 6; i < name.size() - 4; ++i) {
        if (name[i] < '0' || name[i] > '9' || n > UINT64_MAX / 10) return 0;
        n = n * 10 + static_cast<uint64_t>(name[i] - '0');
    }
    return n;
}

bool IsFrameName(const std::string& name) {
    return FrameNumber(name) > 0;
}

// Its first line goes on with the length of a tick: "(one tick is 16 ms)".
const FolderManifest kTimingManifest = {
    "timing.txt", "# file start_tick ticks start_ms duration_ms", IsFrameName};

}  // namespace

bool WritePngFrames(const std::string& folder, const Playback& playback,
                    const OutputSettings& settings, std::string& error, WriteProgress progress,
                    const FolderWait& waiting, const FolderReclaimed& reclaimed) {
    const int scale = settings.scale;
    OutputFolder out;
    if (!OpenOutputFolder(folder, kTimingManifest, out, error, waiting, reclaimed)) return false;
    // Every name is asked for before anything is written.
    std::vector<std::string> names;
    for (size_t i = 0; i < playback.frames.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%04zu.png", i + 1);
        names.push_back(name);
        if (!MayWrite(out, name, error)) {
            AbandonOutputFolder(out);
            return false;
        }
    }
    std::string timing =
        std::string(kTimingManifest.header) + " (one tick is " + TickLengthText(settings.rate) +
        (playback.fromTick > 1
             ? "; tick 1 is the playback's tick " + std::to_string(playback.fromTick)
             : std::string()) +
        ")\n";
    // Frames are encoded a batch at a time, one frame a thread, and staged in order.
    const size_t threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
    // hardware_concurrency may give 0, which the max above turns into 1. Four slots a thread bound
    // the PNGs held in memory: 8 threads hold 32 at a time, however long the playback.
    std::vector<std::vector<uint8_t>> pngs(threads * 4);
    std::vector<std::string> errors(pngs.size());
    // char and not bool: vector<bool> packs its entries into shared bits, which threads could not
    // write side by side.
    std::vector<char> encoded(pngs.size());
    for (size_t i = 0; i < playback.frames.size(); ++i) {
        const size_t slot = i % pngs.size();
        if (slot == 0) {
            // Slot 0 means the earlier batch is staged and its slots are free. With 32 slots, 70
            // frames go in batches of 32, 32 and 6.
            const size_t batch = std::min(pngs.size(), playback.frames.size() - i);
            std::atomic<size_t> next{0};
            auto encode = [&] {
                // next++ hands each k to one thread, so no two write the same slot.
                for (size_t k; (k = next++) < batch;) {
                    // As a sheet is written: its own colours when they fit a palette.
                    encoded[k] = EncodeSheetPng(SheetPicture{playback.width, playback.height,
                                                             playback.frames[i + k].pixels},
                                                scale, playback.alpha, pngs[k], errors[k]);
                }
            };
            std::vector<std::thread> workers;
            for (size_t t = 1; t < std::min(threads, batch); ++t) workers.emplace_back(encode);
            encode();
            // The joins come before the slots are read, and before `next` and `encode`, which the
            // workers depend on, go out of scope.
            for (std::thread& w : workers) w.join();
        }
        const Frame& f = playback.frames[i];
        // A failure is met at its frame's turn, when the frames before it are staged already, so
        // the whole folder is abandoned.
        if (!encoded[slot]) {
            error = std::string(out.base).append(names[i]).append(": ").append(errors[slot]);
            AbandonOutputFolder(out);
            return false;
        }
        if (!StageFile(out, names[i], pngs[slot].data(), pngs[slot].size(), error)) {
            AbandonOutputFolder(out);
            return false;
        }
        // Milliseconds rounded from the exact times, so that the durations add up.
        const uint64_t startMs = TickTime(f.startTick - 1, settings.rate, 1000);
        const uint64_t endMs = TickTime(f.startTick - 1 + f.ticks, settings.rate, 1000);
        char line[160];
        // With 16 ms ticks, a frame of 2 ticks from tick 4 runs from 48 to 80 ms and gives "4 2 48
        // 32" after its name.
        std::snprintf(line, sizeof line, "%s %llu %llu %llu %llu\n", names[i].c_str(),
                      static_cast<unsigned long long>(f.startTick),
                      static_cast<unsigned long long>(f.ticks),
                      static_cast<unsigned long long>(startMs),
                      static_cast<unsigned long long>(endMs - startMs));
        timing += line;
        if (progress) progress(i + 1, playback.frames.size());
    }
    return CommitOutputFolder(out, timing, error);
}

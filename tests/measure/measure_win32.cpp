// kzmeasure.exe: figures of the program under Wine (or Windows) that unit tests must not
// assert: timer regularity next to a bare multimedia timer, work per stepping tick, CPU
// while idle and while playing, time to a visible window next to a bare dialog.
// Run it with tools/measure.sh; it prints one figure a line. `kzmeasure startup` prints only
// the start-up figures (tools/measure.sh startup N runs it N times).
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "display/player.h"
#include "text/text.h"

namespace {

constexpr int kIntervals = 600;

LARGE_INTEGER frequency;

double NowMs() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct Stats {
    double p50, p99, max, drift;
};

// Deviations of the intervals from 16 ms, and how far the last tick is from its due time.
Stats IntervalStats(const std::vector<double>& stamps) {
    std::vector<double> dev;
    for (size_t i = 1; i < stamps.size(); ++i)
        dev.push_back(std::fabs(stamps[i] - stamps[i - 1] - 16.0));
    std::sort(dev.begin(), dev.end());
    Stats s{};
    if (dev.empty()) return s;
    s.p50 = dev[dev.size() / 2];
    s.p99 = dev[std::min(dev.size() - 1, dev.size() * 99 / 100)];
    s.max = dev.back();
    s.drift = (stamps.back() - stamps.front()) - 16.0 * static_cast<double>(stamps.size() - 1);
    return s;
}

void PrintStats(const char* what, const Stats& s) {
    printf(
        "%s: |interval-16ms| p50 %.3f ms, p99 %.3f ms, max %.3f ms; drift over %d ticks %.3f ms\n",
        what, s.p50, s.p99, s.max, kIntervals, s.drift);
}

double Percentile(std::vector<double> v, int p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * static_cast<size_t>(p) / 100)];
}

double CpuMs() {
    FILETIME c, e, k, u;
    GetProcessTimes(GetCurrentProcess(), &c, &e, &k, &u);
    auto ms = [](FILETIME f) {
        return static_cast<double>((static_cast<ULONGLONG>(f.dwHighDateTime) << 32) |
                                   f.dwLowDateTime) /
               10000.0;
    };
    return ms(k) + ms(u);
}

// Handles messages for `ms` milliseconds, sleeping in the wait until one arrives (no polling,
// so that the idle figure is the program's own).
void PumpFor(double ms) {
    double end = NowMs() + ms;
    MSG msg;
    for (double now = NowMs(); now < end; now = NowMs()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now) + 1,
                                  QS_ALLINPUT);
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

// --- The bare multimedia timer ------------------------------------------------------------
std::vector<double> bareStamps;
void CALLBACK BareTick(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    if (bareStamps.size() <= kIntervals) bareStamps.push_back(NowMs());
}

// The bare timer again, posting to a window and stamped where the window receives it: the
// same path a playback tick takes, without the program's work.
constexpr UINT kBareTickMessage = WM_APP + 7;
std::vector<double> postedStamps;
void CALLBACK PostingTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    PostMessageW(reinterpret_cast<HWND>(user), kBareTickMessage, 0, 0);
}
LRESULT CALLBACK PostedProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == kBareTickMessage) {
        if (postedStamps.size() <= kIntervals) postedStamps.push_back(NowMs());
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

// --- The program's playback, hosted with a wrapping procedure -----------------------------
std::vector<double> tickStamps, tickWork;
double initialisationMs;

INT_PTR CALLBACK HostedProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_INITDIALOG) {
        double t0 = NowMs();
        intptr_t r = MainWindowProc(w, m, wp, lp);
        initialisationMs = NowMs() - t0;
        return r;
    }
    if (m == kPlaybackTickMessage) {
        double t0 = NowMs();
        intptr_t r = MainWindowProc(w, m, wp, lp);
        double t1 = NowMs();
        tickStamps.push_back(t0);
        tickWork.push_back(t1 - t0);
        return r;
    }
    return MainWindowProc(w, m, wp, lp);
}

INT_PTR CALLBACK BareProc(HWND, UINT m, WPARAM, LPARAM) {
    return m == WM_INITDIALOG ? TRUE : FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    bool startupOnly = argc > 1 && std::string(argv[1]) == "startup";
    HINSTANCE instance = GetModuleHandleW(nullptr);
    QueryPerformanceFrequency(&frequency);
    programModule = instance;
    timeBeginPeriod(1);

    // Time to a visible window: the bare template against the program's own initialisation,
    // each after a first bare dialog has warmed up fonts and window classes. Each is split
    // into its creation (for the program, window initialisation inside it), its show and
    // its first paint.
    struct Phases {
        double create, show, paint;
        double Total() const { return create + show + paint; }
    };
    auto showDialog = [&](DLGPROC proc) {
        Phases p{};
        double t0 = NowMs();
        HWND w = CreateDialogParamW(instance, MAKEINTRESOURCEW(101), GetDesktopWindow(), proc, 0);
        double t1 = NowMs();
        ShowWindow(w, SW_SHOW);
        double t2 = NowMs();
        UpdateWindow(w);
        p = {t1 - t0, t2 - t1, NowMs() - t2};
        return std::make_pair(w, p);
    };
    auto showBare = [&] {
        auto [bare, p] = showDialog(BareProc);
        DestroyWindow(bare);
        PumpFor(100);
        return p;
    };
    showBare();
    Phases bare = showBare();
    auto [window, program] = showDialog(HostedProc);
    if (!window) {
        printf("the main window could not be created\n");
        return 1;
    }
    printf(
        "time to a visible window: %.1f ms (a bare dialog of the same template: %.1f ms, "
        "%.2fx); window initialisation %.1f ms\n",
        program.Total(), bare.Total(), program.Total() / bare.Total(), initialisationMs);
    printf(
        "  create, show, first paint: program %.1f, %.1f, %.1f ms; bare dialog %.1f, %.1f, "
        "%.1f ms\n",
        program.create, program.show, program.paint, bare.create, bare.show, bare.paint);
    if (startupOnly) {
        SendMessageW(window, WM_CLOSE, 0, 0);
        timeEndPeriod(1);
        return 0;
    }

    // The bare timer, measured in the same run.
    UINT bareTimer = timeSetEvent(16, 2, BareTick, 0, TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
    while (bareStamps.size() <= kIntervals) PumpFor(50);
    timeKillEvent(bareTimer);
    PrintStats("bare multimedia timer", IntervalStats(bareStamps));

    WNDCLASSW cls{};
    cls.lpfnWndProc = PostedProc;
    cls.hInstance = instance;
    cls.lpszClassName = L"KazanamiMeasurePosted";
    RegisterClassW(&cls);
    HWND posted = CreateWindowW(cls.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                instance, nullptr);
    UINT postingTimer = timeSetEvent(16, 2, PostingTick, reinterpret_cast<DWORD_PTR>(posted),
                                     TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
    while (postedStamps.size() <= kIntervals) PumpFor(50);
    timeKillEvent(postingTimer);
    DestroyWindow(posted);
    PrintStats("bare multimedia timer posting to a window", IntervalStats(postedStamps));

    // Idle: no timer, no polling.
    PumpFor(200);
    double idleCpu0 = CpuMs(), idleT0 = NowMs();
    PumpFor(2000);
    printf("idle CPU: %.2f%%\n", 100.0 * (CpuMs() - idleCpu0) / (NowMs() - idleT0));

    // A long playback in which every tick draws: 800 alternating lever moves.
    std::wstring command;
    for (int i = 0; i < 400; ++i) command += L"26";
    SetDlgItemTextW(window, 1001, command.c_str());
    double playCpu0 = CpuMs(), playT0 = NowMs();
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(40010, 1), 0);
    while (Playing(ProgramPlayer())) PumpFor(50);
    double playMs = NowMs() - playT0;
    printf("CPU while playing: %.2f%% over %.0f ms\n", 100.0 * (CpuMs() - playCpu0) / playMs,
           playMs);

    size_t ticks = tickStamps.size();
    printf("ticks handled: %zu (expected 801: 800 drawing ticks and the stop)\n", ticks);
    std::vector<double> first(tickStamps.begin(),
                              tickStamps.begin() + std::min<size_t>(ticks, kIntervals + 1));
    PrintStats("playback ticks on the main thread", IntervalStats(first));
    printf(
        "work per stepping tick (stepper, composition, present): p50 %.3f ms, p99 %.3f ms, max "
        "%.3f ms\n",
        Percentile(tickWork, 50), Percentile(tickWork, 99), Percentile(tickWork, 100));

    SendMessageW(window, WM_CLOSE, 0, 0);
    timeEndPeriod(1);
    return 0;
}

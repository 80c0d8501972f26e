// Records the panel operations that playback calls, in order.
#include "display/panel.h"
#include "playback_doubles.h"

// Panel calls draw nothing here; they append their names to a shared log, and recomposing and
// presenting also bump counters.
std::vector<std::string> playbackCalls;
bool playbackRecordCalls = true;
int playbackRecomposeCount;
int playbackPresentCount;
std::string playbackCommandBox;
uint32_t playbackNextTimerId = 1;
std::string playbackTitle;
std::string playbackButtonText;
std::string playbackPaneText;

void ResetPlaybackDoubles() {
    playbackCalls.clear();
    // Recording comes back on, so a test that wants it off must clear the flag after this call.
    playbackRecordCalls = true;
    playbackRecomposeCount = 0;
    playbackPresentCount = 0;
    playbackCommandBox.clear();
    playbackNextTimerId = 1;
    playbackTitle.clear();
    playbackButtonText.clear();
    playbackPaneText.clear();
}

void RecordPlaybackCall(const std::string& call) {
    // Only the log obeys the flag; the recompose and present counters rise regardless.
    if (playbackRecordCalls) playbackCalls.push_back(call);
}

void RecomposePanel() {
    ++playbackRecomposeCount;
    RecordPlaybackCall("Recompose");
}

void PresentPanel() {
    ++playbackPresentCount;
    RecordPlaybackCall("Present");
}

void ResetShownState() {
    RecordPlaybackCall("ResetShown");
}

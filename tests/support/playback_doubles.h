#pragma once
// Recording doubles for tests of the playback core: the playback timer and the main window's
// texts. Each call is written to one log in order ("StartTimer 1", "Title Kazanami", ...),
// unless playbackRecordCalls is off, when nothing is logged.
#include <cstdint>
#include <string>
#include <vector>

extern std::vector<std::string> playbackCalls;
extern bool playbackRecordCalls;

// The id the next StartPlaybackTimer returns (0: no timer; otherwise each start takes the
// next id), and the texts last set.
extern uint32_t playbackNextTimerId;
extern std::string playbackTitle;
extern std::string playbackButtonText;
extern std::string playbackPaneText;

void ResetPlaybackDoubles();
void RecordPlaybackCall(const std::string& call);

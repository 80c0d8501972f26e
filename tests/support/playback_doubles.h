#pragma once
// Doubles for tests of the playback core: the panel operations, the playback timer and the
// main window's texts. Each call is written to one log in order ("Recompose", "StartTimer 1",
// "Title Kazanami", ...), unless playbackRecordCalls is off, when only the counts are kept.
// playback_panel_double.cpp holds the panel and the log; playback_seams_double.cpp the rest.
#include <cstdint>
#include <string>
#include <vector>

extern std::vector<std::string> playbackCalls;
extern bool playbackRecordCalls;
extern int playbackRecomposeCount;
extern int playbackPresentCount;

// What ReadCommandBox gives (code page 932), the id the next StartPlaybackTimer returns
// (0: no timer; otherwise each start takes the next id), and the texts last set.
extern std::string playbackCommandBox;
extern uint32_t playbackNextTimerId;
extern std::string playbackTitle;
extern std::string playbackButtonText;
extern std::string playbackPaneText;

void ResetPlaybackDoubles();
void RecordPlaybackCall(const std::string& call);

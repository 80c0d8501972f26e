// A playback's record frees at exit what is left of its list: a program of its own, whose exit
// status the test runner reads. It keeps its playback as the program does, for the whole run,
// and leaves a parsed list behind; the release below ends the process with status 0 once the
// record going at exit has released every block (two texts, three events) and its script
// context is ShutDown. Returning from main without that is status 1.
#include <cstdlib>

#include "playback/playback.h"
#include "script/event_list.h"

namespace {
PlaybackContext* kept = nullptr;
int releasesAtExit = 0;

void ReleaseAndCount(void* block) {
    std::free(block);
    if (++releasesAtExit == 5 && kept->script.state == ShutDown) std::_Exit(0);
}
}  // namespace

int main() {
    static PlaybackContext playback;
    kept = &playback;
    scriptRelease = ReleaseAndCount;
    if (ParseScript(playback.script, u"\"Fireball\" #FF \"Go\" 6") != 0) return 2;
    return 1;
}

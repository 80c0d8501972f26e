// The script context frees at exit what is left of its list: a program of its own, whose exit
// status the test runner reads. It leaves a parsed list behind; the release below ends the
// process with status 0 once the exit handler has released every block (two texts, three
// events) and the context is ShutDown. Returning from main without that is status 1.
#include <cstdlib>

#include "script/event_list.h"

namespace {
int releasesAtExit = 0;

void ReleaseAndCount(void* block) {
    std::free(block);
    if (++releasesAtExit == 5 && scriptContext.state == ShutDown) std::_Exit(0);
}
}  // namespace

int main() {
    scriptRelease = ReleaseAndCount;
    if (ParseScript(scriptContext, u"\"Fireball\" #FF \"Go\" 6") != 0) return 2;
    return 1;
}

// Feeds arbitrary bytes to the parser as UTF-16 code units (at most 1023, as the command box
// delivers them) and traps when the context is left in a state no reader may see.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "script/event_list.h"

namespace {

ScriptContext context;

bool Terminated(const char (&text)[kScriptTextSize]) {
    return std::memchr(text, 0, kScriptTextSize) != nullptr;
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static char16_t line[1024];
    size_t units = size / 2;
    if (units > 1023) units = 1023;
    std::memcpy(line, data, units * 2);
    line[units] = 0;

    int result = ParseScript(context, line);

    Check(result == 0 || result == 1);
    Check(Terminated(context.errorText) && Terminated(context.listingText));
    Check(context.errorText[0] == 0 || context.listingText[0] == 0);
    Check(context.busy == 0 && context.state == Ready);
    if (result) {
        Check(context.head == nullptr && context.cursor == nullptr);
        Check(context.listingText[0] == 0);
    } else {
        Check(context.cursor == context.head);
        Check(context.errorText[0] == 0);
        size_t events = 0;
        for (const Event* e = context.head; e; e = e->next) {
            Check(e->kind >= Description && e->kind <= CaptionOff);
            Check(++events <= units);  // acyclic, and never more events than code units
        }
    }
    return 0;
}

// Feeds arbitrary bytes to the parser as UTF-16 code units (at most 1023, as the command box
// delivers them) and traps when the context is left in a state no reader may see, or when the
// command analysis reads the line otherwise than the parser (another outcome, other events).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "script/command_analysis.h"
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
    CommandAnalysis analysis;
    AnalyseCommand(line, analysis);
    Check(analysis.failed == (result != 0));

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
            Check(events < analysis.events.size());
            const ScannedEvent& s = analysis.events[events];
            Check(s.kind == e->kind && s.key == e->key && s.joined == e->joined &&
                  s.letter == e->letter && s.button == e->button && s.count == e->count &&
                  s.colorRef == e->colorRef && s.unit < units + 1);
            Check(++events <= units);  // acyclic, and never more events than code units
        }
        Check(events == analysis.events.size());
        for (const CommandNote& n : analysis.notes) Check(n.unit <= units);
    }
    return 0;
}

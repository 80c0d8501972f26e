// ParseScript, with the listing it builds, on the longest line the command box delivers
// (1023 UTF-16 units), packed with every kind of item. Target: at most 20 us per parse.
#include <benchmark/benchmark.h>

#include <string>

#include "script/event_list.h"

namespace {

std::u16string WorstCaseLine() {
    std::u16string line = u"\"" + std::u16string(120, u'T') + u"\" (A1 B2 C3 D4 E5 F6 G7) ";
    const std::u16string pieces[] = {
        u"236A+B ",
        u"[123456789] ",
        u"#FF8000 \"" + std::u16string(40, u'c') + u"\" ",
        u"6+B+C ",
        u"... ",
        u"# _ ",
        u"[ 987654321 ] ",
        u"\u6CE2\u52D5\u62F3 ",
    };
    for (size_t i = 0;; ++i) {
        const std::u16string& piece = pieces[i % std::size(pieces)];
        if (line.size() + piece.size() > 1023) break;
        line += piece;
    }
    line.resize(1023, u'6');
    return line;
}

ScriptContext context;

void ParseWorstCaseLine(benchmark::State& state) {
    const std::u16string line = WorstCaseLine();
    if (ParseScript(context, line.c_str()) != 0) {
        state.SkipWithError(context.errorText);
        return;
    }
    for (auto _ : state) {
        int result = ParseScript(context, line.c_str());
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(context.listingText[0]);
    }
    state.counters["events"] = 0;
    for (const Event* e = context.head; e; e = e->next) state.counters["events"] += 1;
    state.counters["listing_bytes"] =
        static_cast<double>(std::char_traits<char>::length(context.listingText));
    ClearEvents(context);
}
BENCHMARK(ParseWorstCaseLine)->Unit(benchmark::kMicrosecond);

// Many one-character keys: the most events a line can hold, and the longest list walks.
void ParseThousandKeys(benchmark::State& state) {
    const std::u16string line(1023, u'A');
    for (auto _ : state) {
        int result = ParseScript(context, line.c_str());
        benchmark::DoNotOptimize(result);
    }
    ClearEvents(context);
}
BENCHMARK(ParseThousandKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

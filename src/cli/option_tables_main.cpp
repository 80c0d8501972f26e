// kazanami-cli-tables: kazanami-cli's tables of options as JSON, for tools/gen_cli_docs.py to
// make the Options of --help, the man page and the bash completion from at build time:
//   {"options": [{"name", "short", "metavar", "help"}...],   in --help's order
//    "program": [{"name", "short", "values"}...],              before a subcommand
//    "subcommands": [{"name", "options": [{"name", "short", "values"}...]}...]}
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/option_table.h"
#include "cli/subcommands.h"

namespace {

std::string Json(const char* text) {
    if (!text) return "null";
    std::string out = "\"";
    for (const char* c = text; *c; ++c) {
        if (*c == '"' || *c == '\\') {
            out += '\\';
            out += *c;
        } else if (*c == '\n') {
            out += "\\n";
        } else {
            out += *c;
        }
    }
    return out + "\"";
}

std::string Shown(const std::vector<OptionShown>& options) {
    std::string out = "[";
    for (size_t i = 0; i < options.size(); ++i) {
        const Option& o = *options[i].option;
        out += (i ? ",\n    " : "\n    ") + std::string("{\"name\": ") + Json(o.name) +
               ", \"short\": " + Json(o.shortName) + ", \"values\": " + Json(options[i].values) +
               "}";
    }
    return out + "]";
}

}  // namespace

int main() {
    std::string out = "{\"options\": [";
    for (size_t i = 0; i < std::size(kOptions); ++i) {
        const Option& o = kOptions[i];
        out += (i ? ",\n  " : "\n  ") + std::string("{\"name\": ") + Json(o.name) +
               ", \"short\": " + Json(o.shortName) + ", \"metavar\": " + Json(o.metavar) +
               ", \"help\": " + Json(o.help) + "}";
    }
    out += "],\n\"program\": " + Shown(ProgramOptionsShown()) + ",\n\"subcommands\": [";
    for (size_t i = 0; i < kSubcommands.size(); ++i)
        out += (i ? ",\n  " : "\n  ") + std::string("{\"name\": ") + Json(kSubcommands[i].name) +
               ", \"options\": " + Shown(kSubcommands[i].options()) + "}";
    out += "]}\n";
    return std::fputs(out.c_str(), stdout) < 0 ? 1 : 0;
}

/*
 * Holds the shared descriptions of the command-line options and a lookup that runs wholly while
 * compiling. Opt returns a pointer into kOptions, not a copy, so a subcommand's table and the help
 * text draw on the same name, value word and entry. The array is inline, so every source file that
 * includes this header sees the same object and equal pointers mean the same option. Nothing has
 * to be set up at run time before those pointers are used. What an option does is not kept here:
 * the subcommand's table pairs the pointer with its own action, as kNotateOptions does.
 */
#pragma once
// The options of kazanami-cli, one row each: its name, value and entry in --help, once for
// every subcommand that takes it. --help lists those with an entry, in this order. A
// subcommand's table names the options it takes with Opt("--name"), which the compiler
// refuses for a name that has no row here. A new option is its row here, a row in the table of
// each subcommand that takes it (with what it does there), and a word in a usage form of
// usage.txt that shows it, which the build asks for.
#include <string_view>

#include "cli/arguments.h"

// Designated initialisers must follow the order in which Option declares its members, or the row
// does not compile. Options that take a value carry a metavar, while switches such as --strict
// leave it out. Five rows (-o, -f, --frames-only, --help and --version) have no help text. The
// texts are broken by hand with \n and end without one, so a reworded entry needs its breaks set
// again. Ranges such as 1 to 8 for --scale are only words here: changing one alters what is said,
// not what is accepted. A prefix like "render:" tells the reader which subcommand the sentence is
// about.
inline constexpr Option kOptions[] = {
    {.name = "-o", .metavar = "OUT"},
    {.name = "-f", .metavar = "FILE"},
    {.name = "--skin",
     .metavar = "SKIN",
     .help =
         "The icons and strings of a skin: the name of a built-in skin (arcade, the sample skin;\n"
         "sf6, sf6-modern, tekken, anime, snk and numbered, the game panels), or a skin module\n"
         "file (SKIN.dll, read without loading it; write ./NAME for a file whose name is that of\n"
         "a built-in skin). Icons the skin lacks are the program's own. --skin list prints the\n"
         "built-in skins, one a line with the game family each is for, and does nothing else\n"
         "(./list names a file of that name)."},
    {.name = "--scale",
     .metavar = "N",
     .help = "Enlarges the pictures N times (1 to 8) by pixel replication; 2 unless given."},
    {.name = "--width",
     .metavar = "PIXELS",
     .help = "sheet: the widest a row of steps gets, in the picture's pixels (100 to 100000);\n"
             "1024 unless given. A step wider than that stands alone in its row."},
    {.name = "--transparent",
     .help =
         "sheet: no background; the icons keep their own transparency. render: the panel's\n"
         "background is transparent and every icon keeps its own mask (GIF: a transparent\n"
         "colour; WebP, PNG frames, WebM and MOV: alpha; MP4 has none). The title, and black or\n"
         "white captions, keep only their glyphs; a coloured caption strip stays whole."},
    {.name = "--background",
     .metavar = "RRGGBB",
     .help =
         "render: the panel's background in that colour instead of white, as a key colour for a\n"
         "video editor's chroma key."},
    {.name = "--rate",
     .metavar = "62.5|60",
     .help = "render: ticks a second, 62.5 (16 ms, the program's) or 60 (for 60 fps video); 62.5\n"
             "unless given. check: 60, a tick counting as a game's frame, the only rate judged."},
    {.name = "--fps",
     .metavar = "N",
     .help = "render, video: frames a second, a whole multiple of the tick rate up to 8 times it\n"
             "(120 at --rate 60, 125 at 62.5), each tick's picture repeated; the tick rate unless\n"
             "given."},
    {.name = "--max-frames",
     .metavar = "N",
     .help =
         "render, video: the most frames the video may have (1 to 999999999); an hour's at the\n"
         "frame rate unless given. A longer playback is refused before anything is written."},
    {.name = "--progress",
     .help = "render: says how far it got on standard error even where that is no terminal: a\n"
             "line at the start, then one a second."},
    {.name = "--from-first-input",
     .help = "render: starts the pictures at the tick of the first lever or button change, so\n"
             "that a clip's first frame is the game's first input (timing.txt says where)."},
    {.name = "--lead",
     .metavar = "N",
     .help = "render --from-first-input: keeps N ticks before the first input (0 to 9999)."},
    {.name = "--outline",
     .help = "render --transparent: a one-pixel edge of a contrasting colour around every text\n"
             "and icon, so that black text reads over dark footage and white over light."},
    {.name = "--counts",
     .help = "render: each row of the panel's history strip shows the ticks it has lasted to its\n"
             "right, counting while it is the newest (999+ from a thousand on), in every form."},
    {.name = "--merge-short",
     .help = "render, GIF: pictures under 2 hundredths of a second are merged into the next (see\n"
             "render COMMAND -o OUT)."},
    {.name = "--form",
     .metavar = "FORM",
     .help =
         "sheet -f: the form of the sheets, png or svg; png unless given. render -o -: the form\n"
         "written to standard output, gif or webp; gif unless given."},
    {.name = "--game",
     .metavar = "GAME",
     .help =
         "The game whose notation a COMMAND or NOTATION is written in: sf6, sf6-modern, tekken,\n"
         "tekken8, anime, ggst, granblue, blazblue, snk, kof2002, kofxv or numbered (--games\n"
         "lists them with their games and the pages their notation follows)."},
    {.name = "--profile",
     .metavar = "FILE.txt",
     .help = "A game profile of your own instead of --game: a file of the built-in profiles' form\n"
             "(see Profiles above). A mistake in it is an error naming its line, FILE:LINE: "
             "error:\nTEXT."},
    {.name = "--windows",
     .metavar = "GAME",
     .help =
         "check: the game whose input windows judge the playback (a built-in game, or a profile's\n"
         "file with window lines). sheet: under each step judged, a band of the frames it may\n"
         "come early (left of its mark) or late (right) and still come out; --steps gains the\n"
         "columns earliest and latest, in frames from the step's own tick ('-': not bounded)."},
    {.name = "--timing",
     .metavar = "fastest|default|slowest",
     .help =
         "translate: the fastest or the slowest timings the game's windows still take, instead\n"
         "of the profile's own; a translation the game would not take is a warning."},
    {.name = "--games", .help = "Lists the games, one a line: the name, a tab, what it is for."},
    {.name = "--strict",
     .help =
         "check: a warning (with --game, also a note) makes the exit status 1. translate: a note\n"
         "makes the exit status 1. render, sheet: a command that plays no step (nothing to\n"
         "draw), with --game a note, or without a game a letter that has no button, makes the\n"
         "exit status 1; the file is still written."},
    {.name = "--title",
     .metavar = "TEXT",
     .help = "translate: the title the command is given, instead of the line."},
    {.name = "--no-title", .help = "translate: the command is given no title."},
    {.name = "--no-warnings",
     .help = "check: prints no warnings (with --strict they still count)."},
    {.name = "--encoding",
     .metavar = "utf-8|cp932",
     .help =
         "Reads every command as UTF-8 (invalid bytes become U+FFFD, with a warning) or as code\n"
         "page 932."},
    {.name = "--steps", .help = "sheet: prints the steps (see above)."},
    {.name = "--names", .help = "sheet --steps: the buttons by the names the skin gives them."},
    {.name = "--names-from-titles",
     .help = "sheet -f: each sheet named after its line's title, or the line itself where it has\n"
             "none, instead of its number (see sheet -f FILE -o FOLDER/)."},
    {.name = "-q", .help = "Says nothing on success, nor that it waits for another run's folder."},
    {.name = "--frames-only"},
    {.name = "--help", .shortName = "-h"},
    {.name = "--version"},
};

// Never defined: reached while compiling, it is no constant, and the compiler says where.
void NoOptionOfThatName();

// The row of the option named `name` (its name or its short name), found while compiling.
consteval const Option* Opt(std::string_view name) {
    // The rows are searched from the top and the first match wins, so a second row with the same
    // name could never be found. Names are compared whole, dashes included: Opt("--game") finds
    // its row, Opt("game") finds none. The short name is tested for null first because most rows
    // have none, and a null pointer cannot be compared as a string. Opt("-h") matches no name and
    // reaches the --help row by its short name. The address returned stays valid for the whole
    // run, since the array has static storage.
    for (const Option& o : kOptions)
        if (name == o.name || (o.shortName && name == o.shortName)) return &o;
    // Reached only when no row matched. The function is not constexpr, so calling it cannot be
    // part of a constant expression, and a consteval call that gets here is an error:
    // Opt("--gmae") fails to build. For a name that has a row the loop returns first and this call
    // is never evaluated, which is why its mere presence does no harm. Making it constexpr with a
    // body would turn the build error into a null pointer.
    NoOptionOfThatName();
    // No successful build gets this far; the statement only gives the function a return on its
    // last path. Callers can therefore use the pointer from Opt without testing it for null.
    return nullptr;
}

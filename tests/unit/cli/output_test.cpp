// kazanami-cli's folder outputs as a user meets them: render's frames and sheet -f's sheets
// beside the user's own files, names that are not the program's to replace, runs that fail
// (a file size limit, a full disk) or are stopped by a signal, and two runs into one folder.
// Every case compares the whole folder, hidden entries included, before and after.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "cli/output_folder.h"
#include "cli_run.h"
#include "text/utf8.h"

namespace {

namespace fs = std::filesystem;

const std::string kMoveIt = "; move it away, or write into another folder";

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The names a folder holds that are not in `others`.
std::set<std::string> NamesBut(const std::map<std::string, std::string>& held,
                               const std::map<std::string, std::string>& others) {
    std::set<std::string> names;
    for (const auto& [name, what] : held)
        if (!others.count(name)) names.insert(name);
    return names;
}

// The first words of a manifest's lines after its header.
std::set<std::string> Listed(const std::string& text) {
    std::set<std::string> names;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) names.insert(line.substr(0, line.find(' ')));
    return names;
}

// "COMMAND" lines for sheet -f, one a line.
std::string Commands(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* l : lines) text += std::string(l) + "\n";
    return text;
}

// Levers 4 and 6 in turn: a step (and a frame) each.
std::string Alternating(int keys) {
    std::string levers;
    for (int i = 0; i < keys; ++i) levers += i % 2 ? '6' : '4';
    return levers;
}

// The arguments of a run into `folder`, FILE standing for `file`.
std::vector<std::string> Into(std::vector<std::string> args, const std::string& file,
                              const std::string& folder) {
    for (std::string& a : args)
        if (a == "FILE") a = file;
    args.push_back("-o");
    args.push_back(folder + "/");
    return args;
}

// Titles made file names: safe in any folder (nothing that walks out of it, hides, is a device
// or breaks a line), UTF-8 kept, bounded; and each name given once, whatever its case.
TEST(Output, TitlesMadeSafeAndUniqueFileNames) {
    const struct {
        std::u16string title;
        std::string stem;
    } stems[] = {
        {u"Fireball", "Fireball"},
        {u"5LP > 2MP xx 236HP", "5LP_2MP_xx_236HP"},
        {u"j.HP, cr.MK xx [4]6P", "j.HP,_cr.MK_xx_[4]6P"},
        {u"../../etc/passwd", "etc_passwd"},
        {u"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {u".hidden", "hidden"},
        {u"  __ spaced  out. ", "spaced_out"},
        {u"tab\tnew\nline\r\x7f\x85"
         u"end",
         "tab_new_line_end"},
        {u"right\u202eleft\u200bzero\ufeffmark", "right_left_zero_mark"},
        {u"\u6ce2\u52d5\u62f3 / \u6607\u9f8d\u62f3", "\u6ce2\u52d5\u62f3_\u6607\u9f8d\u62f3"},
        {u"\U0001F525 fire", "\U0001F525_fire"},
        {u"con", "con_"},
        {u"NUL.txt", "NUL_.txt"},
        {u"Com7", "Com7_"},
        {u"COM0", "COM0"},
        {u"console", "console"},
        {u"...", ""},
        {u"/ \\ |", ""},
        {u"\xfffd", ""},
        // Cut between characters: 26 of three bytes is 78, a 27th would pass 80.
        {std::u16string(40, u'\u6ce2'),
         [] {
             std::string s;
             for (int i = 0; i < 26; ++i) s += "\u6ce2";
             return s;
         }()},
        {std::u16string(100, u'a'), std::string(80, 'a')},
        {std::u16string(79, u'a') + u" b", std::string(79, 'a')},
    };
    for (const auto& c : stems) {
        const std::string stem = SafeFileStem(c.title);
        EXPECT_EQ(stem, c.stem) << Utf16ToUtf8(c.title);
        if (!stem.empty()) {
            EXPECT_TRUE(IsSafeFileName(stem + ".png")) << stem;
        }
    }
    // What a manifest may list: safe names, never one that leaves the folder, hides or is a
    // device, is not UTF-8 or is too long.
    for (const char* name : {"Fireball.png", "line_0001.svg", "j.HP,_cr.MK.png", "\xe6\xb3\xa2.png",
                             "Fireball-12.png"})
        EXPECT_TRUE(IsSafeFileName(name)) << name;
    for (const std::string& name : std::vector<std::string>{
             "", "../x.png", "a/b.png", ".kazanami-cli.lock", ".png", "a b.png", "a\tb.png",
             "CON.png", "lpt1.svg", "x.", "\xff.png", "\xc0\xaf.png", "a\xe2\x80\xae.png",
             std::string(97, 'a') + ".png"})
        EXPECT_FALSE(IsSafeFileName(name)) << name;

    std::set<std::string> taken;
    std::vector<std::string> names;
    for (const char* stem : {"Jab", "jab", "JAB", "Jab-2", "Hop", "Jab"})
        names.push_back(UniqueFileName(stem, ".png", taken));
    EXPECT_EQ(names, (std::vector<std::string>{"Jab.png", "jab-2.png", "JAB-3.png", "Jab-2-2.png",
                                               "Hop.png", "Jab-4.png"}));
    EXPECT_EQ(UniqueFileName("Jab", ".svg", taken), "Jab.svg");
}

TEST(Output, TheUsersFilesInAFolderSurviveEveryRun) {
    struct Case {
        const char* what;
        std::vector<std::string> first, second;
        std::string firstInput, secondInput;  // the -f FILE of each
        std::set<std::string> oursFirst;
        std::string madeALink;  // one of the program's files the user turns into a link
        std::set<std::string> oursSecond;
    } cases[] = {
        {"render",
         {"render", "2 3 6 4"},
         {"render", "6"},
         "",
         "",
         {"frame_0001.png", "frame_0002.png", "frame_0003.png", "frame_0004.png", "frame_0005.png",
          "timing.txt"},
         "frame_0004.png",
         {"frame_0001.png", "frame_0002.png", "timing.txt"}},
        {"sheet -f",
         {"sheet", "-f", "FILE"},
         {"sheet", "-f", "FILE"},
         Commands({"2", "3", "6", "4"}),
         Commands({"6"}),
         {"line_0001.png", "line_0002.png", "line_0003.png", "line_0004.png", "sheets.txt"},
         "line_0003.png",
         {"line_0001.png", "sheets.txt"}},
        {"sheet -f --form svg",
         {"sheet", "-f", "FILE", "--form", "svg"},
         {"sheet", "-f", "FILE", "--form", "svg"},
         Commands({"2", "3", "6", "4"}),
         Commands({"6"}),
         {"line_0001.svg", "line_0002.svg", "line_0003.svg", "line_0004.svg", "sheets.txt"},
         "line_0003.svg",
         {"line_0001.svg", "sheets.txt"}},
        {"sheet -f --names-from-titles",
         {"sheet", "-f", "FILE", "--names-from-titles"},
         {"sheet", "-f", "FILE", "--names-from-titles"},
         Commands({"\"Jab\" 2", "\"jab\" 3", "\"Hop\" 6", "4"}),
         Commands({"\"Jab\" 6"}),
         {"Jab.png", "jab-2.png", "Hop.png", "4.png", "sheets.txt"},
         "Hop.png",
         {"Jab.png", "sheets.txt"}},
    };
    const std::string file = Temp("commands.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = Temp("mine");
        fs::create_directories(folder);
        // The user's own: files with the program's kind of names, links, a note.
        Write(folder + "/line_0007.png", "photo");
        Write(folder + "/frame_0099.png", "mine");
        Write(folder + "/notes.txt", "notes");
        fs::create_symlink("notes.txt", folder + "/frame_0010.png");
        fs::create_symlink("../nowhere", folder + "/line_0010.svg");
        const auto users = Held(folder);

        Write(file, c.firstInput);
        CliRun first = Cli(Into(c.first, file, folder));
        EXPECT_EQ(first.status, 0) << first.err;
        auto held = Held(folder);
        for (const auto& [name, what] : users) EXPECT_EQ(held[name], what) << name;
        EXPECT_EQ(NamesBut(held, users), c.oursFirst);

        // A file the program wrote, made the user's link, is the user's from then on.
        fs::remove(folder + "/" + c.madeALink);
        fs::create_symlink("notes.txt", folder + "/" + c.madeALink);
        Write(file, c.secondInput);
        CliRun second = Cli(Into(c.second, file, folder));
        EXPECT_EQ(second.status, 0) << second.err;
        held = Held(folder);
        for (const auto& [name, what] : users) EXPECT_EQ(held[name], what) << name;
        EXPECT_EQ(held[c.madeALink], "link to notes.txt");
        std::set<std::string> ours = c.oursSecond;
        ours.insert(c.madeALink);
        EXPECT_EQ(NamesBut(held, users), ours);
        const std::string manifest = c.what[0] == 'r' ? "timing.txt" : "sheets.txt";
        std::set<std::string> listed = c.oursSecond;
        listed.erase(manifest);
        EXPECT_EQ(Listed(ReadFileBytes(folder + "/" + manifest)), listed);
        fs::remove_all(folder);
    }
    fs::remove(file);
}

TEST(Output, ANameThatIsNotTheProgramsIsRefusedAndNothingChanges) {
    const std::string folder = Temp("refused"), file = Temp("lines.txt");
    struct Case {
        const char* what;
        std::function<void()> setUp;       // in `folder`, after an earlier run's files if any
        std::vector<std::string> earlier;  // a run before, with `earlierInput` as FILE
        std::string earlierInput;
        std::vector<std::string> args;
        std::string input;
        std::string said;  // after "kazanami-cli: FOLDER/"
    } cases[] = {
        {"a frame of the user's past the earlier render's",
         [&] { Write(folder + "/frame_0003.png", "mine"); },
         {"render", "6"},
         "",
         {"render", "2 3 6 4"},
         "",
         "frame_0003.png: is not a file kazanami-cli wrote (timing.txt does not list it)" +
             kMoveIt},
        {"a link at a frame's name",
         [&] { fs::create_symlink("elsewhere.png", folder + "/frame_0001.png"); },
         {},
         "",
         {"render", "6"},
         "",
         "frame_0001.png: is a symbolic link, not a file kazanami-cli wrote" + kMoveIt},
        {"a folder at a frame's name",
         [&] { fs::create_directory(folder + "/frame_0002.png"); },
         {},
         "",
         {"render", "6"},
         "",
         "frame_0002.png: is a folder, not a file" + kMoveIt},
        {"a timing.txt of the user's",
         [&] { Write(folder + "/timing.txt", "my timing\n"); },
         {},
         "",
         {"render", "6"},
         "",
         "timing.txt: is not a file kazanami-cli wrote" + kMoveIt},
        {"a link as the sheets' list",
         [&] { fs::create_symlink("/etc/passwd", folder + "/sheets.txt"); },
         {},
         "",
         {"sheet", "-f", "FILE"},
         Commands({"6"}),
         "sheets.txt: is a symbolic link, not a file kazanami-cli wrote" + kMoveIt},
        // Two sheets are written before the third's name is found taken: the earlier run's
        // sheets of those lines stay as they were.
        {"a sheet of the user's after two good lines",
         [&] { Write(folder + "/line_0003.png", "photo"); },
         {"sheet", "-f", "FILE"},
         Commands({"4", "4"}),
         {"sheet", "-f", "FILE"},
         Commands({"2", "3", "6"}),
         "line_0003.png: is not a file kazanami-cli wrote (sheets.txt does not list it)" + kMoveIt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(folder);
        if (!c.earlier.empty()) {
            Write(file, c.earlierInput);
            ASSERT_EQ(Cli(Into(c.earlier, file, folder)).status, 0);
        }
        c.setUp();
        const auto before = Held(folder);
        Write(file, c.input);
        CliRun r = Cli(Into(c.args, file, folder));
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "kazanami-cli: " + folder + "/" + c.said + "\n");
        EXPECT_EQ(Held(folder), before);
        fs::remove_all(folder);
    }
    fs::remove(file);
}

struct FailingRun {
    const char* what;
    const char* limit;                 // shell words before the run
    std::vector<std::string> earlier;  // the run that fills the folder first
    std::string earlierInput;
    std::vector<std::string> failing;
    std::string failingInput;
    const char* says;
};

// The failing run stops part of the way: earlier frames or sheets of the new run were written
// by then, yet the folder is as the earlier run left it.
void ExpectTheEarlierFolderKept(const FailingRun& c, const std::string& folder) {
    SCOPED_TRACE(c.what);
    const std::string file = Temp("failing.txt");
    Write(file, c.earlierInput);
    ASSERT_EQ(Cli(Into(c.earlier, file, folder)).status, 0);
    const auto before = Held(folder);
    Write(file, c.failingInput);
    std::string script = std::string(c.limit) + " \"$CLI\"";
    for (const std::string& a : Into(c.failing, file, folder)) script += " " + Quote(a);
    CliRun r = Shell(script);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(Held(folder), before);
    fs::remove(file);
}

TEST(Output, AFailedWriteKeepsTheEarlierFolderExactly) {
    // At --scale 8 a panel's frame is about 10 KB; the first sheet, one step, about 1 KB and
    // the long one 300 KB. The shell's blocks are 512 or 1024 bytes.
    const FailingRun cases[] = {
        {"render",
         "ulimit -f 2;",
         {"render", "2 3 6 4", "--scale", "1"},
         "",
         {"render", "2 3 6 4 1", "--scale", "8"},
         "",
         "File too large"},
        {"sheet -f",
         "ulimit -f 40;",
         {"sheet", "-f", "FILE", "--scale", "1"},
         Commands({"4", "4"}),
         {"sheet", "-f", "FILE", "--scale", "8"},
         Commands({"6", Alternating(300).c_str()}),
         "File too large"},
    };
    for (const FailingRun& c : cases) {
        const std::string folder = Temp("kept");
        ExpectTheEarlierFolderKept(c, folder);
        fs::remove_all(folder);
    }
}

TEST(Output, AFullDiskKeepsTheEarlierFolderExactly) {
    const std::string disk = Temp("disk");
    fs::create_directories(disk);
    if (geteuid() != 0 || mount("kz_test", disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
        fs::remove(disk);
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    // Forty frames of about 10 KB, or ten sheets of 60 KB, do not fit 256 KB.
    std::string lines;
    for (int i = 0; i < 10; ++i) lines += Alternating(60) + "\n";
    const FailingRun cases[] = {
        {"render",
         "",
         {"render", "2 3 6 4", "--scale", "1"},
         "",
         {"render", Alternating(40), "--scale", "8"},
         "",
         "No space left on device"},
        {"sheet -f",
         "",
         {"sheet", "-f", "FILE", "--scale", "1"},
         Commands({"4", "4"}),
         {"sheet", "-f", "FILE", "--scale", "8"},
         lines,
         "No space left on device"},
    };
    for (const FailingRun& c : cases) {
        const std::string folder = disk + "/out";
        ExpectTheEarlierFolderKept(c, folder);
        fs::remove_all(folder);
    }
    umount(disk.c_str());
    fs::remove(disk);
}

// Waits up to a minute for `ready`, checking every 20 ms.
bool WaitFor(const std::function<bool()>& ready) {
    for (int i = 0; i < 3000; ++i) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(Output, ASignalLeavesNoTemporaryFileAndTheEarlierOutput) {
    const std::string base = Temp("signals"), file = Temp("long.txt");
    std::string longLines;
    for (int i = 0; i < 20; ++i) longLines += Alternating(1023) + "\n";
    Write(file, longLines);
    struct Case {
        const char* what;
        int signal;
        std::vector<std::string> earlier, args;  // -o OUT follows
        std::string out;                         // in `base`
        std::string folder;                      // where the temporary files are
    } cases[] = {
        {"a GIF, SIGTERM",
         SIGTERM,
         {"render", "6"},
         {"render", Alternating(1023), "--scale", "8"},
         "x.gif",
         ""},
        {"a folder of frames, SIGTERM",
         SIGTERM,
         {"render", "6"},
         {"render", Alternating(1023), "--scale", "8"},
         "frames/",
         "frames"},
        {"a folder of sheets, SIGINT",
         SIGINT,
         {"sheet", "-f", file, "--scale", "1"},
         {"sheet", "-f", file, "--scale", "2"},
         "sheets/",
         "sheets"},
        {"a folder of frames, SIGHUP",
         SIGHUP,
         {"render", "6"},
         {"render", Alternating(1023), "--scale", "8"},
         "frames/",
         "frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(base);
        std::vector<std::string> earlier = c.earlier, args = c.args;
        for (auto* a : {&earlier, &args}) {
            a->push_back("-o");
            a->push_back(base + "/" + c.out);
        }
        // Only the first lines of the file for the earlier sheets, to be quick.
        if (c.out == "sheets/") Write(file, Commands({"6", "4"}));
        ASSERT_EQ(Cli(earlier).status, 0);
        if (c.out == "sheets/") Write(file, longLines);
        const std::string folder = base + "/" + c.folder;
        const auto before = Held(folder);
        const std::string err = Temp("signal.err");
        pid_t pid = Spawn(args, err);
        // A temporary file beside the target, not the lock.
        bool writing = WaitFor([&] {
            for (const std::string& name : Hidden(folder))
                if (name != ".kazanami-cli.lock") return true;
            return false;
        });
        EXPECT_TRUE(writing);
        kill(pid, c.signal);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        EXPECT_EQ(Hidden(folder), std::vector<std::string>{});
        EXPECT_EQ(Held(folder), before);
        fs::remove_all(base);
        fs::remove(err);
    }
    fs::remove(file);
}

TEST(Output, ASecondRunIntoTheFolderWaitsForTheFirst) {
    const std::string folder = Temp("locked"), file = Temp("one.txt"), err = Temp("locked.err");
    Write(file, Commands({"6"}));
    fs::create_directories(folder);
    // The test holds the folder as a run would.
    const std::string lock = folder + "/.kazanami-cli.lock";
    int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    pid_t pid = Spawn({"sheet", "-f", file, "-o", folder + "/"}, err);
    const std::string says = "kazanami-cli: " + folder +
                             "/: another kazanami-cli run is writing there; waiting for it\n";
    EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(err) == says; })) << ReadFileBytes(err);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(NamesBut(Held(folder), {}), std::set<std::string>{".kazanami-cli.lock"});
    // Let go as a run does: the lock file goes first.
    unlink(lock.c_str());
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFileBytes(err), says + "kazanami-cli: wrote 1 sheet into " + folder + "/ (" +
                                      std::to_string(fs::file_size(folder + "/line_0001.png")) +
                                      " bytes)\n");
    auto held = Held(folder);
    EXPECT_EQ(NamesBut(held, {}), (std::set<std::string>{"line_0001.png", "sheets.txt"}));
    fs::remove_all(folder);
    fs::remove(file);
    fs::remove(err);
}

TEST(Output, TwoRunsAtOnceLeaveTheFolderOfOneOfThem) {
    const std::string folder = Temp("both");
    const std::string many = Temp("many.txt"), few = Temp("few.txt");
    std::string lines;
    for (int i = 0; i < 8; ++i) lines += Alternating(60) + "\n";
    Write(many, lines);
    Write(few, Commands({"2", "3"}));
    const std::set<std::string> manyNames = {"line_0001.png", "line_0002.png", "line_0003.png",
                                             "line_0004.png", "line_0005.png", "line_0006.png",
                                             "line_0007.png", "line_0008.png", "sheets.txt"};
    const std::set<std::string> fewNames = {"line_0001.png", "line_0002.png", "sheets.txt"};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::string errA = Temp("a.err"), errB = Temp("b.err");
        pid_t a = Spawn({"sheet", "-f", many, "-o", folder + "/", "-q"}, errA);
        pid_t b = Spawn({"sheet", "-f", few, "-o", folder + "/", "-q"}, errB);
        int sa = 0, sb = 0;
        waitpid(a, &sa, 0);
        waitpid(b, &sb, 0);
        EXPECT_TRUE(WIFEXITED(sa) && WEXITSTATUS(sa) == 0) << ReadFileBytes(errA);
        EXPECT_TRUE(WIFEXITED(sb) && WEXITSTATUS(sb) == 0) << ReadFileBytes(errB);
        auto held = Held(folder);
        std::set<std::string> names = NamesBut(held, {});
        EXPECT_TRUE(names == manyNames || names == fewNames) << names.size();
        std::set<std::string> listed = names;
        listed.erase("sheets.txt");
        EXPECT_EQ(Listed(ReadFileBytes(folder + "/sheets.txt")), listed);
        fs::remove(errA);
        fs::remove(errB);
    }
    fs::remove_all(folder);
    fs::remove(many);
    fs::remove(few);
}

// A process id that no process has: a child's, once it has been waited for.
pid_t GonePid() {
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST(Output, AFileOfTheUsersNamedAsTheLockIsRefusedAndKept) {
    const std::string folder = Temp("userlock"), file = Temp("userlock.txt");
    Write(file, Commands({"6"}));
    const std::string lock = folder + "/.kazanami-cli.lock";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"a file with the user's text", [&] { Write(lock, "my notes\n"); }},
        {"an empty file", [&] { Write(lock, ""); }},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(lock.c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(folder);
        c.make();
        const auto before = Held(folder);
        for (const char* sub : {"sheet", "render"}) {
            SCOPED_TRACE(sub);
            std::vector<std::string> args = std::string(sub) == "sheet"
                                                ? Into({"sheet", "-f", "FILE"}, file, folder)
                                                : Into({"render", "6"}, file, folder);
            CliRun r = Cli(args);
            EXPECT_EQ(r.status, 2);
            EXPECT_NE(r.err.find(lock + ": is"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(kMoveIt), std::string::npos) << r.err;
            EXPECT_EQ(Held(folder), before);
        }
        fs::remove_all(folder);
    }
    fs::remove(file);
}

TEST(Output, WhatAKilledRunLeftIsRemovedByTheNextRun) {
    const std::string folder = Temp("killed"), file = Temp("killed.txt");
    Write(file, Commands({"6", "4"}));
    fs::create_directories(folder);
    const std::string gone = std::to_string(GonePid()), alive = std::to_string(getpid());
    // As a run killed while it staged its sheets leaves them, beside hidden files that are
    // not that run's: a living process's, a name no manifest lists, the user's own.
    Write(folder + "/.kazanami-cli.lock", "kazanami-cli lock " + gone + "\n");
    Write(folder + "/.line_0001.png." + gone + ".a1B2c3", "half");
    Write(folder + "/.sheets.txt." + gone + ".Zz9yY8", "half");
    const std::set<std::string> kept = {".line_0002.png." + alive + ".q1w2e3",
                                        ".notes.txt." + gone + ".a1B2c3", ".line_0003.png.x"};
    for (const std::string& name : kept) Write(folder + "/" + name, "keep");
    CliRun r = Cli(Into({"sheet", "-f", "FILE"}, file, folder));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("kazanami-cli: " + folder +
                         "/: removed 3 files that a stopped run had left there"),
              std::string::npos)
        << r.err;
    const auto held = Held(folder);
    std::set<std::string> hidden;
    for (const std::string& name : Hidden(folder)) hidden.insert(name);
    EXPECT_EQ(hidden, kept);
    EXPECT_TRUE(held.count("line_0001.png") && held.count("line_0002.png"));
    fs::remove_all(folder);
    fs::remove(file);
}

TEST(Output, ARunKilledMidWayLeavesNothingAfterTheNextRun) {
    const std::string base = Temp("kill9"), file = Temp("kill9.txt"), err = Temp("kill9.err");
    std::string lines;
    for (int i = 0; i < 40; ++i) lines += Alternating(200) + "\n";
    Write(file, lines);
    fs::create_directories(base);
    pid_t pid = Spawn({"sheet", "-f", file, "--scale", "2", "-o", base + "/"}, err);
    bool staging = WaitFor([&] {
        for (const std::string& name : Hidden(base))
            if (name.rfind(".line_", 0) == 0) return true;
        return false;
    });
    EXPECT_TRUE(staging);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_FALSE(Hidden(base).empty());
    Write(file, Commands({"6"}));
    CliRun r = Cli({"sheet", "-f", file, "-o", base + "/"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("that a stopped run had left there"), std::string::npos) << r.err;
    EXPECT_EQ(Hidden(base), std::vector<std::string>{});
    fs::remove_all(base);
    fs::remove(file);
    fs::remove(err);
}

}  // namespace

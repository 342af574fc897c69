// The built program, run headless: the options, the key script and the two dumps.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string standardError;
    std::string standardOutput;
};

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class HeadlessRunTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("bodeplot-e2e-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // `environment`, when given, is a command (such as "env -u NAME") the program is run under.
    Outcome run(const std::vector<std::string>& arguments, const std::string& environment = "",
                const std::string& input = "/dev/null") {
        std::string command = "cd " + quoted(dir.string()) + " && " + environment + " " + quoted(BODEPLOT_EXE);
        for (const auto& a : arguments) command += " " + quoted(a);
        command += " <" + quoted(input) + " >" + quoted((dir / "stdout.txt").string()) + " 2>" +
                   quoted((dir / "stderr.txt").string());
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(dir / "stderr.txt"), read(dir / "stdout.txt")};
    }

    Outcome runKeys(const std::string& keys) {
        return run({"--display=headless", "--keys=" + keys, "--text-dump=" + (dir / "dump.txt").string(),
                    "--screenshot=" + (dir / "shot.png").string()});
    }

    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::vector<std::string> dumpLines() {
        std::vector<std::string> lines;
        std::istringstream in(read(dir / "dump.txt"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::string row(int r) {
        const auto lines = dumpLines();
        return r <= static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(r - 1)] : std::string("<missing>");
    }
};

std::string padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

TEST_F(HeadlessRunTest, BannerAndPrompt) {
    ASSERT_EQ(runKeys("").status, 0);
    const auto lines = dumpLines();
    ASSERT_EQ(lines.size(), 26u);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 80u) << "row " << i + 1;
    }
    for (int r : {1, 2, 3, 5, 6, 8, 9, 10, 12, 13, 14, 15, 16, 17, 19, 25}) EXPECT_EQ(row(r), padded("")) << r;
    EXPECT_EQ(row(4), std::string(80, '*'));
    EXPECT_EQ(row(11), std::string(80, '*'));
    EXPECT_EQ(row(7), padded(std::string(29, ' ') + "Screen Plot Routine"));
    EXPECT_EQ(row(18), padded("Name of input file (D:\\Path\\Name.ext) ? "));
    EXPECT_EQ(row(26), "cursor 18 41");
}

TEST_F(HeadlessRunTest, TypingStartsAtColumn41AndRedoFromStart) {
    ASSERT_EQ(runKeys("one,two\\rab\\{Left}X").status, 0);
    EXPECT_EQ(row(18), padded("Name of input file (D:\\Path\\Name.ext) ? one,two"));
    EXPECT_EQ(row(19), padded(""));
    EXPECT_EQ(row(20), padded("Redo from start"));
    EXPECT_EQ(row(21), padded("Name of input file (D:\\Path\\Name.ext) ? aX"));
    EXPECT_EQ(row(26), "cursor 21 43");
}

TEST_F(HeadlessRunTest, ErrorReportRows) {
    ASSERT_EQ(runKeys("nofile.dat\\r").status, 0);
    EXPECT_EQ(row(19), padded(""));
    EXPECT_EQ(row(20), padded("File not found in module KAVRIN   at address 0000:0000"));
    EXPECT_EQ(row(21), padded(""));
    EXPECT_EQ(row(22), padded("Hit any key to return to system"));
}

TEST_F(HeadlessRunTest, BreakAtThePrompt) {
    ASSERT_EQ(runKeys("abc\\{Home}\\{Break}").status, 0);
    EXPECT_EQ(row(18), padded("Name of input file (D:\\Path\\Name.ext) ? abc*Break*"));
    EXPECT_EQ(row(19), padded("Hit any key to return to system"));
}

TEST_F(HeadlessRunTest, ScreenshotIsA640By200Png) {
    ASSERT_EQ(runKeys("").status, 0);
    const std::string png = read(dir / "shot.png");
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 640);
    EXPECT_EQ(be32(20), 200);
}

TEST_F(HeadlessRunTest, UsageErrors) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--bogus"},
             {"--display=nowhere"},
             {"--display=headless", "--keys=\\q"},
             {"--display=headless", "--keys=\\x4"},
             {"--display=headless", "--keys=\\{Nope}"},
             {"--display=headless", "--keys=\\{Left"},
             {"--display=headless", "--keys=abc\\"},
         }) {
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 2) << args.back();
        EXPECT_NE(o.standardError.find("usage"), std::string::npos) << args.back();
    }
}

TEST_F(HeadlessRunTest, HelpAndUnwritableDump) {
    EXPECT_EQ(run({"--help"}).status, 0);
    const Outcome o = run({"--display=headless", "--keys=", "--text-dump=/nonexistent-dir/x.txt"});
    EXPECT_NE(o.status, 0) << "a dump that could not be written is not a success";
    EXPECT_NE(o.standardError.find("/nonexistent-dir/x.txt"), std::string::npos);
}

// Several FILEs: the keys step between the plots, and each plot is the very
// screenshot of its file alone.
class SeveralFilesTest : public HeadlessRunTest {
protected:
    const std::vector<std::string> names{"lowpass1.dat", "bandpass.dat", "linear.dat"};
    std::vector<std::string> alone;  // each file's screenshot, shown alone

    // The files are laid out before the run's own set-up, which finds the
    // directory there already.
    SeveralFilesTest() {
        fs::create_directories(dir);
        for (const std::string& name : names) {
            fs::copy_file(fs::path(BODEPLOT_SOURCE_DIR) / "examples" / name, dir / name);
            run({"--display=headless", "--screenshot=" + (dir / "shot.png").string(), name});
            alone.push_back(read(dir / "shot.png"));
        }
        writeBytes(dir / "short.dat", "3\r\n1,2,3\r\n");
    }

    static void writeBytes(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Which of the three files the screenshot at the end shows (0 to 2), -1 for none.
    int shownAfter(const std::string& keys, std::vector<std::string> files = {},
                   const std::string& input = "/dev/null") {
        if (files.empty()) files = names;
        std::vector<std::string> arguments{"--display=headless", "--keys=" + keys,
                                           "--screenshot=" + (dir / "shot.png").string(),
                                           "--text-dump=" + (dir / "dump.txt").string()};
        arguments.insert(arguments.end(), files.begin(), files.end());
        EXPECT_EQ(run(arguments, "", input).status, 0) << keys;
        const std::string shot = read(dir / "shot.png");
        for (std::size_t i = 0; i < alone.size(); ++i) {
            if (shot == alone[i]) return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(SeveralFilesTest, KeysStepBetweenThePlotsAndStayPutAtTheEnds) {
    const struct {
        const char* keys;
        int shown;
    } cases[] = {
        {"", 0},
        {"n", 1},
        {" ", 1},
        {"\\{PgDn}", 1},
        {"nn", 2},
        {"nnn n\\{PgDn}", 2},  // the last stays put
        {"p", 0},              // so does the first
        {"\\b\\{PgUp}", 0},
        {"nnp", 1},
        {"nn\\b", 1},
        {"nn\\{PgUp}\\{PgUp}", 0},
        {"nxN\\{F1}\\{Down}\\r\\{Break}P", 1},  // other keys are ignored
        {"nqn", 1},                             // q ends the run
        {"nQ", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(shownAfter(c.keys), c.shown) << c.keys;
    // One FILE: the keys to step are ignored like any other.
    EXPECT_EQ(shownAfter("n p", {"bandpass.dat"}), 1);
    // Standard input is read once, and shown again from that copy.
    const std::string input = (dir / "linear.dat").string();
    EXPECT_EQ(shownAfter("np", {"-", "bandpass.dat"}, input), 2);
    EXPECT_EQ(shownAfter("npn", {"bandpass.dat", "-"}, input), 2);
    EXPECT_EQ(shownAfter("npnp", {"bandpass.dat", "-", "lowpass1.dat"}, input), 1);
}

// A report discards the keys typed ahead; \{Wait} types its key, which
// moves on, and after the last file ends the program.
TEST_F(SeveralFilesTest, AReportsKeyMovesOnToTheNextFile) {
    EXPECT_EQ(shownAfter("\\{Wait}x", {"short.dat", "bandpass.dat"}), 1);
    EXPECT_EQ(shownAfter("nn\\{Wait}x", {"short.dat", "bandpass.dat"}), 1) << "typed ahead, they are discarded";
    EXPECT_EQ(shownAfter("n\\{Wait}p", {"short.dat", "bandpass.dat", "linear.dat"}), 1) << "any key moves on";
    // Behind a file, p, Backspace and PgUp step back past the report;
    // any other key moves on.
    for (const char* back : {"p", "\\b", "\\{PgUp}"}) {
        EXPECT_EQ(shownAfter(std::string("n\\{Wait}") + back, {"lowpass1.dat", "short.dat", "linear.dat"}), 0) << back;
    }
    EXPECT_EQ(shownAfter("n\\{Wait}\\{PgDn}", {"lowpass1.dat", "short.dat", "linear.dat"}), 2);
    EXPECT_EQ(shownAfter("n\\{Wait}pn\\{Wait}x", {"lowpass1.dat", "short.dat", "linear.dat"}), 2)
        << "and the report shows again";

    // The report is the one of that file alone, and its key after the last
    // file ends the run with the report as it stands.
    run({"--display=headless", "--keys=\\{Wait}x", "--text-dump=" + (dir / "alone.txt").string(), "short.dat"});
    EXPECT_EQ(shownAfter("n\\{Wait}x", {"bandpass.dat", "short.dat"}), -1);
    EXPECT_EQ(read(dir / "dump.txt"), read(dir / "alone.txt"));
    EXPECT_EQ(row(20), padded("Input past end of file in module KAVRIN   at address 0000:0000"));
}

TEST_F(SeveralFilesTest, ADirectoryIsTheFilesInItInTheByteOrderOfTheirNames) {
    fs::create_directories(dir / "d" / "sub.dat");
    fs::copy_file(dir / "linear.dat", dir / "d" / "b.dat");
    fs::copy_file(dir / "bandpass.dat", dir / "d" / "a.dat");
    fs::copy_file(dir / "lowpass1.dat", dir / "d" / "B.dat");
    const std::string prompt = "Name of input file (D:\\Path\\Name.ext) ? ";
    const struct {
        const char* keys;
        int shown;
        const char* name;
    } cases[] = {{"", 0, "d/B.dat"}, {"n", 1, "d/a.dat"}, {"nn", 2, "d/b.dat"}, {"nnn", 2, "d/b.dat"}};
    for (const auto& c : cases) {
        EXPECT_EQ(shownAfter(c.keys, {"d/"}), c.shown) << c.keys;
        EXPECT_EQ(row(18), padded(prompt + c.name)) << c.keys;
    }
    EXPECT_EQ(shownAfter("n", {"d"}), 1) << "with or without the slash";
    EXPECT_EQ(row(18), padded(prompt + "d/a.dat"));
}

// The version, whatever display the environment names.
TEST_F(HeadlessRunTest, Version) {
    for (const std::string environment : {"", "env BODEPLOT_DISPLAY=tv"}) {
        const Outcome o = run({"--version"}, environment);
        EXPECT_EQ(o.status, 0) << environment;
        EXPECT_EQ(o.standardOutput, "bodeplot " BODEPLOT_VERSION "\n") << environment;
        EXPECT_EQ(o.standardError, "") << environment;
    }
}

// The window module, asked to open with no desktop, hands its reason back
// to the executable, which has a C++ library of its own.
TEST_F(HeadlessRunTest, ReasonFromADisplayModule) {
    if (!BODEPLOT_WINDOW_BUILT) GTEST_SKIP() << "built without the window display";
    const Outcome o = run({"--display=window"}, "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.standardError, "bodeplot: no window: no desktop (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
}

}  // namespace

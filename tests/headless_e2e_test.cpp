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
    Outcome run(const std::vector<std::string>& arguments, const std::string& environment = "") {
        std::string command = "cd " + quoted(dir.string()) + " && " + environment + " " + quoted(BODEPLOT_EXE);
        for (const auto& a : arguments) command += " " + quoted(a);
        command += " </dev/null >" + quoted((dir / "stdout.txt").string()) + " 2>" + quoted((dir / "stderr.txt").string());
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

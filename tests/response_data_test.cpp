// The data file format: items, separators, numbers, and how values are
// stored, from bytes in memory to the count and the three arrays.
#include "plotter/response_data.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "plotter/item_reader.h"
#include "tests/test_files.h"

namespace bodeplot {
namespace {

using testkit::failureOf;

// n points, each "1,2,3" on its own line.
std::string points(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "1,2,3\r\n";
    return text;
}

// The first item of bytes is the count, and its sign picks the axis: below zero it sets
// logFrequency, and its size alone counts the points. Values lie flat, three per point in reading
// order.
struct LoadCase {
    const char* what;
    std::string bytes;
    int count;
    bool logFrequency;
    std::vector<float> values;  // frequency, amplitude, phase of each point; unchecked when empty
};

struct FailureCase {
    const char* what;
    std::string bytes;
    const char* failure;  // the message the run ends with
};

// It must stand above loadCases, which copies it while the globals here are built from top to
// bottom. The count -4 gives four points on a logarithmic axis, and the last record is split by
// spaces alone.
const std::string exampleBytes = "-4\r\n10, 0, -5\r\n100, -3, -45\r\n1000, -20, -90\r\n10000 -40 -135\r\n";

// An empty item counts as 0 and pushes later values along: with two commas in a row the frequency
// is 0. A tab is skipped inside a number, so 1 tab 2 reads as 12, while 10 tab -3 stops at the
// minus and gives 10. Counts round halves to even, 5.5 to 6 and 4.5 to 4; &HFFFF is -1 in 16 bits,
// hence a logarithmic axis.
const LoadCase loadCases[] = {
    {"the example", exampleBytes, 4, true, {10, 0, -5, 100, -3, -45, 1000, -20, -90, 10000, -40, -135}},
    // Separators.
    {"commas", "1,1,2,3", 1, false, {1, 2, 3}},
    {"single spaces", "1 1 2 3", 1, false, {1, 2, 3}},
    {"space and comma", "1 ,1 ,2 ,3", 1, false, {1, 2, 3}},
    {"runs of spaces and commas", "  1   ,   1    2 ,3", 1, false, {1, 2, 3}},
    {"carriage returns alone", "1\r1\r2\r3", 1, false, {1, 2, 3}},
    {"CR LF lines", "1\r\n1\r\n2\r\n3\r\n", 1, false, {1, 2, 3}},
    {"spaces before a line end", "1  \r\n1,2,3", 1, false, {1, 2, 3}},
    {"a tab does not separate", "1\r\n10\t-3\t-20,5,6", 1, false, {10, 5, 6}},
    {"tab joins digits", "1,1\t2,3,4", 1, false, {12, 3, 4}},
    // Empty items.
    {"two commas", "1,,2,3", 1, false, {0, 2, 3}},
    {"comma at a line end", "1\r\n5,6,\r\n7", 1, false, {5, 6, 0}},
    {"empty line shifts the values", "1\r\n\r\n5,6,7\r\n", 1, false, {0, 5, 6}},
    {"space then line end is one separator", "1 \r\n5 \r\n6 \r\n7", 1, false, {5, 6, 7}},
    // Line feeds, NUL and control-Z.
    {"bare LF lines read as one count", "3\n1\r\n" + points(31), 31, false, {}},
    {"LF then CR stays in the item", "1\n\r\n,5,6,7", 1, false, {5, 6, 7}},
    {"LF then CR then CR ends the item", "1\n\r\r5,6,7", 1, false, {5, 6, 7}},
    {"NUL dropped",
     std::string("1,5\0"
                 "0,6,7",
                 9),
     1,
     false,
     {50, 6, 7}},
    {"control-Z after the data",
     "1,5,6,7\x1A"
     "junk",
     1,
     false,
     {5, 6, 7}},
    // Text that is not a number still takes its place.
    {"texts", "1,1.5.3,12abc,abc", 1, false, {1.5f, 12, 0}},
    {"quotes are plain characters", "1,\"5\",6,7", 1, false, {0, 6, 7}},
    {"type marks", "1,5%,6&,7!", 1, false, {5, 6, 7}},
    // Counts.
    {"count 0", "0,junk", 0, false, {}},
    {"count -0", "-0\r\n", 0, false, {}},
    {"count -1", "-1\r\n1,2,3", 1, true, {1, 2, 3}},
    {"count 5.5", "5.5\r\n" + points(6), 6, false, {}},
    {"count 4.5", "4.5\r\n" + points(4) + "junk", 4, false, {}},
    {"count -2.5", "-2.5\r\n" + points(2), 2, true, {}},
    {"count 1E1", "1E1\r\n" + points(10), 10, false, {}},
    {"count &H10", "&H10\r\n" + points(16), 16, false, {}},
    {"count &HFFFF", "&HFFFF\r\n7,8,9", 1, true, {7, 8, 9}},
    {"count -16383", "-16383\r\n" + points(16383), 16383, true, {}},
    {"count 16383", "16383\r\n" + points(16383), 16383, false, {}},
    // Values beyond those needed.
    {"values beyond are ignored", "1,1,2,3,4,5,6", 1, false, {1, 2, 3}},
    // Reals at the edges of single precision.
    {"largest single", "1,3.4028235E38,-3.4028235E38,0", 1, false, {FLT_MAX, -FLT_MAX, 0}},
    {"1E-50", "1,1E-50,1E-45,1D-400", 1, false, {0, std::numeric_limits<float>::denorm_min(), 0}},
};

const FailureCase failureCases[] = {
    // Line feeds and control-Z.
    {"bare LF joins lines", "3\n1\n", "Input past end of file"},
    {"control-Z ends the file",
     "1,5,6\x1A"
     "7,8",
     "Input past end of file"},
    {"control-Z first",
     "\x1A"
     "1,1,2,3",
     "Input past end of file"},
    // Type marks.
    {"mark % after a point", "1,1.5%,0,0", "Type mismatch"},
    {"mark % out of range", "1,40000%,0,0", "Type mismatch"},
    {"mark & out of range", "1,3000000000&,0,0", "Type mismatch"},
    {"mark checked before the count overflows", "40000%", "Type mismatch"},
    // Counts.
    {"count 16384", "16384\r\n" + points(16384), "Subscript out of range"},
    {"count -16384", "-16384", "Subscript out of range"},
    {"count -32768", "-32768", "Subscript out of range"},
    {"count &H8000", "&H8000", "Subscript out of range"},
    {"count -32768.5 rounds to -32768", "-32768.5", "Subscript out of range"},
    {"count 32767.5 rounds to 32768", "32767.5", "Overflow"},
    {"count -32769", "-32769", "Overflow"},
    {"count 40000", "40000", "Overflow"},
    {"count &H10000", "&H10000", "Overflow"},
    {"count 1E5000", "1E5000", "Overflow"},
    // Too few values.
    {"empty file", "", "Input past end of file"},
    {"only spaces", "    ", "Input past end of file"},
    {"too few values", "2\r\n1,2,3\r\n4,5\r\n", "Input past end of file"},
    {"trailing comma, then the end", "1,1,2,", "Input past end of file"},
    // Reals too large or too small for single precision.
    {"1E39", "1,1E39,0,0", "Overflow"},
    {"-1E39 as phase", "1,0,0,-1E39", "Overflow"},
    {"1D400 beyond double", "1,1D400,0,0", "Overflow"},
};

TEST(ReadResponseTest, FilesThatLoad) {
    for (const LoadCase& c : loadCases) {
        SCOPED_TRACE(c.what);
        // A new record for each case, because reading sets logFrequency and does not clear it: a
        // shared one would carry true from the first case into the commas case.
        ResponseData data;
        testkit::FileBytes file(c.bytes);
        ASSERT_EQ(failureOf([&] { readResponse(data, file.stream); }), "");
        EXPECT_EQ(data.pointCount, c.count);
        EXPECT_EQ(data.logFrequency, c.logFrequency);
        // Slot 0 holds no point, so a count of 0 still leaves one element in each array. These
        // size checks stop the test before the loop below could index past an end.
        ASSERT_EQ(data.frequency.size(), static_cast<std::size_t>(c.count) + 1);
        ASSERT_EQ(data.amplitude.size(), data.frequency.size());
        ASSERT_EQ(data.phase.size(), data.frequency.size());
        if (c.values.empty()) continue;
        ASSERT_EQ(c.values.size(), 3u * static_cast<std::size_t>(c.count));
        for (int k = 1; k <= c.count; ++k) {
            const std::size_t at = 3 * static_cast<std::size_t>(k - 1);
            EXPECT_EQ(data.frequency[k], c.values[at]) << "point " << k;
            EXPECT_EQ(data.amplitude[k], c.values[at + 1]) << "point " << k;
            EXPECT_EQ(data.phase[k], c.values[at + 2]) << "point " << k;
        }
    }
}

TEST(ReadResponseTest, FilesThatFail) {
    for (const FailureCase& c : failureCases) {
        ResponseData data;
        testkit::FileBytes file(c.bytes);
        EXPECT_EQ(failureOf([&] { readResponse(data, file.stream); }), c.failure) << c.what;
    }
}

// Run in a child whose address space may not grow, once the heap's free
// blocks are used up: the arrays cannot be had.
TEST(ReadResponseTest, OutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator reports instead of failing the allocation";
#endif
    constexpr std::size_t arrayBytes = 4 * (maxPointCount + 1);
    constexpr std::size_t mostBlocks = 1024;  // a bound, should the limit not hold
    // The limit and the used-up heap stay in the child. It leaves by _exit so that it neither runs
    // the remaining tests nor flushes output buffers copied from the parent. Its status tells the
    // outcome: 0 the expected message, 1 another result, 2 no limit set, 3 each block granted
    // despite the limit.
    const pid_t child = fork();
    if (child == 0) {
        testkit::FileBytes file("16383");  // its buffer taken while there is memory
        // Declared outside the try block, so the blocks stay taken when bad_alloc leaves it;
        // inside, unwinding would free them and the read would find memory again.
        std::vector<std::unique_ptr<char[]>> held;
        // Room for the pointers is taken first, so push_back need not grow the vector once the
        // limit holds.
        held.reserve(mostBlocks);
        long pages = 0;
        // The first number in statm is the process's virtual size in pages, the quantity RLIMIT_AS
        // bounds. It stays 0 when it cannot be read, and the child then gives up with 2.
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        if (pages <= 0) _exit(2);
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        // The limit equals the present size, so the heap can map nothing more but can still hand
        // out memory it already has; the loop below uses that up.
        limit.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
        try {
            while (held.size() < mostBlocks) held.push_back(std::unique_ptr<char[]>(new char[arrayBytes]));
            _exit(3);
        } catch (const std::bad_alloc&) {}
        ResponseData data;
        const std::string failure = failureOf([&] { readResponse(data, file.stream); });
        _exit(failure == "Out of memory" ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "the address space limit does not hold here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ReadResponseTest, LogFrequencyIsOnlyEverSet) {
    ResponseData data;
    data.logFrequency = true;
    testkit::FileBytes file("1,1,2,3");
    readResponse(data, file.stream);
    EXPECT_TRUE(data.logFrequency);
}

TEST(LoadResponseDataTest, ExampleFileLoads) {
    const std::string bytes = testkit::readFile(std::string(BODEPLOT_SOURCE_DIR) + "/examples/example.dat");
    // Compared byte for byte first, since bare LF line ends would join items: -4 and 10 would read
    // as -410.
    ASSERT_EQ(bytes, exampleBytes) << "the example keeps its CR LF line ends";
    testkit::TempDir dir;
    testkit::writeFile(dir / "example.dat", bytes);
    ResponseData data;
    // The file was written as example.dat; the loader must find it from a name with a backslash
    // and capitals.
    loadResponseData(data, dir.path + "\\EXAMPLE.DAT");
    EXPECT_EQ(data.pointCount, 4);
    EXPECT_TRUE(data.logFrequency);
    EXPECT_EQ(data.frequency, (std::vector<float>{0, 10, 100, 1000, 10000}));
    EXPECT_EQ(data.amplitude, (std::vector<float>{0, 0, -3, -20, -40}));
    EXPECT_EQ(data.phase, (std::vector<float>{0, -5, -45, -90, -135}));
}

// Items across the buffer's refills: a run of spaces that ends exactly at a
// refill puts back the first byte of the next fill, and every value of a
// large file arrives in order.
TEST(LoadResponseDataTest, ItemsAcrossBufferRefills) {
    // The 2 and its spaces fill the first buffer exactly, so the 7 is the first byte of the
    // second.
    std::string bytes = "2" + std::string(streamBufferSize - 1, ' ') + "7,8,9";
    // Pads to one byte short of a full buffer: after the 5 bytes already in the second,
    // streamBufferSize - 6 spaces follow, the CR takes the last byte and its LF opens the third.
    bytes += std::string(streamBufferSize - bytes.size() % streamBufferSize - 1, ' ') + "\r\n4,5,6";
    std::string large = "-16383\r\n";
    // Three values per point, each derived from k, so that an item lost, doubled or moved at a
    // refill shows at that point.
    for (int k = 1; k <= 16383; ++k)
        large += std::to_string(k) + ", " + std::to_string(-k) + " " + std::to_string(k % 360) + "\r\n";
    testkit::TempDir dir;
    testkit::writeFile(dir / "edge.dat", bytes);
    testkit::writeFile(dir / "large.dat", large);

    ResponseData edge;
    loadResponseData(edge, dir / "edge.dat");
    EXPECT_EQ(edge.frequency, (std::vector<float>{0, 7, 4}));
    EXPECT_EQ(edge.amplitude, (std::vector<float>{0, 8, 5}));
    EXPECT_EQ(edge.phase, (std::vector<float>{0, 9, 6}));

    ResponseData data;
    loadResponseData(data, dir / "large.dat");
    ASSERT_EQ(data.pointCount, 16383);
    for (int k = 1; k <= 16383; ++k) {
        ASSERT_EQ(data.frequency[k], static_cast<float>(k));
        ASSERT_EQ(data.amplitude[k], static_cast<float>(-k));
        ASSERT_EQ(data.phase[k], static_cast<float>(k % 360));
    }
}

}  // namespace
}  // namespace bodeplot

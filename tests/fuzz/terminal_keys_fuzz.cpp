// Fuzz target for the terminal display's input: any bytes, as the terminal
// sends them in reads of any size with pauses between them, go through the
// answer scanner into libtermkey and come out as keys, mouse reports and
// answers, exactly as TerminalInput takes a terminal's reads. libtermkey
// reads UTF-8 or single bytes, by the locale: both are fuzzed.
//
// The input is a row of chunks: a head byte whose low six bits are the
// chunk's length and whose bit 6 says that the terminal paused after it
// (an unfinished escape sequence is then settled), then the chunk's bytes.
// Bit 7 of the first head picks single bytes over UTF-8.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/terminal/terminal_input.h"

using namespace bodeplot;

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

struct Reader {
    std::string failure;
    std::unique_ptr<TerminalInput> input;
};

Reader readers[2];

void openReader(Reader& reader, const char* language) {
    setenv("LANG", language, 1);
    // No descriptor: libtermkey only decodes what it is handed.
    reader.input = std::make_unique<TerminalInput>(-1, true, reader.failure);
    std::string whyNot;
    require(reader.input->open(nullptr, whyNot));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TERM", "xterm-256color", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    unsetenv("LC_MESSAGES");
    openReader(readers[0], "C.UTF-8");
    openReader(readers[1], "C");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    TerminalInput& input = *readers[(data[0] & 0x80) != 0 ? 1 : 0].input;
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t head = data[at++];
        const std::size_t length = std::min<std::size_t>(head & 0x3F, size - at);
        input.takeBytes(std::string_view(reinterpret_cast<const char*>(data + at), length));
        at += length;
        if ((head & 0x40) != 0) input.forcePending();
    }
    input.forcePending();
    input.forcePending();
    while (const std::optional<Key> key = input.takeKey()) {
        require(key->kind == KeyKind::character || key->kind == KeyKind::extended || key->kind == KeyKind::breakKey);
    }
    while (input.takePointer()) {}
    const TerminalAnswers& answers = input.answers();
    require(answers.sixelMaxWidth >= 0 && answers.sixelMaxWidth <= largestTerminalPixels);
    require(answers.sixelMaxHeight >= 0 && answers.sixelMaxHeight <= largestTerminalPixels);
    require(answers.cellWidth >= 0 && answers.cellWidth <= largestCellPixels);
    require(answers.cellHeight >= 0 && answers.cellHeight <= largestCellPixels);
    input.answers() = TerminalAnswers{};
    return 0;
}

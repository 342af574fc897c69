// Fuzz target for the line editor: any keys, typed at the prompt for the
// data file's name, line after line until the keys run out. Every line
// keeps to the longest a line may be, the cursor stays on the screen, and
// every ending is one of the run's own.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/run_end.h"
#include "platform/kit/script_display.h"
#include "screen/console.h"
#include "screen/line_editor.h"
#include "screen/text_screen.h"

using namespace bodeplot;

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// Keys from the fuzzer's bytes, two a key: its kind, then its code.
class FuzzedKeys final : public HiddenDisplay {
public:
    FuzzedKeys(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    void present(const TextScreen& text, const GraphicsScreen*) override {
        require(text.cursor.row >= 1 && text.cursor.row <= screenRows);
        // Column 81: the row is filled, the next character goes to the next.
        require(text.cursor.column >= 1 && text.cursor.column <= screenColumns + 1);
    }
    Key readKey(int) override {
        if (at_ + 2 > size_) return Key{KeyKind::endOfInput, 0};
        const std::uint8_t kind = data_[at_];
        const std::uint8_t code = data_[at_ + 1];
        at_ += 2;
        switch (kind % 8) {
            case 0: return Key{KeyKind::none, 0};
            case 1: return extendedKey(code);
            case 2: return Key{KeyKind::breakKey, 0};
            default: return characterKey(code);
        }
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedKeys keys(data, size);
    Console console(keys);
    try {
        for (int line = 0; line < 1000; ++line) {
            const std::string item = readLineWithPrompt(console, "File name");
            require(item.size() <= 255);
            require(console.text.cursor.row >= 1 && console.text.cursor.row <= screenRows);
        }
    } catch (const RunEnded&) {
    } catch (const RunLeft&) {
    } catch (const FatalError&) {}
    return 0;
}

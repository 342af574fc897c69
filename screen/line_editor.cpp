// The one-line editor behind readLineWithPrompt. The line being typed lies in
// the text screen's cells from the cursor position where typing began,
// wrapping from column 80 to the next row; it may scroll the text area when
// it grows past row 24.
#include "screen/line_editor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>

#include "core/run_end.h"

namespace bodeplot {

namespace {

// typeText holds the line to this length, so an edited line never covers more than five screen
// rows, even when it starts in column 80.
constexpr std::size_t maxLineLength = 255;
constexpr std::size_t tabWidth = 8;
constexpr unsigned char ctrlC = 3;

// The line and indexes into it are the master copy; redraw derives the screen cells from them.
// startRow changes when the text area scrolls, while startColumn stays fixed. Each edit must keep
// position within 0..line.size(), since typeText subtracts it from the size.
struct LineEdit {
    TextScreen& screen;
    int startRow;
    int startColumn;
    std::string line;
    std::size_t position = 0;  // cursor index in line, 0..line.size()
    bool inserting = false;
};

// Offset of index i of the line from the start of the start row.
int linearOf(const LineEdit& e, std::size_t i) { return e.startColumn - 1 + static_cast<int>(i); }

// With startColumn 3, index 77 falls in column 80 of the start row, and index 78 gives offset 80,
// which is column 1 of the next row.
TextCursor cellOfCharacter(const LineEdit& e, std::size_t i) {
    const int at = linearOf(e, i);
    return {e.startRow + at / screenColumns, at % screenColumns + 1};
}

// Where the cursor shows for index i: just past a filled row it stays on
// that row (column 81), as after writing its 80th character.
TextCursor cellOfCursor(const LineEdit& e, std::size_t i) {
    const int at = linearOf(e, i);
    // Column 81 is used only at the end of the line, or at index 0 when typing began just past a
    // full row. Inside the line the cursor belongs on an existing character, so it goes to column
    // 1 of the next row.
    if (at > 0 && at % screenColumns == 0 && (i == e.line.size() || i == 0)) {
        return {e.startRow + at / screenColumns - 1, screenColumns + 1};
    }
    return cellOfCharacter(e, i);
}

// Writes the line into its cells, blanking what an earlier, longer line left.
void redraw(LineEdit& e, std::size_t previousLength) {
    if (!e.line.empty()) {
        // Room is made for the last character, not for the cursor, so a line that exactly fills
        // row 24 causes no scroll. Each scroll moves the cells already written up one row, and
        // startRow has to follow or the line would be drawn a row too low.
        while (cellOfCharacter(e, e.line.size() - 1).row > textAreaRows) {
            scrollTextArea(e.screen);
            --e.startRow;
        }
    }
    const std::size_t span = std::max(previousLength, e.line.size());
    for (std::size_t i = 0; i < span; ++i) {
        const TextCursor cell = cellOfCharacter(e, i);
        if (cell.row > textAreaRows) break;
        putCell(e.screen, cell.row, cell.column, i < e.line.size() ? e.line[i] : ' ');
    }
    e.screen.cursor = cellOfCursor(e, e.position);
}

// The cast keeps characters above 127 from reaching isalnum as negative values, for which its
// behaviour is undefined.
bool isWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Skips the rest of the current word, then the gap after it: in "ab  cd" position 1 goes to 4.
// Without a further word it stops at the end of the line.
std::size_t nextWordStart(const std::string& line, std::size_t pos) {
    while (pos < line.size() && isWordCharacter(line[pos])) ++pos;
    while (pos < line.size() && !isWordCharacter(line[pos])) ++pos;
    return pos;
}

// Looks at the character before pos, so from the start of a word it goes on to the word before: in
// "ab cd" position 4 gives 3, and 3 gives 0.
std::size_t previousWordStart(const std::string& line, std::size_t pos) {
    while (pos > 0 && !isWordCharacter(line[pos - 1])) --pos;
    while (pos > 0 && isWordCharacter(line[pos - 1])) --pos;
    return pos;
}

// Types text at the cursor, overwriting or inserting; refused with the bell
// when the line would grow past its limit.
void typeText(Console& console, LineEdit& e, const std::string& text) {
    // Characters that are replaced don't lengthen the line, so a full line can still be
    // overwritten. Text is taken whole or not at all: a tab at the end of 254 characters makes two
    // spaces, reaches 256 and is refused.
    const std::size_t overwritten = e.inserting ? 0 : std::min(text.size(), e.line.size() - e.position);
    if (e.line.size() + text.size() - overwritten > maxLineLength) {
        console.display->bell();
        return;
    }
    e.line.replace(e.position, overwritten, text);
    e.position += text.size();
}

// The editing keys applyKey acts on.
constexpr std::array<std::uint8_t, 9> editingKeys{scan::left,    scan::right,    scan::home,
                                                  scan::end,     scan::ctrlLeft, scan::ctrlRight,
                                                  scan::ctrlEnd, scan::insert,   scan::del};

// A character applyKey types.
bool typesCharacter(unsigned char c) { return c >= 32 && c != 127; }

// Handles one key; true when the line is complete.
bool applyKey(Console& console, LineEdit& e, const Key& key) {
    if (key.kind == KeyKind::character) {
        const unsigned char c = key.code;
        switch (c) {
            case '\r': return true;
            case '\b':
                if (e.position > 0) e.line.erase(--e.position, 1);
                return false;
            // Tab stops count from the start of the line, not from the screen's left edge:
            // position 5 yields three spaces, position 8 yields eight. When overwriting, the
            // spaces replace what is there.
            case '\t': typeText(console, e, std::string(tabWidth - e.position % tabWidth, ' ')); return false;
            case 27:
                e.line.clear();
                e.position = 0;
                return false;
            default:
                if (typesCharacter(c)) typeText(console, e, std::string(1, static_cast<char>(c)));
                return false;
        }
    }
    if (key.kind != KeyKind::extended) return false;
    switch (key.code) {
        case scan::left:
            if (e.position > 0) --e.position;
            break;
        case scan::right:
            if (e.position < e.line.size()) ++e.position;
            break;
        case scan::home: e.position = 0; break;
        case scan::end: e.position = e.line.size(); break;
        case scan::ctrlLeft: e.position = previousWordStart(e.line, e.position); break;
        case scan::ctrlRight: e.position = nextWordStart(e.line, e.position); break;
        case scan::ctrlEnd: e.line.erase(e.position); break;
        case scan::insert: e.inserting = !e.inserting; break;
        case scan::del:
            if (e.position < e.line.size()) e.line.erase(e.position, 1);
            break;
        default: break;
    }
    return false;
}

}  // namespace

std::string editLine(Console& console) {
    LineEdit e{console.text, console.text.cursor.row, console.text.cursor.column, {}, 0, false};
    for (;;) {
        presentScreen(console);
        const Key key = console.display->readKey(-1);
        if (key.kind == KeyKind::endOfInput) endProgram(console);
        // A file dropped on the display answers the prompt instead.
        if (key.kind == KeyKind::fileDropped) throw RunLeft{RunLeft::Way::dropped, console.display->droppedFile()};
        if (key.kind == KeyKind::breakKey || (key.kind == KeyKind::character && key.code == ctrlC)) {
            // The cursor goes to the end first, so that the message follows the line instead of
            // overwriting its tail.
            e.position = e.line.size();
            redraw(e, e.line.size());
            writeCharacters(console.text, "*Break*");
            breakProgram(console);
        }
        // Taken before the key acts, so that redraw can blank the cells a deletion leaves behind;
        // Esc on ten characters blanks ten.
        const std::size_t before = e.line.size();
        const bool done = applyKey(console, e, key);
        redraw(e, before);
        if (done) {
            // Enter may come with the cursor anywhere in the line; the line end must follow its
            // last character, which may lie rows further down.
            e.position = e.line.size();
            redraw(e, e.line.size());
            lineEnd(console.text);
            return e.line;
        }
    }
}

bool lineEditorTakesKey(const Key& key) {
    switch (key.kind) {
        case KeyKind::breakKey: return true;
        case KeyKind::character:
            return typesCharacter(key.code) || key.code == '\r' || key.code == '\b' || key.code == '\t' ||
                   key.code == 27 || key.code == ctrlC;
        case KeyKind::extended: return std::find(editingKeys.begin(), editingKeys.end(), key.code) != editingKeys.end();
        default: return false;
    }
}

// A blank line gives an empty item, not a refusal. Quotes keep commas and outer spaces in the
// item, and an unclosed quote takes everything to the end of the line.
std::optional<std::string> extractItem(std::string_view line) {
    std::size_t i = line.find_first_not_of(' ');
    if (i == std::string_view::npos) return std::string{};
    std::string item;
    std::string_view rest;
    if (line[i] == '"') {
        const std::size_t close = line.find('"', i + 1);
        if (close == std::string_view::npos) return std::string(line.substr(i + 1));
        item = line.substr(i + 1, close - i - 1);
        rest = line.substr(close + 1);
    } else {
        const std::size_t comma = line.find(',', i);
        std::string_view text = line.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i);
        // For text that is empty because the line starts with a comma, find_last_not_of returns
        // npos, and adding 1 wraps it to 0, so nothing is removed.
        text.remove_suffix(text.size() - (text.find_last_not_of(' ') + 1));
        item = text;
        // The comma stays in rest, so "a," is refused just as "a,b" is.
        rest = comma == std::string_view::npos ? std::string_view{} : line.substr(comma);
    }
    if (rest.find_first_not_of(' ') != std::string_view::npos) return std::nullopt;
    return item;
}

std::string readLineWithPrompt(Console& console, std::string_view prompt) {
    for (;;) {
        writeCharacters(console.text, prompt);
        writeCharacters(console.text, "? ");
        const std::string line = editLine(console);
        if (std::optional<std::string> item = extractItem(line)) return *item;
        lineEnd(console.text);
        printText(console, "Redo from start");
        lineEnd(console.text);
    }
}

// The answer is written as given; neither extractItem nor the editor's length limit is applied to
// it.
void showAnsweredPrompt(Console& console, std::string_view prompt, std::string_view answer) {
    writeCharacters(console.text, prompt);
    writeCharacters(console.text, "? ");
    writeCharacters(console.text, answer);
    lineEnd(console.text);
}

}  // namespace bodeplot

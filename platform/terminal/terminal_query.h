#pragma once
// Asking the terminal what pictures it can show: the queries written at
// start, and the reading of their answers out of the input.
//
// The answers come in on standard input among the typed keys. libtermkey
// decodes most of them as CSI sequences it does not know (the primary
// device attributes, the cell size); two it cannot decode, kitty's APC
// answer and the sixel geometry (a CSI with "?" and final "S", which
// libtermkey takes for a function key). AnswerScanner takes those two out
// of the bytes before libtermkey sees them, so that no answer ever shows up
// as typed keys, and hands on everything else.
#include <cstddef>
#include <string>
#include <string_view>

namespace bodeplot {

struct TerminalAnswers {
    bool attributesSeen = false;  // the primary device attributes came back
    bool sixels = false;          // ... with attribute 4
    bool kitty = false;           // kitty's graphics query was answered OK
    int sixelMaxWidth = 0;        // the largest sixel image, 0 when unknown
    int sixelMaxHeight = 0;
    int cellWidth = 0;            // a character cell in pixels, 0 when unknown
    int cellHeight = 0;
};

// What a terminal says of its size is believed only within these bounds:
// a window of more pixels, or a cell of more pixels, is no answer at all
// (the program then goes by the cells alone). The picture never grows
// beyond the largest whole scale either, whatever the window's size.
inline constexpr int largestTerminalPixels = 16384;
inline constexpr int largestCellPixels = 64;
inline constexpr int largestPictureScale = 8;

// A window of `width` x `height` pixels as a terminal reports it: true when
// both lie from 1 to largestTerminalPixels.
inline bool believablePixels(long width, long height) {
    return width > 0 && height > 0 && width <= largestTerminalPixels && height <= largestTerminalPixels;
}
inline bool believableCell(long width, long height) {
    return width > 0 && height > 0 && width <= largestCellPixels && height <= largestCellPixels;
}

// The image id kitty's graphics query uses, so that its answer is known.
inline constexpr int kittyQueryId = 4207;

// The queries: kitty's graphics query, the cell size when `askCellSize`,
// and last the primary device attributes, which every terminal answers:
// once that answer is in, so is every other.
std::string terminalQueries(bool askCellSize);

// For a sixel terminal: the largest sixel geometry, and the attributes
// again to know that the answer is in. Asked only of a terminal that has
// sixels, since others (kitty among them) log it as an error.
std::string sixelGeometryQuery();

// A CSI sequence as libtermkey's termkey_interpret_csi gives it: taken into
// `answers` when it is the answer to one of the queries. True when it was.
bool takeCsiAnswer(unsigned long command, const long* args, std::size_t count, TerminalAnswers& answers);

class AnswerScanner {
public:
    // Takes the APC strings and sixel geometry answers out of `bytes`
    // (which may end inside one: the rest comes with the next call) and
    // appends everything else to `passOn`.
    void feed(std::string_view bytes, TerminalAnswers& answers, std::string& passOn);

    // The scanner holds the start of an escape sequence that may yet be an
    // answer.
    bool holding() const { return !held_.empty(); }

    // Nothing more came in time: what it holds, as typed bytes.
    std::string release();

private:
    void endString(TerminalAnswers& answers);

    enum class State { ground, escape, csi, csiQuery, apc, apcEscape };
    State state_ = State::ground;
    std::string held_;
};

}  // namespace bodeplot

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

#include "core/utf8.h"

namespace bodeplot {

struct TerminalAnswers {
    bool attributesSeen = false;  // the primary device attributes came back
    bool sixels = false;          // ... with attribute 4
    bool kitty = false;           // kitty's graphics query was answered OK
    int sixelMaxWidth = 0;        // the largest sixel image, 0 when unknown
    int sixelMaxHeight = 0;
    int cellWidth = 0;  // a character cell in pixels, 0 when unknown
    int cellHeight = 0;
};

// What a terminal says of its size is believed only within these bounds:
// a window of more pixels, or a cell of more pixels, is no answer at all
// (the program then goes by the cells alone). The picture never grows
// beyond the largest whole scale either (largestPictureScale), whatever the
// window's size.
inline constexpr int largestTerminalPixels = 16384;
inline constexpr int largestCellPixels = 64;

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

// The gate between the terminal's bytes and libtermkey. Besides the answers
// above it takes out everything libtermkey cannot be trusted with, so that
// no byte sequence from the terminal can crash or confuse it: what it hands
// on is whole keys only, each safe on its own.
//  - CSI sequences go on only in the shapes libtermkey reads safely: no
//    intermediate bytes (" ", "'", "#", "-"...), digits and ";" only, at
//    most 16 parameters of at most 9 digits, and a leading "<", "=", ">" or
//    "?" only for the attributes' answer ("?" ... "c") and SGR mouse
//    reports ("<" ... "M" or "m"). Any other CSI sequence is dropped whole,
//    as a key the program does not know.
//  - OSC and DCS strings (ESC ] and ESC P) are dropped up to their end (ST
//    or BEL); so are APC strings that may be an answer but are not.
//  - A C0 control inside an escape sequence, or a byte above 127 there,
//    ends the sequence: what came so far is dropped, the byte read anew.
//  - Bytes above 127 go on only as whole, valid UTF-8 characters when
//    libtermkey reads UTF-8, and only from 160 up otherwise: a stray C1
//    byte (8-bit CSI, SS3) never reaches it.
//  - The three bytes of an old-style mouse report (ESC [ M b x y) go on
//    as they are, kept to printable ASCII.
class AnswerScanner {
public:
    // Whether libtermkey reads UTF-8 (TERMKEY_FLAG_UTF8) or single bytes.
    void setUtf8(bool utf8) { utf8_ = utf8; }

    // Takes the APC strings and sixel geometry answers out of `bytes`
    // (which may end inside one: the rest comes with the next call),
    // drops what is unsafe, and appends everything else to `passOn`.
    void feed(std::string_view bytes, TerminalAnswers& answers, std::string& passOn);

    // The scanner holds the start of an escape sequence that may yet be an
    // answer or a key.
    bool holding() const { return state_ != State::ground && state_ != State::mouseBytes; }

    // Nothing more came in time: what it holds that stands for typed keys
    // (a lone Esc, Esc Esc, Alt with "[", "O", "P" or "]"); the rest of an
    // unfinished sequence is dropped.
    std::string release();

private:
    enum class State { ground, utf8, escape, csi, ss3, apcStart, apc, apcEscape, string, stringEscape, mouseBytes };

    void take(unsigned char c, TerminalAnswers& answers, std::string& passOn);
    // A byte of a UTF-8 character after its first, and a byte of a CSI
    // sequence before its final byte (0x20 to 0x3F).
    void takeUtf8(unsigned char c, TerminalAnswers& answers, std::string& passOn);
    void takeCsiParameter(unsigned char c);
    void endCsi(unsigned char final, TerminalAnswers& answers, std::string& passOn);
    void endString(TerminalAnswers& answers);
    void drop();

    State state_ = State::ground;
    bool utf8_ = true;
    std::string held_;
    // An Esc before the sequence held (Alt with a cursor key, say).
    bool meta_ = false;
    // The CSI sequence held, as read so far.
    bool csiBad_ = false;
    unsigned char csiInitial_ = 0;
    int csiParameters_ = 0;  // as libtermkey counts them
    int csiDigits_ = 0;      // in the parameter being read
    bool csiPresent_ = false;
    // UTF-8: continuation bytes still to come, and the range of the next.
    int utf8Left_ = 0;
    Utf8ByteRange utf8Next_;
    int mouseLeft_ = 0;
};

}  // namespace bodeplot

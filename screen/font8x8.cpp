/*
 * Holds the shapes of the printable ASCII characters as 8 by 8 bitmaps and looks one up by
 * character code. The pictures are turned into bytes by art while the program is being compiled,
 * so at run time there is only a constant table and an index into it. The table has no codes of
 * its own: an entry's position is its character code less firstPrintable, so the order of the
 * entries matters as much as their shapes. Codes outside the table share one blank glyph, which
 * lets glyphFor answer for every byte value without a failure case.
 */
#include "screen/font8x8.h"

#include <cstddef>
#include <iterator>

namespace bodeplot {

namespace {

// A glyph is drawn as eight rows of eight characters, 'X' lit and '.' dark,
// written as adjacent string literals so that the source shows the picture.
// The parameter type admits exactly 64 characters; any other mark than 'X'
// or '.' is not a constant expression and stops the build.
consteval Glyph art(const char (&rows)[65]) {
    // The braces clear all eight rows first. The loop below only ever adds lit pixels, so a '.'
    // needs no step of its own, and the rows must start from zero for that to hold. They must also
    // be initialised because `|` reads the old row back, and reading an uninitialised value is not
    // allowed while a constant is being evaluated.
    Glyph glyph{};
    // The array has 65 elements, the last being the null that ends the string literal. The loop
    // stops at 64 to leave it out; one step further, the null would be taken for a mark, fail the
    // check below and stop the build for every glyph.
    for (std::size_t i = 0; i < 64; ++i) {
        // The index runs straight through the joined literals, so the line breaks seen in the
        // table mean nothing here; a new row starts at every eighth character. The length is
        // checked only as a total: a row of seven characters followed by one of nine still makes
        // 64 and compiles, but the mark that spilled over is drawn in the wrong row. Keep each row
        // at exactly eight when editing a picture.
        const char mark = rows[i];
        // Both accepted marks are named, so a slip such as a lower-case 'x', a space or the letter
        // 'O' is caught rather than quietly read as a dark pixel. The test comes before the mark
        // is used, and it covers dark positions as well as lit ones.
        if (mark != 'X' && mark != '.') {
            // Nothing is thrown at run time: art is consteval, so each call is worked out by the
            // compiler, and reaching a throw there makes the call ill-formed. The text is for
            // whoever reads the failed build and looks for the cause.
            throw "glyph art uses only 'X' and '.'";
        }
        // Only a lit mark changes the glyph. A '.' has passed the check above and simply leaves
        // its bit at the zero it was given at the start.
        if (mark == 'X') {
            // One byte is one row, top row first, and the highest bit is the leftmost pixel. Index
            // 10 is row 1, column 2, and sets 0x80 >> 2, which is 0x20. The top row of '!',
            // "..XX....", gathers 0x20 and then 0x10 and ends as 0x30; the bottom row of '_'
            // gathers all eight bits and ends as 0xFF. The arithmetic is done in unsigned int, so
            // the cast is needed to narrow the result again; it loses nothing, as no bit above
            // 0x80 is ever set. Code that draws a glyph has to read the bits in this same order.
            glyph[i / 8] = static_cast<std::uint8_t>(glyph[i / 8] | (0x80u >> (i % 8)));
        }
    }
    // The finished rows are returned by value and become an element of the constexpr table below,
    // so the picture strings are needed only during compilation.
    return glyph;
}

// One object answers for all codes that have no picture. It is a named constant at namespace
// scope, not a temporary made in glyphFor, because glyphFor returns a reference and the object has
// to outlive the call. Its rows equal those of the space glyph, though the two are separate
// objects.
constexpr Glyph blankGlyph{};

// Vertical strokes are two pixels wide so that they hold up on a screen whose
// pixels are much taller than wide; horizontal strokes are one pixel.
constexpr Glyph printableGlyphs[] = {
    // ' '
    art("........"
        "........"
        "........"
        "........"
        "........"
        "........"
        "........"
        "........"),
    // '!'
    art("..XX...."
        "..XX...."
        "..XX...."
        "..XX...."
        "..XX...."
        "........"
        "..XX...."
        "........"),
    // '"'
    art(".XX.XX.."
        ".XX.XX.."
        ".XX.XX.."
        "........"
        "........"
        "........"
        "........"
        "........"),
    // '#'
    art(".XX.XX.."
        ".XX.XX.."
        "XXXXXXX."
        ".XX.XX.."
        "XXXXXXX."
        ".XX.XX.."
        ".XX.XX.."
        "........"),
    // '$'
    art("...X...."
        ".XXXXXX."
        "XX.X...."
        ".XXXXX.."
        "...X.XX."
        "XXXXXX.."
        "...X...."
        "........"),
    // '%'
    art("........"
        "XX...XX."
        "XX..XX.."
        "...XX..."
        "..XX...."
        ".XX..XX."
        "XX...XX."
        "........"),
    // '&'
    art("..XXX..."
        ".XX.XX.."
        "..XXX..."
        ".XXX.XX."
        "XX.XXX.."
        "XX..XX.."
        ".XXX.XX."
        "........"),
    // '''
    art("..XX...."
        "..XX...."
        ".XX....."
        "........"
        "........"
        "........"
        "........"
        "........"),
    // '('
    art("...XX..."
        "..XX...."
        ".XX....."
        ".XX....."
        ".XX....."
        "..XX...."
        "...XX..."
        "........"),
    // ')'
    art(".XX....."
        "..XX...."
        "...XX..."
        "...XX..."
        "...XX..."
        "..XX...."
        ".XX....."
        "........"),
    // '*'
    art("........"
        ".X.X.X.."
        "..XXX..."
        "XXXXXXX."
        "..XXX..."
        ".X.X.X.."
        "........"
        "........"),
    // '+'
    art("........"
        "..XX...."
        "..XX...."
        "XXXXXX.."
        "..XX...."
        "..XX...."
        "........"
        "........"),
    // ','
    art("........"
        "........"
        "........"
        "........"
        "........"
        "..XX...."
        "..XX...."
        ".XX....."),
    // '-'
    art("........"
        "........"
        "........"
        "XXXXXX.."
        "........"
        "........"
        "........"
        "........"),
    // '.'
    art("........"
        "........"
        "........"
        "........"
        "........"
        "..XX...."
        "..XX...."
        "........"),
    // '/'
    art("........"
        ".....XX."
        "....XX.."
        "...XX..."
        "..XX...."
        ".XX....."
        "XX......"
        "........"),
    // '0' (slashed, to stand apart from the round O)
    art(".XXXXX.."
        "XX...XX."
        "XX..XXX."
        "XX.X.XX."
        "XXX..XX."
        "XX...XX."
        ".XXXXX.."
        "........"),
    // '1'
    art("..XX...."
        ".XXX...."
        "..XX...."
        "..XX...."
        "..XX...."
        "..XX...."
        "XXXXXX.."
        "........"),
    // '2'
    art(".XXXXX.."
        "XX...XX."
        ".....XX."
        "...XXX.."
        ".XXX...."
        "XX......"
        "XXXXXXX."
        "........"),
    // '3'
    art(".XXXXX.."
        "XX...XX."
        ".....XX."
        "..XXXX.."
        ".....XX."
        "XX...XX."
        ".XXXXX.."
        "........"),
    // '4'
    art("...XXX.."
        "..XXXX.."
        ".XX.XX.."
        "XX..XX.."
        "XXXXXXX."
        "....XX.."
        "....XX.."
        "........"),
    // '5'
    art("XXXXXXX."
        "XX......"
        "XXXXXX.."
        ".....XX."
        ".....XX."
        "XX...XX."
        ".XXXXX.."
        "........"),
    // '6'
    art("..XXXX.."
        ".XX....."
        "XX......"
        "XXXXXX.."
        "XX...XX."
        "XX...XX."
        ".XXXXX.."
        "........"),
    // '7'
    art("XXXXXXX."
        ".....XX."
        "....XX.."
        "...XX..."
        "..XX...."
        "..XX...."
        "..XX...."
        "........"),
    // '8'
    art(".XXXXX.."
        "XX...XX."
        "XX...XX."
        ".XXXXX.."
        "XX...XX."
        "XX...XX."
        ".XXXXX.."
        "........"),
    // '9'
    art(".XXXXX.."
        "XX...XX."
        "XX...XX."
        ".XXXXXX."
        ".....XX."
        "....XX.."
        ".XXXX..."
        "........"),
    // ':'
    art("........"
        "..XX...."
        "..XX...."
        "........"
        "..XX...."
        "..XX...."
        "........"
        "........"),
    // ';'
    art("........"
        "..XX...."
        "..XX...."
        "........"
        "..XX...."
        "..XX...."
        ".XX....."
        "........"),
    // '<'
    art("....XX.."
        "...XX..."
        "..XX...."
        ".XX....."
        "..XX...."
        "...XX..."
        "....XX.."
        "........"),
    // '='
    art("........"
        "........"
        "XXXXXX.."
        "........"
        "XXXXXX.."
        "........"
        "........"
        "........"),
    // '>'
    art(".XX....."
        "..XX...."
        "...XX..."
        "....XX.."
        "...XX..."
        "..XX...."
        ".XX....."
        "........"),
    // '?'
    art(".XXXXX.."
        "XX...XX."
        ".....XX."
        "...XXX.."
        "..XX...."
        "........"
        "..XX...."
        "........"),
    // '@'
    art(".XXXXX.."
        "XX...XX."
        "XX.XXXX."
        "XX.X.XX."
        "XX.XXXX."
        "XX......"
        ".XXXXX.."
        "........"),
    // 'A'
    art("..XXX..."
        ".XX.XX.."
        "XX...XX."
        "XX...XX."
        "XXXXXXX."
        "XX...XX."
        "XX...XX."
        "........"),
    // 'B'
    art("XXXXXX.."
        "XX...XX."
        "XX...XX."
        "XXXXXX.."
        "XX...XX."
        "XX...XX."
        "XXXXXX.."
        "........"),
    // 'C'
    art("..XXXX.."
        ".XX..XX."
        "XX......"
        "XX......"
        "XX......"
        ".XX..XX."
        "..XXXX.."
        "........"),
    // 'D'
    art("XXXXX..."
        "XX..XX.."
        "XX...XX."
        "XX...XX."
        "XX...XX."
        "XX..XX.."
        "XXXXX..."
        "........"),
    // 'E'
    art("XXXXXXX."
        "XX......"
        "XX......"
        "XXXXXX.."
        "XX......"
        "XX......"
        "XXXXXXX."
        "........"),
    // 'F'
    art("XXXXXXX."
        "XX......"
        "XX......"
        "XXXXXX.."
        "XX......"
        "XX......"
        "XX......"
        "........"),
    // 'G'
    art("..XXXX.."
        ".XX..XX."
        "XX......"
        "XX.XXXX."
        "XX...XX."
        ".XX..XX."
        "..XXXXX."
        "........"),
    // 'H'
    art("XX...XX."
        "XX...XX."
        "XX...XX."
        "XXXXXXX."
        "XX...XX."
        "XX...XX."
        "XX...XX."
        "........"),
    // 'I' (serifs at both ends, unlike 1 and l)
    art(".XXXX..."
        "..XX...."
        "..XX...."
        "..XX...."
        "..XX...."
        "..XX...."
        ".XXXX..."
        "........"),
    // 'J'
    art("...XXXX."
        ".....XX."
        ".....XX."
        ".....XX."
        "XX...XX."
        "XX...XX."
        ".XXXXX.."
        "........"),
    // 'K'
    art("XX...XX."
        "XX..XX.."
        "XX.XX..."
        "XXXX...."
        "XX.XX..."
        "XX..XX.."
        "XX...XX."
        "........"),
    // 'L'
    art("XX......"
        "XX......"
        "XX......"
        "XX......"
        "XX......"
        "XX......"
        "XXXXXXX."
        "........"),
    // 'M'
    art("XX...XX."
        "XXX.XXX."
        "XXXXXXX."
        "XX.X.XX."
        "XX...XX."
        "XX...XX."
        "XX...XX."
        "........"),
    // 'N'
    art("XX...XX."
        "XXX..XX."
        "XXXX.XX."
        "XX.XXXX."
        "XX..XXX."
        "XX...XX."
        "XX...XX."
        "........"),
    // 'O'
    art("..XXX..."
        ".XX.XX.."
        "XX...XX."
        "XX...XX."
        "XX...XX."
        ".XX.XX.."
        "..XXX..."
        "........"),
    // 'P'
    art("XXXXXX.."
        "XX...XX."
        "XX...XX."
        "XXXXXX.."
        "XX......"
        "XX......"
        "XX......"
        "........"),
    // 'Q'
    art("..XXX..."
        ".XX.XX.."
        "XX...XX."
        "XX...XX."
        "XX..XXX."
        ".XX.XX.."
        "..XX.XX."
        "........"),
    // 'R'
    art("XXXXXX.."
        "XX...XX."
        "XX...XX."
        "XXXXXX.."
        "XX.XX..."
        "XX..XX.."
        "XX...XX."
        "........"),
    // 'S'
    art(".XXXXX.."
        "XX...XX."
        "XX......"
        ".XXXXX.."
        ".....XX."
        "XX...XX."
        ".XXXXX.."
        "........"),
    // 'T'
    art("XXXXXX.."
        "..XX...."
        "..XX...."
        "..XX...."
        "..XX...."
        "..XX...."
        "..XX...."
        "........"),
    // 'U'
    art("XX...XX."
        "XX...XX."
        "XX...XX."
        "XX...XX."
        "XX...XX."
        "XX...XX."
        ".XXXXX.."
        "........"),
    // 'V'
    art("XX...XX."
        "XX...XX."
        "XX...XX."
        "XX...XX."
        ".XX.XX.."
        "..XXX..."
        "...X...."
        "........"),
    // 'W'
    art("XX...XX."
        "XX...XX."
        "XX...XX."
        "XX.X.XX."
        "XXXXXXX."
        "XXX.XXX."
        "XX...XX."
        "........"),
    // 'X'
    art("XX...XX."
        "XX...XX."
        ".XX.XX.."
        "..XXX..."
        ".XX.XX.."
        "XX...XX."
        "XX...XX."
        "........"),
    // 'Y'
    art("XX..XX.."
        "XX..XX.."
        "XX..XX.."
        ".XXXX..."
        "..XX...."
        "..XX...."
        ".XXXX..."
        "........"),
    // 'Z'
    art("XXXXXXX."
        ".....XX."
        "....XX.."
        "...XX..."
        "..XX...."
        ".XX....."
        "XXXXXXX."
        "........"),
    // '['
    art(".XXXX..."
        ".XX....."
        ".XX....."
        ".XX....."
        ".XX....."
        ".XX....."
        ".XXXX..."
        "........"),
    // '\'
    art("........"
        "XX......"
        ".XX....."
        "..XX...."
        "...XX..."
        "....XX.."
        ".....XX."
        "........"),
    // ']'
    art(".XXXX..."
        "...XX..."
        "...XX..."
        "...XX..."
        "...XX..."
        "...XX..."
        ".XXXX..."
        "........"),
    // '^'
    art("...X...."
        "..XXX..."
        ".XX.XX.."
        "XX...XX."
        "........"
        "........"
        "........"
        "........"),
    // '_' (the full bottom row, so that a run of them reads as one line)
    art("........"
        "........"
        "........"
        "........"
        "........"
        "........"
        "........"
        "XXXXXXXX"),
    // '`'
    art(".XX....."
        "..XX...."
        "...XX..."
        "........"
        "........"
        "........"
        "........"
        "........"),
    // 'a'
    art("........"
        "........"
        ".XXXX..."
        "....XX.."
        ".XXXXX.."
        "XX..XX.."
        ".XXX.XX."
        "........"),
    // 'b'
    art("XX......"
        "XX......"
        "XXXXXX.."
        "XX...XX."
        "XX...XX."
        "XX...XX."
        "XXXXXX.."
        "........"),
    // 'c'
    art("........"
        "........"
        ".XXXXX.."
        "XX...XX."
        "XX......"
        "XX...XX."
        ".XXXXX.."
        "........"),
    // 'd'
    art(".....XX."
        ".....XX."
        ".XXXXXX."
        "XX...XX."
        "XX...XX."
        "XX...XX."
        ".XXXXXX."
        "........"),
    // 'e'
    art("........"
        "........"
        ".XXXXX.."
        "XX...XX."
        "XXXXXXX."
        "XX......"
        ".XXXXX.."
        "........"),
    // 'f'
    art("...XXX.."
        "..XX.XX."
        "..XX...."
        "XXXXX..."
        "..XX...."
        "..XX...."
        ".XXXX..."
        "........"),
    // 'g'
    art("........"
        "........"
        ".XXXXXX."
        "XX...XX."
        "XX...XX."
        ".XXXXXX."
        ".....XX."
        "XXXXXX.."),
    // 'h'
    art("XX......"
        "XX......"
        "XX.XXX.."
        "XXX..XX."
        "XX...XX."
        "XX...XX."
        "XX...XX."
        "........"),
    // 'i'
    art("..XX...."
        "........"
        ".XXX...."
        "..XX...."
        "..XX...."
        "..XX...."
        ".XXXX..."
        "........"),
    // 'j'
    art("....XX.."
        "........"
        "...XXX.."
        "....XX.."
        "....XX.."
        "....XX.."
        "XX..XX.."
        ".XXXX..."),
    // 'k'
    art("XX......"
        "XX......"
        "XX..XX.."
        "XX.XX..."
        "XXXX...."
        "XX.XX..."
        "XX..XX.."
        "........"),
    // 'l' (foot turned right, unlike 1 and I)
    art(".XXX...."
        "..XX...."
        "..XX...."
        "..XX...."
        "..XX...."
        "..XX...."
        "...XXX.."
        "........"),
    // 'm'
    art("........"
        "........"
        "XXXXXX.."
        "XX.X.XX."
        "XX.X.XX."
        "XX.X.XX."
        "XX.X.XX."
        "........"),
    // 'n'
    art("........"
        "........"
        "XXXXXX.."
        "XX...XX."
        "XX...XX."
        "XX...XX."
        "XX...XX."
        "........"),
    // 'o'
    art("........"
        "........"
        ".XXXXX.."
        "XX...XX."
        "XX...XX."
        "XX...XX."
        ".XXXXX.."
        "........"),
    // 'p'
    art("........"
        "........"
        "XXXXXX.."
        "XX...XX."
        "XX...XX."
        "XXXXXX.."
        "XX......"
        "XX......"),
    // 'q'
    art("........"
        "........"
        ".XXXXXX."
        "XX...XX."
        "XX...XX."
        ".XXXXXX."
        ".....XX."
        ".....XX."),
    // 'r'
    art("........"
        "........"
        "XX.XXX.."
        "XXX..XX."
        "XX......"
        "XX......"
        "XX......"
        "........"),
    // 's'
    art("........"
        "........"
        ".XXXXXX."
        "XX......"
        ".XXXXX.."
        ".....XX."
        "XXXXXX.."
        "........"),
    // 't'
    art("..XX...."
        "..XX...."
        "XXXXXX.."
        "..XX...."
        "..XX...."
        "..XX.XX."
        "...XXX.."
        "........"),
    // 'u'
    art("........"
        "........"
        "XX...XX."
        "XX...XX."
        "XX...XX."
        "XX...XX."
        ".XXXXXX."
        "........"),
    // 'v'
    art("........"
        "........"
        "XX...XX."
        "XX...XX."
        "XX...XX."
        ".XX.XX.."
        "..XXX..."
        "........"),
    // 'w'
    art("........"
        "........"
        "XX...XX."
        "XX.X.XX."
        "XX.X.XX."
        "XXXXXXX."
        ".XX.XX.."
        "........"),
    // 'x'
    art("........"
        "........"
        "XX...XX."
        ".XX.XX.."
        "..XXX..."
        ".XX.XX.."
        "XX...XX."
        "........"),
    // 'y'
    art("........"
        "........"
        "XX...XX."
        "XX...XX."
        "XX...XX."
        ".XXXXXX."
        ".....XX."
        "XXXXXX.."),
    // 'z'
    art("........"
        "........"
        "XXXXXXX."
        "....XX.."
        "...XX..."
        ".XX....."
        "XXXXXXX."
        "........"),
    // '{'
    art("...XXX.."
        "..XX...."
        "..XX...."
        "XXX....."
        "..XX...."
        "..XX...."
        "...XXX.."
        "........"),
    // '|' (the full cell height, so that it stands taller than an I)
    art("..XX...."
        "..XX...."
        "..XX...."
        "..XX...."
        "..XX...."
        "..XX...."
        "..XX...."
        "..XX...."),
    // '}'
    art("XXX....."
        "..XX...."
        "..XX...."
        "...XXX.."
        "..XX...."
        "..XX...."
        "XXX....."
        "........"),
    // '~'
    art(".XXX.XX."
        "XX.XXX.."
        "........"
        "........"
        "........"
        "........"
        "........"
        "........"),
};

// The code of the space, which is the first entry of the table. It is both the lower bound of the
// range test and the amount taken off a code to get its index, so it has to change together with
// the head of the table: an entry put before the space without lowering this number would shift
// every character by one.
constexpr unsigned char firstPrintable = 32;
// The code of the tilde, the last entry; this bound is included in the range. With 32 at the other
// end it calls for 126 - 32 + 1 = 95 entries, which is what the check below compares with the
// table. That check counts the entries but cannot see their order, so two glyphs that have changed
// places still compile and show up only as wrong characters on the screen.
constexpr unsigned char lastPrintable = 126;

// An initialiser list one short would silently leave the tilde blank.
static_assert(std::size(printableGlyphs) == lastPrintable - firstPrintable + 1);

}  // namespace

// The result refers to constant data that lasts as long as the program, so a caller may keep the
// reference and need not copy the glyph. The parameter is an unsigned char so that codes from 128
// up stay positive: a plain char holding -23 arrives as 233 and falls above the range, where a
// signed value would have to be handled as a negative number.
const Glyph& glyphFor(unsigned char c) {
    // Both bounds belong to the table, hence the strict comparisons: 32 and 126 pass on to the
    // lookup, while 31 and 127 get the blank. The test has to come before the subtraction below,
    // which is done in int: 31 would give the index -1, and 127 would give 95, one past the last
    // entry at 94.
    if (c < firstPrintable || c > lastPrintable) {
        // Control codes, 127 and everything from 128 up end here. The caller gets a glyph with no
        // lit pixel, not an error, so by its rows alone such a code cannot be told from a space.
        return blankGlyph;
    }
    // The range test has left only 32 to 126, so the index lies in 0 to 94. The space gives 0, '0'
    // with code 48 gives 16, 'A' with code 65 gives 33, and the tilde gives 94. This works because
    // the entries stand in the order of their ASCII codes without a gap; a character that needs a
    // new shape is edited in its place, never moved or removed.
    return printableGlyphs[c - firstPrintable];
}

}  // namespace bodeplot

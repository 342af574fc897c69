#pragma once
// The data file as a stream of items, and the conversion of an item's text
// to a number. Items are separated by commas, runs of spaces and line ends
// (CR or CR LF); a bare line feed stays inside an item, NULs are dropped.
// Every failure ends the run through fail().
#include <cstdint>

#include "drive/byte_stream.h"

namespace bodeplot {

// Reads one item and converts it: the number its text reads as (radix forms
// &H, &O and &; decimal form with E or D exponent; type marks), rounded to
// double precision. Fails with "Input past end of file" when
// the stream ends before the item begins, "Type mismatch" for a "%" or "&"
// mark the value does not meet.
double readNumberItem(ByteStream& stream);

// The count: readNumberItem's value rounded to a whole number, ties to
// even; "Overflow" outside -32768..32767.
std::int16_t readIntegerItem(ByteStream& stream);

// A frequency, amplitude or phase: the value rounded to single precision;
// "Overflow" when too large for it.
float readRealItem(ByteStream& stream);

// How a converted value is stored in an integer or a single-precision real.
std::int16_t storeInteger(double value);
float storeReal(double value);

}  // namespace bodeplot

#pragma once
// Touchstone files, as network analysers write them (.s1p, .s2p): version
// 1, and version 2 where its data are laid out as in version 1. "!" starts
// a comment; the option line "# [HZ|KHZ|MHZ|GHZ] [S] [DB|MA|RI] [R n]", in
// any letter case, has the defaults GHZ, S, MA and R 50; a record of data
// may run over several lines. A one-port file shows S11, a two-port file
// S21: the amplitude 20 log10 |S| in dB, the phase arg S in degrees, the
// frequency in Hz. Y, Z, H and G parameters and more than two ports are
// refused, as is anything that does not read; the message names the line.
#include <string_view>

#include "plotter/response_data.h"

namespace bodeplot {

// The port count a name gives, ".s2p" in any letter case giving 2; 0 for a
// name that is no Touchstone file's.
int touchstonePortsOfName(std::string_view path);

// Reads `text` into `data`. `portsByName` is touchstonePortsOfName of the
// file's name; where it is 0 the ports come from the file ("[Number of
// Ports]", else the count of values on the first line of data).
void readTouchstone(std::string_view text, int portsByName, ResponseData& data);

}  // namespace bodeplot

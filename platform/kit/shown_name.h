#pragma once
// How a front end names the file it shows (the window's and the terminal's
// title, the page's line, the name of a picture saved of it): the last part
// of the file's name, and " (K of N)" after it for one of several files.
//
// A path of this system has its parts between '/' (a '\' or ':' is a
// character of the name). A name typed at the prompt is a name by the
// drive's rules, and its parts are between '\' as well, after a drive's
// colon: "C:\DATA\FILTER.DAT" ends in "FILTER.DAT", "c:filter" in "filter".
#include <string>
#include <string_view>

#include "core/display.h"

namespace bodeplot {

// The last part of `name`, after its last separator: "data/a.dat" gives
// "a.dat", "dir/" gives "".
std::string_view lastNamePart(std::string_view name, bool typed);

// " (K of N)" for the file K of N shown, "" for the only one.
std::string fileCountSuffix(const ShownFile& file);

// The name of the file as it shows: its last part, or the whole name where
// that ends in a separator (a directory named with its '/').
std::string_view shownPart(const ShownFile& file);

// " [TEXT]" for a step of a stepped simulation's export, "" otherwise.
std::string stepSuffix(const ShownFile& file);

// " vs REF" for a file shown against the reference REF (its last part),
// " minus REF" for their difference, "" for none.
std::string referenceSuffix(const ShownFile& file);

// The file as it is named where it shows: shownPart, its step, the
// reference it is shown against, and " (K of N)" where it is one of
// several ("a.dat vs golden.dat (2 of 5)", "sweep.txt [R=2K  (Run: 2/3)]
// (2 of 3)").
std::string shownFileName(const ShownFile& file);

}  // namespace bodeplot

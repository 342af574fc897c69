/*
 * Keeps a front end's title in step with the file, band and pointed readout, all held in one
 * TitleReadout. A file sets the base name, a band extends it, and a table then lets pointer
 * positions add a readout after it. Each title change goes through one comparison, whose result
 * tells the front end whether to show it again.
 */
#include "platform/kit/title_readout.h"

#include <utility>

#include "drive/printable_name.h"
#include "platform/kit/shown_name.h"
#include "plotter/band.h"
#include "plotter/figures_format.h"

namespace bodeplot {

namespace {

bool setTitle(TitleReadout& readout, std::string title) {
    if (title == readout.title) return false;
    readout.title = std::move(title);
    return true;
}

}  // namespace

std::string fileTitle(const ShownFile& file, bool printable, bool namedAlone) {
    // A step alone does not get a lone file named; a reference does.
    if (file.count < 2 && !namedAlone && referenceSuffix(file).empty()) return "bodeplot";
    if (!printable) return "bodeplot - " + shownFileName(file);
    // Only the names quoted, where they must be.
    return "bodeplot - " + printableName(shownPart(file)) + printableName(stepSuffix(file)) +
           printableName(referenceSuffix(file)) + fileCountSuffix(file);
}

std::string readoutTitle(const std::optional<Readout>& readout, std::string_view name) {
    if (!readout) return std::string(name);
    return std::string(name) + " - " + readoutLine(*readout);
}

bool fileShown(TitleReadout& readout, const ShownFile& file) {
    readout.fileName = file.name;
    readout.fileTyped = file.typed;
    readout.fileStep = file.step != nullptr ? file.step : "";
    // The defaults test for a lone file without a reference: its details are recorded above, but
    // table, name and title stay.
    if (fileTitle(file) == "bodeplot" && !readout.namedAlone) return false;
    readout.table.reset();
    readout.fileNamePart = fileTitle(file, readout.printable, readout.namedAlone);
    readout.name = readout.fileNamePart;
    return setTitle(readout, readout.name);
}

std::string bandTitle(const ShownBand& band) {
    // Tested before `whole`, so that the message shows even if both are set.
    if (band.tooFew) return " [whole file: " + fewerPointsMessage(band.asked) + "]";
    if (band.whole) return {};
    return " [" + floatJson(band.low) + " to " + floatJson(band.high) + "]";
}

bool bandShown(TitleReadout& readout, const ShownBand& band) {
    // Built from the file's part, not from `name`, so a new band replaces the last one instead of
    // following it.
    std::string name = readout.fileNamePart + bandTitle(band);
    // With the same band again, a readout now in the title stays.
    if (name == readout.name) return false;
    readout.name = std::move(name);
    return setTitle(readout, readout.name);
}

void tableShown(TitleReadout& readout, const ReadoutTable& table) { readout.table = table; }

std::optional<Readout> pointedReadout(const TitleReadout& readout, const std::optional<ScreenPixel>& pixel) {
    if (!readout.table || !pixel) return std::nullopt;
    return readoutAt(*readout.table, pixel->x, pixel->y);
}

bool showReadoutTitle(TitleReadout& readout, const std::optional<Readout>& shown) {
    if (!readout.table) return false;
    return setTitle(readout, readoutTitle(shown, readout.name));
}

bool readoutTitleAt(TitleReadout& readout, const std::optional<ScreenPixel>& pixel) {
    return showReadoutTitle(readout, pointedReadout(readout, pixel));
}

bool runOver(TitleReadout& readout) {
    // Without a table, later pointer moves leave the title alone.
    readout.table.reset();
    return setTitle(readout, "bodeplot");
}

}  // namespace bodeplot

/*
 * Checks the strings made for a title from a plot point's readout and from the file shown, and the
 * state that carries them from call to call. The first tests call the string functions directly.
 * The later ones feed a TitleReadout with a file, then a table, then pointer positions, because a
 * position finds a point only while a table is held. In those calls the returned bool tells
 * whether the title changed.
 */
#include "platform/kit/title_readout.h"

#include <gtest/gtest.h>

#include <optional>

#include "drive/printable_name.h"
#include "platform/kit/picture_name.h"
#include "platform/kit/shown_name.h"

namespace bodeplot {
namespace {

TEST(TitleReadoutTest, TheTitleHoldsTheReadoutOrTheNameAlone) {
    EXPECT_EQ(readoutTitle(std::nullopt), "bodeplot");
    EXPECT_EQ(readoutTitle(Readout{3, 4, "f 1000  A -20 dB  P -90 deg"}),
              "bodeplot - point 3 of 4: f 1000  A -20 dB  P -90 deg");
    // The second argument takes the place of plain "bodeplot", and the readout is appended to it
    // after " - ".
    EXPECT_EQ(readoutTitle(Readout{3, 4, "f 1000  A -20 dB  P -90 deg"}, "bodeplot - a.dat (2 of 5)"),
              "bodeplot - a.dat (2 of 5) - point 3 of 4: f 1000  A -20 dB  P -90 deg");
    EXPECT_EQ(readoutTitle(std::nullopt, "bodeplot - a.dat (2 of 5)"), "bodeplot - a.dat (2 of 5)");
}

TEST(TitleReadoutTest, OneOfSeveralFilesIsNamedByItsLastPart) {
    // The index counts from 0 and the title from 1, so index 1 of count 5 reads "(2 of 5)".
    EXPECT_EQ(fileTitle(ShownFile{"data/a.dat", false, 1, 5}), "bodeplot - a.dat (2 of 5)");
    // Nothing follows the last slash here, so the name is kept whole instead of becoming empty.
    EXPECT_EQ(fileTitle(ShownFile{"dir/", false, 0, 2}), "bodeplot - dir/ (1 of 2)");
    EXPECT_EQ(fileTitle(ShownFile{"a.dat", false, 0, 1}), "bodeplot");
    // A step of a simulator's export: its text after the name, made
    // printable where the title must be.
    EXPECT_EQ(fileTitle(ShownFile{.name = "sim/sweep.txt", .index = 1, .count = 3, .step = "R=2K  (Run: 2/3)"}),
              "bodeplot - sweep.txt [R=2K  (Run: 2/3)] (2 of 3)");
    // The index is left out and reads as the first file. The expected text is built with
    // printableName, so the test does not fix how the escape character is shown.
    EXPECT_EQ(fileTitle(ShownFile{.name = "sweep.txt", .count = 2, .step = "R=\x1b]0;x"}, true),
              "bodeplot - sweep.txt" + printableName(" [R=\x1b]0;x]") + " (1 of 2)");
    // A typed name's parts are parted by '\' and a drive's colon, as its
    // picture's name is.
    EXPECT_EQ(fileTitle(ShownFile{"C:\\DATA\\A.DAT", true, 0, 2}), "bodeplot - A.DAT (1 of 2)");
    EXPECT_EQ(fileTitle(ShownFile{"c:a.dat", true, 1, 2}), "bodeplot - a.dat (2 of 2)");
    // Without the typed flag a backslash is an ordinary character of the name and parts nothing.
    EXPECT_EQ(fileTitle(ShownFile{"dir\\a.dat", false, 1, 2}), "bodeplot - dir\\a.dat (2 of 2)");
}

TEST(TitleReadoutTest, ThePageNamesTheFileAsTheTitleDoes) {
    // A single file is still named here, where fileTitle gives only "bodeplot".
    EXPECT_EQ(shownFileName(ShownFile{"data/a.dat", false, 0, 1}), "a.dat");
    EXPECT_EQ(shownFileName(ShownFile{"C:\\DATA\\A.DAT", true, 0, 2}), "A.DAT (1 of 2)");
    EXPECT_EQ(pictureName("C:\\DATA\\A.DAT", true), "A.png");
}

// A file shown against a reference is named with it, also alone.
TEST(TitleReadoutTest, AReferenceFollowsTheName) {
    EXPECT_EQ(fileTitle(ShownFile{"units/a.dat", false, 0, 1, "ref/golden.dat", false}),
              "bodeplot - a.dat vs golden.dat");
    EXPECT_EQ(fileTitle(ShownFile{"units/a.dat", false, 1, 3, "golden.dat", false}),
              "bodeplot - a.dat vs golden.dat (2 of 3)");
    // The last flag chooses the word between the two names: true gives "minus", false gives "vs".
    EXPECT_EQ(fileTitle(ShownFile{"a.dat", false, 0, 1, "golden.dat", true}), "bodeplot - a.dat minus golden.dat");
    TitleReadout readout;
    EXPECT_TRUE(fileShown(readout, ShownFile{"a.dat", false, 0, 1, "b.dat", false}));
    EXPECT_EQ(readout.title, "bodeplot - a.dat vs b.dat");
}

// The file of several heads the title and drops the plot before's table;
// the run of one file leaves the title alone but is remembered.
TEST(TitleReadoutTest, FollowsTheFilesAndThePointer) {
    const ReadoutMark marks[] = {{100, 1, 50}};
    const float values[] = {0, 10, 1, -1};
    const ReadoutTable table{0, 0, 639, 199, 1, 1, marks, marks, 1, values, values + 1, values + 2};
    TitleReadout readout;
    // Without a table there is no point to find, so the title stays as it was.
    EXPECT_FALSE(readoutTitleAt(readout, ScreenPixel{100, 50})) << "no table yet";
    EXPECT_FALSE(fileShown(readout, ShownFile{"C:\\X.DAT", true, 0, 1}));
    EXPECT_EQ(readout.fileName, "C:\\X.DAT");
    EXPECT_TRUE(readout.fileTyped);
    tableShown(readout, table);
    EXPECT_TRUE(readoutTitleAt(readout, ScreenPixel{100, 50}));
    // The first 26 characters end at the "f" of the readout, so the formatted numbers are not
    // compared.
    EXPECT_EQ(readout.title.substr(0, 26), "bodeplot - point 1 of 1: f");
    // One pixel to the right still finds the only point. The title would be the same, so the call
    // reports no change.
    EXPECT_FALSE(readoutTitleAt(readout, ScreenPixel{101, 50})) << "the same point";
    // No pointer position takes the readout off and brings back the title without it.
    EXPECT_TRUE(readoutTitleAt(readout, std::nullopt));
    EXPECT_EQ(readout.title, "bodeplot");
    // The second file changes the title and drops the table, so the pixel that found a point above
    // finds none below.
    EXPECT_TRUE(fileShown(readout, ShownFile{"b.dat", false, 1, 2}));
    EXPECT_EQ(readout.title, "bodeplot - b.dat (2 of 2)");
    EXPECT_FALSE(readoutTitleAt(readout, ScreenPixel{100, 50})) << "the table went with the plot before";
    EXPECT_TRUE(runOver(readout));
    EXPECT_EQ(readout.title, "bodeplot");
}

}  // namespace
}  // namespace bodeplot

/*
 * Turns the -o path and the list of data files into one target path per file, in the files' order,
 * or into an error text for the caller. The targets are built first and then compared, by device
 * and inode, with the data files, so a list with two equal paths or with a regular data file among
 * its targets is refused. Nothing is created or written here: the checks hold for the file system
 * as it is during the call.
 */
#include "app/export_targets.h"

#include <sys/stat.h>

#include <map>

#include "drive/printable_name.h"
#include "platform/kit/picture_name.h"

namespace bodeplot {

namespace {

// stat follows links, so a link to a directory counts as one. A path that does not exist gives
// false and is then taken as a file's name.
bool isDirectory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The files of an export as the system knows them, by device and inode, so
// that a picture about to replace one of them is found by any of its names.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    auto operator<=>(const FileIdentity&) const = default;
};

// The values point into `files`, which must outlive the map. Standard input and files that stat
// cannot reach are left out; of two names for one file the first is kept.
std::map<FileIdentity, const std::string*> identitiesOf(const std::vector<std::string>& files) {
    std::map<FileIdentity, const std::string*> identities;
    for (const std::string& file : files) {
        struct stat data {};
        if (file == "-" || ::stat(file.c_str(), &data) != 0) continue;
        identities.emplace(FileIdentity{data.st_dev, data.st_ino}, &file);
    }
    return identities;
}

// The data file that the picture `target` would replace, if any: the data
// would be lost.
const std::string* overwrittenInput(const std::string& target,
                                    const std::map<FileIdentity, const std::string*>& inputs) {
    struct stat picture {};
    // A target that does not exist yet replaces nothing, and a device or FIFO passes even when it
    // is also an input.
    if (target == "-" || ::stat(target.c_str(), &picture) != 0 || !S_ISREG(picture.st_mode)) return nullptr;
    const auto found = inputs.find(FileIdentity{picture.st_dev, picture.st_ino});
    return found == inputs.end() ? nullptr : found->second;
}

}  // namespace

std::string outputName(const std::string& file, std::string_view extension) {
    // The picture's name rule, with the kind's extension.
    std::string name = pictureName(file);
    // Relies on pictureName ending its result in that extension: of the 13 characters of
    // "b.measure.png" the last 4 go, and "b.measure" is left.
    name.erase(name.size() - pictureOutput.extension.size());
    return name + std::string(extension);
}

bool namesCsvFile(const std::string& output) { return namesFileOf(output, csvOutput); }

bool namesFileOf(const std::string& output, const OutputKind& kind) {
    const std::size_t size = kind.extension.size();
    // The length is tested before substr below, whose start would otherwise wrap around.
    if (output == "-" || output.size() < size || isDirectory(output)) return false;
    std::string end = output.substr(output.size() - size);
    // Only ASCII letters of the output's end are folded, so `kind.extension` itself must be in
    // lower case.
    for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == kind.extension;
}

std::optional<std::vector<std::string>> pictureTargets(const std::string& output, const std::vector<std::string>& files,
                                                       std::string& error) {
    return outputTargets(output, files, pictureOutput, error);
}

std::optional<std::vector<std::string>> outputTargets(const std::string& output, const std::vector<std::string>& files,
                                                      const OutputKind& kind, std::string& error) {
    std::vector<std::string> targets;
    if (output == "-" || !isDirectory(output)) {
        if (files.size() != 1) {
            error = "-o " + printableName(output) + " is no directory, so it takes one FILE, not " +
                    std::to_string(files.size());
            return std::nullopt;
        }
        targets.push_back(output);
    } else {
        // back() has a character to read: stat fails on an empty path, so that never counts as a
        // directory.
        const std::string directory = output.back() == '/' ? output : output + "/";
        std::map<std::string, std::size_t> taken;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (files[i] == "-") {
                error = "standard input (-) has no name for a " + std::string(kind.noun) + " in " +
                        printableName(output) + "; give -o FILE" + std::string(kind.extension);
                return std::nullopt;
            }
            targets.push_back(directory + outputName(files[i], kind.extension));
            // The map holds the index of the first file for each target. If files 0 and 3 both
            // give "out/b.png", the second emplace fails, `at->second` is 0, and the message names
            // both files.
            const auto [at, fresh] = taken.emplace(targets.back(), i);
            if (!fresh) {
                error = printableName(files[at->second]) + " and " + printableName(files[i]) + " would both write " +
                        printableName(targets.back());
                return std::nullopt;
            }
        }
    }
    // Each target is checked against all the inputs, not just its own, since one file's picture
    // could replace another file's data.
    const auto inputs = identitiesOf(files);
    for (const std::string& target : targets) {
        if (const std::string* input = overwrittenInput(target, inputs)) {
            error = "the " + std::string(kind.noun) + " " + printableName(target) + " would replace the data file " +
                    printableName(*input);
            return std::nullopt;
        }
    }
    return targets;
}

}  // namespace bodeplot

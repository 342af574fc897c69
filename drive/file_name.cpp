/*
 * Turns typed text into a drive letter and a list of parts counted from the root, without looking
 * at the host's files. completeFileName strips the drive prefix, starts the list with the current
 * directory for a relative path, then adds or removes a part for each piece between separators.
 * Each part keeps its typed spelling beside the completed one, because openHostFile tries the
 * exact spelling first. Every refusal throws through fail.
 */
#include "drive/file_name.h"

#include <array>

#include "core/run_end.h"

namespace bodeplot {

namespace {

// Counts the whole completed text, so "C:\" leaves 126 characters for the parts and their
// separators.
constexpr std::size_t maxCompletedLength = 129;
constexpr std::size_t partNameLength = 8;

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// "LPT1:" and the like name devices, which hold no data file.
bool namesDevice(std::string_view typed) {
    static constexpr std::array<std::string_view, 9> devices = {"KYBD", "SCRN", "CONS", "COM1", "COM2",
                                                                "LPT1", "LPT2", "LPT3", "PIPE"};
    // The colon must be the fifth character, and what follows it is ignored: "lpt1:x" is a device,
    // "LPT1" an ordinary name.
    if (typed.size() < 5 || typed[4] != ':') return false;
    std::string head;
    for (std::size_t i = 0; i < 4; ++i) head += upperCase(typed[i]);
    for (std::string_view device : devices) {
        if (head == device) return true;
    }
    return false;
}

bool isForbidden(char c) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code >= 127) return true;
    switch (c) {
        case '"':
        case '+':
        case ',':
        case ':':
        case ';':
        case '<':
        case '=':
        case '>':
        case '[':
        case ']':
        case '|':
        case '*':
        case '?': return true;
        default: return false;
    }
}

// A part other than "." and "..", checked: no part may start with two
// periods, and its completed form may hold one period at most.
HostNamePart checkedPart(std::string_view typed) {
    if (typed.size() > 2 && typed[0] == '.' && typed[1] == '.') fail("Bad file name");
    HostNamePart part{std::string(typed), completeNamePart(typed), false};
    // With no period both searches give npos and the part passes. "ABCDEFGHI.TXT" completes to
    // "ABCDEFGH.I.TXT", whose two periods are refused.
    if (part.completed.find('.') != part.completed.rfind('.')) fail("Bad file name");
    return part;
}

}  // namespace

std::string completeNamePart(std::string_view part) {
    std::string completed(part);
    for (char& c : completed) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    const std::size_t period = completed.find('.');
    const std::size_t nameLength = period == std::string::npos ? completed.size() : period;
    // "longfilename" becomes "LONGFILE.NAME"; nothing is cut off.
    if (nameLength > partNameLength) completed.insert(partNameLength, 1, '.');
    return completed;
}

HostName completeFileName(std::string_view typed, const std::optional<std::vector<std::string>>& currentDirectory) {
    if (typed.empty()) fail("Bad file name or number");
    if (namesDevice(typed)) fail("Device unavailable");

    HostName name;
    std::string_view path = typed;
    if (path.size() >= 2 && path[1] == ':' && isLetter(path[0])) {
        name.drive = upperCase(path[0]);
        path.remove_prefix(2);
    }
    const bool relative = path.empty() || !isSeparator(path[0]);
    if (relative && name.drive != hostDrive) fail("Device unavailable");

    for (const char c : path) {
        // The drive's colon is already gone, so any colon still here is refused.
        if (isForbidden(c)) fail("Bad file name");
    }

    if (relative) {
        if (!currentDirectory) fail("Path not found");
        // Marked as the host's own, these parts skip checkedPart, and openHostFile takes their
        // spelling without a lookup.
        for (const std::string& part : *currentDirectory) name.parts.push_back({part, part, true});
    }
    // Empty parts (doubled or trailing separators) name nothing and are passed over.
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            if (name.parts.empty()) fail("Bad file name");  // above the root
            name.parts.pop_back();
        } else if (!part.empty() && part != ".") {
            name.parts.push_back(checkedPart(part));
        }
        start = end + 1;
    }

    // Measured after ".." has removed parts, so only those that remain count, the current
    // directory's included.
    if (completedNameText(name).size() > maxCompletedLength) fail("Bad file name");
    return name;
}

}  // namespace bodeplot

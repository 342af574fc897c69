/*
 * Sorts a data file to its reader. The user's choice outranks the name, the name outranks the
 * first bytes, and the legacy format is what remains. formatByName answers yes exactly where
 * formatOf would return without looking at `start`, so the two sets of conditions must change
 * together.
 */
#include "formats/data_format.h"

#include <string>

#include "formats/delimited_text.h"
#include "formats/spice_text.h"
#include "formats/touchstone.h"

namespace bodeplot {

bool formatByName(DataFormat chosen, std::string_view path) {
    return chosen != DataFormat::automatic || touchstonePortsOfName(path) > 0 || delimitedTextName(path);
}

DataFormat formatOf(DataFormat chosen, std::string_view path, std::string_view start) {
    if (chosen != DataFormat::automatic) return chosen;
    if (touchstonePortsOfName(path) > 0) return DataFormat::touchstone;
    if (delimitedTextName(path)) return DataFormat::delimited;
    if (looksLikeSpiceText(start)) return DataFormat::spice;
    return DataFormat::legacy;
}

void readOtherFormat(DataFormat format, std::string_view path, std::string_view bytes, const FileReading& reading,
                     std::size_t step, ResponseData& data) {
    switch (format) {
        case DataFormat::touchstone: readTouchstone(bytes, touchstonePortsOfName(path), data); return;
        case DataFormat::spice: {
            // Only a UTF-16 file needs a text of its own.
            if (bytes.substr(0, 2) != "\xFF\xFE") {
                // spiceTextOf would drop the UTF-8 mark too, but by copying the file; cutting
                // three bytes off the view costs nothing.
                readSpiceText(bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes, reading.trace, step,
                              data);
                return;
            }
            // Named so that it outlives the call, which works on views into it.
            const std::string text = spiceTextOf(bytes);
            readSpiceText(text, reading.trace, step, data);
            return;
        }
        case DataFormat::delimited: readDelimitedText(bytes, data); return;
        case DataFormat::automatic:
        case DataFormat::legacy: break;
    }
}

}  // namespace bodeplot

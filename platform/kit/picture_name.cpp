#include "platform/kit/picture_name.h"

#include "platform/kit/shown_name.h"

namespace bodeplot {

std::string pictureName(std::string_view file, bool typed) {
    std::string_view name = file;
    if (!typed) {
        while (name.size() > 1 && name.back() == '/') name.remove_suffix(1);
    }
    name = lastNamePart(name, typed);
    const std::size_t period = name.find_last_of('.');
    // A leading period starts a hidden name, not an extension.
    if (period != std::string_view::npos && period > 0) name = name.substr(0, period);
    if (name.empty()) return "bodeplot.png";
    return std::string(name) + ".png";
}

}  // namespace bodeplot

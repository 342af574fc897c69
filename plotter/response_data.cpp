#include "plotter/response_data.h"

namespace bodeplot {

// Placeholder until the data file reader lands: the run goes on with no points.
void loadResponseData(ResponseData& data, std::string_view fileName) {
    (void)fileName;
    data.pointCount = 0;
    data.frequency.assign(1, 0.0f);
    data.amplitude.assign(1, 0.0f);
    data.phase.assign(1, 0.0f);
}

}  // namespace bodeplot

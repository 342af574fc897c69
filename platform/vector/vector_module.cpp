// SVG and PDF pictures, as a module loaded at run time.
#include <cstdio>
#include <new>

#include "platform/vector/vector_drawing.h"

// Draws the picture through drawVector into a local buffer and hands that to the caller's write in
// one piece. Running out of memory becomes a return of 0, so that no bad_alloc leaves the C entry
// point.
extern "C" __attribute__((visibility("default"))) int bodeplotDrawVector(const BodeplotVectorPicture* picture,
                                                                         BodeplotVectorWrite write, void* output,
                                                                         char* whyNot,
                                                                         std::size_t whyNotSize) noexcept {
    const char* failure = "out of memory for the picture";
    std::string reason;
    try {
        std::vector<unsigned char> bytes;
        if (bodeplot::drawVector(*picture, bytes, reason)) {
            if (write(output, bytes.data(), bytes.size()) == 1) return 1;
        } else {
            // Null selects drawVector's own reason below; a refused write or a bad_alloc keeps the
            // out-of-memory text.
            failure = nullptr;
        }
    } catch (const std::bad_alloc&) {}
    if (whyNotSize > 0) std::snprintf(whyNot, whyNotSize, "%s", failure != nullptr ? failure : reason.c_str());
    return 0;
}

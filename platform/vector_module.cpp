/*
 * Opens the drawing module and runs its entry point with a callback that gathers the bytes in the
 * caller's vector. drawVectorPicture calls the pointer unchecked, so a null from loadVectorModule
 * must be caught before it.
 */
#include "platform/vector_module.h"

#include <dlfcn.h>

#include <new>

#include "platform/display_module.h"

namespace bodeplot {

namespace {

constexpr const char* cannotLoad = "SVG and PDF pictures cannot be drawn: ";

int appendBytes(void* output, const unsigned char* bytes, std::size_t size) {
    auto* out = static_cast<std::vector<unsigned char>*>(output);
    try {
        out->insert(out->end(), bytes, bytes + size);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

}  // namespace

DrawVectorFunction loadVectorModule(std::string& whyNot) {
    const std::filesystem::path path = moduleFilePath("bodeplot-vector.so");
    if (path.empty()) {
        whyNot = std::string(cannotLoad) + "the program cannot tell where it is";
        return nullptr;
    }
    // RTLD_NOW makes an unresolved function fail here, with a reason to report, instead of in the
    // middle of a drawing.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* error = dlerror();
        whyNot = std::string(cannotLoad) + (error ? error : path.string());
        return nullptr;
    }
    auto draw = reinterpret_cast<DrawVectorFunction>(dlsym(module, BODEPLOT_DRAW_VECTOR_SYMBOL));
    if (draw == nullptr) {
        whyNot = std::string(cannotLoad) + path.string() + " is not their module";
        // After success the handle stays open, since closing it could unmap the code that draw
        // points to.
        dlclose(module);
    }
    return draw;
}

bool drawVectorPicture(DrawVectorFunction draw, const BodeplotVectorPicture& picture, std::vector<unsigned char>& bytes,
                       std::string& reason) {
    // appendBytes only adds at the end, so earlier contents would stand before the drawing.
    bytes.clear();
    char whyNot[1024] = "";
    if (draw(&picture, appendBytes, &bytes, whyNot, sizeof whyNot) == 1) return true;
    reason = whyNot[0] != '\0' ? whyNot : "the picture cannot be drawn";
    return false;
}

}  // namespace bodeplot

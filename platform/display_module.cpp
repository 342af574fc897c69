#include "platform/display_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace bodeplot {

namespace {

std::filesystem::path executableDirectory() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(".") : self.parent_path();
}

}  // namespace

std::unique_ptr<Display> openDisplayModule(std::string_view name, std::string& whyNot) {
    // Only the executable's own directory is searched: the module's name is
    // fixed, never taken from the environment or the command line.
    return openDisplayModuleFile(executableDirectory() / ("bodeplot-" + std::string(name) + ".so"), name, whyNot);
}

std::unique_ptr<Display> openDisplayModuleFile(const std::filesystem::path& path, std::string_view name,
                                               std::string& whyNot) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* error = dlerror();
        whyNot = "the " + std::string(name) + " display cannot be loaded: " + (error ? error : path.string());
        return nullptr;
    }
    auto open = reinterpret_cast<OpenDisplayFunction>(dlsym(module, BODEPLOT_OPEN_DISPLAY_SYMBOL));
    if (open == nullptr) {
        whyNot = path.string() + " is not a display module";
        dlclose(module);
        return nullptr;
    }
    char reason[4096] = "";
    std::unique_ptr<Display> display(open(reason, sizeof reason));
    if (reason[0] != '\0') whyNot = reason;
    return display;
}

}  // namespace bodeplot

#include "platform/display_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace bodeplot {

namespace {

// Empty when the system does not tell (no /proc): then no module is loaded
// rather than one taken from the current directory.
std::filesystem::path executableDirectory() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

// Where the module `fileName` is: in the installed layout's module folder
// (BODEPLOT_MODULES_FROM_BIN, such as ../lib/bodeplot) relative to the
// executable, or else beside it, as in the build tree. Both are found from
// the executable's own location alone, never from the environment or the
// command line, and the module's name is fixed.
std::filesystem::path modulePath(const std::filesystem::path& directory, const std::string& fileName) {
    const std::filesystem::path installed = (directory / BODEPLOT_MODULES_FROM_BIN / fileName).lexically_normal();
    std::error_code error;
    if (std::filesystem::exists(installed, error)) return installed;
    const std::filesystem::path beside = directory / fileName;
    return std::filesystem::exists(beside, error) ? beside : installed;
}

}  // namespace

std::filesystem::path moduleFilePath(const std::string& fileName) {
    const std::filesystem::path directory = executableDirectory();
    return directory.empty() ? directory : modulePath(directory, fileName);
}

std::unique_ptr<Display> openDisplayModule(std::string_view name, std::string& whyNot) {
    const std::filesystem::path path = moduleFilePath("bodeplot-" + std::string(name) + ".so");
    if (path.empty()) {
        whyNot = "the " + std::string(name) + " display cannot be loaded: the program cannot tell where it is";
        return nullptr;
    }
    return openDisplayModuleFile(path, name, whyNot);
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

#pragma once
// Writing a file whole or not at all.
#include <cstddef>
#include <string>
#include <sys/types.h>

namespace bodeplot {

// Writes `size` bytes as the whole content of `path`. "-" is standard
// output. A path that exists and is neither a regular file nor a directory
// (a device, a FIFO, /dev/stdout) is written into directly. Any other path
// gets a temporary file beside it that is renamed over it once complete,
// so that a reader sees the old file or the new one and a failure leaves
// nothing behind; a new file gets `newFileMode`, a replaced one keeps its
// mode. False with `reason` (the system's words) when it fails.
bool writeWholeFile(const std::string& path, const unsigned char* bytes, std::size_t size, mode_t newFileMode,
                    std::string& reason);

// The mode a new file gets by the process's umask: 0666 less the umask.
// Reads the umask by setting it, so call it before any thread starts.
mode_t newFileModeOfUmask();

}  // namespace bodeplot

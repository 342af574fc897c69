#pragma once
// Job control seen from the program: whether a stop would reach a shell that
// can bring the program back.
namespace bodeplot {

// True when this process's group is orphaned: no member has a parent in
// another group of the same session, so no shell waits to continue it, and
// the system drops a stop sent to it. Looks at this process and its
// ancestors in the same group (the members a shell starts for one job).
// Async-signal-safe: it reads /proc with open, read and close only. False
// when /proc cannot tell.
bool processGroupOrphaned();

}  // namespace bodeplot

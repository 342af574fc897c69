#pragma once
// A first try of something that may crash the process, such as starting a
// video driver that is known to crash on some compositors: it runs in a
// short-lived child process, so that only the child goes down.
#include <string>

namespace bodeplot {

// Runs `attempt` in a child process (forked, with its standard error
// silenced) and waits at most `timeoutMs` for it. Empty when the attempt
// returned true; otherwise what went wrong, to follow the attempt's name:
// "failed", "crashed (Segmentation fault)", "gave no answer within N ms"
// (the child is then killed). Where no child can be made,
// empty as well: the caller goes ahead unprotected, as it would have anyway.
std::string tryInChildProcess(bool (*attempt)(), int timeoutMs);

}  // namespace bodeplot

/*
 * Sends each console line to the installed sink or, without one, to standard error; the sink and
 * the debug switch are function-local statics, so they exist even for a line written during static
 * initialization.
 */
#include "engine/Console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace {

ConsoleSink& installedSink() {
    static ConsoleSink sink;
    return sink;
}

std::optional<bool>& debugLines() {
    static std::optional<bool> on;
    return on;
}

} // namespace

void consoleDebugWrite(const std::string& line) {
    std::optional<bool>& on = debugLines();
    // Empty means undecided: the environment is read once, and not at all if setConsoleDebug came
    // first.
    if (!on) {
        const char* value = std::getenv("PITWALL_DEBUG");
        on = value != nullptr && std::strcmp(value, "1") == 0;
    }
    if (*on) consoleWrite(line);
}

void setConsoleDebug(bool on) {
    debugLines() = on;
}

void consoleWrite(const std::string& line) {
    const ConsoleSink& sink = installedSink();
    if (sink) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

ConsoleSink setConsoleSink(ConsoleSink sink) {
    ConsoleSink previous = std::move(installedSink());
    installedSink() = std::move(sink);
    return previous;
}

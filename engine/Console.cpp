#include "engine/Console.h"

#include <cstdio>
#include <utility>

namespace {

ConsoleSink& installedSink() {
    static ConsoleSink sink;
    return sink;
}

} // namespace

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

// tests/output_capture.h — what in-process commands write to standard output.
#pragma once
#include <stdio.h>
#include <unistd.h>

#include <string>

// Runs `action` with descriptor 1 sent to a temporary file and returns what it wrote.
template <typename Action>
std::string CaptureOutput(Action action) {
    FILE* sink = tmpfile();
    if (sink == nullptr) {
        action();
        return "<no capture>";
    }
    const int saved = dup(1);
    dup2(fileno(sink), 1);
    action();
    dup2(saved, 1);
    close(saved);
    std::string text;
    rewind(sink);
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, sink)) > 0) text.append(chunk, got);
    fclose(sink);
    return text;
}

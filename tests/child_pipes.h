// tests/child_pipes.h — a program started with its standard input and output on
// pipes; shared by the end-to-end tests and the benchmarks.
#pragma once
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace child_pipes {

struct Child {
    pid_t pid = -1;     // -1 when the start failed
    int toChild = -1;   // its standard input
    int fromChild = -1; // its standard output
};

// Starts `program` without arguments; its standard error goes to /dev/null when
// `quiet`, else stays ours. SIGPIPE is ignored from then on in this process, so a
// write to a child that died fails instead of killing us.
Child Start(const char* program, bool quiet);
// The same with arguments: `command` is the program followed by them.
Child Start(const std::vector<std::string>& command, bool quiet);

// Writes every byte, retrying after interrupts; false once the pipe is closed.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace child_pipes

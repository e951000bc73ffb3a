// A Windows program that starts torvanell.exe the way a Windows GUI does and plays
// the shared UCI session against it, or checks the platform layer itself:
//
//   windows_driver pipes    <engine.exe> <results>  anonymous pipes (CreatePipe)
//   windows_driver console  <engine.exe> <results>  input typed into our console
//   windows_driver platform <results>               table memory and clock
//
// The results file gets "failure: ...", "perft: ..." and "search: ..." lines under
// a "run: <name>" line for each session; the exit code is 0 when nothing failed.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/table_memory.h"
#include "uci_script.h"

namespace {

constexpr DWORD ReadChunk = 65536;
constexpr DWORD WindowSizeEvents = 0x8;  // ENABLE_WINDOW_INPUT
constexpr DWORD MouseEvents = 0x10;      // ENABLE_MOUSE_INPUT

HANDLE OpenConsoleInput(SECURITY_ATTRIBUTES* inherit) {
    return CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, inherit,
                       OPEN_EXISTING, 0, nullptr);
}

void AddKey(std::vector<INPUT_RECORD>& records, char c, WORD key, DWORD modifiers) {
    for (const BOOL down : {TRUE, FALSE}) {
        INPUT_RECORD r{};
        r.EventType = KEY_EVENT;
        r.Event.KeyEvent.bKeyDown = down;
        r.Event.KeyEvent.wRepeatCount = 1;
        r.Event.KeyEvent.wVirtualKeyCode = key;
        r.Event.KeyEvent.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
        r.Event.KeyEvent.uChar.AsciiChar = c;
        r.Event.KeyEvent.dwControlKeyState = modifiers;
        records.push_back(r);
    }
}

bool WriteEvents(HANDLE console, const std::vector<INPUT_RECORD>& records) {
    DWORD written = 0;
    return WriteConsoleInputA(console, records.data(), static_cast<DWORD>(records.size()), &written) &&
           written == records.size();
}

bool TypeKeyInto(HANDLE console, char c, WORD key, DWORD modifiers) {
    std::vector<INPUT_RECORD> records;
    AddKey(records, c, key, modifiers);
    return WriteEvents(console, records);
}

// Each byte as a key press; a line feed is the Enter key. Events that are no key
// come first (focus, as when the user clicks into the window; mouse and window
// size, which the engine asks not to get but which are written here anyway):
// they must not count as input.
bool TypeInto(HANDLE console, const std::string& bytes) {
    std::vector<INPUT_RECORD> records(3);
    records[0].EventType = FOCUS_EVENT;
    records[0].Event.FocusEvent.bSetFocus = TRUE;
    records[1].EventType = MOUSE_EVENT;
    records[1].Event.MouseEvent.dwButtonState = FROM_LEFT_1ST_BUTTON_PRESSED;
    records[2].EventType = WINDOW_BUFFER_SIZE_EVENT;
    records[2].Event.WindowBufferSizeEvent.dwSize = COORD{100, 40};
    for (const char c : bytes) {
        if (c == '\r') continue;
        if (c == '\n') {
            AddKey(records, '\r', VK_RETURN, 0);
            continue;
        }
        const SHORT scan = VkKeyScanA(c);
        AddKey(records, c, static_cast<WORD>(scan & 0xff), (scan & 0x100) ? SHIFT_PRESSED : 0);
    }
    return WriteEvents(console, records);
}

// The engine as a child process: its output always on a pipe, its input on a pipe
// or on our console, where each byte is typed as a key.
class ChildEngine : public uci_script::Engine {
public:
    ChildEngine(const std::string& program, bool consoleInput) : console_(consoleInput) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE inRead = nullptr, outWrite = nullptr;
        if (!CreatePipe(&fromEngine_, &outWrite, &inherit, 0)) return;
        SetHandleInformation(fromEngine_, HANDLE_FLAG_INHERIT, 0);
        if (console_) {
            inRead = OpenConsoleInput(&inherit);
            toEngine_ = OpenConsoleInput(nullptr);
        } else if (CreatePipe(&inRead, &toEngine_, &inherit, 0)) {
            SetHandleInformation(toEngine_, HANDLE_FLAG_INHERIT, 0);
        }
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = inRead;
        startup.hStdOutput = outWrite;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION info{};
        std::string command = "\"" + program + "\"";
        if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
            process_ = info.hProcess;
            CloseHandle(info.hThread);
        }
        // Only the child holds these now, so its exit ends our reads.
        if (inRead && inRead != INVALID_HANDLE_VALUE) CloseHandle(inRead);
        CloseHandle(outWrite);
    }

    ~ChildEngine() override {
        if (process_ && WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) TerminateProcess(process_, 1);
        for (HANDLE h : {process_, toEngine_, fromEngine_})
            if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }

    bool Started() const { return process_ != nullptr; }

    bool Send(const std::string& bytes) override {
        if (!toEngine_ || toEngine_ == INVALID_HANDLE_VALUE) return false;
        if (console_) return Type(bytes);
        DWORD put = 0;
        return WriteFile(toEngine_, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) &&
               put == bytes.size();
    }

    std::optional<std::string> NextLine(int timeoutMs) override {
        const uint64_t deadline = NowMs() + static_cast<uint64_t>(timeoutMs);
        for (;;) {
            if (!lines_.empty()) {
                std::string line = std::move(lines_.front());
                lines_.pop_front();
                return line;
            }
            if (outputEnded_ || NowMs() >= deadline) return std::nullopt;
            if (!ReadSome()) Sleep(1);
        }
    }

    void CloseInput() override {
        if (console_) {
            TypeKey(0x1a, 'Z', LEFT_CTRL_PRESSED);  // Ctrl-Z, then Enter: the console's end of file
            Type("\n");
            return;
        }
        if (toEngine_) CloseHandle(toEngine_);
        toEngine_ = nullptr;
    }

    int WaitExit(int timeoutMs) override {
        if (!process_) return -1;
        const uint64_t deadline = NowMs() + static_cast<uint64_t>(timeoutMs);
        while (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) {
            if (NowMs() >= deadline) {
                TerminateProcess(process_, 1);
                return -1;
            }
            if (!ReadSome()) Sleep(1);
        }
        while (!outputEnded_ && ReadSome()) {
        }
        DWORD code = 0;
        GetExitCodeProcess(process_, &code);
        return static_cast<int>(code);
    }

    std::string RawOutput() override { return raw_; }
    uint64_t NowMs() override { return platform::ClockMs(); }

private:
    // Takes what the engine has written without blocking; false when nothing came.
    bool ReadSome() {
        if (outputEnded_) return false;
        DWORD waiting = 0;
        if (!PeekNamedPipe(fromEngine_, nullptr, 0, nullptr, &waiting, nullptr)) {
            outputEnded_ = true;
            if (!partial_.empty()) lines_.push_back(std::move(partial_));
            return false;
        }
        if (waiting == 0) return false;
        std::vector<char> chunk(waiting < ReadChunk ? waiting : ReadChunk);
        DWORD got = 0;
        if (!ReadFile(fromEngine_, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr)) return false;
        raw_.append(chunk.data(), got);
        for (DWORD i = 0; i < got; ++i) {
            if (chunk[i] == '\n') {
                lines_.push_back(std::move(partial_));
                partial_.clear();
            } else {
                partial_.push_back(chunk[i]);
            }
        }
        return got > 0;
    }

    bool TypeKey(char c, WORD key, DWORD modifiers) { return TypeKeyInto(toEngine_, c, key, modifiers); }
    bool Type(const std::string& bytes) { return TypeInto(toEngine_, bytes); }

    bool console_;
    HANDLE process_ = nullptr;
    HANDLE toEngine_ = nullptr;
    HANDLE fromEngine_ = nullptr;
    bool outputEnded_ = false;
    std::string raw_;
    std::string partial_;
    std::deque<std::string> lines_;
};

void Record(std::ofstream& out, const std::string& run, const uci_script::Transcript& t) {
    out << "run: " << run << '\n';
    for (const auto& line : t.failures) out << "failure: " << line << '\n';
    for (const auto& line : t.perft) out << "perft: " << line << '\n';
    for (const auto& line : t.search) out << "search: " << line << '\n';
    out.flush();  // what a run found is kept even if a later one hangs
}

bool Play(std::ofstream& out, const std::string& program, bool console) {
    const struct {
        const char* name;
        uci_script::Transcript (*play)(uci_script::Engine&);
    } runs[] = {
        {"game", uci_script::PlayGame},
        {"input ends", uci_script::PlayUntilInputEnds},
        {"awkward lines", uci_script::PlayAwkwardLines},
        {"unusual input", uci_script::PlayUnusualInput},
    };
    bool ok = true;
    for (const auto& run : runs) {
        // A console line is limited to what a user could type.
        if (console && (run.play == uci_script::PlayAwkwardLines || run.play == uci_script::PlayUnusualInput))
            continue;
        // The engine must drop the window-size and mouse events from the console's
        // mode, keep the other bits, and throw away what was typed before it started.
        const HANDLE consoleInput = console ? OpenConsoleInput(nullptr) : INVALID_HANDLE_VALUE;
        DWORD userMode = 0;
        if (console) {
            GetConsoleMode(consoleInput, &userMode);
            SetConsoleMode(consoleInput, userMode | WindowSizeEvents | MouseEvents);
            TypeInto(consoleInput, "isready\n");
        }
        uci_script::Transcript t;
        {
            ChildEngine engine(program, console);
            if (engine.Started())
                t = run.play(engine);
            else
                t.failures.push_back("could not start " + program + ", error " + std::to_string(GetLastError()));
        }
        if (console) {
            DWORD engineMode = 0;
            GetConsoleMode(consoleInput, &engineMode);
            if (engineMode != (userMode & ~(WindowSizeEvents | MouseEvents)))
                t.failures.push_back("console mode " + std::to_string(engineMode) + " from " +
                                     std::to_string(userMode | WindowSizeEvents | MouseEvents));
            SetConsoleMode(consoleInput, userMode);
            CloseHandle(consoleInput);
        }
        Record(out, run.name, t);
        ok = ok && t.failures.empty();
    }
    return ok;
}

// Fresh table memory reads as zero, and making it resident keeps what it holds.
void CheckTableMemory(std::vector<std::string>& failures) {
    constexpr size_t Bytes = size_t{64} << 20;
    constexpr size_t Words = Bytes / sizeof(uint64_t);
    auto* block = static_cast<uint64_t*>(platform::MapZeroed(Bytes));
    if (!block) {
        failures.push_back("MapZeroed failed");
        return;
    }
    auto zero = [&] {
        for (size_t i = 0; i < Words; ++i)
            if (block[i] != 0) return false;
        return true;
    };
    if (!zero()) failures.push_back("fresh table memory is not zero");
    // Making the pages resident keeps what they hold.
    for (size_t i = 0; i < Words; i += 1024) block[i] = 0xa5a5a5a5a5a5a5a5u + i;
    platform::MakeResident(block, Bytes);
    for (size_t i = 0; i < Words; ++i) {
        const uint64_t expected = i % 1024 == 0 ? 0xa5a5a5a5a5a5a5a5u + i : 0;
        if (block[i] != expected) {
            failures.push_back("resident table memory lost its contents");
            break;
        }
    }
    platform::Unmap(block, Bytes);
}

// The clock must step by single milliseconds and never go back.
void CheckClock(std::vector<std::string>& failures) {
    constexpr uint64_t WatchMs = 200;
    const uint64_t start = platform::ClockMs();
    uint64_t last = start;
    bool singleStep = false;
    while (last - start < WatchMs) {
        const uint64_t now = platform::ClockMs();
        if (now < last) {
            failures.push_back("the clock went back");
            return;
        }
        if (now == last + 1) singleStep = true;
        last = now;
    }
    if (!singleStep) failures.push_back("the clock never moved by a single millisecond");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc >= 2 ? argv[1] : "";
    if (mode == "platform" && argc == 3) {
        std::ofstream out(argv[2], std::ios::binary);
        uci_script::Transcript t;
        CheckTableMemory(t.failures);
        CheckClock(t.failures);
        Record(out, "platform", t);
        return t.failures.empty() ? 0 : 1;
    }
    if ((mode == "pipes" || mode == "console") && argc == 4) {
        std::ofstream out(argv[3], std::ios::binary);
        return Play(out, argv[2], mode == "console") ? 0 : 1;
    }
    const char usage[] = "usage: windows_driver pipes|console <engine.exe> <results> | platform <results>\n";
    DWORD put = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), usage, sizeof usage - 1, &put, nullptr);
    return 2;
}

#include "match_settings.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace stress {

namespace {

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

int DefaultParallel() {
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    return static_cast<int>(std::clamp<long>(cores / 2, 1, 4));
}

}  // namespace

std::string Side::Describe() const {
    std::string text;
    for (const std::string& word : command) text += (text.empty() ? "" : " ") + word;
    for (const std::string& option : options) text += " [" + option + "]";
    return text;
}

std::string OptionLine(const std::string& nameValue) {
    const size_t equals = nameValue.find('=');
    return equals == std::string::npos
               ? "setoption name " + nameValue
               : "setoption name " + nameValue.substr(0, equals) + " value " + nameValue.substr(equals + 1);
}

std::vector<std::string> Side::OptionLines() const {
    std::vector<std::string> lines;
    for (const std::string& option : options) lines.push_back(OptionLine(option));
    return lines;
}

bool ReadSettings(int argc, char** argv, const std::string& engine, MatchSettings& s) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--quiet") {
            s.quiet = true;
        } else if (arg == "--match") {
            s.match = true;
        } else if (arg == "--ponder") {
            s.ponder = true;
        } else if (arg == "--self-test") {
            s.selfTest = true;
        } else if (hasValue && arg == "--games") {
            s.games = std::atoi(argv[++i]);
        } else if (hasValue && arg == "--nodes") {
            s.nodes = std::atoi(argv[++i]);
        } else if (hasValue && arg == "--parallel") {
            s.parallel = std::atoi(argv[++i]);
        } else if (hasValue && arg == "--seed") {
            s.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (hasValue && (arg == "--engine" || arg == "--first" || arg == "--second")) {
            // --engine sets both sides, as before there were two.
            const std::vector<std::string> command = Words(argv[++i]);
            if (command.empty()) {
                std::fprintf(stderr, "%s needs a program\n", arg.c_str());
                return false;
            }
            if (arg != "--second") s.sides[0].command = command;
            if (arg != "--first") s.sides[1].command = command;
        } else if (hasValue && (arg == "--first-option" || arg == "--second-option")) {
            s.sides[arg == "--first-option" ? 0 : 1].options.push_back(argv[++i]);
        } else if (hasValue && arg == "--vary") {
            // NAME=V1,V2,...
            const std::string text = argv[++i];
            const size_t equals = text.find('=');
            Variation v;
            v.name = text.substr(0, equals);
            if (equals != std::string::npos) {
                std::istringstream values(text.substr(equals + 1));
                for (std::string value; std::getline(values, value, ',');) {
                    if (!value.empty()) v.values.push_back(value);
                }
            }
            if (v.name.empty() || v.values.empty()) {
                std::fprintf(stderr, "--vary needs NAME=VALUE,VALUE...: %s\n", text.c_str());
                return false;
            }
            s.variations.push_back(v);
        } else if (hasValue && arg == "--oracle") {
            s.oracle = argv[++i];
        } else if (hasValue && arg == "--label") {
            s.label = argv[++i];
        } else if (hasValue && arg == "--tc") {
            const std::string tc = argv[++i];
            const size_t plus = tc.find('+');
            s.baseMs = std::atoll(tc.c_str());
            s.incrementMs = plus == std::string::npos ? 0 : std::atoll(tc.c_str() + plus + 1);
        } else {
            std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
            return false;
        }
    }
    for (Side& side : s.sides) {
        if (side.command.empty()) side.command = {engine};
    }
    if (s.parallel <= 0) s.parallel = DefaultParallel();
    return s.games > 0;
}

}  // namespace stress

/*
 * Carries log lines from the global helpers through the current process's Log to its sinks, in the
 * order they were added. The sinks print to stderr, append to a file or keep lines for lookup.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/Process.h"

namespace engine {

namespace {

const char* LevelPrefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        case LogLevel::Info:
            break;
    }
    return "";
}

}  // namespace

void ConsoleSink::Write(const LogLine& line) {
    std::fprintf(stderr, "%s%s\n", LevelPrefix(line.level), line.text.c_str());
}

// A failed open leaves file_ null; Write then drops its lines and the destructor closes nothing.
FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void FileSink::Write(const LogLine& line) {
    if (file_ == nullptr) {
        return;
    }
    std::fprintf(file_, "%s%s\n", LevelPrefix(line.level), line.text.c_str());
    // Pushes the line out of the C library's buffer, so it isn't lost if the program aborts later.
    std::fflush(file_);
}

bool CaptureSink::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool CaptureSink::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

// Counts lines whose whole text is equal; a part of a line does not match.
size_t CaptureSink::Count(std::string_view text) const {
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(),
                                             [&](const LogLine& l) { return l.text == text; }));
}

void Log::RemoveSink(const LogSink& sink) {
    // The Log owns its sinks, so this deletes the sink and ends the reference AddSink returned.
    std::erase_if(sinks_, [&](const std::unique_ptr<LogSink>& s) { return s.get() == &sink; });
}

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    for (auto& sink : sinks_) {
        sink->Write(line);
    }
}

Log& Log::Current() {
    // Throws std::logic_error when no process exists, and so do the helpers below.
    return Process::Current().GetLog();
}

void LogInfo(std::string_view text) {
    Log::Current().Info(text);
}
void LogWarning(std::string_view text) {
    Log::Current().Warning(text);
}
void LogError(std::string_view text) {
    Log::Current().Error(text);
}

}  // namespace engine

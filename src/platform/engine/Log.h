#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

// Writes to stderr; warnings and errors carry their level in front of the text.
class ConsoleSink : public LogSink {
public:
    void Write(const LogLine& line) override;
};

// Appends every line to a file; opened once, flushed per line.
class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    void Write(const LogLine& line) override;

private:
    std::FILE* file_ = nullptr;
};

// Keeps every line in memory, for tests.
class CaptureSink : public LogSink {
public:
    void Write(const LogLine& line) override { lines_.push_back(line); }
    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
};

// The process's log: each line goes to every sink. The text is exactly what the caller wrote.
class Log {
public:
    template <class Sink, class... Args>
    Sink& AddSink(Args&&... args) {
        auto sink = std::make_unique<Sink>(std::forward<Args>(args)...);
        Sink& ref = *sink;
        sinks_.push_back(std::move(sink));
        return ref;
    }
    void RemoveSink(const LogSink& sink);

    void Write(LogLevel level, std::string_view text);
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // The current process's log.
    static Log& Current();

private:
    std::vector<std::unique_ptr<LogSink>> sinks_;
};

void LogInfo(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

}  // namespace engine

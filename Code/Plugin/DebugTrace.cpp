#include "DebugTrace.h"

#include <atomic>
#include <cstdarg>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Read without a lock by every thread that traces.
std::atomic<int> g_traceLevel{-1};

// Constant, so that it stands before any static initialiser of the library runs and traces.
constexpr char kModuleTag[] = "VorlaFX";

constexpr size_t kMessageSize = 2048;  // 2047 characters and the terminator
constexpr size_t kLineSize = 2104;

// The text after the last folder separator; the whole path when it has none.
const char* FileNameOf(const char* path)
{
    if (path == nullptr)
        return "";
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/')
            name = p + 1;
    }
    return name;
}

void WriteLine(const char* line)
{
#ifdef _WIN32
    OutputDebugStringA(line);
#else
    // Natively built pure code has no debugger output; the line goes to the error stream.
    std::fputs(line, stderr);
#endif
}

} // namespace

void SetDebugTraceLevel(int level)
{
    g_traceLevel.store(level, std::memory_order_relaxed);
}

void DebugTrace(const char* sourcePath, int line, int level, const char* expression, const char* format, ...)
{
    // A negative trace level (-1 when the library loads) writes nothing.
    const int traceLevel = g_traceLevel.load(std::memory_order_relaxed);
    if (traceLevel < 0 || level > traceLevel)
        return;

    char message[kMessageSize];
    message[0] = '\0';
    if (format != nullptr) {
        va_list arguments;
        va_start(arguments, format);
        if (std::vsnprintf(message, sizeof(message), format, arguments) < 0)
            message[0] = '\0';
        va_end(arguments);
    }

    char text[kLineSize];
    const char* fileName = FileNameOf(sourcePath);
    int written = expression != nullptr
                      ? std::snprintf(text, sizeof(text), "{%s} %s(%d) : assert(\"%s\") \"%s\"\n", kModuleTag,
                                      fileName, line, expression, message)
                      : std::snprintf(text, sizeof(text), "{%s} %s(%d) : trace %s\n", kModuleTag, fileName, line,
                                      message);
    if (written < 0)
        return;
    WriteLine(text);
}

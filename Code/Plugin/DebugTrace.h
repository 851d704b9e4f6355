// Levelled debug lines to the system debugger output, callable from any thread. A line is written
// when its level is not above the trace level; a negative trace level, -1 when the library loads,
// writes nothing.
#pragma once

#include <cstdio>

#if defined(__MINGW32__)
#define DEBUG_TRACE_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(__MINGW_PRINTF_FORMAT, formatIndex, firstArgument)))
#elif defined(__GNUC__)
#define DEBUG_TRACE_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define DEBUG_TRACE_FORMAT(formatIndex, firstArgument)
#endif

// Lines of this level or lower are written from now on.
void SetDebugTraceLevel(int level);

// Writes "{VorlaFX} <file>(<line>) : trace <message>\n", or with an expression text
// "{VorlaFX} <file>(<line>) : assert(\"<expression>\") \"<message>\"\n", where <file> is the
// source path without its folders. A level above the trace level returns before any formatting.
void DebugTrace(const char* sourcePath, int line, int level, const char* expression, const char* format, ...)
    DEBUG_TRACE_FORMAT(5, 6);

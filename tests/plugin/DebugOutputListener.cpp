/*
 * Captures debugger output by playing the reader's side of its handshake while a second thread
 * runs the caller's action. CaptureDebugOutput creates the shared buffer and its events before it
 * starts that thread, so that a reader is in place for the first line. It then alternates between
 * releasing the buffer and waiting for data, until the thread ends or the wait gives up.
 */
#include "DebugOutputListener.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "Handles.h"

namespace {

constexpr DWORD kBufferSize = 4096;
constexpr DWORD kActionTimeoutMs = 30000;

DWORD WINAPI RunAction(void* action)
{
    (*static_cast<const std::function<void()>*>(action))();
    return 0;
}

} // namespace

std::vector<std::string> CaptureDebugOutput(const std::function<void()>& action)
{
    std::vector<std::string> lines;
    UniqueHandle mapping(
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBufferSize, "DBWIN_BUFFER"));
    UniqueMapView view(mapping ? MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, kBufferSize) : nullptr);
    UniqueHandle bufferReady(CreateEventA(nullptr, FALSE, FALSE, "DBWIN_BUFFER_READY"));
    UniqueHandle dataReady(CreateEventA(nullptr, FALSE, FALSE, "DBWIN_DATA_READY"));
    if (!view || !bufferReady || !dataReady) {
        ADD_FAILURE() << "no debugger output listener: error " << GetLastError();
        return lines;
    }
    UniqueHandle thread(CreateThread(nullptr, 0, RunAction, const_cast<std::function<void()>*>(&action), 0, nullptr));
    if (!thread) {
        ADD_FAILURE() << "no thread for the traced action";
        return lines;
    }
    // The data event comes first: a line written just before the action ends is still taken.
    const HANDLE waits[] = {dataReady.get(), thread.get()};
    for (;;) {
        // The event resets itself, so each turn grants one write. Signalling only after the copy
        // keeps a writer from replacing text that is still being read.
        SetEvent(bufferReady.get());
        DWORD woken = WaitForMultipleObjects(2, waits, FALSE, kActionTimeoutMs);
        // The thread's end, a timeout and a failed wait all leave the loop here; the wait below
        // tells them apart.
        if (woken != WAIT_OBJECT_0)
            break;
        const char* buffer = static_cast<const char*>(view.get());
        DWORD processId = 0;
        std::memcpy(&processId, buffer, sizeof(processId));
        // Other processes write to the same buffer; their lines are dropped.
        if (processId == GetCurrentProcessId()) {
            const char* text = buffer + sizeof(processId);
            lines.emplace_back(text, strnlen(text, kBufferSize - sizeof(processId)));
        }
    }
    if (WaitForSingleObject(thread.get(), kActionTimeoutMs) != WAIT_OBJECT_0) {
        // The action still runs and refers to the caller's objects: stop here.
        std::fprintf(stderr, "the traced action did not end\n");
        std::abort();
    }
    return lines;
}

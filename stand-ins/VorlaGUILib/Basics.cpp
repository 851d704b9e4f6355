// The library's clock, error names, heap blocks, numbers, mutexes and path bodies.
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "VorlaTypes.h"
#include "voFM.h"

int64_t ReadTime()
{
    using namespace std::chrono;
    // A steady clock does not jump when the system time is set, so differences between two
    // readings are valid durations. A single reading is not a time of day.
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

const char* VTErrName(long error)
{
    struct Name {
        long code;
        const char* text;
    };
    static const Name names[] = {
        {0, "no error"},
        {-1, "missing buffer or empty result"},
        {-10, "no process code"},
        {-1002, "no save folder"},
        {-3500, "graphics manager declined"},
        {-5023, "out of memory"},
        {-10001, "instance creation failed"},
    };
    // The texts are string literals, so a caller may keep the pointer and must not free it.
    for (const Name& name : names)
        if (name.code == error)
            return name.text;
    return "unknown error";
}

void* VCMemUtils::NewVTPtr(unsigned long size)
{
    // malloc(0) may return null. Asking for at least one byte leaves null to mean that the
    // allocation failed.
    return std::malloc(size != 0 ? size : 1);
}

void VCMemUtils::DisposeVTPtr(void* block)
{
    std::free(block);
}

// Independent of the C locale: descriptions and text entry always use a decimal point.
double VUAtof(const char* text)
{
    if (text == nullptr)
        return 0.0;
    // from_chars skips no leading blanks and accepts no plus sign, so both are stepped over first.
    while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')
        ++text;
    if (*text == '+')
        ++text;
    double value = 0.0;
    // Parsing stops at the first character that does not fit, so "3.5 dB" gives 3.5. When nothing
    // can be parsed, value keeps its 0.0.
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

namespace voThread {

static std::recursive_mutex* AsMutex(void* handle)
{
    return static_cast<std::recursive_mutex*>(handle);
}

void ThreadMutexInited::init()
{
    // A repeated init keeps the existing mutex, which a thread may be holding.
    if (handle == nullptr)
        handle = new std::recursive_mutex;
}

void ThreadMutexInited::uninit()
{
    // No thread may hold the mutex here. Clearing the handle turns later obtain and release calls
    // into no-ops and lets init create a new one.
    delete AsMutex(handle);
    handle = nullptr;
}

void ThreadMutexInited::obtain()
{
    // The mutex is recursive: a thread may obtain it again, but must release it as many times.
    if (handle != nullptr)
        AsMutex(handle)->lock();
}

void ThreadMutexInited::release()
{
    if (handle != nullptr)
        AsMutex(handle)->unlock();
}

bool ThreadMutexInited::tryobtain()
{
    return handle != nullptr && AsMutex(handle)->try_lock();
}

} // namespace voThread

namespace voFM {

VCStPath::VCStPath() {}
// A null path becomes an empty one, which IsValidSelf then reports as invalid.
VCStPath::VCStPath(const char* path) : m_path(path ? path : "") {}
VCStPath::VCStPath(const VCStPath& other) = default;
VCStPath& VCStPath::operator=(const VCStPath& other) = default;
VCStPath::~VCStPath() {}

const char* VCStPath::c_str() const
{
    return m_path.c_str();
}

bool VCStPath::IsValidSelf() const
{
    return !m_path.empty();
}

} // namespace voFM

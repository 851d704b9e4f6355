// The library's clock, error names and path bodies.
#include <chrono>

#include "VorlaTypes.h"
#include "voFM.h"

int64_t ReadTime()
{
    using namespace std::chrono;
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
    for (const Name& name : names)
        if (name.code == error)
            return name.text;
    return "unknown error";
}

namespace voFM {

VCStPath::VCStPath() {}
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

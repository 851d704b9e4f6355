// File-system paths of the framework. The program only copies, assigns and destroys them and
// hands them to library operations; the bodies are the framework library's.
#pragma once

#include <string>

#include "VorlaAPI.h"
#include "VorlaTypes.h"

namespace voFM {

class VORLA_API VCStPath : public VUValidatable
{
public:
    VCStPath();
    explicit VCStPath(const char* path);
    VCStPath(const VCStPath& other);
    VCStPath& operator=(const VCStPath& other);
    ~VCStPath() override;

    const char* c_str() const;

protected:
    bool IsValidSelf() const override;

private:
    std::string m_path;
};

class VCStCachePath : public VCStPath
{
public:
    VCStCachePath() {}
    explicit VCStCachePath(const char* path) : VCStPath(path) {}
    VCStCachePath(const VCStCachePath& other) : VCStPath(other) {}
    VCStCachePath& operator=(const VCStCachePath& other)
    {
        VCStPath::operator=(other);
        return *this;
    }
    ~VCStCachePath() override {}
};

} // namespace voFM

// The description of one effect class (APO): its class id, the module that serves it, and a
// display name.
#pragma once

#include <string>

class ApoInfo
{
public:
    ApoInfo() = default;
    explicit ApoInfo(const char* clsid);

    // Takes the class id (empty for null) and reads its module from the class registration; true
    // when the class is registered.
    bool Load(const char* clsid);
    bool IsRegistered() const;
    std::string GetClsid() const;
    // The display name; else the module's file name; else the class id.
    std::string GetName() const;

private:
    std::string m_clsid;       // in braces
    std::string m_modulePath;  // the InprocServer32 default; empty when the class is not registered
    std::string m_name;        // nothing sets it
};

// One of the effect classes that every kind knows, or {eeeeee85-667f-4aac-b04f-fb6ba4c6ac6c}.
bool IsKnownApoClsid(const ApoInfo& effect);

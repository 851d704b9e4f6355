// The list of effect classes (APOs) known for one endpoint kind: the maker's saved list, then the
// built-in classes that are registered on this machine.
#pragma once

#include "ApoInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMyAPOList
{
public:
    explicit CMyAPOList(uint32_t kind);
    virtual ~CMyAPOList();

    void RemoveAll();
    // Adds the saved list of the kind, without saving.
    void Load();
    // Adds a registered class that is not in the list yet (class ids compare ignoring case); saves
    // the list when asked, also when nothing was added.
    void Add(const char* clsid, bool save);
    // Writes the class ids in list order as the kind's saved list.
    void Save() const;

private:
    std::vector<std::unique_ptr<ApoInfo>> m_apos;
    uint32_t m_kind;
};

/*
 * Flattens a preset's two parallel parameter lists into one sorted vector without repeats, then
 * answers queries by binary search. The constructor does all the sorting; Holds and Find rely on
 * that order, and neither changes the entries.
 */
#include "ParamLookup.h"

#include <algorithm>

namespace {

bool IdBefore(const std::pair<uint32_t, double>& a, const std::pair<uint32_t, double>& b)
{
    return a.first < b.first;
}

} // namespace

ParamLookup::ParamLookup(const COxilAudioPreset& preset)
{
    // An identifier without a value, or a value without an identifier, is left out: 5 identifiers
    // and 3 values give 3 entries.
    const size_t count = std::min(preset.paramIds.size(), preset.paramValues.size());
    m_entries.reserve(count);
    for (size_t i = 0; i < count; ++i)
        m_entries.emplace_back(preset.paramIds[i], preset.paramValues[i]);
    // Stable, so that of a repeated identifier the first occurrence leads its run and stays.
    std::stable_sort(m_entries.begin(), m_entries.end(), IdBefore);
    m_entries.erase(std::unique(m_entries.begin(), m_entries.end(),
                                [](const auto& a, const auto& b) { return a.first == b.first; }),
                    m_entries.end());
}

bool ParamLookup::Holds(uint32_t id) const
{
    double value = 0;
    return Find(id, value);
}

bool ParamLookup::Find(uint32_t id, double& value) const
{
    // The 0.0 only fills the pair, as IdBefore compares identifiers alone. With the pair's own
    // ordering, a negative value stored under this identifier would sort before the probe and be
    // missed.
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), std::make_pair(id, 0.0), IdBefore);
    if (at == m_entries.end() || at->first != id)
        return false;
    value = at->second;
    return true;
}

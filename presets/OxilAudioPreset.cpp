/*
 * Keeps a preset's parameters and its chunks as two pairs of parallel vectors, identifiers beside
 * items, and finds both by a linear search that stops at the first match. Setting and removing go
 * through shared helpers that change both vectors of a pair at the same index, so an index found
 * among the identifiers also fits the items. Sorting and merging concern the parameters only and
 * write their two vectors directly. A removal or a sort can move entries, so an index found before
 * it must be looked up again.
 */
#include "OxilAudioPreset.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

// The sign is tested before the cast, since a negative index turned into size_t would become a
// huge number.
bool ValidIndex(int index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}

int IndexOfFirst(const std::vector<uint32_t>& ids, uint32_t id)
{
    auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

// The two lists of a pair change together.
template <class T>
void SetFirstOrAppend(std::vector<uint32_t>& ids, std::vector<T>& items, uint32_t id, const T& item)
{
    // Only the first occurrence is overwritten: with identifiers 5, 7, 5, setting 5 changes the
    // item at index 0 and leaves the one at index 2.
    int at = IndexOfFirst(ids, id);
    if (at >= 0) {
        items[at] = item;
        return;
    }
    ids.push_back(id);
    items.push_back(item);
}

template <class T>
bool RemovePairAt(std::vector<uint32_t>& ids, std::vector<T>& items, int index)
{
    // Checks the identifiers alone and relies on the items having the same length.
    if (!ValidIndex(index, ids.size()))
        return false;
    ids.erase(ids.begin() + index);
    items.erase(items.begin() + index);
    return true;
}

} // namespace

bool COxilAudioPreset::GetParamByIndex(int index, uint32_t& id, double& value) const
{
    if (!ValidIndex(index, paramIds.size()))
        return false;
    id = paramIds[index];
    value = paramValues[index];
    return true;
}

bool COxilAudioPreset::GetParamValue(uint32_t id, double& value, int* index) const
{
    int at = IndexOfParam(id);
    if (at < 0)
        return false;
    value = paramValues[at];
    if (index)
        *index = at;
    return true;
}

int COxilAudioPreset::IndexOfParam(uint32_t id) const
{
    return IndexOfFirst(paramIds, id);
}

void COxilAudioPreset::SetParamValue(uint32_t id, double value)
{
    SetFirstOrAppend(paramIds, paramValues, id, value);
}

bool COxilAudioPreset::RemoveParamAt(int index)
{
    return RemovePairAt(paramIds, paramValues, index);
}

bool COxilAudioPreset::RemoveParam(uint32_t id)
{
    bool removed = false;
    // Searches afresh after each removal, because the erase shifts the later entries down.
    for (int at = IndexOfParam(id); at >= 0; at = IndexOfParam(id))
        removed = RemoveParamAt(at);
    return removed;
}

bool COxilAudioPreset::GetChunkByIndex(int index, PresetChunk& block) const
{
    if (!ValidIndex(index, chunkIds.size()))
        return false;
    block = chunks[index];
    return true;
}

uint32_t COxilAudioPreset::GetChunkSize(int index) const
{
    // A bad index and an empty chunk both answer 0, so the size does not tell them apart.
    return ValidIndex(index, chunkIds.size()) ? static_cast<uint32_t>(chunks[index].size()) : 0;
}

int COxilAudioPreset::IndexOfChunk(uint32_t id) const
{
    return IndexOfFirst(chunkIds, id);
}

void COxilAudioPreset::SetChunk(uint32_t id, const PresetChunk& block)
{
    SetFirstOrAppend(chunkIds, chunks, id, block);
}

bool COxilAudioPreset::RemoveChunkAt(int index)
{
    return RemovePairAt(chunkIds, chunks, index);
}

void COxilAudioPreset::Clear()
{
    paramIds.clear();
    paramValues.clear();
    chunkIds.clear();
    chunks.clear();
    name.clear();
    pluginName.clear();
    source.clear();
}

void COxilAudioPreset::SortParamsById()
{
    // Lists that are sorted and unique already, as the images usually bring them, stay as they are.
    if (std::adjacent_find(paramIds.begin(), paramIds.end(), std::greater_equal<uint32_t>()) == paramIds.end())
        return;
    // Assigning in list order lets a later value replace an earlier one: (7, 1.0), (3, 2.0), (7,
    // 4.0) becomes (3, 2.0), (7, 4.0).
    std::map<uint32_t, double> sorted;
    for (size_t i = 0; i < paramIds.size(); ++i)
        sorted[paramIds[i]] = paramValues[i];
    paramIds.clear();
    paramValues.clear();
    for (const auto& [id, value] : sorted) {
        paramIds.push_back(id);
        paramValues.push_back(value);
    }
}

void COxilAudioPreset::MergeParams(const COxilAudioPreset& other)
{
    // By index and by value: the other preset may be this one.
    const size_t count = other.paramIds.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t id = other.paramIds[i];
        const double value = other.paramValues[i];
        // The search also covers what this loop has appended, so an identifier repeated in the
        // other preset is added once.
        int at = IndexOfParam(id);
        if (at < 0) {
            paramIds.push_back(id);
            paramValues.push_back(value);
        } else if (other.priority > priority) {
            paramValues[at] = value;
        }
    }
}

bool COxilAudioPreset::operator==(const COxilAudioPreset& other) const
{
    // Values compare as doubles, so a NaN value equals nothing.
    return paramIds == other.paramIds && paramValues == other.paramValues && chunkIds == other.chunkIds &&
           chunks == other.chunks;
}

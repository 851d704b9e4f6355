// Reading the plug-in's XML descriptions.
#include "Descriptions.h"

#include <charconv>
#include <cstdio>
#include <mutex>

#include "Algorithm.h"

namespace voDesc {

namespace {

// The bytes' tree, or null when they do not parse.
std::unique_ptr<voXML::CXMLElement> Parse(const std::string& bytes)
{
    // The builder owns the tree until DetachRoot, so a failed parse leaves the partial tree to its
    // destructor.
    voXML::CXMLTreeBuilder builder;
    if (!builder.ParseDocument(bytes.data(), bytes.size()))
        return nullptr;
    return std::unique_ptr<voXML::CXMLElement>(builder.DetachRoot());
}

// Descriptions kept by ReadShared before it starts afresh: a process reads a few.
const size_t kMaxSharedDescriptions = 16;

} // namespace

long Read(const VTResContainerType* container, VCFourCC type, short id, const char* rootName,
          std::unique_ptr<voXML::CXMLElement>& root)
{
    // Clearing first means the caller's root is non-null exactly when the answer is 0.
    root.reset();
    std::string bytes;
    if (container == nullptr || !container->GetResource(type, id, bytes))
        return kAlgDescriptionMissing;
    root = Parse(bytes);
    if (root == nullptr || root->m_name.compare(rootName) != 0) {
        root.reset();
        return kAlgDescriptionMalformed;
    }
    return 0;
}

// The cache key is the resource's bytes, not its type and id, so containers with equal resources
// share one tree. The root name is not part of the key and is therefore checked on each call.
// Bytes that do not parse are kept too, as a null tree, and are not parsed again while cached.
long ReadShared(const VTResContainerType* container, VCFourCC type, short id, const char* rootName,
                std::shared_ptr<const voXML::CXMLElement>& root)
{
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const voXML::CXMLElement>> parsed;
    root.reset();
    std::string bytes;
    if (container == nullptr || !container->GetResource(type, id, bytes))
        return kAlgDescriptionMissing;
    // A cached tree may be null, so a null root cannot stand for "not found".
    bool known = false;
    {
        std::lock_guard<std::mutex> hold(lock);
        const auto found = parsed.find(bytes);
        if (found != parsed.end()) {
            known = true;
            root = found->second;
        }
    }
    if (!known) {
        // Parsed outside the lock; two first readers at once parse twice, and one tree is kept.
        root = Parse(bytes);
        std::lock_guard<std::mutex> hold(lock);
        // Clearing drops only the cache's references; trees that readers still hold live on
        // through their own pointers.
        if (parsed.size() >= kMaxSharedDescriptions)
            parsed.clear();
        // When another thread has already stored the same bytes, emplace keeps that entry and this
        // caller goes on with its own equal tree. The bytes are not read after this move.
        parsed.emplace(std::move(bytes), root);
    }
    if (root == nullptr || root->m_name.compare(rootName) != 0) {
        root.reset();
        return kAlgDescriptionMalformed;
    }
    return 0;
}

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    // For "  ab " first is 2 and the last non-blank is 3, which gives a length of 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string Text(const voXML::CXMLElement* element)
{
    return element != nullptr ? Trimmed(element->GetValue()) : std::string();
}

std::string ChildText(const voXML::CXMLElement* element, const char* name)
{
    return element != nullptr ? Text(element->FindChild(name)) : std::string();
}

bool ParseNumber(const std::string& text, double& value)
{
    std::string t = Trimmed(text);
    const char* begin = t.c_str();
    const char* end = begin + t.size();
    // from_chars takes a minus sign but no plus sign, so a leading plus is stepped over here.
    if (begin != end && *begin == '+')
        ++begin;
    double parsed = 0.0;
    const auto result = std::from_chars(begin, end, parsed);
    // Text after the number is refused: "12dB" stops at the d, short of end. The caller's value is
    // written only on success.
    if (begin == end || result.ec != std::errc() || result.ptr != end)
        return false;
    value = parsed;
    return true;
}

bool ReadNumber(const voXML::CXMLElement* element, const char* name, double& value)
{
    const voXML::CXMLElement* child = element != nullptr ? element->FindChild(name) : nullptr;
    // A child that is present but empty is a failure, unlike a missing one.
    return child == nullptr || ParseNumber(child->GetValue(), value);
}

bool ParseFourCC(const std::string& text, VCFourCC& code)
{
    if (text.size() != 4)
        return false;
    uint32_t value = 0;
    // "XCLI" gives 0x58434C49. The cast to uint8_t keeps a character above 0x7F from
    // sign-extending over the earlier bytes.
    for (char c : text)
        value = (value << 8) | static_cast<uint8_t>(c);
    code = VCFourCC(value);
    return true;
}

voXML::CXMLElement* AddText(voXML::CXMLElement* parent, const char* name, const std::string& text)
{
    voXML::CXMLElement* child = parent->AddChild(new voXML::CXMLElement(name, ""));
    if (!text.empty())
        child->AppendText(text.data(), static_cast<int>(text.size()));
    return child;
}

std::string NumberText(double value)
{
    char buffer[40];
    // Seventeen significant digits identify any finite double; the longest such text, about 24
    // characters, fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

} // namespace voDesc

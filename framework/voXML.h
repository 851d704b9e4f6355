// The XML element model: serialisable objects, parsed elements, the expat wrapper and the
// tree builder. Parsing and the element bodies are the framework library's.
#pragma once

#include <string>
#include <vector>

#include <expat.h>

#include "VCFixedString.h"
#include "VorlaAPI.h"

namespace voXML {
class CXMLElement;
}

// Base of everything that can be described in XML.
class CXMLable
{
public:
    CXMLable() {}
    CXMLable(const CXMLable&) {}
    CXMLable& operator=(const CXMLable&) { return *this; }
    virtual ~CXMLable() {}

    virtual void ReadFromXML(const voXML::CXMLElement*) {}
    virtual voXML::CXMLElement* WriteToXML(voXML::CXMLElement* parent) const { return parent; }
};

namespace voXML {

// One node of a parsed document. Names keep at most 63 characters, attribute names 63 and
// attribute values 127; longer texts are cut.
class VORLA_API CXMLElement
{
public:
    CXMLElement(const char* name, const char* value);
    CXMLElement(const CXMLElement& other);
    CXMLElement& operator=(const CXMLElement& other);
    virtual ~CXMLElement();

    const std::vector<VCAttribute>& GetAttribVec() const { return m_attributes; }
    const std::vector<CXMLElement*>& GetChildren() const { return m_children; }
    const char* GetName() const { return m_name.c_str(); }
    const std::string& GetValue() const { return m_value; }
    bool HasText() const { return m_hasText; }

    // Takes ownership of the child.
    CXMLElement* AddChild(CXMLElement* child);
    void AddAttribute(const char* name, const char* value);
    void AppendText(const char* text, int length);

    // The first attribute or child of that name, or null.
    const char* FindAttribute(const char* name) const;
    const CXMLElement* FindChild(const char* name) const;

    VCFixedString<63> m_name;
    std::string m_value;
    bool m_hasText;  // the document gave the element character data
    std::vector<CXMLElement*> m_children;
    std::vector<VCAttribute> m_attributes;

private:
    void CopyChildrenFrom(const CXMLElement& other);
    void DeleteChildren();

    CXMLElement* m_parent;  // bookkeeping, not part of equality
};

} // namespace voXML

// One expat parser. A copy drives the same parser as the original; only the original releases
// it, so a copy must not outlive the object it was made from.
class VORLA_API expatpp
{
public:
    expatpp();
    expatpp(const expatpp& other) : m_parser(other.m_parser) {}
    expatpp& operator=(const expatpp& other)
    {
        if (this != &other) {
            ReleaseParser();
            m_parser = other.m_parser;
        }
        return *this;
    }
    virtual ~expatpp();

    virtual void startElement(const char* name, const char** atts);
    virtual void endElement(const char* name);
    virtual void charData(const char* text, int length);
    virtual void processingInstruction(const char* target, const char* data);
    virtual void defaultHandler(const char* text, int length);
    virtual void unparsedEntityDecl(const char* entityName, const char* base, const char* systemId,
                                    const char* publicId, const char* notationName);
    virtual void notationDecl(const char* notationName, const char* base, const char* systemId,
                              const char* publicId);

    static void startElementCallback(void* userData, const char* name, const char** atts)
    {
        static_cast<expatpp*>(userData)->startElement(name, atts);
    }
    static void endElementCallback(void* userData, const char* name)
    {
        static_cast<expatpp*>(userData)->endElement(name);
    }
    static void charDataCallback(void* userData, const char* text, int length)
    {
        static_cast<expatpp*>(userData)->charData(text, length);
    }
    static void processingInstructionCallback(void* userData, const char* target, const char* data)
    {
        static_cast<expatpp*>(userData)->processingInstruction(target, data);
    }
    static void defaultHandlerCallback(void* userData, const char* text, int length)
    {
        static_cast<expatpp*>(userData)->defaultHandler(text, length);
    }
    static void unParsedEntityDeclCallback(void* userData, const char* entityName, const char* base,
                                           const char* systemId, const char* publicId, const char* notationName)
    {
        static_cast<expatpp*>(userData)->unparsedEntityDecl(entityName, base, systemId, publicId, notationName);
    }
    static void notationDeclCallback(void* userData, const char* notationName, const char* base,
                                     const char* systemId, const char* publicId)
    {
        static_cast<expatpp*>(userData)->notationDecl(notationName, base, systemId, publicId);
    }

    int XML_Parse(const char* buffer, int length, int isFinal) { return ::XML_Parse(m_parser, buffer, length, isFinal); }
    XML_Error XML_GetErrorCode() { return ::XML_GetErrorCode(m_parser); }
    int XML_GetCurrentLineNumber() { return static_cast<int>(::XML_GetCurrentLineNumber(m_parser)); }

    operator void*() const { return m_parser; }

protected:
    XML_Parser m_parser;

private:
    // Frees the parser when this object made it.
    void ReleaseParser();
};

namespace voXML {

// Builds an element tree from the parser's events; the first element opens the document.
class VORLA_API CXMLTreeBuilder : public expatpp
{
public:
    CXMLTreeBuilder();
    ~CXMLTreeBuilder() override;

    static void startDocumentCallback(void* userData, const char* name, const char** atts)
    {
        static_cast<CXMLTreeBuilder*>(userData)->startDocument(name, atts);
    }

    bool IsBuildingDone() const { return m_buildingDone; }
    void startDocument(const char* name, const char** atts);

    void startElement(const char* name, const char** atts) override;
    void endElement(const char* name) override;
    void charData(const char* text, int length) override;

    // Parses a whole document; false when expat reports an error (read it with the error and line calls).
    bool ParseDocument(const char* text, size_t length);
    const CXMLElement* GetRoot() const { return m_root; }
    // Hands the tree to the caller, who deletes it.
    CXMLElement* DetachRoot();

private:
    CXMLElement* m_root;
    std::vector<CXMLElement*> m_open;
    bool m_buildingDone;
};

// Deep equality: name, text, flag, attributes in order, children in order; nothing normalised.
inline bool XMLElementsEqual(const CXMLElement* a, const CXMLElement* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    if (a->m_name != b->m_name || a->m_value != b->m_value || a->m_hasText != b->m_hasText)
        return false;
    if (a->m_attributes.size() != b->m_attributes.size())
        return false;
    for (size_t i = 0; i < a->m_attributes.size(); ++i)
        if (a->m_attributes[i] != b->m_attributes[i])
            return false;
    if (a->m_children.size() != b->m_children.size())
        return false;
    for (size_t i = 0; i < a->m_children.size(); ++i)
        if (!XMLElementsEqual(a->m_children[i], b->m_children[i]))
            return false;
    return true;
}

} // namespace voXML

// Element bodies: deep copies own their children.
#include "voXML.h"

#include <cstring>

namespace voXML {

CXMLElement::CXMLElement(const char* name, const char* value)
    : m_name(name), m_value(value ? value : ""), m_hasText(false), m_parent(nullptr)
{
}

// The copy starts as a root without a parent, whatever place the source has in its tree; its
// children are cloned recursively.
CXMLElement::CXMLElement(const CXMLElement& other)
    : m_name(other.m_name),
      m_value(other.m_value),
      m_hasText(other.m_hasText),
      m_attributes(other.m_attributes),
      m_parent(nullptr)
{
    CopyChildrenFrom(other);
}

CXMLElement& CXMLElement::operator=(const CXMLElement& other)
{
    if (this == &other)
        return *this;
    // Copy first, so that assigning a subtree of this element to it stays safe.
    CXMLElement copy(other);
    DeleteChildren();
    m_name = copy.m_name;
    m_value.swap(copy.m_value);
    m_hasText = copy.m_hasText;
    m_attributes.swap(copy.m_attributes);
    m_children.swap(copy.m_children);
    // The swapped children still name the temporary copy as their parent. This element's own
    // parent is left as it was, so it keeps its place in its tree.
    for (CXMLElement* child : m_children)
        child->m_parent = this;
    return *this;
}

CXMLElement::~CXMLElement()
{
    DeleteChildren();
}

// Takes ownership: the child must come from new and must not belong to another element, because
// DeleteChildren deletes it.
CXMLElement* CXMLElement::AddChild(CXMLElement* child)
{
    child->m_parent = this;
    m_children.push_back(child);
    return child;
}

void CXMLElement::AddAttribute(const char* name, const char* value)
{
    m_attributes.emplace_back(name, value);
}

// Text may arrive in pieces, each added to the value. The length decides how much is read, so no
// terminator is needed, and it must not be negative.
void CXMLElement::AppendText(const char* text, int length)
{
    m_value.append(text, static_cast<size_t>(length));
    m_hasText = true;
}

// The first of several equal names wins. The pointer leads into the element's own storage, so it
// must not be used after the attributes change.
const char* CXMLElement::FindAttribute(const char* name) const
{
    for (const VCAttribute& attribute : m_attributes)
        if (attribute.name.compare(name) == 0)
            return attribute.value.c_str();
    return nullptr;
}

// Searches direct children only and returns the first match, which this element still owns.
const CXMLElement* CXMLElement::FindChild(const char* name) const
{
    for (const CXMLElement* child : m_children)
        if (child->m_name.compare(name) == 0)
            return child;
    return nullptr;
}

void CXMLElement::CopyChildrenFrom(const CXMLElement& other)
{
    m_children.reserve(other.m_children.size());
    for (const CXMLElement* child : other.m_children)
        AddChild(new CXMLElement(*child));
}

void CXMLElement::DeleteChildren()
{
    // Each child's destructor deletes its own children, so the whole subtree goes.
    for (CXMLElement* child : m_children)
        delete child;
    m_children.clear();
}

} // namespace voXML

// The expat wrapper and the element-tree builder.
#include "voXML.h"

#include "SideTable.h"

namespace {

// Whether the object made its parser (a copy drives the same parser but does not free it).
voDesc::SideTable<expatpp, bool>& Owners()
{
    static voDesc::SideTable<expatpp, bool> owners;
    return owners;
}

} // namespace

expatpp::expatpp() : m_parser(XML_ParserCreate(nullptr))
{
    if (m_parser == nullptr)
        return;
    Owners().Of(this) = true;
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, startElementCallback, endElementCallback);
    XML_SetCharacterDataHandler(m_parser, charDataCallback);
    XML_SetProcessingInstructionHandler(m_parser, processingInstructionCallback);
    // The expanding form: a default handler of the plain form would also receive entity
    // references instead of their text.
    XML_SetDefaultHandlerExpand(m_parser, defaultHandlerCallback);
    XML_SetUnparsedEntityDeclHandler(m_parser, unParsedEntityDeclCallback);
    XML_SetNotationDeclHandler(m_parser, notationDeclCallback);
}

expatpp::~expatpp()
{
    ReleaseParser();
}

void expatpp::ReleaseParser()
{
    if (Owners().Of(this) && m_parser != nullptr)
        XML_ParserFree(m_parser);
    Owners().Drop(this);
    m_parser = nullptr;
}

void expatpp::startElement(const char*, const char**) {}
void expatpp::endElement(const char*) {}
void expatpp::charData(const char*, int) {}
void expatpp::processingInstruction(const char*, const char*) {}
void expatpp::defaultHandler(const char*, int) {}
void expatpp::unparsedEntityDecl(const char*, const char*, const char*, const char*, const char*) {}
void expatpp::notationDecl(const char*, const char*, const char*, const char*) {}

namespace voXML {

CXMLTreeBuilder::CXMLTreeBuilder() : m_root(nullptr), m_buildingDone(false)
{
    // The first element opens the document; startDocument then hands over to startElement.
    if (m_parser != nullptr)
        XML_SetStartElementHandler(m_parser, startDocumentCallback);
}

CXMLTreeBuilder::~CXMLTreeBuilder()
{
    delete m_root;
}

static void AddAttributes(CXMLElement* element, const char** atts)
{
    for (const char** a = atts; a && a[0] && a[1]; a += 2)
        element->AddAttribute(a[0], a[1]);
}

void CXMLTreeBuilder::startDocument(const char* name, const char** atts)
{
    delete m_root;
    m_root = new CXMLElement(name, "");
    AddAttributes(m_root, atts);
    m_open.assign(1, m_root);
    m_buildingDone = false;
    if (m_parser != nullptr)
        XML_SetStartElementHandler(m_parser, startElementCallback);
}

void CXMLTreeBuilder::startElement(const char* name, const char** atts)
{
    if (m_open.empty())
        return;
    CXMLElement* element = m_open.back()->AddChild(new CXMLElement(name, ""));
    AddAttributes(element, atts);
    m_open.push_back(element);
}

void CXMLTreeBuilder::endElement(const char*)
{
    if (m_open.empty())
        return;
    m_open.pop_back();
    if (m_open.empty())
        m_buildingDone = true;
}

void CXMLTreeBuilder::charData(const char* text, int length)
{
    if (!m_open.empty())
        m_open.back()->AppendText(text, length);
}

bool CXMLTreeBuilder::ParseDocument(const char* text, size_t length)
{
    if (m_parser == nullptr)
        return false;
    // expat takes int lengths: feed a large document in pieces.
    const size_t piece = 1u << 30;
    while (length > piece) {
        if (XML_Parse(text, static_cast<int>(piece), 0) == XML_STATUS_ERROR)
            return false;
        text += piece;
        length -= piece;
    }
    return XML_Parse(text, static_cast<int>(length), 1) != XML_STATUS_ERROR && m_buildingDone;
}

CXMLElement* CXMLTreeBuilder::DetachRoot()
{
    CXMLElement* root = m_root;
    m_root = nullptr;
    m_open.clear();
    return root;
}

} // namespace voXML

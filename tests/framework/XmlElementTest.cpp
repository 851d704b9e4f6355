/*
 * Checks an XML element tree, the builder that parses text into it, the equality test on trees,
 * and the expatpp base that turns Expat callbacks into virtual calls. Tree tests get a root of
 * their own from Parse or construct elements by hand. Callback tests let a recorder derived from
 * expatpp log its calls and compare the log with an expected list, first calling the static
 * callbacks directly, then letting a parser drive them. The tests share only the constant sample
 * document, so they can run in any order.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "voXML.h"

using voXML::CXMLElement;
using voXML::CXMLTreeBuilder;
using voXML::XMLElementsEqual;

namespace {

// Null stands for a failed parse. DetachRoot hands the tree to the caller, which has to outlive
// the builder, as that is destroyed on return.
std::unique_ptr<CXMLElement> Parse(const std::string& text)
{
    CXMLTreeBuilder builder;
    if (!builder.ParseDocument(text.data(), text.size()))
        return nullptr;
    return std::unique_ptr<CXMLElement>(builder.DetachRoot());
}

// The line breaks and indentation between the tags are character data to Expat, yet they must not
// show up as children: the root is expected to have exactly two.
const char kDocument[] =
    "<?xml version=\"1.0\"?>\n"
    "<Parameter_List Version=\"1\" Count=\"2\">\n"
    "  <Parameter Name=\"Bass\"><Scale Type=\"linear\">0.5</Scale></Parameter>\n"
    "  <Parameter Name=\"Treble\"/>\n"
    "</Parameter_List>\n";

TEST(TreeBuilder, BuildsNamesAttributesTextAndNesting)
{
    const auto root = Parse(kDocument);
    ASSERT_NE(nullptr, root);
    EXPECT_STREQ("Parameter_List", root->GetName());
    ASSERT_EQ(2u, root->GetAttribVec().size());
    EXPECT_STREQ("Version", root->GetAttribVec()[0].name.c_str());
    EXPECT_STREQ("2", root->FindAttribute("Count"));
    ASSERT_EQ(2u, root->GetChildren().size());
    const CXMLElement* scale = root->GetChildren()[0]->FindChild("Scale");
    ASSERT_NE(nullptr, scale);
    EXPECT_EQ("0.5", scale->GetValue());
    EXPECT_STREQ("linear", scale->FindAttribute("Type"));
    EXPECT_STREQ("Treble", root->GetChildren()[1]->FindAttribute("Name"));
    EXPECT_TRUE(root->GetChildren()[1]->GetChildren().empty());

    // The same document parsed twice, and a deep copy, are equal trees.
    const auto again = Parse(kDocument);
    EXPECT_TRUE(XMLElementsEqual(root.get(), again.get()));
    const CXMLElement copy(*root);
    EXPECT_TRUE(XMLElementsEqual(root.get(), &copy));
}

TEST(Element, AssignmentCopiesDeeplyEvenFromASubtreeOfItself)
{
    const auto root = Parse(kDocument);
    ASSERT_NE(nullptr, root);
    CXMLElement target("Old", "text");
    target.AddChild(new CXMLElement("Gone", ""));
    target = *root;
    EXPECT_TRUE(XMLElementsEqual(root.get(), &target));
    ASSERT_EQ(2u, target.GetChildren().size());
    EXPECT_NE(root->GetChildren()[0], target.GetChildren()[0]) << "children of its own";

    // Self-assignment has to keep the tree: an assignment that dropped the old children before
    // copying would lose its own source here.
    target = target;
    EXPECT_TRUE(XMLElementsEqual(root.get(), &target));

    // The first child (a Parameter with its Scale) replaces the whole element.
    target = *target.GetChildren()[0];
    // The source of the assignment belonged to the tree being replaced, so the result is checked
    // against the same child in root, which the assignments left untouched.
    EXPECT_TRUE(XMLElementsEqual(root->GetChildren()[0], &target));
    ASSERT_EQ(1u, target.GetChildren().size());
}

TEST(TreeBuilder, MalformedDocumentReportsExpatErrorAndLine)
{
    const std::string broken = "<a>\n<b>\n</a>\n";
    CXMLTreeBuilder builder;
    EXPECT_FALSE(builder.ParseDocument(broken.data(), broken.size()));
    EXPECT_EQ(XML_ERROR_TAG_MISMATCH, builder.XML_GetErrorCode());
    EXPECT_EQ(3, builder.XML_GetCurrentLineNumber());
    EXPECT_FALSE(builder.IsBuildingDone());
}

TEST(Element, LongNamesAndAttributesAreCut)
{
    // Both strings exceed the limits: names keep 63 characters of the 80, attribute values 127 of
    // the 200. The constructor and AddAttribute must each cut.
    const std::string longName(80, 'n'), longValue(200, 'v');
    CXMLElement element(longName.c_str(), "");
    element.AddAttribute(longName.c_str(), longValue.c_str());
    EXPECT_EQ(63u, element.m_name.size());
    EXPECT_EQ(63u, element.GetAttribVec()[0].name.size());
    EXPECT_EQ(127u, element.GetAttribVec()[0].value.size());
}

TEST(ElementsEqual, EveryDifferenceCounts)
{
    const char* base = "<r a=\"1\" b=\"2\"><x>t</x><y/></r>";
    struct Case {
        const char* other;
        bool equal;
        const char* why;
    };
    // Each unequal row departs from the base document in one respect, so a failure points at the
    // one comparison that was missed; the first row guards against a function that always says
    // false.
    const Case cases[] = {
        {"<r a=\"1\" b=\"2\"><x>t</x><y/></r>", true, "same document"},
        {"<r b=\"2\" a=\"1\"><x>t</x><y/></r>", false, "attribute order"},
        {"<r a=\"1\" b=\"2\"><y/><x>t</x></r>", false, "child order"},
        {"<r a=\"1\" b=\"2\"><x>t </x><y/></r>", false, "trailing blank in a text"},
        {"<r a=\"1\" b=\"2\"><x>T</x><y/></r>", false, "case of a text"},
        {"<r a=\"1\" b=\"3\"><x>t</x><y/></r>", false, "attribute value"},
        {"<r a=\"1\"><x>t</x><y/></r>", false, "attribute count"},
        {"<r a=\"1\" b=\"2\"><x>t</x><y><z/></y></r>", false, "a leaf deep down"},
        {"<R a=\"1\" b=\"2\"><x>t</x><y/></R>", false, "name"},
    };
    const auto left = Parse(base);
    ASSERT_NE(nullptr, left);
    for (const Case& c : cases) {
        const auto right = Parse(c.other);
        ASSERT_NE(nullptr, right) << c.why;
        EXPECT_EQ(c.equal, XMLElementsEqual(left.get(), right.get())) << c.why;
    }
}

TEST(ElementsEqual, FlagCountsAndBareElementsCompareByNameTextAndFlag)
{
    CXMLElement a("leaf", "text"), b("leaf", "text");
    EXPECT_TRUE(XMLElementsEqual(&a, &b));
    // Set from the other element's flag, so the two differ whatever value the constructor gave
    // them, while name and text stay equal.
    b.m_hasText = !a.m_hasText;
    EXPECT_FALSE(XMLElementsEqual(&a, &b));
}

// Records which virtual each static callback reached, with its arguments.
struct Recorder : expatpp {
    std::vector<std::string> calls;
    // Logs only the first attribute's name and needs at least one attribute: for an element
    // without any, atts[0] is the null that ends the list.
    void startElement(const char* name, const char** atts) override
    {
        calls.push_back(std::string("startElement ") + name + " " + atts[0]);
    }
    void endElement(const char* name) override { calls.push_back(std::string("endElement ") + name); }
    // The text comes with a length and need not end in a null, so the string is built from exactly
    // that many characters.
    void charData(const char* text, int length) override
    {
        calls.push_back("charData " + std::string(text, length));
    }
    void processingInstruction(const char* target, const char* data) override
    {
        calls.push_back(std::string("processingInstruction ") + target + " " + data);
    }
    void defaultHandler(const char* text, int length) override
    {
        calls.push_back("defaultHandler " + std::string(text, length));
    }
    // Joined without separators, so the digits 1 to 5 passed by the test come out as 12345 only if
    // no argument was swapped or dropped.
    void unparsedEntityDecl(const char* e, const char* b, const char* s, const char* p, const char* n) override
    {
        calls.push_back(std::string("unparsedEntityDecl ") + e + b + s + p + n);
    }
    void notationDecl(const char* n, const char* b, const char* s, const char* p) override
    {
        calls.push_back(std::string("notationDecl ") + n + b + s + p);
    }
};

TEST(Expatpp, EachCallbackReachesTheVirtualOfTheSameName)
{
    Recorder r;
    const char* atts[] = {"k", "v", nullptr};
    expatpp::startElementCallback(&r, "e", atts);
    expatpp::endElementCallback(&r, "e");
    // The length is shorter than the literal, so a callback that ignored it would log abcdef
    // instead of abc.
    expatpp::charDataCallback(&r, "abcdef", 3);
    expatpp::processingInstructionCallback(&r, "t", "d");
    expatpp::defaultHandlerCallback(&r, "xyz", 2);
    expatpp::unParsedEntityDeclCallback(&r, "1", "2", "3", "4", "5");
    expatpp::notationDeclCallback(&r, "1", "2", "3", "4");
    const std::vector<std::string> expected = {
        "startElement e k", "endElement e", "charData abc", "processingInstruction t d",
        "defaultHandler xy", "unparsedEntityDecl 12345", "notationDecl 1234",
    };
    EXPECT_EQ(expected, r.calls);
}

TEST(Expatpp, ParserEventsReachTheVirtuals)
{
    Recorder r;
    const std::string text = "<?pi data?><e k=\"v\">hi</e>";
    // The final 1 marks this as the last piece of input, which makes Expat report an unfinished
    // document as an error.
    ASSERT_EQ(XML_STATUS_OK, r.XML_Parse(text.data(), static_cast<int>(text.size()), 1));
    const std::vector<std::string> expected = {
        "processingInstruction pi data", "startElement e k", "charData hi", "endElement e",
    };
    EXPECT_EQ(expected, r.calls);
    EXPECT_EQ(1, r.XML_GetCurrentLineNumber());

    // A copy drives the same parser; destroying it leaves the original's parser alone.
    {
        const expatpp copy(r);
        // Copying into a plain expatpp leaves the recorder part behind; the conversion to void*
        // gives the parser handle, which both objects must share.
        EXPECT_EQ(static_cast<void*>(r), static_cast<void*>(copy));
    }
    EXPECT_EQ(XML_ERROR_NONE, r.XML_GetErrorCode());
}

// What no other handler takes (the document type, comments) reaches defaultHandler; internal
// entities still expand into the text the tree builder gathers.
TEST(Expatpp, UnhandledMarkupReachesTheDefaultHandlerAndEntitiesStillExpand)
{
    const std::string text = "<!DOCTYPE e [<!ENTITY who \"world\">]><!-- note --><e k=\"v\">hello &who;</e>";
    Recorder r;
    ASSERT_EQ(XML_STATUS_OK, r.XML_Parse(text.data(), static_cast<int>(text.size()), 1));
    size_t defaults = 0;
    bool comment = false;
    for (const std::string& call : r.calls) {
        // rfind with position 0 can match only at the start, so this is a prefix test. The total
        // is only required to be above zero, which leaves open how many pieces the document type
        // arrives in.
        defaults += call.rfind("defaultHandler ", 0) == 0 ? 1 : 0;
        comment = comment || call == "defaultHandler <!-- note -->";
    }
    EXPECT_GT(defaults, 0u);
    EXPECT_TRUE(comment);

    const auto root = Parse(text);
    ASSERT_NE(nullptr, root);
    // Expat delivers the entity's replacement text apart from the literal text before it, so the
    // builder has to append the pieces rather than keep the last one.
    EXPECT_EQ("hello world", root->GetValue());
}

} // namespace

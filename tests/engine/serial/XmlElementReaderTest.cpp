/*
 * Parses small XML texts with XmlDocumentReader and checks what its element readers return or
 * throw. Absent nodes give zero, null or no list, whereas malformed documents and unparsable
 * values raise XmlMappingError. Faults in the document are thrown by the constructor, a wrong root
 * by Root, and a bad value only once its attribute is read, so the tests depend on how far each
 * text gets.
 */
#include "engine/serial/XmlDocumentReader.h"
#include "engine/serial/XmlMappingError.h"

#include <gtest/gtest.h>

using engine::XmlDocumentReader;
using engine::XmlMappingError;

namespace
{
// Returns the message of the first failure, or an empty string when everything reads. The order is
// parse, root element, "n", then "f" on an optional Child, so a text meant to fail at a later step
// must pass the earlier ones.
std::string ErrorOf(const std::string& p_text, const char* p_root = "Root")
{
    try
    {
        XmlDocumentReader document(p_text, "Levels/test");
        auto root = document.Root(p_root);
        root.IntAttribute("n");
        if (auto child = root.Element("Child"))
            child->FloatAttribute("f");
        return "";
    }
    catch (const XmlMappingError& error)
    {
        return error.what();
    }
}
} // namespace

TEST(XmlElementReaderTest, AbsentNodesReadAsZeroOrNullAndNamesAreCaseSensitive)
{
    XmlDocumentReader document(R"(<Root n="3" S="upper"><child/><Other/></Root>)", "test.xml");
    auto root = document.Root("Root");
    EXPECT_EQ(root.IntAttribute("n"), 3);
    // Only the lower-case "n" exists, so this is the zero of an absent attribute and not the 3.
    EXPECT_EQ(root.IntAttribute("N"), 0);
    EXPECT_EQ(root.FloatAttribute("missing"), 0.0f);
    EXPECT_EQ(root.StringAttribute("s"), std::nullopt);
    EXPECT_EQ(root.StringAttribute("S"), "upper");
    EXPECT_FALSE(root.Element("Child").has_value());
    // Without a wrapper there is no list at all; the next test shows that an empty wrapper gives
    // an empty list instead.
    EXPECT_FALSE(root.ListItems("Items", "Item").has_value());
}

TEST(XmlElementReaderTest, TheLastWrapperOfAListWinsAndForeignItemsAreSkipped)
{
    // The last of the three wrappers holds 2, 9 and 3, and the 9 sits on a lower-case "item",
    // which leaves 2 and 3.
    XmlDocumentReader document(R"(<Root><Items><Item a="1"/></Items><Items/>
                                  <Items><Item a="2"/><item a="9"/><Item a="3"/></Items></Root>)",
                               "test.xml");
    auto items = document.Root("Root").ListItems("Items", "Item");
    ASSERT_TRUE(items.has_value());
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[0].IntAttribute("a"), 2);
    EXPECT_EQ((*items)[1].IntAttribute("a"), 3);
    // Path positions start at 1 and count only siblings of the same name, so the third child here
    // is Item[2].
    EXPECT_EQ((*items)[1].Path(), "/Root/Items[3]/Item[2]");

    // The empty last wrapper still wins: the item in the first one is dropped, not merged.
    XmlDocumentReader emptyLast("<Root><Items><Item/></Items><Items/></Root>", "test.xml");
    auto none = emptyLast.Root("Root").ListItems("Items", "Item");
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

TEST(XmlElementReaderTest, DocumentsAConformingReaderRefusesAreRefused)
{
    // The second row puts the repeated attribute two levels down with another between the pair, so
    // checking the root alone or only neighbouring attributes would miss it.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<Root a="1" a="2"/>)", R"(the attribute "a" appears twice on <Root>)"},
        {R"(<Root><Deep><Deeper b="1" c="2" b="3"/></Deep></Root>)",
         R"(the attribute "b" appears twice on <Deeper>)"},
        {"<Root/><Root/>", "a second root element <Root>"},
        {"<Root/>trailing words", "text outside the root element"},
    };
    for (const auto& [text, fault] : cases)
    {
        try
        {
            XmlDocumentReader document(text, "test.xml");
            ADD_FAILURE() << text << " was accepted";
        }
        catch (const engine::XmlMappingError& error)
        {
            EXPECT_EQ(std::string(error.what()), std::string("test.xml: not well-formed XML: ") + fault)
                << text;
        }
    }
    // Declarations, comments and line breaks may stand outside the root, and two attributes may
    // share a value as long as their names differ.
    EXPECT_NO_THROW(
        XmlDocumentReader("<?xml version=\"1.0\"?>\n<!-- note -->\n<Root a=\"1\" b=\"1\"/>\n", "test.xml"));
}

TEST(XmlElementReaderTest, ErrorsNameTheFileTheNodeAndTheValue)
{
    // The value is refused, not cut down to 1.
    EXPECT_EQ(ErrorOf(R"(<Root n="1.5"/>)"),
              R"(Levels/test: /Root: attribute "n" has the value "1.5", which is not an int)");
    // The root has no "n", which reads as 0, so the helper goes on to the child.
    EXPECT_EQ(ErrorOf(R"(<Root><Child f="abc"/></Root>)"),
              R"(Levels/test: /Root/Child: attribute "f" has the value "abc", which is not a float)");
    EXPECT_EQ(ErrorOf("<root/>"), "Levels/test: the root element is <root>, expected <Root>");
    EXPECT_EQ(ErrorOf(R"(<Root xmlns="urn:other"/>)"),
              R"(Levels/test: the root element <Root> is in the namespace "urn:other", expected none)");
    // Only the prefix is compared here, leaving the rest of the message open.
    EXPECT_NE(ErrorOf("<Root><Child></Root>").find("Levels/test: not well-formed XML"), std::string::npos);
    EXPECT_NE(ErrorOf("").find("Levels/test"), std::string::npos);
}

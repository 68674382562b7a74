// The XML the drawing parts are streamed as: whatever goes into an attribute
// or a text reads back unchanged (attributes keep their tabs and line breaks
// as references), and elements nest and close as written.

#include "draw/format/XmlStream.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <stdexcept>
#include <string>

using qm::draw::XmlStream;

TEST(XmlStreamTest, AttributesAndTextsReadBackAsTheyWereWritten) {
    const std::string values[] = {
        "plain",
        "a&b<c>d\"e'f",
        "&amp; written as text",
        "tab\tline\ncarriage\rend",
        "\x01 control \x1f",
        "Z\xC3\xBCrich \xE2\x9C\x93",
        "]]> and <!-- -->",
        "",
    };
    for (const std::string& value : values) {
        std::string text;
        {
            XmlStream xml(text);
            auto root = xml.element("Root");
            xml.element("Cell").attribute("V", value).attribute("F", value);
            xml.element("Text").text(value);
        }
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(text.c_str(), pugi::parse_default & ~pugi::parse_eol)) << text;
        const auto root = doc.child("Root");
        EXPECT_EQ(root.child("Cell").attribute("V").value(), value) << text;
        EXPECT_EQ(root.child("Cell").attribute("F").value(), value) << text;
        EXPECT_EQ(root.child("Text").child_value(), value) << text;
    }
}

TEST(XmlStreamTest, ElementsNestAndAnEmptyOneClosesItself) {
    std::string text = "<?xml?>";
    {
        XmlStream xml(text);
        auto root = xml.element("Root");
        root.attribute("IX", -12);
        xml.element("Empty");
        {
            auto row = xml.element("Row");
            xml.element("Cell").attribute("N", "X");
            EXPECT_THROW(row.attribute("late", "1"), std::logic_error);
        }
        xml.element("Blank").text("");
    }
    EXPECT_EQ(text, "<?xml?><Root IX=\"-12\"><Empty/><Row><Cell N=\"X\"/></Row><Blank></Blank></Root>");
}

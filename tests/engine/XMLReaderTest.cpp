/*
 * Checks CXMLReaderImpl, which reads XML from memory, mostly by comparing it with the irrXML file
 * reader. Nodes turns whatever a reader delivers into a list of strings; FromMemory and FromFile
 * feed the two readers through it, so equal lists mean equal parsing. The other tests deal with
 * byte order marks, texts that break off, comments that cannot be read, the lifetime of the input
 * bytes and the reported formats.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures.h"
#include "engine/CXMLReaderImpl.h"

namespace {

// Every node as "type:name[attr=value,...]|data".
std::vector<std::string> Nodes(irr::io::IrrXMLReader* xml) {
    std::vector<std::string> out;
    // A null reader gives an empty list, just as a text without nodes does.
    while (xml && xml->read()) {
        std::string node = std::to_string(xml->getNodeType()) + ":" + xml->getNodeName() + "[";
        for (unsigned i = 0; i < xml->getAttributeCount(); ++i)
            node += std::string(xml->getAttributeName(i)) + "=" + xml->getAttributeValue(i) + ",";
        node += "]|";
        // A comment carries its text as the node name, as in "4: note []|", so data is added for
        // text nodes alone.
        if (xml->getNodeType() == irr::io::EXN_TEXT) node += xml->getNodeData();
        out.push_back(node);
    }
    return out;
}

std::vector<std::string> FromMemory(const std::string& bytes) {
    CXMLReaderImpl reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return Nodes(&reader);
}

std::vector<std::string> FromFile(const std::string& bytes) {
    // The counter gives each document a file name of its own within the process.
    static int n = 0;
    const std::string path = fixtures::TempPath("doc" + std::to_string(n++) + ".xml");
    fixtures::WriteFile(path, bytes);
    irr::io::IrrXMLReader* xml = irr::io::createIrrXMLReader(path.c_str());
    std::vector<std::string> nodes = Nodes(xml);
    // The list holds copies of the names and values, so it outlives the reader.
    delete xml;
    return nodes;
}

// Right for ASCII input only: after the mark FF FE each character is followed by a zero high byte,
// so "<" becomes 3C 00.
std::string Utf16LE(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

const std::string kDoc =
    "<?xml version=\"1.0\"?>\n<Level name=\"reef &amp; rocks\" w=\"64\">\n"
    "  <Tile x=\"1\" y=\"2\"/>text</Level>\n";

TEST(XMLReader, ReadsAsTheFileReaderDoesForTheSameBytes) {
    const std::string inputs[] = {kDoc, "", "\xEF\xBB\xBF" + kDoc, Utf16LE(kDoc), "not xml at all"};
    for (const std::string& bytes : inputs) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(FromMemory(bytes), FromFile(bytes));
    }
}

TEST(XMLReader, MarksAndTerminatorsDoNotChangeTheNodes) {
    const std::vector<std::string> plain = FromMemory(kDoc);
    ASSERT_FALSE(plain.empty());
    // A terminating zero that is counted in the size must not add a node.
    EXPECT_EQ(FromMemory(kDoc + std::string(1, '\0')), plain);
    EXPECT_EQ(FromMemory("\xEF\xBB\xBF" + kDoc), plain);
    EXPECT_EQ(FromMemory(Utf16LE(kDoc)), plain);
    EXPECT_TRUE(FromMemory("").empty());
}

// Texts cut off inside a tag, where the library's own scans would run past
// the end of its buffer; found by fuzzing the settings and level readers.
TEST(XMLReader, ATextCutOffInsideATagEndsInsideTheBuffer) {
    const std::string cut[] = {"<GameConfig", "<a b>", "<a b", "<a x=\"1\"", "<a x=\">\" b",
                               "<?xml version", "</a", "<a>text", "<a x=\"1\" b=",
                               std::string("<a\0b"), Utf16LE("<GameConfig Music"),
                               // wide texts are read only up to their first zero character
                               std::string("\xFE\xFF\x00x\x00x\x00x\x00x\x00<\x00\x00\x00;", 16)};
    // The nodes are not compared here. The loop shows that reading comes to an end, and under a
    // memory checker also that it stays within the buffer.
    for (const std::string& bytes : cut) {
        SCOPED_TRACE(bytes);
        FromMemory(bytes);
    }
    EXPECT_EQ(FromMemory("<a>text"), FromFile("<a>text"));   // a text the end closes is not a node
    // The element whose tag breaks off is still delivered, with its name and no attributes.
    EXPECT_EQ(FromMemory("<GameConfig"), (std::vector<std::string>{"1:GameConfig[]|"}));
}

// "<!" nodes the library sizes below zero, or whose nesting never closes:
// the text is read up to the node, whole comments still read as before.
TEST(XMLReader, AnUnreadableCommentEndsTheText) {
    struct Case {
        std::string bytes;
        std::vector<std::string> nodes;
    };
    // Nodes before the unreadable one are kept and everything after it is dropped: the whole <b/>
    // behind "<![CDAT]]>" does not appear. "<!---->" is a complete comment with empty text and
    // does count as a node.
    const Case cases[] = {
        {"<a/><!", {"1:a[]|"}},
        {"<a/><!-->", {"1:a[]|"}},
        {"<a/><!--<b", {"1:a[]|"}},
        {"<a/><![CDAT]]><b/>", {"1:a[]|"}},
        {"<a/><!---->", {"1:a[]|", "4:[]|"}},
        {"<a/><!-- note --><b/>", {"1:a[]|", "4: note []|", "1:b[]|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(FromMemory(c.bytes), c.nodes);
    }
    EXPECT_EQ(FromMemory("<a/><!-- note --><b/>"), FromFile("<a/><!-- note --><b/>"));
}

TEST(XMLReader, KeepsItsOwnCopyOfTheBytes) {
    std::vector<char> buffer(kDoc.begin(), kDoc.end());
    CXMLReaderImpl reader(buffer.data(), static_cast<uint32_t>(buffer.size()));
    // Overwriting the bytes and giving up the buffer would show at once if the reader still
    // pointed into it.
    std::fill(buffer.begin(), buffer.end(), 'x');
    buffer.clear();
    buffer.shrink_to_fit();
    EXPECT_EQ(Nodes(&reader), FromMemory(kDoc));
}

TEST(XMLReader, ReportsTheSourceFormat) {
    struct Case {
        std::string bytes;
        irr::io::ETEXT_FORMAT format;
    };
    // The source format follows the byte order mark, with ASCII for a text that has none. The
    // parser format is UTF-8 in each case, because that is what the reader hands out.
    for (const Case& c : {Case{kDoc, irr::io::ETF_ASCII}, Case{"\xEF\xBB\xBF" + kDoc, irr::io::ETF_UTF8},
                          Case{Utf16LE(kDoc), irr::io::ETF_UTF16_LE}}) {
        CXMLReaderImpl reader(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        EXPECT_EQ(reader.getSourceFormat(), c.format);
        EXPECT_EQ(reader.getParserFormat(), irr::io::ETF_UTF8);
    }
}

}  // namespace

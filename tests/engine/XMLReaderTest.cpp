#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures.h"
#include "engine/CXMLReaderImpl.h"

namespace {

// Every node as "type:name[attr=value,...]|data".
std::vector<std::string> Nodes(irr::io::IrrXMLReader* xml) {
    std::vector<std::string> out;
    while (xml && xml->read()) {
        std::string node = std::to_string(xml->getNodeType()) + ":" + xml->getNodeName() + "[";
        for (unsigned i = 0; i < xml->getAttributeCount(); ++i)
            node += std::string(xml->getAttributeName(i)) + "=" + xml->getAttributeValue(i) + ",";
        node += "]|";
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
    static int n = 0;
    const std::string path = fixtures::TempPath("doc" + std::to_string(n++) + ".xml");
    fixtures::WriteFile(path, bytes);
    irr::io::IrrXMLReader* xml = irr::io::createIrrXMLReader(path.c_str());
    std::vector<std::string> nodes = Nodes(xml);
    delete xml;
    return nodes;
}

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
    EXPECT_EQ(FromMemory(kDoc + std::string(1, '\0')), plain);
    EXPECT_EQ(FromMemory("\xEF\xBB\xBF" + kDoc), plain);
    EXPECT_EQ(FromMemory(Utf16LE(kDoc)), plain);
    EXPECT_TRUE(FromMemory("").empty());
}

TEST(XMLReader, KeepsItsOwnCopyOfTheBytes) {
    std::vector<char> buffer(kDoc.begin(), kDoc.end());
    CXMLReaderImpl reader(buffer.data(), static_cast<uint32_t>(buffer.size()));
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
    for (const Case& c : {Case{kDoc, irr::io::ETF_ASCII}, Case{"\xEF\xBB\xBF" + kDoc, irr::io::ETF_UTF8},
                          Case{Utf16LE(kDoc), irr::io::ETF_UTF16_LE}}) {
        CXMLReaderImpl reader(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        EXPECT_EQ(reader.getSourceFormat(), c.format);
        EXPECT_EQ(reader.getParserFormat(), irr::io::ETF_UTF8);
    }
}

}  // namespace

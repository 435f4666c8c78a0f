#pragma once
#include <irrlicht/irrXML.h>

#include <cstdint>

// An XML pull reader over a memory buffer that reads exactly as the library's
// file reader does for a file of the same bytes (byte-order marks included),
// except where the library would read past its buffer or crash: a text cut
// off inside a tag ends there, and a comment the library cannot size ends
// the text where it begins.
// The bytes are copied, so the caller may free its buffer right after
// construction. Use it through the library's reader interface; delete it.
class CXMLReaderImpl : public irr::io::IrrXMLReader {
public:
    CXMLReaderImpl(const char* data, uint32_t size);
    ~CXMLReaderImpl() override;
    CXMLReaderImpl(const CXMLReaderImpl&) = delete;
    CXMLReaderImpl& operator=(const CXMLReaderImpl&) = delete;

    // The library's reader interface, each call as irrXML documents it.
    bool read() override;
    irr::io::EXML_NODE getNodeType() const override;
    unsigned int getAttributeCount() const override;
    const char* getAttributeName(int idx) const override;
    const char* getAttributeValue(int idx) const override;
    const char* getAttributeValue(const char* name) const override;
    const char* getAttributeValueSafe(const char* name) const override;
    int getAttributeValueAsInt(const char* name) const override;
    int getAttributeValueAsInt(int idx) const override;
    float getAttributeValueAsFloat(const char* name) const override;
    float getAttributeValueAsFloat(int idx) const override;
    const char* getNodeName() const override;
    const char* getNodeData() const override;
    bool isEmptyElement() const override;
    irr::io::ETEXT_FORMAT getSourceFormat() const override;
    irr::io::ETEXT_FORMAT getParserFormat() const override;

private:
    irr::io::IrrXMLReader* reader_;  // the library's reader, fed from the copy
};

#include "engine/CXMLReaderImpl.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Hands the library's reader a private copy of the bytes, as a file would.
class MemoryReadCallBack : public irr::io::IFileReadCallBack {
public:
    MemoryReadCallBack(const char* data, uint32_t size) : bytes_(data, data + size) {}

    int read(void* buffer, int sizeToRead) override {
        const size_t left = bytes_.size() - offset_;
        const size_t n = sizeToRead < 0 ? 0 : std::min(left, static_cast<size_t>(sizeToRead));
        if (n > 0) std::memcpy(buffer, bytes_.data() + offset_, n);
        offset_ += n;
        return static_cast<int>(n);
    }

    long getSize() const override { return static_cast<long>(bytes_.size()); }

private:
    std::vector<char> bytes_;
    size_t offset_ = 0;
};

}  // namespace

// The library reads the whole callback while it is made, then deletes it.
CXMLReaderImpl::CXMLReaderImpl(const char* data, uint32_t size)
    : reader_(irr::io::createIrrXMLReader(new MemoryReadCallBack(data, size), true)) {}

CXMLReaderImpl::~CXMLReaderImpl() { delete reader_; }

bool CXMLReaderImpl::read() { return reader_->read(); }
irr::io::EXML_NODE CXMLReaderImpl::getNodeType() const { return reader_->getNodeType(); }
unsigned int CXMLReaderImpl::getAttributeCount() const { return reader_->getAttributeCount(); }
const char* CXMLReaderImpl::getAttributeName(int idx) const { return reader_->getAttributeName(idx); }
const char* CXMLReaderImpl::getAttributeValue(int idx) const { return reader_->getAttributeValue(idx); }
const char* CXMLReaderImpl::getAttributeValue(const char* name) const {
    return reader_->getAttributeValue(name);
}
const char* CXMLReaderImpl::getAttributeValueSafe(const char* name) const {
    return reader_->getAttributeValueSafe(name);
}
int CXMLReaderImpl::getAttributeValueAsInt(const char* name) const {
    return reader_->getAttributeValueAsInt(name);
}
int CXMLReaderImpl::getAttributeValueAsInt(int idx) const {
    return reader_->getAttributeValueAsInt(idx);
}
float CXMLReaderImpl::getAttributeValueAsFloat(const char* name) const {
    return reader_->getAttributeValueAsFloat(name);
}
float CXMLReaderImpl::getAttributeValueAsFloat(int idx) const {
    return reader_->getAttributeValueAsFloat(idx);
}
const char* CXMLReaderImpl::getNodeName() const { return reader_->getNodeName(); }
const char* CXMLReaderImpl::getNodeData() const { return reader_->getNodeData(); }
bool CXMLReaderImpl::isEmptyElement() const { return reader_->isEmptyElement(); }
irr::io::ETEXT_FORMAT CXMLReaderImpl::getSourceFormat() const { return reader_->getSourceFormat(); }
irr::io::ETEXT_FORMAT CXMLReaderImpl::getParserFormat() const { return reader_->getParserFormat(); }

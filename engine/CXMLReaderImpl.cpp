#include "engine/CXMLReaderImpl.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The library's scans for the end of a name or a tag stop only at white
// space, "=" or ">", not at the end of the text: a document cut off inside a
// tag ("<a", "<a b>", "<?x", "</a") would make it read past its buffer. Every
// text gets this line end and ">" after its last byte, so each scan ends
// inside the buffer. The library reports no text that the end of the buffer
// closes, so the mark never shows as a node of its own.
const char kEndMark[] = "\n>";
constexpr size_t kEndMarkLength = sizeof kEndMark - 1;

// The character width the library takes from the byte-order mark (0 bytes
// of mark when there is none), and whether wide characters are big-endian.
struct Encoding {
    size_t width = 1;
    size_t markBytes = 0;
    bool bigEndian = false;
};

Encoding EncodingOf(const std::vector<char>& bytes) {
    auto at = [&](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u; };
    if (at(0) == 0x00 && at(1) == 0x00 && at(2) == 0xFE && at(3) == 0xFF) return {4, 4, true};
    if (at(0) == 0xFF && at(1) == 0xFE && at(2) == 0x00 && at(3) == 0x00) return {4, 4, false};
    if (at(0) == 0xFE && at(1) == 0xFF) return {2, 2, true};
    if (at(0) == 0xFF && at(1) == 0xFE) return {2, 2, false};
    return {};
}

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Walks the characters (ending in the end mark and a zero) node by node as
// the library does and returns where the first "<!" node starts that the
// library cannot read: a comment whose nesting of "<" and ">" never closes
// (its scan has no end) or that is too short for its own "<!--" and "-->",
// or a CDATA section whose "]]>" overlaps its "<![CDATA[". Those sizes come
// out negative in the library and crash it. Returns npos when there is none.
size_t FirstUnreadableNode(const std::vector<char>& t) {
    size_t p = 0;
    while (p < t.size() && t[p]) {
        if (t[p] != '<') {
            ++p;
            continue;
        }
        const size_t start = p++;
        if (t[p] == '!' && t[p + 1] == '[') {   // CDATA: "<![CDATA[" skipped, then "]]>"
            size_t q = p;
            for (int n = 0; n < 8 && t[q]; ++n) ++q;
            const size_t begin = q;
            while (t[q] && !(t[q] == '>' && q >= 2 && t[q - 1] == ']' && t[q - 2] == ']')) ++q;
            if (t[q] && q - 2 < begin) return start;
            p = t[q] ? q + 1 : q;
        } else if (t[p] == '!') {               // comment, with "<" and ">" nesting
            const size_t begin = ++p;
            for (int depth = 1; depth > 0; ++p) {
                if (!t[p]) return start;
                depth += t[p] == '<' ? 1 : t[p] == '>' ? -1 : 0;
            }
            if (p < begin + 5) return start;
        } else if (t[p] == '/' || t[p] == '?') {  // closing tag or definition: up to ">"
            while (t[p] && t[p] != '>') ++p;
            if (t[p]) ++p;
        } else {                                // opening tag: its name, then its attributes
            while (t[p] && t[p] != '>' && !IsWhiteSpace(t[p])) ++p;
            while (t[p] && t[p] != '>') {
                if (IsWhiteSpace(t[p])) {
                    ++p;
                } else if (t[p] == '/') {
                    ++p;
                    break;
                } else {
                    while (t[p] && !IsWhiteSpace(t[p]) && t[p] != '=') ++p;
                    if (t[p]) ++p;
                    while (t[p] && t[p] != '"' && t[p] != '\'') ++p;
                    if (!t[p]) break;
                    const char quote = t[p++];
                    while (t[p] && t[p] != quote) ++p;
                    if (t[p]) ++p;
                }
            }
            if (t[p]) ++p;
        }
    }
    return std::string::npos;
}

// Hands the library's reader a private copy of the bytes, as a file would,
// followed by the end mark in the text's character width, and cut short
// before a node that the library cannot read.
class MemoryReadCallBack : public irr::io::IFileReadCallBack {
public:
    MemoryReadCallBack(const char* data, uint32_t size) : bytes_(data, data + size) {
        const Encoding e = EncodingOf(bytes_);
        bytes_.resize(e.markBytes + (bytes_.size() - e.markBytes + e.width - 1) / e.width * e.width, '\0');
        // The characters as the library narrows them: the low byte of each.
        // The library's own reading ends at the first zero character (wide
        // texts are converted only up to it), so the text ends there too and
        // the mark comes right after.
        std::vector<char> text;
        for (size_t i = e.markBytes; i < bytes_.size(); i += e.width) {
            bool zero = true;
            for (size_t b = 0; b < e.width; ++b) zero = zero && bytes_[i + b] == '\0';
            if (zero) break;
            text.push_back(bytes_[e.bigEndian ? i + e.width - 1 : i]);
        }
        size_t length = text.size();
        text.insert(text.end(), kEndMark, kEndMark + kEndMarkLength);
        text.push_back('\0');
        length = std::min(length, FirstUnreadableNode(text));
        bytes_.resize(e.markBytes + length * e.width);
        for (size_t i = 0; i < kEndMarkLength; ++i)
            for (size_t b = 0; b < e.width; ++b)
                bytes_.push_back((e.bigEndian ? b == e.width - 1 : b == 0) ? kEndMark[i] : '\0');
    }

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

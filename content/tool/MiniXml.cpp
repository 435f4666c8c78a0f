/*
 * Scans a text for tags with plain string searches, without building a tree or checking that tags
 * match. ParseXmlTags skips comments and declarations, then splits each remaining tag into a name,
 * flags and raw attribute strings; num converts an attribute when a caller wants a number.
 */
#include "MiniXml.h"

#include <cctype>
#include <cstdlib>

double XmlTag::num(const std::string& key) const {
    auto it = attrs.find(key);
    return it == attrs.end() ? 0.0 : std::atof(it->second.c_str());
}

std::vector<XmlTag> ParseXmlTags(const std::string& text) {
    std::vector<XmlTag> tags;
    size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string::npos) {
        if (text.compare(pos, 4, "<!--") == 0) {
            size_t end = text.find("-->", pos);
            // A comment that is never closed swallows the rest of the text, which ends the loop.
            pos = end == std::string::npos ? text.size() : end + 3;
            continue;
        }
        size_t end = text.find('>', pos);
        if (end == std::string::npos) break;
        std::string body = text.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        if (body.empty() || body[0] == '?' || body[0] == '!') continue;
        XmlTag tag;
        size_t i = 0;
        if (body[0] == '/') { tag.closing = true; i = 1; }
        if (!body.empty() && body.back() == '/') { tag.empty = true; body.pop_back(); }
        while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i]))) tag.name += body[i++];
        while (i < body.size()) {
            while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
            std::string key;
            while (i < body.size() && body[i] != '=' && !std::isspace(static_cast<unsigned char>(body[i]))) key += body[i++];
            while (i < body.size() && body[i] != '"') ++i;
            size_t q = body.find('"', i + 1);
            // Here i is on the opening quote and q on the closing one. Trailing space or an
            // incomplete attribute stops the scan, but the tag is kept with the attributes read so
            // far.
            if (key.empty() || i >= body.size() || q == std::string::npos) break;
            tag.attrs[key] = body.substr(i + 1, q - i - 1);
            i = q + 1;
        }
        tags.push_back(tag);
    }
    return tags;
}

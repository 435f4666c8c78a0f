#pragma once
#include <map>
#include <string>
#include <vector>

// The start, end and empty tags of an XML text, enough for the tool to read
// the level descriptions it packs (comments and declarations are skipped).
struct XmlTag {
    std::string name;
    std::map<std::string, std::string> attrs;
    bool closing = false;  // </name>
    bool empty = false;    // <name ... />
    // The attribute as a number, 0 when it is missing.
    double num(const std::string& key) const;
};

// Every tag of the text in document order.
std::vector<XmlTag> ParseXmlTags(const std::string& text);

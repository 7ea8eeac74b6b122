#pragma once
// Parses an XML text and hands out its root element for record binding.
#include "engine/serial/XmlElementReader.h"

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace engine
{

/// Owns the parsed document; the XmlElementReaders it hands out point into it.
class XmlDocumentReader
{
  public:
    /// p_source names the file in every error. Throws XmlMappingError when the text is not
    /// well-formed XML (a second root element and a repeated attribute included).
    XmlDocumentReader(std::string_view p_text, std::string p_source);
    XmlDocumentReader(const XmlDocumentReader&) = delete;
    XmlDocumentReader& operator=(const XmlDocumentReader&) = delete;

    /// The root element, which must be named p_name (case-sensitive) and carry no namespace;
    /// throws XmlMappingError otherwise.
    XmlElementReader Root(const char* p_name) const;

  private:
    void CheckWellFormed() const;

    pugi::xml_document m_document;
    std::string m_source;
};

} // namespace engine

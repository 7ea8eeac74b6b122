#include "engine/serial/XmlDocumentReader.h"

#include "engine/serial/XmlMappingError.h"

#include <cstring>

namespace engine
{

XmlDocumentReader::XmlDocumentReader(std::string_view p_text, std::string p_source)
    : m_source(std::move(p_source))
{
    pugi::xml_parse_result result =
        m_document.load_buffer(p_text.data(), p_text.size(), pugi::parse_default | pugi::parse_declaration);
    if (!result)
        throw XmlMappingError(m_source + ": not well-formed XML at byte " + std::to_string(result.offset) +
                              ": " + result.description());
}

XmlElementReader XmlDocumentReader::Root(const char* p_name) const
{
    pugi::xml_node root = m_document.document_element();
    if (!root)
        throw XmlMappingError(m_source + ": the document has no root element");
    if (std::strcmp(root.name(), p_name) != 0)
        throw XmlMappingError(m_source + ": the root element is <" + std::string(root.name()) +
                              ">, expected <" + p_name + ">");
    // A default namespace puts the root outside the empty namespace the records are bound to.
    if (pugi::xml_attribute ns = root.attribute("xmlns"); ns && *ns.value() != '\0')
        throw XmlMappingError(m_source + ": the root element <" + std::string(p_name) +
                              "> is in the namespace \"" + ns.value() + "\", expected none");
    return XmlElementReader(root, m_source, std::string("/") + p_name);
}

} // namespace engine

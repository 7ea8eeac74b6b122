#include "engine/serial/XmlDocumentReader.h"

#include "engine/serial/XmlMappingError.h"

#include <cstring>
#include <set>
#include <string_view>
#include <vector>

namespace engine
{

XmlDocumentReader::XmlDocumentReader(std::string_view p_text, std::string p_source)
    : m_source(std::move(p_source))
{
    pugi::xml_parse_result result =
        m_document.load_buffer(p_text.data(), p_text.size(),
                               // As a fragment, text beside the root is kept, so it can be refused.
                               pugi::parse_default | pugi::parse_declaration | pugi::parse_fragment);
    if (!result)
        throw XmlMappingError(m_source + ": not well-formed XML at byte " + std::to_string(result.offset) +
                              ": " + result.description());
    CheckWellFormed();
}

void XmlDocumentReader::CheckWellFormed() const
{
    // pugixml reads document fragments and keeps repeated attributes; a conforming XML reader
    // refuses both, and so must we, or one file would mean different things to different tools.
    int roots = 0;
    for (pugi::xml_node node = m_document.first_child(); node; node = node.next_sibling())
    {
        if (node.type() == pugi::node_element && ++roots > 1)
            throw XmlMappingError(m_source + ": not well-formed XML: a second root element <" +
                                  std::string(node.name()) + ">");
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            if (std::string_view(node.value()).find_first_not_of(" \t\r\n") != std::string_view::npos)
                throw XmlMappingError(m_source + ": not well-formed XML: text outside the root element");
    }
    // Depth first without recursion: a hostile file may nest far deeper than the stack allows.
    std::vector<pugi::xml_node> pending{m_document.document_element()};
    std::set<std::string_view> seen;
    while (!pending.empty())
    {
        pugi::xml_node element = pending.back();
        pending.pop_back();
        seen.clear();
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
             attribute = attribute.next_attribute())
            if (!seen.insert(attribute.name()).second)
                throw XmlMappingError(m_source + ": not well-formed XML: the attribute \"" +
                                      std::string(attribute.name()) + "\" appears twice on <" +
                                      std::string(element.name()) + ">");
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element)
                pending.push_back(child);
    }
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

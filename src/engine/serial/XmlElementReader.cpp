#include "engine/serial/XmlElementReader.h"

#include "engine/serial/XmlConvert.h"
#include "engine/serial/XmlMappingError.h"

#include <cstring>

namespace engine
{

// Only the address of p_source is kept, so the string must outlive this reader and every reader
// derived from it; a temporary would dangle.
XmlElementReader::XmlElementReader(pugi::xml_node p_node, const std::string& p_source, std::string p_path)
    : m_node(p_node), m_source(&p_source), m_path(std::move(p_path))
{
}

void XmlElementReader::Fail(const std::string& p_what) const
{
    throw XmlMappingError(*m_source + ": " + m_path + ": " + p_what);
}

std::int32_t XmlElementReader::IntAttribute(const char* p_name) const
{
    pugi::xml_attribute attribute = m_node.attribute(p_name);
    if (!attribute)
        return 0;
    // An attribute that is present but empty comes here too and does not get the default for an
    // absent one.
    if (auto value = XmlConvert::ToInt32(attribute.value()))
        return *value;
    Fail(std::string("attribute \"") + p_name + "\" has the value \"" + attribute.value() +
         "\", which is not an int");
}

float XmlElementReader::FloatAttribute(const char* p_name) const
{
    pugi::xml_attribute attribute = m_node.attribute(p_name);
    if (!attribute)
        return 0.0f;
    if (auto value = XmlConvert::ToSingle(attribute.value()))
        return *value;
    Fail(std::string("attribute \"") + p_name + "\" has the value \"" + attribute.value() +
         "\", which is not a float");
}

std::optional<std::string> XmlElementReader::StringAttribute(const char* p_name) const
{
    pugi::xml_attribute attribute = m_node.attribute(p_name);
    if (!attribute)
        return std::nullopt;
    return std::string(attribute.value());
}

std::optional<XmlElementReader> XmlElementReader::Element(const char* p_name) const
{
    pugi::xml_node child = m_node.child(p_name);
    if (!child)
        return std::nullopt;
    // The path needs no index, because this is the first child of that name.
    return XmlElementReader(child, *m_source, m_path + "/" + p_name);
}

std::optional<std::vector<XmlElementReader>> XmlElementReader::ListItems(const char* p_wrapper,
                                                                         const char* p_item) const
{
    // An array member: every wrapper read replaces the list, so the last one is what counts.
    pugi::xml_node last;
    int wrapperIndex = 0, lastIndex = 0;
    for (pugi::xml_node wrapper = m_node.child(p_wrapper); wrapper; wrapper = wrapper.next_sibling(p_wrapper))
    {
        ++wrapperIndex;
        last = wrapper;
        lastIndex = wrapperIndex;
    }
    if (!last)
        return std::nullopt;
    std::string wrapperPath = m_path + "/" + p_wrapper;
    if (lastIndex > 1)
        wrapperPath += "[" + std::to_string(lastIndex) + "]";
    std::vector<XmlElementReader> items;
    int itemIndex = 0;
    for (pugi::xml_node item = last.child(p_item); item; item = item.next_sibling(p_item))
        items.emplace_back(item, *m_source,
                           wrapperPath + "/" + p_item + "[" + std::to_string(++itemIndex) + "]");
    return items;
}

} // namespace engine

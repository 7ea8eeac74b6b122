#pragma once
// One element of a parsed XML document, read with the binding rules of the .NET XML object
// serializer: an absent attribute reads as 0 (numbers) or null (text), an absent element as null,
// names are case-sensitive, and nodes nobody asks for are ignored.
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace engine
{

/// A view into a document owned by an XmlDocumentReader; it must not outlive that reader.
class XmlElementReader
{
  public:
    XmlElementReader(pugi::xml_node p_node, const std::string& p_source, std::string p_path);

    /// "/Level/Objects/Object[2]": where this element sits, for error messages.
    const std::string& Path() const { return m_path; }
    const std::string& Source() const { return *m_source; }

    /// The attribute as an int; 0 when absent. Throws XmlMappingError when the value is not an int.
    std::int32_t IntAttribute(const char* p_name) const;
    /// The attribute as a float; 0 when absent. Throws XmlMappingError when the value is not a float.
    float FloatAttribute(const char* p_name) const;
    /// The attribute's text, or nullopt when absent.
    std::optional<std::string> StringAttribute(const char* p_name) const;

    /// The first child element named p_name, or nullopt. Later elements of that name are ignored,
    /// as the serializer reads a record member once.
    std::optional<XmlElementReader> Element(const char* p_name) const;
    /// The items of an array member written as a wrapper element p_wrapper holding p_item
    /// elements: nullopt when there is no wrapper; otherwise the items of the last wrapper of that
    /// name, in document order (each wrapper read replaces the array). Other children are ignored.
    std::optional<std::vector<XmlElementReader>> ListItems(const char* p_wrapper, const char* p_item) const;

    /// Throws XmlMappingError naming the file and this element.
    [[noreturn]] void Fail(const std::string& p_what) const;

  private:
    pugi::xml_node m_node;
    const std::string* m_source;
    std::string m_path;
};

} // namespace engine

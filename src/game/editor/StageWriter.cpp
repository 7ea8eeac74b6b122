/*
 * Builds the XML text of a stage in memory by appending to one string from the root element down.
 * Write emits the header and the Level attributes, then WriteObjects walks the object tree depth
 * first, calling itself for children with a deeper indent. Optional parts that are absent leave no
 * element behind, so an absent list and an empty one come out differently.
 */
#include "game/editor/StageWriter.h"

#include "engine/core/FloatChars.h"

#include <string_view>

namespace game
{

namespace
{
std::string Number(float p_value)
{
    char text[32];
    auto [end, error] = engine::FloatChars::ToChars(text, text + sizeof(text), p_value);
    // A failed conversion yields "0", so the attribute still holds a number. The text is taken
    // from the range up to end, so it needs no terminator.
    return error == std::errc{} ? std::string(text, end) : std::string("0");
}

// Attribute text: the five characters XML gives a meaning to, escaped.
std::string Escaped(std::string_view p_text)
{
    // One pass over the input, so the ampersand of an escape is not escaped again: a&b becomes
    // a&amp;b.
    std::string out;
    for (char c : p_text)
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    return out;
}

void WriteObjects(std::string& p_out, const std::vector<Object>& p_objects, const std::string& p_indent)
{
    for (const Object& object : p_objects)
    {
        p_out += p_indent + "<Object";
        if (object.type)
            p_out += " type=\"" + Escaped(*object.type) + "\"";
        // Only an absent child list allows the short form; a list that is present but empty still
        // gets its Children pair.
        if (!object.position && !object.children)
        {
            p_out += " />\n";
            continue;
        }
        p_out += ">\n";
        if (object.position)
            p_out += p_indent + "  <Position x=\"" + Number(object.position->x) + "\" y=\"" +
                     Number(object.position->y) + "\" />\n";
        if (object.children)
        {
            p_out += p_indent + "  <Children>\n";
            // Two of the four extra spaces are for the Children element, two for the objects
            // inside it.
            WriteObjects(p_out, *object.children, p_indent + "    ");
            p_out += p_indent + "  </Children>\n";
        }
        p_out += p_indent + "</Object>\n";
    }
}
} // namespace

std::string StageWriter::Write(const Stage& p_stage)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    out += "<Level id=\"" + std::to_string(p_stage.id) + "\" oneStar=\"" + std::to_string(p_stage.oneStar) +
           "\" twoStar=\"" + std::to_string(p_stage.twoStar) + "\" threeStar=\"" +
           std::to_string(p_stage.threeStar) + "\" width=\"" + Number(p_stage.width) + "\" height=\"" +
           Number(p_stage.height) + "\">\n";
    if (p_stage.objects)
    {
        out += "  <Objects>\n";
        WriteObjects(out, *p_stage.objects, "    ");
        out += "  </Objects>\n";
    }
    out += "</Level>\n";
    return out;
}

} // namespace game

#pragma once

// Element and attribute names of WordprocessingML under the prefix that a part actually binds to
// the namespace. Word writes "w", but Strict files and other writers may choose differently, and
// matching on the local name alone would mistake DrawingML's a:t for document text.

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace zudu::word {

class WordNames {
  public:
    // Reads the prefix bound to the transitional or strict namespace on the part's root element.
    static WordNames ForRoot(pugi::xml_node root);
    static WordNames WithPrefix(std::string prefix);

    const std::string& prefix() const { return prefix_; }
    // "w:" + local, cached for the names the engine uses all the time.
    std::string Q(std::string_view local) const;
    bool Is(pugi::xml_node node, std::string_view local) const;
    bool IsStrict() const { return strict_; }

    // Frequently used qualified names.
    std::string p, r, t, tab, br, cr, drawing, pict, object, rPr, pPr, tbl, tr, tc, body,
        txbxContent, fldSimple, fldChar, instrText, del, delText, sym, noBreakHyphen, softHyphen,
        sdt, sdtContent, val;

  private:
    void Fill();
    std::string prefix_;
    bool strict_ = false;
};

// The part of a qualified name after its colon.
std::string_view LocalName(std::string_view qualified);
bool HasLocalName(pugi::xml_node node, std::string_view local);
// First descendant element (depth first) with the local name, or an empty node.
pugi::xml_node FindDescendantByLocalName(pugi::xml_node node, std::string_view local);

inline constexpr std::string_view kTransitionalWordNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr std::string_view kStrictWordNamespace =
    "http://purl.oclc.org/ooxml/wordprocessingml/main";

}  // namespace zudu::word

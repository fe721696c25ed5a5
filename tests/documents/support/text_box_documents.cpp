/*
 * Builds python-docx script bodies for documents with text boxes, and reads a text box back
 * through Word's shapes. Each body works on the variable `d`: it opens a text-box document that
 * Word wrote, copies its first body element once for each box after the first, and puts each box's
 * text in place of the placeholder text. When a picture is given, it goes in at every "#". The
 * main-text paragraph is added last.
 */
#include "tests/documents/support/text_box_documents.h"

#include <gtest/gtest.h>

#include "platform/word/application.h"
#include "tests/support/temp_program_folder.h"

namespace zudu::testing {

std::string TextBoxesDocument(const std::vector<std::string>& boxTexts, const std::string& mainText,
                              const std::string& picture) {
    // The box texts are already Python literals, joined into a list. For example, {"'a'", "'b'"}
    // gives "boxes = ['a', 'b', ]", and the trailing comma is valid Python.
    std::string texts;
    for (const std::string& text : boxTexts)
        texts += text + ", ";
    // Copy n gets docPr id 400 + n, loses its bookmark starts and ends, and goes after the
    // previous holder, so the boxes keep their order. zip then gives each holder its text.
    std::string body =
        "from docx.oxml.ns import qn\n"
        "import copy\n"
        "d = docx.Document(r'" +
        (TestDataFolder() / "docx" / "mammoth-text-box.docx").string() +
        "')\n"
        "boxes = [" +
        texts +
        "]\n"
        "holders = [d.element.body[0]]\n"
        "for n in range(1, len(boxes)):\n"
        "    p = copy.deepcopy(holders[0])\n"
        "    for e in p.iter(qn('wp:docPr')): e.set('id', str(400 + n))\n"
        "    for b in list(p.iter(qn('w:bookmarkStart'))) + list(p.iter(qn('w:bookmarkEnd'))):\n"
        "        b.getparent().remove(b)\n"
        "    holders[-1].addnext(p)\n"
        "    holders.append(p)\n"
        "for p, text in zip(holders, boxes):\n"
        "    for t in list(p.iter(qn('w:t'))):\n"
        "        if t.text == 'Datum plane':\n"
        "            t.text = text\n";
    // Each "#" splits its run in three: the original keeps the head, a textless copy gets a copy
    // of the drawing, and a third copy gets the tail, which the loop searches again. The paragraph
    // added only to make the drawing is removed at the end.
    if (!picture.empty()) {
        // The picture takes the place of the "#" in the box's text, in the run that holds it.
        body +=
            "holder = d.add_paragraph().add_run()\n"
            "holder.add_picture(r'" +
            picture +
            "')\n"
            "drawing = holder._r.find(qn('w:drawing'))\n"
            "for t in list(d.element.body.iter(qn('w:t'))):\n"
            "    while t is not None and '#' in t.text:\n"
            "        r = t.getparent()\n"
            "        head, tail = t.text.split('#', 1)\n"
            "        t.text = head\n"
            "        t.set('{http://www.w3.org/XML/1998/namespace}space', 'preserve')\n"
            "        pic = copy.deepcopy(r)\n"
            "        for c in list(pic):\n"
            "            if c.tag == qn('w:t'): pic.remove(c)\n"
            "        pic.append(copy.deepcopy(drawing))\n"
            "        rest = copy.deepcopy(r)\n"
            "        t = rest.find(qn('w:t'))\n"
            "        t.text = tail\n"
            "        t.set('{http://www.w3.org/XML/1998/namespace}space', 'preserve')\n"
            "        r.addnext(pic)\n"
            "        pic.addnext(rest)\n"
            "holder._r.getparent().getparent().remove(holder._r.getparent())\n";
    }
    // mainText goes between single quotes as it is, unlike the box texts, which are literals
    // already.
    if (!mainText.empty())
        body += "d.add_paragraph('" + mainText + "')\n";
    return body;
}

std::string TextBoxDocument(const std::string& boxText, const std::string& mainText,
                            const std::string& picture) {
    return TextBoxesDocument({boxText}, mainText, picture);
}

// With source "a", translation "b" and name "N", this gives "{0>a<}N{>b <0}\r". The blank comes
// before "<0}", and the carriage return ends the paragraph.
std::string BoxSegment(const std::string& source, const std::string& translation,
                       const std::string& name) {
    return "{0>" + source + "<}" + name + "{>" + translation + " <0}\r";
}

// Word's shapes are counted from 1. `box` is decremented only on text boxes and compared before
// that decrement, so box 1 skips the first text box and returns the second.
std::u16string TextBoxText(word::Application& application, int box) {
    word::Shapes shapes = application.ActiveDocument().Shapes();
    for (long i = 1; i <= shapes.Count(); ++i) {
        if (shapes.Item(i).Type() == word::msoTextBox && box-- == 0)
            return shapes.Item(i).TextFrame().TextRange().Text();
    }
    // The test fails but goes on with an empty text.
    ADD_FAILURE() << "no such text box";
    return {};
}

}  // namespace zudu::testing

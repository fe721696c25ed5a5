#include "tests/platform/word/support/word_fixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <pugixml.hpp>
#include <random>
#include <regex>
#include <sstream>

#include "platform/word/zip_package.h"

namespace zudu::word::testing {
namespace {

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

constexpr const char* kInspectProgram = R"PY(
import sys, json, docx
from docx.oxml.ns import qn

d = docx.Document(sys.argv[1])

def attr(element, name):
    return element.get(qn(name)) if element is not None else None

def run_info(r):
    rPr = r._r.rPr
    shd = rPr.find(qn('w:shd')) if rPr is not None else None
    color = rPr.find(qn('w:color')) if rPr is not None else None
    fonts = rPr.find(qn('w:rFonts')) if rPr is not None else None
    return {"text": r.text, "hidden": bool(r.font.hidden),
            "fill": attr(shd, 'w:fill'), "shd": attr(shd, 'w:val'),
            "shdColor": attr(shd, 'w:color'), "color": attr(color, 'w:val'),
            "ascii": attr(fonts, 'w:ascii')}

def box_text(box):
    lines = []
    for p in box.iter(qn('w:p')):
        lines.append("".join(t.text or "" for t in p.iter(qn('w:t'))))
    return "\n".join(lines)

protection = d.settings.element.find(qn('w:documentProtection'))
out = {
    "paragraphs": [{"text": p.text, "runs": [run_info(r) for r in p.runs]} for p in d.paragraphs],
    "tables": [[[c.text for c in row.cells] for row in t.rows] for t in d.tables],
    "textboxes": [box_text(b) for b in d.element.body.iter(qn('w:txbxContent'))],
    "inlineShapes": len(d.inline_shapes),
    "protection": None if protection is None else
        {k.split('}')[-1]: v for k, v in protection.attrib.items()},
}
print(json.dumps(out))
)PY";

}  // namespace

ScratchFolder::ScratchFolder() {
    static std::atomic<int> counter{0};
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("zudu-word-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(random()));
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchFolder::CopyFixture(const std::string& fixture,
                                                 const std::string& as) const {
    std::filesystem::path source =
        std::filesystem::path(ZUDU_SOURCE_DIR) / "tests" / "data" / "docx" / fixture;
    std::filesystem::path target = path_ / (as.empty() ? fixture : as);
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    return target;
}

std::filesystem::path ScratchFolder::Write(const std::string& name,
                                           const std::string& bytes) const {
    std::filesystem::path target = path_ / name;
    std::ofstream out(target, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return target;
}

std::string RunPython(const std::string& program, const std::vector<std::string>& arguments) {
    ScratchFolder folder;
    std::filesystem::path script = folder.Write("program.py", program);
    std::string command = "/usr/bin/python3 " + ShellQuoted(script.string());
    for (const std::string& argument : arguments) {
        command += " " + ShellQuoted(argument);
    }
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "python3 cannot be started";
        return {};
    }
    std::string output;
    std::array<char, 4096> buffer;
    std::size_t read;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        output.append(buffer.data(), read);
    }
    int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << "python3 failed: " << command;
    return output;
}

std::filesystem::path MakeDocx(const std::filesystem::path& target, const std::string& body) {
    std::string program =
        "import sys, docx\nfrom docx.shared import Pt, RGBColor\n"
        "d = docx.Document()\n" +
        body + "\nd.save(sys.argv[1])\n";
    RunPython(program, {target.string()});
    return target;
}

nlohmann::json ReadWithPythonDocx(const std::filesystem::path& docx) {
    std::string output = RunPython(kInspectProgram, {docx.string()});
    return nlohmann::json::parse(output);
}

std::map<std::string, std::string> PackageParts(const std::filesystem::path& docx) {
    std::map<std::string, std::string> parts;
    ZipPackage package = ZipPackage::Read(docx);
    for (const std::string& name : package.Names()) {
        parts[name] = *package.Content(name);
    }
    return parts;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> ParagraphIds(const std::string& documentPart) {
    static const std::regex id("w14:paraId=\"([^\"]*)\"");
    std::vector<std::string> ids;
    for (auto match = std::sregex_iterator(documentPart.begin(), documentPart.end(), id);
         match != std::sregex_iterator(); ++match)
        ids.push_back((*match)[1]);
    return ids;
}

std::vector<std::string> ParagraphProperties(const std::string& documentPart) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_buffer(documentPart.data(), documentPart.size(),
                                     pugi::parse_default | pugi::parse_ws_pcdata));
    std::vector<std::string> paragraphs;
    for (const pugi::xpath_node& found : document.select_nodes("//w:p")) {
        const pugi::xml_node paragraph = found.node();
        std::string properties = "<w:p";
        for (const pugi::xml_attribute attribute : paragraph.attributes())
            properties += std::string(" ") + attribute.name() + "=\"" + attribute.value() + "\"";
        properties += ">";
        std::ostringstream pPr;
        paragraph.child("w:pPr").print(pPr, "", pugi::format_raw);
        paragraphs.push_back(properties + pPr.str());
    }
    return paragraphs;
}

}  // namespace zudu::word::testing

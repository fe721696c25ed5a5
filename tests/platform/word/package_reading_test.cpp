// Packages as other programs write them and as an attacker would: entries whose names and extra
// fields must survive a save, archives other readers accept, and archives that must fail with a
// clear error instead of taking the machine's memory or time.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/text/utf8.h"
#include "platform/word/application.h"
#include "platform/word/document.h"
#include "platform/word/range.h"
#include "platform/word/selection.h"
#include "platform/word/word_error.h"
#include "platform/word/zip_package.h"
#include "tests/platform/word/support/word_fixtures.h"

namespace zudu::word {
namespace {

using testing::ReadWithPythonDocx;
using testing::RunPython;
using testing::ScratchFolder;

// The message of the WordError the open throws, or "" when the file opens.
std::string OpenError(const std::filesystem::path& file) {
    Application word;
    try {
        word.Documents().Open(file);
    } catch (const WordError& error) {
        return error.what();
    }
    return {};
}

// Python's zipfile as every reader sees the package: each entry's header name, extra fields
// and content digest, in order.
std::string EntriesAsReadersSeeThem(const std::filesystem::path& file) {
    return RunPython(R"PY(
import sys, zipfile, hashlib
with zipfile.ZipFile(sys.argv[1]) as z:
    for i in z.infolist():
        print(repr(i.orig_filename), i.extra.hex(), hashlib.sha1(z.read(i)).hexdigest())
)PY",
                     {file.string()});
}

TEST(PackageEntries, AnUnchangedEntryKeepsItsNameBytesAndExtraFieldsThroughASave) {
    // Two entries whose Unicode Path fields name them the other way round: readers go by the
    // header names, so taking the fields' names would swap the document with another part.
    ScratchFolder folder;
    std::filesystem::path file = folder.CopyFixture("poi-unicode-path.docx");
    const std::string entries = EntriesAsReadersSeeThem(file);
    const auto paragraphs = ReadWithPythonDocx(file)["paragraphs"];
    {
        Application word;
        Document& document = word.Documents().Open(file);
        EXPECT_EQ(text::ToUtf8(document.Range().Text()).substr(0, 1),
                  paragraphs[0]["text"].get<std::string>().substr(0, 1));
        document.Save();
    }
    EXPECT_EQ(EntriesAsReadersSeeThem(file), entries);
    EXPECT_EQ(ReadWithPythonDocx(file)["paragraphs"], paragraphs);

    // A changed document part keeps its entry's name and fields too.
    {
        Application word;
        word.Documents().Open(file);
        word.Selection().HomeKey(wdStory);
        word.Selection().TypeText(u"Typed ");
        word.ActiveDocument().Save();
    }
    EXPECT_EQ(ReadWithPythonDocx(file)["paragraphs"][0]["text"].get<std::string>(),
              "Typed " + paragraphs[0]["text"].get<std::string>());
}

class ReadersAccept : public ::testing::TestWithParam<const char*> {};

TEST_P(ReadersAccept, ItOpensAndSavesAsOtherReadersReadIt) {
    ScratchFolder folder;
    std::filesystem::path file = folder.CopyFixture(GetParam());
    const auto paragraphs = ReadWithPythonDocx(file)["paragraphs"];
    Application word;
    Document& document = word.Documents().Open(file);
    std::string first = paragraphs[0]["text"].get<std::string>();
    EXPECT_EQ(text::ToUtf8(document.Range().Text()).substr(0, first.size()), first);
    word.Selection().HomeKey(wdStory);
    word.Selection().TypeText(u"New ");
    document.Save();
    EXPECT_EQ(ReadWithPythonDocx(file)["paragraphs"][0]["text"].get<std::string>(), "New " + first);
}

// Local-header times that differ from the central directory's (as the web edition of Word
// writes them), one stray byte after the end record, and sizes given only in zip64 extra fields
// (as Info-ZIP's "zip -fz" writes them, and with both sizes there).
INSTANTIATE_TEST_SUITE_P(OddButReadable, ReadersAccept,
                         ::testing::Values("docx4j-MERGEFIELD.docx", "made-zip-local-time.docx",
                                           "made-zip-trailing-byte.docx", "made-zip64-sizes.docx",
                                           "made-zip64-both-sizes.docx"));

// Rewrites pydocx-test.docx with a document part of the given Python expression, then sets the
// fields the case names on its entry's headers: crc, size (the inflated size it claims).
std::filesystem::path HostilePackage(const ScratchFolder& folder, const std::string& name,
                                     const std::string& documentPart,
                                     const std::string& patch = "") {
    std::filesystem::path source = folder.CopyFixture("pydocx-test.docx", "source.docx");
    std::filesystem::path target = folder.File(name);
    RunPython(R"PY(
import sys, zipfile, struct
source, target = sys.argv[1], sys.argv[2]
head = b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
body = b'<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>Text</w:t></w:r></w:p></w:body></w:document>'
with zipfile.ZipFile(source) as z, zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as out:
    for i in z.infolist():
        data = z.read(i)
        if i.filename == 'word/document.xml':
            data = )PY" +
                  documentPart + R"PY(
        out.writestr(i.filename, data, compresslevel=9)
data = bytearray(open(target, 'rb').read())
def patch(crc=None, size=None):
    at = data.find(b'PK\x01\x02')
    while at >= 0:
        length = struct.unpack_from('<H', data, at + 28)[0]
        if data[at + 46:at + 46 + length] == b'word/document.xml':
            local = struct.unpack_from('<I', data, at + 42)[0]
            for base, crc_at, size_at in ((at, 16, 24), (local, 14, 22)):
                if crc is not None: struct.pack_into('<I', data, base + crc_at, crc)
                if size is not None: struct.pack_into('<I', data, base + size_at, size)
        at = data.find(b'PK\x01\x02', at + 4)
)PY" + patch + R"PY(
open(target, 'wb').write(data)
)PY",
              {source.string(), target.string()});
    return target;
}

TEST(HostilePackages, PartsThatInflateBeyondTheBoundsFailWithTheEnginesError) {
    ScratchFolder folder;
    struct Case {
        std::string name;
        std::string documentPart;
        std::string patch;
        std::string expected;
    } cases[] = {
        // A small file whose entry claims 4 GB.
        {"claims-4-gb.docx", "head + body", "patch(size=0xFFFFFFF0)", "超出文档所能容纳的大小"},
        // A zip bomb: 64 MB of white space in a few tens of kilobytes. Its size is within the
        // bound; its compression ratio is what no document has.
        {"bomb.docx", "head + body.replace(b'<w:body>', b'<w:body>' + b' ' * (64 << 20))", "",
         "压缩比超过 500 倍"},
        // An entry that inflates to far more than it claims.
        {"understated.docx", "head + body.replace(b'<w:body>', b'<w:body>' + b' ' * (8 << 20))",
         "patch(size=4096)", "无法解压"},
        // Content that does not match its checksum.
        {"bad-crc.docx", "head + body", "patch(crc=0x12345678)", "校验和不符"},
    };
    for (const Case& c : cases) {
        std::filesystem::path file = HostilePackage(folder, c.name, c.documentPart, c.patch);
        std::string error = OpenError(file);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.name), std::string::npos) << c.name << ": " << error;
    }
}

// The address space of the process, in bytes.
std::uint64_t AddressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0) {
            return std::stoull(line.substr(7)) * 1024;
        }
    }
    return 0;
}

// A part well inside the bounds, where the memory left cannot hold it: the message says so
// instead of naming the allocator's exception.
TEST(HostilePackages, APartTooLargeForTheMemoryLeftIsReportedAsSuch) {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's allocator ends the process where the memory runs out instead of throwing.
    GTEST_SKIP() << "The address space cannot be bounded under AddressSanitizer";
#endif
    ScratchFolder folder;
    // 24 MB of ordinary paragraphs.
    std::filesystem::path file = HostilePackage(
        folder, "large.docx",
        "head + body.replace(b'<w:body>', b'<w:body>' + b''.join(b'<w:p><w:r><w:t>Paragraph %d "
        "of a long report.</w:t></w:r></w:p>' % i for i in range(400000)))");
    ASSERT_GT(std::filesystem::file_size(file), (24u << 20) / kMaxInflateRatio);
    struct AddressSpaceLimit {
        rlimit saved{};
        explicit AddressSpaceLimit(std::uint64_t bytes) {
            ::getrlimit(RLIMIT_AS, &saved);
            rlimit tight = saved;
            tight.rlim_cur = bytes;
            ::setrlimit(RLIMIT_AS, &tight);
        }
        ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &saved); }
    };
    std::string error;
    {
        AddressSpaceLimit limit(AddressSpaceInUse() + (16u << 20));
        error = OpenError(file);
    }
    EXPECT_NE(error.find("“large.docx”：文档太大，可用内存不足"), std::string::npos) << error;
}

TEST(HostilePackages, WhatIsNotAWordPackageIsRefusedAtOpen) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder.File("folder.docx"));
    EXPECT_NE(OpenError(folder.File("folder.docx")).find("是文件夹"), std::string::npos);

    std::filesystem::path noTypes = folder.File("no-content-types.docx");
    RunPython(R"PY(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z, zipfile.ZipFile(sys.argv[2], 'w') as out:
    for i in z.infolist():
        if i.filename != '[Content_Types].xml':
            out.writestr(i, z.read(i))
)PY",
              {folder.CopyFixture("pydocx-test.docx").string(), noTypes.string()});
    EXPECT_NE(OpenError(noTypes).find("没有内容类型列表"), std::string::npos);

    // A part declaring a document type: Word refuses it, and its entities must never become
    // text.
    EXPECT_NE(OpenError(folder.CopyFixture("made-dtd-entity.docx")).find("文档类型"),
              std::string::npos);

    // An empty file is still an empty text document.
    Application word;
    Document& empty = word.Documents().Open(folder.Write("empty.txt", ""));
    EXPECT_EQ(empty.Range().Text(), u"\r");
}

TEST(HostilePackages, TwoEntriesOfOneNameAreRefusedAtOpen) {
    // Other readers take the last of the two document parts, so a note written into the first
    // would never reach them.
    ScratchFolder folder;
    std::filesystem::path file = folder.File("two-document-parts.docx");
    RunPython(R"PY(
import sys, zipfile, warnings
warnings.simplefilter('ignore')
with zipfile.ZipFile(sys.argv[1]) as z, zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as out:
    for i in z.infolist():
        out.writestr(i, z.read(i))
    out.writestr('word/document.xml', z.read('word/document.xml').replace(b'Next.', b'Last.'))
)PY",
              {folder.CopyFixture("made-shaded-paragraph.docx").string(), file.string()});
    const std::string error = OpenError(file);
    EXPECT_NE(error.find("“two-document-parts.docx”"), std::string::npos) << error;
    EXPECT_NE(error.find("两个名为 word/document.xml 的部件"), std::string::npos) << error;
}

// The encrypted package with its "Version" stream renamed "WordDocument": a decoy that makes
// the file look like a Word 97 document to whoever looks for that stream alone.
std::filesystem::path EncryptedPackageWithDecoyStream(const ScratchFolder& folder) {
    std::string bytes = testing::ReadBytes(folder.CopyFixture("poi-protected_agile.docx"));
    const std::u16string version = u"Version";
    const std::string versionName(reinterpret_cast<const char*>(version.data()),
                                  version.size() * 2 + 2);
    std::size_t entry = bytes.find(versionName);
    EXPECT_NE(entry, std::string::npos);
    EXPECT_EQ(entry % 128, 0u);
    const std::u16string decoy = u"WordDocument";
    bytes.replace(entry, decoy.size() * 2 + 2,
                  std::string(reinterpret_cast<const char*>(decoy.data()), decoy.size() * 2 + 2));
    bytes[entry + 64] = static_cast<char>(decoy.size() * 2 + 2);
    return folder.Write("decoy.doc", bytes);
}

TEST(HostilePackages, AnEncryptedPackageIsReportedAsPasswordProtectedAndStartsNothing) {
    // A stand-in converter that leaves a trace when started.
    ScratchFolder folder;
    std::filesystem::path trace = folder.File("converter-started");
    std::filesystem::path converter =
        folder.Write("soffice", "#!/bin/sh\ntouch '" + trace.string() + "'\nexit 1\n");
    std::filesystem::permissions(converter, std::filesystem::perms::owner_all);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (folder.Path().string() + ":" + savedPath).c_str(), 1);
    for (const std::filesystem::path& file : {folder.CopyFixture("poi-protected_agile.docx"),
                                              EncryptedPackageWithDecoyStream(folder)}) {
        std::string error = OpenError(file);
        EXPECT_NE(error.find("受密码保护"), std::string::npos) << file << ": " << error;
    }
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_FALSE(std::filesystem::exists(trace));
}

TEST(HostilePackages, ASpinCountBeyondWhatWordAcceptsIsRefusedWithoutHashing) {
    ScratchFolder folder;
    std::filesystem::path file = testing::MakeDocx(folder.File("spin.docx"), R"PY(
d.add_paragraph("Locked.")
)PY");
    {
        Application word;
        Document& document = word.Documents().Open(file);
        document.Protect(wdAllowOnlyReading, false, u"secret", false, false);
        document.Close(true);
    }
    RunPython(R"PY(
import sys, zipfile, re
name = sys.argv[1]
with zipfile.ZipFile(name) as z:
    parts = [(i, z.read(i)) for i in z.infolist()]
with zipfile.ZipFile(name, 'w', zipfile.ZIP_DEFLATED) as out:
    for i, data in parts:
        if i.filename == 'word/settings.xml':
            data = re.sub(rb'w:spinCount="\d+"', b'w:spinCount="2147483647"', data)
        out.writestr(i, data)
)PY",
              {file.string()});
    Application word;
    Document& document = word.Documents().Open(file);
    // Hashing 2^31 times would take many minutes: the right password is refused at once.
    EXPECT_THROW(document.Unprotect(u"secret"), WordError);
    EXPECT_EQ(document.ProtectionType(), wdAllowOnlyReading);
}

}  // namespace
}  // namespace zudu::word

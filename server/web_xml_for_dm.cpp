/*
 * Sends a list of SQL statements to the database script and turns its XML reply into one in-memory
 * data set per result. Execute() wraps the statements in an XML request with BuildRequestDocument
 * and posts it as the form field "cmd" through PostLettingMessagesRun, which waits on a worker
 * thread while the caller's messages keep running. It then hands the reply body to ParseResponse,
 * which reads rsts/err first and then turns each rst into a data set through DataSetOf and
 * FieldFromMeta. The error text goes into FLastError, and FDataSets is replaced only once a reply
 * has passed its error checks.
 */
#include "server/web_xml_for_dm.h"

#include <algorithm>
#include <cstdint>
#include <future>
#include <pugixml.hpp>

#include "foundation/text_routines.h"
#include "platform/text/code_page.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "platform/win/message_pump.h"
#include "server/jiekou_gonfig.h"

namespace zudu {
namespace {

constexpr char kCrLf[] = "\r\n";
constexpr char kContentType[] = "application/x-www-form-urlencoded; charset=UTF-8";
// How often the wait for the script lets the window's messages run.
constexpr std::chrono::milliseconds kPumpSlice{20};
// How much of a reply that is not the interface's XML the error quotes: enough to recognise an
// error page, never a box of megabytes.
constexpr int kQuotedLines = 10;
constexpr size_t kQuotedBytes = 1000;

// The first lines of the reply, cut at a character's boundary, with "……" where it was cut.
std::string QuotedReply(const std::string& reply) {
    // Finds the end of the tenth line, or of the whole reply if it has fewer lines. For example,
    // 15 lines of 10 bytes stop at byte 110, and "……" is added because 110 is less than 150.
    size_t end = 0;
    for (int line = 0; line < kQuotedLines && end < reply.size(); ++line) {
        const size_t newline = reply.find('\n', end);
        end = newline == std::string::npos ? reply.size() : newline + 1;
    }
    // Caps the quote even when the first ten lines are longer than kQuotedBytes.
    end = std::min(end, kQuotedBytes);
    if (end >= reply.size())
        return reply;
    // Here end < reply.size(), so reply[end] exists. The loop steps back over UTF-8 continuation
    // bytes (10xxxxxx) so that the cut never splits a multibyte character.
    while (end > 0 && (static_cast<unsigned char>(reply[end]) & 0xC0) == 0x80)
        --end;
    std::string quoted = reply.substr(0, end);
    if (!quoted.empty() && quoted.back() != '\n')
        quoted += kCrLf;
    return quoted + "……";
}

// Posts the body on a thread of its own and lets the calling thread's messages run until the
// answer is there.
net::HttpResponse PostLettingMessagesRun(net::HttpSettings settings, const std::string& url,
                                         std::string body) {
    // The worker owns moved copies of the settings and the body, and a copy of the url, so nothing
    // it reads belongs to the caller's frame.
    auto answer = std::async(std::launch::async,
                             [settings = std::move(settings), url, body = std::move(body)] {
                                 net::HttpClient client(settings);
                                 return client.Send("POST", url, &body, kContentType);
                             });
    // The pumped messages can run any window code, including another Execute(); that is why
    // Executing() exists.
    while (answer.wait_for(kPumpSlice) != std::future_status::ready)
        win::ProcessMessages();
    try {
        // get() rethrows whatever the worker threw. A timeout is replaced by one with the
        // interface's own message, and every other exception passes through unchanged.
        return answer.get();
    } catch (const net::HttpTimeoutError&) {
        throw net::HttpTimeoutError("数据库接口没有在限定时间内答复，请求已放弃。");
    }
}

// A CDATA section cannot hold "]]>": the text is split there into two sections.
std::string CdataSection(const std::string& text) {
    // Example: for "a]]>b" the loop appends "a]]", closes the section and opens a new one, and
    // then ">b" follows. A parser joins the two sections back into "a]]>b".
    std::string out = "<![CDATA[";
    size_t start = 0;
    for (size_t end = text.find("]]>"); end != std::string::npos; end = text.find("]]>", start)) {
        out += text.substr(start, end + 2 - start);
        out += "]]><![CDATA[";
        start = end + 2;
    }
    out += text.substr(start);
    out += "]]>";
    return out;
}

// The element's text as the DOM gives it: all text below it, in document order. The walk keeps
// no stack of its own, so a reply nested however deep cannot exhaust the thread's.
std::string NodeText(const pugi::xml_node& node) {
    std::string text;
    // Walks the nodes in pre-order: down to the first child when there is one, otherwise to the
    // next sibling of the node or of its nearest ancestor that has one. The walk stops on reaching
    // the start node again.
    for (pugi::xml_node current = node.first_child(); current;) {
        if (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata)
            text += current.value();
        if (current.first_child()) {
            current = current.first_child();
            continue;
        }
        while (current != node && !current.next_sibling())
            current = current.parent();
        if (current == node)
            break;
        current = current.next_sibling();
    }
    return text;
}

std::u16string TrimmedText(const pugi::xml_node& node) {
    // Converts the UTF-8 text to UTF-16 and strips whitespace and control characters from its
    // ends.
    return text::TrimWhiteAndControl(text::FromUtf8(NodeText(node)));
}

data::FieldDef FieldFromMeta(const pugi::xml_node& field) {
    const pugi::xml_node name = field.child("name");
    const pugi::xml_node type = field.child("type");
    if (!name || !type)
        throw EWebXmlError("WebXmlError: a field description lacks its name or type");
    // An unrecognised type name keeps this default: a String of size 255.
    data::FieldDef def{text::ToUtf8(TrimmedText(name)), data::FieldType::String, 255};
    const std::string typeName = text::ToUtf8(TrimmedText(type));
    if (typeName == "int" || typeName == "tinyint" || typeName == "smallint") {
        def.Type = data::FieldType::Integer;
    } else if (typeName == "varchar" || typeName == "string") {
        const pugi::xml_node size = field.child("size");
        if (!size)
            throw EWebXmlError("WebXmlError: the text field " + def.Name + " has no size");
        // The size is in bytes and capped at 3 × 65535, so the wide field never exceeds 65535
        // characters.
        const std::int64_t bytes =
            std::min<std::int64_t>(data::ParseInteger(TrimmedText(size)), std::int64_t{3} * 65535);
        if (bytes < 0)
            throw EWebXmlError("WebXmlError: the text field " + def.Name + " has a negative size");
        def.Type = data::FieldType::WideString;
        // Converts bytes to characters, rounding up at three bytes each. For example, size 10
        // gives 10 / 3 = 3, plus 1 for the remainder, which makes 4.
        def.Size = bytes / 3 + (bytes % 3 != 0 ? 1 : 0);
    } else if (typeName == "blob") {
        def.Type = data::FieldType::Memo;
    } else if (typeName == "float" || typeName == "real") {
        def.Type = data::FieldType::Float;
    }
    return def;
}

bool IsNumberField(const data::FieldDef& def) {
    return def.Type == data::FieldType::Integer || def.Type == data::FieldType::Float;
}

std::unique_ptr<data::ClientDataSet> DataSetOf(const pugi::xml_node& rst) {
    auto set = std::make_unique<data::ClientDataSet>();
    // Fields come from meta/fields in order. Row values are later matched to them by position, not
    // by name.
    for (const pugi::xml_node field : rst.child("meta").child("fields").children("field"))
        set->FieldDefs().push_back(FieldFromMeta(field));
    const pugi::xml_node rows = rst.child("rows");
    const pugi::xml_node firstRow = rows.child("row");
    // With no field descriptions, the first row's element names become WideMemo fields. If there
    // is no row either, a single integer field "number" is made.
    if (set->FieldDefs().empty()) {
        if (firstRow) {
            for (const pugi::xml_node column : firstRow.children())
                if (column.type() == pugi::node_element)
                    set->FieldDefs().push_back({column.name(), data::FieldType::WideMemo, 0});
        } else {
            set->FieldDefs().push_back({"number", data::FieldType::Integer, 0});
        }
    }
    set->CreateDataSet();
    // A result without a rows element is a single value: rst's own text, stored in field 0 as the
    // decimal form of the integer it parses to.
    if (!rows) {
        if (set->FieldCount() == 0)
            throw EWebXmlError("WebXmlError: a single value has no field to go into");
        set->Append();
        const std::u16string value = TrimmedText(rst);
        set->SetFieldText(0, text::AnsiToWide(std::to_string(data::ParseInteger(value))));
        set->Post();
    }
    // When rows is absent this loop runs zero times, so the single value above is the only record.
    for (const pugi::xml_node row : rows.children("row")) {
        set->Append();
        int j = 0;
        for (const pugi::xml_node column : row.children()) {
            if (column.type() != pugi::node_element)
                continue;
            // Extra values in a row throw, while missing ones leave the remaining fields of that
            // record unset.
            if (j >= set->FieldCount())
                throw EWebXmlError("WebXmlError: a row has more values than the result has fields");
            const std::u16string value = TrimmedText(column);
            // An empty value in a numeric field becomes null, not empty text.
            if (value.empty() && IsNumberField(set->FieldDefs()[j]))
                set->SetFieldNull(j);
            else
                set->SetFieldText(j, value);
            ++j;
        }
        set->Post();
    }
    // Leaves the cursor on the first record for the reader.
    set->First();
    return set;
}

}  // namespace

std::string TWebXmlForDm::GetUrl() const {
    // The address comes from the shared configuration object JiekouGonfig, so it is read again on
    // every call.
    return JiekouGonfig.Url;
}

std::string TWebXmlForDm::BuildRequestDocument(const std::vector<std::u16string>& sqls) {
    // Each statement sits on its own CRLF-terminated line as UTF-8 in CDATA. An empty list still
    // yields a valid document with an empty sqls element.
    std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    document += kCrLf;
    document += "<cmd>";
    document += kCrLf;
    document += "<sqls>";
    document += kCrLf;
    for (const std::u16string& sql : sqls) {
        document += "<sql>" + CdataSection(text::ToUtf8(sql)) + "</sql>";
        document += kCrLf;
    }
    document += "</sqls>";
    document += kCrLf;
    document += "</cmd>";
    document += kCrLf;
    return document;
}

void TWebXmlForDm::Execute() {
    // This is a counter rather than a flag because a pumped message can start a nested Execute().
    // Done decrements it on every exit, including a throw.
    ++executing_;
    struct Done {
        int& count;
        ~Done() { --count; }
    } done{executing_};
    // Cleared first so that a call that fails before any reply leaves no earlier error behind.
    FLastError.clear();
    net::HttpSettings settings;
    settings.ConnectTimeout = ConnectTimeout;
    settings.ReadTimeout = ReadTimeout;
    settings.TotalTimeout = TotalTimeout;
    // The status is not looked at: a script that fails says so in its XML, and anything else
    // is caught as a reply that is not the expected XML.
    const net::HttpResponse reply = PostLettingMessagesRun(
        std::move(settings), GetUrl(), "cmd=" + UrlEncodeAnsi(BuildRequestDocument(FSqls)));
    ParseResponse(reply.Body);
}

void TWebXmlForDm::ParseResponse(const std::string& replyText) {
    pugi::xml_document document;
    // encoding_auto lets pugixml detect the encoding from a byte-order mark or the XML
    // declaration.
    const bool parsed = document.load_buffer(replyText.data(), replyText.size(),
                                             pugi::parse_default, pugi::encoding_auto);
    // A reply that does not parse, or has no rsts/err element, is treated the same as one that is
    // not the interface's XML.
    const pugi::xml_node err = parsed ? document.child("rsts").child("err") : pugi::xml_node();
    if (!err) {
        FLastError = "WebXmlError: 收到 XML 格式 错误！";
        FLastError += kCrLf;
        FLastError += QuotedReply(replyText);
        throw EWebXmlError(FLastError);
    }
    // An err element with text is an error the script reported. An empty one means success.
    FLastError = text::ToUtf8(TrimmedText(err));
    if (!FLastError.empty())
        throw EWebXmlError("WebXmlErrInfo: " + FLastError);
    // Cleared only after the error checks, so a failed reply keeps the previous data sets. If
    // DataSetOf throws, the sets made before it stay.
    FDataSets.clear();
    for (const pugi::xml_node rst : document.child("rsts").children("rst"))
        FDataSets.push_back(DataSetOf(rst));
}

}  // namespace zudu

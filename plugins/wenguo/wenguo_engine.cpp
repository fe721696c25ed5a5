// TransWenguo: a dictionary on a DICT server (RFC 2229), such as Debian's dictd with the
// FreeDict databases. Settings, section "Wenguo" of config.ini:
//   host, port              the server (localhost, 2628)
//   connecttimeout, timeout milliseconds for the connection and for the whole look-up
//   <src>-<tar>             the database of a direction, by ISO 639-3 codes ("eng-zho");
//                           without it every database of the server is asked ("*")
// Each definition the server sends is a section: its first line (headword and pronunciation)
// with the database's description is the heading, its numbered items the senses (or its lines,
// when it has no numbers). A failure is a section of its own that says what went wrong; no server
// where the settings point means the dictionary is not set up, which the program tells once.

#include <string>

#include "platform/text/error_text.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "plugins/support/engine_plugin.h"
#include "plugins/support/languages.h"
#include "plugins/support/plugin_folder.h"
#include "plugins/wenguo/definition_senses.h"
#include "plugins/wenguo/dict_client.h"

namespace zudu::wenguo {

namespace {

constexpr std::u16string_view kSenseKey = u"wenguo";
// The DICT way of asking every database of the server.
constexpr std::u16string_view kAllDatabases = u"*";

std::u16string Iso3(std::int32_t lcid) {
    return text::FromUtf8(plugin::Iso639_3(*plugin::LanguageOfLcid(lcid)));
}

std::vector<std::u16string> Lines(const std::string& text) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        auto line = text::TrimWhiteAndControl(text::FromUtf8(text.substr(start, end - start)));
        if (!line.empty())
            lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

class WenguoEngine : public plugin::Engine {
  public:
    bool SupportsPair(std::int32_t srcLcid, std::int32_t tarLcid) override {
        return plugin::IsProgramDirection(srcLcid, tarLcid);
    }

    void LookUp(const plugin::Request& request, const plugin::Results& results) override {
        const auto word = text::TrimWhiteAndControl(request.Text);
        if (word.empty() || !SupportsPair(request.SrcLcid, request.TarLcid))
            return;
        const plugin::EngineSettings settings(u"Wenguo");
        DictServer server;
        server.Host = text::ToUtf8(settings.String(u"host", u"localhost"));
        const auto port = settings.Integer(u"port", 2628);
        server.Port = static_cast<std::uint16_t>(port > 0 && port < 65536 ? port : 2628);
        server.ConnectTimeout = settings.Milliseconds(u"connecttimeout", server.ConnectTimeout);
        server.RequestTimeout = settings.Milliseconds(u"timeout", server.RequestTimeout);

        const auto direction = Iso3(request.SrcLcid) + u"-" + Iso3(request.TarLcid);
        const auto database = text::ToUtf8(settings.String(direction, kAllDatabases));

        std::vector<DictDefinition> definitions;
        try {
            definitions = Define(server, database, text::ToUtf8(word));
        } catch (const DictUnreachable&) {
            throw plugin::EngineNotSetUp(u"文国词典: 未找到词典服务器 " +
                                         text::FromUtf8(server.Host) + u":" +
                                         text::FromUtf8(std::to_string(server.Port)) +
                                         u" (\"config.ini\" [Wenguo] host, port)");
        } catch (const DictError& error) {
            results.AddErrorSection(request.Text, u"文国词典查询失败：" + text::ErrorText(error));
            return;
        }
        for (const auto& definition : definitions)
            AddDefinition(request.Text, definition, results);
    }

  private:
    static void AddDefinition(const std::u16string& query, const DictDefinition& definition,
                              const plugin::Results& results) {
        auto lines = Lines(definition.Text);
        if (lines.empty())
            return;
        std::u16string heading = lines.front();
        if (lines.size() > 1)
            lines.erase(lines.begin());
        else
            heading = text::FromUtf8(definition.Word);
        heading += u"  〔" + text::FromUtf8(definition.DatabaseDescription) + u"〕";
        const auto senses = DefinitionSenses(lines);
        results.AddMeanSection(query, heading, static_cast<std::int32_t>(senses.size()));
        for (const auto& sense : senses)
            results.AddWordMean(sense, u"", kSenseKey);
    }
};

}  // namespace

}  // namespace zudu::wenguo

ZUDU_EXPORT_ENGINE(zudu::wenguo::WenguoEngine)

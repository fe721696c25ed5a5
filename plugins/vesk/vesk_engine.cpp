// TransVesk: the enterprise corpus and the Vesk dictionary, offline. The corpus is the folder
// "corpus" of the program folder: translation memories (.tmx) and termbases (.tbx), indexed on
// first use into "vesk-corpus.sqlite" and again, in the background, whenever a file changes.
// Settings, section "Vesk" of config.ini: folder, index, minrate (the lowest match rate of a
// sentence hit, 70), maxhits (10).
//
// Translate answers corpus hits: first the memory's segments like the text (best first, each
// with its translation, match rate and provenance), then the termbase's terms found in the text.
// LookUp answers the termbase's entries of the word, one section per term.

#include <algorithm>
#include <memory>

#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "plugins/support/engine_plugin.h"
#include "plugins/support/languages.h"
#include "plugins/support/plugin_folder.h"
#include "plugins/vesk/corpus_index.h"
#include "plugins/vesk/corpus_language.h"
#include "plugins/vesk/corpus_location.h"
#include "plugins/vesk/index_updater.h"

namespace zudu::vesk {

namespace {

constexpr std::u16string_view kHitKind = u"企业语料";
constexpr std::u16string_view kSenseKey = u"vesk";
// Shorter texts are words or terms: segments that merely hold them are shown too.
constexpr std::size_t kConcordanceUnits = 24;

std::u16string Wide(const std::string& text) {
    return text::FromUtf8(text);
}

class VeskEngine : public plugin::Engine {
  public:
    bool SupportsPair(std::int32_t srcLcid, std::int32_t tarLcid) override {
        return plugin::IsProgramDirection(srcLcid, tarLcid);
    }

    void Translate(const plugin::Request& request, const plugin::Results& results) override {
        const plugin::EngineSettings settings(u"Vesk");
        if (text::TrimWhiteAndControl(request.Text).empty())
            return;
        auto index = OpenIndex();
        const auto src = CorpusLanguageOfLcid(request.SrcLcid);
        const auto tar = CorpusLanguageOfLcid(request.TarLcid);
        const auto limit = static_cast<std::size_t>(std::max(1, settings.Integer(u"maxhits", 10)));
        const int minimumRate = settings.Integer(u"minrate", 70);
        const bool concordance = request.Text.size() < kConcordanceUnits;
        for (const auto& sentence :
             index->Sentences(request.Text, src, tar, limit, minimumRate, concordance)) {
            plugin::CorpusHit hit;
            hit.Query = request.Text;
            hit.Kind = kHitKind;
            hit.SrcSentence = sentence.Source;
            hit.TarSentence = sentence.Target;
            hit.MatchRate = Wide(std::to_string(sentence.Rate) + "%");
            hit.Industry = Wide(sentence.About.Industry);
            hit.Author = Wide(sentence.About.Author);
            hit.Date = Wide(sentence.About.Date);
            results.AddCorpusHit(hit);
        }
        for (const auto& term : index->TermsIn(request.Text, src, tar, limit)) {
            plugin::CorpusHit hit;
            hit.Query = request.Text;
            hit.Kind = kHitKind;
            hit.TermSrc = term.Source;
            hit.TermTar = term.Target;
            hit.TermIndustry = Wide(term.About.Industry);
            hit.TermAuthor = Wide(term.About.Author);
            hit.TermDate = Wide(term.About.Date);
            results.AddCorpusHit(hit);
        }
    }

    void LookUp(const plugin::Request& request, const plugin::Results& results) override {
        if (text::TrimWhiteAndControl(request.Text).empty())
            return;
        auto index = OpenIndex();
        const auto terms = index->TermsEqual(text::TrimWhiteAndControl(request.Text),
                                             CorpusLanguageOfLcid(request.SrcLcid),
                                             CorpusLanguageOfLcid(request.TarLcid));
        // One section per source term as the termbase spells it, its translations as senses.
        std::vector<std::pair<std::u16string, std::vector<const TermMatch*>>> sections;
        for (const auto& term : terms) {
            const auto heading = term.About.Industry.empty()
                                     ? term.Source
                                     : term.Source + u"  〔" + Wide(term.About.Industry) + u"〕";
            if (sections.empty() || sections.back().first != heading)
                sections.push_back({heading, {}});
            sections.back().second.push_back(&term);
        }
        for (const auto& [heading, senses] : sections) {
            results.AddMeanSection(request.Text, heading, static_cast<std::int32_t>(senses.size()));
            for (std::size_t i = 0; i < senses.size(); ++i)
                results.AddWordMean(senses[i]->Target, i == 0 ? senses[i]->Definition : u"",
                                    kSenseKey);
        }
    }

  private:
    // Objects of several threads (a look-up and the full-text walk) open the index at once and
    // search side by side; one updater of the library's brings it up to date.
    static std::unique_ptr<CorpusIndex> OpenIndex() {
        static IndexUpdater updater;
        const auto location = CorpusLocationIn(plugin::PluginFolder());
        return updater.Open(location.IndexFile, location.Folder);
    }
};

}  // namespace

}  // namespace zudu::vesk

ZUDU_EXPORT_ENGINE(zudu::vesk::VeskEngine)

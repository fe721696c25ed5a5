#include "ui/main_window/result_drawing.h"

#include <array>
#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>

#include "foundation/rich_styles.h"
#include "foundation/text_routines.h"
#include "lookup/engine_bridge.h"
#include "lookup/post_thread.h"
#include "platform/text/code_page.h"
#include "platform/text/error_text.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"

namespace zudu {
namespace {

constexpr int kHeadingStyle = 1;
constexpr int kMessageStyle = 4;
constexpr int kValueStyle = 6;
constexpr int kErrorStyle = 7;  // red
constexpr int kLabelStyle = 9;

constexpr std::u16string_view kCorpusKind = u"企业语料";
constexpr std::u16string_view kTooLong = u"输入查词内容过长，请确认！";
constexpr std::u16string_view kNoPhrases = u"不支持短语查询";
constexpr std::u16string_view kBusy = u"服务器繁忙！请稍后再试。";
constexpr std::u16string_view kEngineBusyMark = u"翻译服务器繁忙";
constexpr char16_t kSenseTagSeparator = u'#';

struct EngineBlock {
    std::u16string_view Engine;
    std::u16string_view Heading;
    std::u16string_view DiagnosticLine;
    std::u16string_view ErrorMark;
};

constexpr std::array<EngineBlock, 7> kEngineBlocks{{
    {u"TransGoogle", u"谷歌翻译结果", u"开始输出谷歌翻译结果", u"出错啦！[547]"},
    {u"TransYahoo", u"雅虎翻译结果", u"开始输出雅虎翻译结果", u"出错啦！[581]"},
    {u"TransBaidu", u"百度翻译结果", u"开始输出百度翻译结果", u"出错啦！[688]"},
    {u"TransYoudao", u"有道翻译结果", u"开始输出有道翻译结果", u"出错啦！[688]"},
    {u"TransWlzg", u"网络中国翻译", u"开始输出网络中国翻译结果", u"出错啦！[724]"},
    {u"TransWorldLingo", u"WorldLingo翻译", u"开始输出WorldLingo翻译结果", u"出错啦！[724]"},
    {u"TransXiaMen", u"厦门大学翻译", u"开始输出厦门大学翻译结果", u"出错啦！[760]"},
}};

bool Contains(std::u16string_view text, std::u16string_view part) {
    return !part.empty() && text.find(part) != std::u16string_view::npos;
}

// Why an engine failed, when its answer reports a failure ("翻译时发生错误: " and the reason):
// the reason, or the answer itself when it gives none.
std::optional<std::u16string> FailureReason(std::u16string_view translation) {
    const size_t error = translation.find(kEngineErrorAnswer);
    if (error == std::u16string_view::npos)
        return std::nullopt;
    std::u16string_view reason = translation.substr(error + kEngineErrorAnswer.size());
    while (!reason.empty() && (reason.front() == u':' || reason.front() == u' '))
        reason.remove_prefix(1);
    const std::u16string trimmed = text::TrimWhiteAndControl(std::u16string(reason));
    return trimmed.empty() ? text::TrimWhiteAndControl(std::u16string(translation)) : trimmed;
}

void LogError(std::u16string_view mark, const std::exception& error) {
    WriteDiagnosticLine(std::u16string(mark) + text::ErrorText(error));
}

std::u16string Decimal(long long value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// A *line*: a new paragraph of paragraph style 0 that starts with the text.
void AddLine(rich::TRichViewEdit& pane, const std::u16string& text, int styleNo) {
    pane.AddNL(text, styleNo, 0);
}

void AddEmptyLine(rich::TRichViewEdit& pane) {
    pane.AddNL(std::u16string(), kHeadingStyle, 0);
}

// The end of a corpus entry's provenance line, after its "行业" label: industry, author, date.
void AddProvenance(rich::TRichViewEdit& pane, const std::u16string& industry,
                   const std::u16string& author, const std::u16string& date) {
    pane.Add(industry, kValueStyle);
    pane.Add(u" 作者: ", kLabelStyle);
    pane.Add(author, kValueStyle);
    pane.Add(u" 日期: ", kLabelStyle);
    pane.Add(CorpusDate(date), kValueStyle);
}

// A *message*: one block that continues the pane's last paragraph.
void AddMessage(rich::TRichViewEdit& pane, const std::u16string& text) {
    pane.AddTextNL(text, kMessageStyle, -1, 0);
}

// Reads digits at `pos`; false when there are none or too many.
bool ReadNumber(std::u16string_view text, size_t& pos, int& value, size_t maxDigits) {
    const size_t start = pos;
    value = 0;
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9' && pos - start < maxDigits) {
        value = value * 10 + (text[pos] - u'0');
        ++pos;
    }
    return pos > start && (pos == text.size() || text[pos] < u'0' || text[pos] > u'9');
}

bool IsDateSeparator(char16_t unit) {
    return unit == u'-' || unit == u'/' || unit == u'.';
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Appends the link in the link style: its tag is kept by the pane as 8-bit text in the system code
// page, and NowDicts gets the tag as the pane holds it, so that a click finds its pair.
class LinkWriter {
  public:
    LinkWriter(rich::TRichViewEdit& pane, rich::TRVStyle& styles) : pane_(pane), styles_(styles) {}

    void Add(const std::u16string& text, const std::u16string& tag, const std::u16string& value) {
        const std::string paneTag = text::WideToSystemCodePage(tag);
        const int linkStyle = GetHighlightStyleNo(0, styles_, false, true, false);
        pane_.Add(text, linkStyle, paneTag);
        NowDicts.push_back(TNowDict{text::SystemCodePageToWide(paneTag), value});
    }

  private:
    rich::TRichViewEdit& pane_;
    rich::TRVStyle& styles_;
};

}  // namespace

// The links of one call: their tags carry a running number, from `firstNumber` on.
class ResultPaneDrawing::Links {
  public:
    Links(rich::TRichViewEdit& pane, rich::TRVStyle& styles, int firstNumber = 0)
        : writer_(pane, styles), counter_(firstNumber) {}

    void Numbered(const std::u16string& text, const std::u16string& tagStart,
                  const std::u16string& value) {
        writer_.Add(text, tagStart + Decimal(counter_++), value);
    }
    void Tagged(const std::u16string& text, const std::u16string& tag) {
        writer_.Add(text, tag, text);
    }

  private:
    LinkWriter writer_;
    int counter_;
};

LookupSnapshot LookupSnapshot::Take() {
    return ReadSharedResults([] {
        LookupSnapshot snapshot;
        snapshot.Arrived = LookupResultArrived;
        snapshot.Kind = LookupResultKind;
        snapshot.Label = LookupResultText;
        snapshot.Query = CurrentQuery;
        snapshot.Qiye = QiyeResults;
        snapshot.WebTran = WebTranResults;
        snapshot.Senses = MeanSecs;
        return snapshot;
    });
}

std::u16string CorpusDate(const std::u16string& field) {
    const std::u16string date =
        text::TrimWhiteAndControl(field);  // the system code page (UTF-8) keeps it as it is
    size_t pos = 0;
    int year = 0, month = 0, day = 0;
    const bool read = ReadNumber(date, pos, year, 4) && pos < date.size() &&
                      IsDateSeparator(date[pos]) && ReadNumber(date, ++pos, month, 2) &&
                      pos < date.size() && IsDateSeparator(date[pos]) &&
                      ReadNumber(date, ++pos, day, 2) &&
                      (pos == date.size() || date[pos] == u' ' || date[pos] == u'T');
    if (!read || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw EConvertError("'" + text::ToUtf8(field) + "' is not a valid date");
    char buffer[40];  // room for any int, so the compiler can see nothing is cut
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return text::FromUtf8(buffer);
}

void ResultPaneDrawing::LookupDone(const LookupSnapshot& snapshot, bool closing) {
    switch (snapshot.Kind) {
        case 2: {
            const std::u16string shown = text::TrimWhiteAndControl(rve_t.GetAllText());
            if (shown.empty() || Contains(shown, kNoPhrases) || Contains(shown, kTooLong))
                ReplaceWithNoResult(rve_t);
            break;
        }
        case 3:
            if (text::TrimWhiteAndControl(rve_e.GetAllText()).empty())
                ReplaceWithNoResult(rve_e);
            break;
        case 0:
        case 1:
            ShowLookupResults(snapshot, snapshot.Label, closing);
            break;
        default:
            break;
    }
}

void ResultPaneDrawing::ReplaceWithNoResult(rich::TRichViewEdit& pane) {
    pane.Clear();
    AddMessage(pane, u"暂无与“" + text::TrimWhiteAndControl(queryBoxText_()) + u"”相符的解释");
    pane.Format();
}

void ResultPaneDrawing::ShowLookupResults(const LookupSnapshot& snapshot,
                                          const std::u16string& label, bool closing) {
    if (closing || !snapshot.Arrived)
        return;
    WriteDiagnosticLine(u"得到反馈结果：" + label);
    rve_e.SetReadOnly(false);
    rve_e.Clear();
    // Both panes are formatted and the translation pane is read-only again however the drawing
    // ends; each pane is formatted here only, as a pane drawn twice in a row looks the same.
    struct Closing {
        ResultPaneDrawing& self;
        ~Closing() {
            self.rve_t.Format();
            self.rve_e.Format();
            self.rve_e.SetReadOnly(true);
        }
    } closingSteps{*this};

    if (Contains(label, u"企业") || Contains(label, u"翻译")) {
        WriteDiagnosticLine(u"企业语料结果数：" + Decimal(snapshot.Qiye.size()));
        if (!snapshot.Qiye.empty())
            AddLine(rve_e, u"企业语料结果", kHeadingStyle);
        Links links(rve_e, rvs);
        DrawCorpusHits(snapshot, links);
        DrawEngineBlocks(snapshot);
    }
    if (Contains(label, u"词典")) {
        // The dictionaries of one look-up add to the same pane, and different dictionaries may
        // give their senses the same keys: the numbers go on from the links already drawn, so
        // that every sense link of the look-up has a tag of its own.
        Links links(rve_t, rvs, rve_t.JumpCount());
        DrawSenses(snapshot, links);
    }
}

void ResultPaneDrawing::DrawCorpusHits(const LookupSnapshot& snapshot, Links& links) {
    // A source and its translation, which is the link that annotates.
    auto drawPair = [&](const std::u16string& sourceLabel, const std::u16string& source,
                        const std::u16string& targetLabel, const std::u16string& target) {
        AddLine(rve_e, sourceLabel, kLabelStyle);
        rve_e.Add(source, kValueStyle);
        AddEmptyLine(rve_e);
        AddLine(rve_e, targetLabel, kLabelStyle);
        links.Numbered(target, std::u16string(kCorpusKind), target);
        AddEmptyLine(rve_e);
    };
    try {
        for (const TQiyeResultRec& hit : snapshot.Qiye) {
            if (hit.Kind != kCorpusKind || hit.Query != snapshot.Query)
                continue;
            if (!hit.SrcSentence.empty()) {
                drawPair(u"原句:  ", hit.SrcSentence, u"译句:  ", hit.TarSentence);
                AddLine(rve_e, u"匹配率: ", kLabelStyle);
                rve_e.Add(hit.MatchRate, kValueStyle);
                rve_e.Add(u" 行业: ", kLabelStyle);
                AddProvenance(rve_e, hit.Industry, hit.Author, hit.Date);
            }
            if (!hit.TermSrc.empty()) {
                AddEmptyLine(rve_e);
                drawPair(u"术语原文:  ", hit.TermSrc, u"术语译文:  ", hit.TermTar);
                AddLine(rve_e, u"行业: ", kLabelStyle);
                AddProvenance(rve_e, hit.TermIndustry, hit.TermAuthor, hit.TermDate);
            }
            AddEmptyLine(rve_e);
        }
    } catch (const std::exception& error) {
        LogError(u"出错啦！[485]", error);
    }
}

void ResultPaneDrawing::DrawEngineBlocks(const LookupSnapshot& snapshot) {
    LinkWriter links(rve_e, rvs);
    for (const EngineBlock& block : kEngineBlocks) {
        try {
            const TWebTranResultRec* found = nullptr;
            for (const TWebTranResultRec& result : snapshot.WebTran) {
                if (result.Engine == block.Engine && result.Query == snapshot.Query) {
                    found = &result;
                    break;
                }
                if (block.Engine == u"TransYahoo")
                    WriteDiagnosticLine(u"循环查找雅虎翻译的结果，本次是：" + result.Engine);
            }
            if (found == nullptr)
                continue;
            WriteDiagnosticLine(std::u16string(block.DiagnosticLine));
            AddEmptyLine(rve_e);
            AddLine(rve_e, std::u16string(block.Heading), kHeadingStyle);
            // An engine's failure is never a link: a click would write it into the document.
            // Only a busy service is worth waiting for; any other failure (a wrong key, a
            // refused request, a cut answer, a missing setting) names its reason in red.
            if (Contains(found->Translation, kEngineBusyMark)) {
                AddLine(rve_e, std::u16string(kBusy), kValueStyle);
                continue;
            }
            if (const auto reason = FailureReason(found->Translation)) {
                AddLine(rve_e, *reason, kErrorStyle);
                continue;
            }
            if (block.Engine == u"TransGoogle") {
                try {
                    AddEmptyLine(rve_e);
                } catch (const std::exception& error) {
                    LogError(u"出错啦！[553]", error);
                }
            } else {
                AddEmptyLine(rve_e);
            }
            links.Add(found->Translation, found->Engine, found->Translation);
        } catch (const std::exception& error) {
            LogError(block.ErrorMark, error);
        }
    }
}

void ResultPaneDrawing::DrawSenses(const LookupSnapshot& snapshot, Links& links) {
    try {
        if (snapshot.Query.size() >= PostThread::kDictionaryQueryLimit) {
            AddMessage(rve_t, std::u16string(kTooLong));
            return;
        }
        if (!snapshot.Senses.empty() && snapshot.Senses.front().Number != 0) {
            WriteDiagnosticLine(u"开始输出百度词典结果");
            for (const TMeanSec& section : snapshot.Senses) {
                if (section.Query != snapshot.Query)
                    continue;
                WriteDiagnosticLine(u"百度词典-词性-" + section.PartOfSpeech);
                AddLine(rve_t, section.PartOfSpeech, kLabelStyle);
                long long number = 0;
                for (const TWordMeanRec& sense : section.Senses) {
                    WriteDiagnosticLine(u"百度词典-循环输出解释内容");
                    AddLine(rve_t, u"    " + Decimal(++number) + u". ", kValueStyle);
                    const auto pieces = SplitString(sense.SenseText, u";");
                    for (size_t k = 0; k < pieces.size(); ++k) {
                        const std::u16string chunk = k == 0 ? pieces[k] : u";" + pieces[k];
                        const auto parts = SplitString(chunk, u",");
                        for (size_t m = 0; m < parts.size(); ++m) {
                            const std::u16string shown = m == 0 ? parts[m] : u"," + parts[m];
                            std::u16string value;
                            for (char16_t unit : shown) {
                                if (unit != u';' && unit != u',')
                                    value.push_back(unit);
                            }
                            // A piece without a meaning ("a;" ends in one) is shown as text:
                            // as a link, a click would write an empty note.
                            if (text::TrimWhiteAndControl(value).empty()) {
                                rve_t.Add(shown, kValueStyle);
                                continue;
                            }
                            // The separator keeps key and number apart: without it, key "K1"
                            // with number 0 and key "K" with number 10 would share a tag.
                            links.Numbered(shown, sense.SenseKey + kSenseTagSeparator, value);
                        }
                    }
                    if (!text::TrimWhiteAndControl(sense.ExtraLine).empty())
                        AddLine(rve_t, u"    " + sense.ExtraLine, kValueStyle);
                }
            }
        }
    } catch (const std::exception& error) {
        LogError(u"出错啦！[722]", error);
    }
}

}  // namespace zudu

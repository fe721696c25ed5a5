#include "lookup/language_directions.h"

namespace zudu {
namespace {

constexpr std::int32_t kChinese = 2052;
constexpr std::int32_t kEnglish = 1033;
constexpr std::int32_t kRussian = 1049;
constexpr std::int32_t kJapanese = 1041;
constexpr std::int32_t kKorean = 1042;
constexpr std::int32_t kFrench = 1036;
constexpr std::int32_t kGerman = 1031;
constexpr std::int32_t kTraditionalChinese = 1028;
constexpr std::int32_t kSpanish = 3082;
constexpr std::int32_t kItalian = 1040;
constexpr std::int32_t kPortuguese = 2070;
constexpr std::int32_t kArabic = 5121;

}  // namespace

const std::array<LanguageDirection, 22> kLanguageDirections{{
    {u"中->英", kChinese, kEnglish},
    {u"英->中", kEnglish, kChinese},
    {u"中->俄", kChinese, kRussian},
    {u"俄->中", kRussian, kChinese},
    {u"中->日", kChinese, kJapanese},
    {u"日->中", kJapanese, kChinese},
    {u"中->韩", kChinese, kKorean},
    {u"韩->中", kKorean, kChinese},
    {u"中->法", kChinese, kFrench},
    {u"法->中", kFrench, kChinese},
    {u"中->德", kChinese, kGerman},
    {u"德->中", kGerman, kChinese},
    {u"中->繁", kChinese, kTraditionalChinese},
    {u"繁->中", kTraditionalChinese, kChinese},
    {u"中->西", kChinese, kSpanish},
    {u"西->中", kSpanish, kChinese},
    {u"中->意", kChinese, kItalian},
    {u"意->中", kItalian, kChinese},
    {u"中->葡", kChinese, kPortuguese},
    {u"葡->中", kPortuguese, kChinese},
    {u"中->阿", kChinese, kArabic},
    {u"阿->中", kArabic, kChinese},
}};

void GetLanguagePairLcids(const std::u16string& directionText, std::int32_t& srcLcid,
                          std::int32_t& tarLcid) {
    for (const LanguageDirection& direction : kLanguageDirections) {
        if (directionText == direction.Text) {
            srcLcid = direction.SrcLcid;
            tarLcid = direction.TarLcid;
            return;
        }
    }
}

}  // namespace zudu

#pragma once

// The record types in which the engine plug-ins hand back dictionary senses and enterprise corpus
// hits. They are filled through the plug-in interface and kept in the shared result lists.

#include <cstdint>
#include <string>
#include <vector>

namespace zudu {

// One sense of a word.
struct TWordMeanRec {
    std::u16string SenseText;  // meanings separated by ";" and ","
    std::u16string ExtraLine;  // shown under the sense when not empty
    std::u16string Spare;      // carried along, not read by the program
    std::u16string SenseKey;   // link tags of this sense are built from it
    std::int32_t SpareNumber = 0;
};

// One section of a dictionary answer, for example one part of speech.
struct TMeanSec {
    std::u16string Query;  // the text this section answers
    std::u16string PartOfSpeech;
    std::int32_t Number = 0;  // the answer is drawn only when the first section's number is not 0
    std::vector<TWordMeanRec> Senses;
};
using PMeanSecArr = std::vector<TMeanSec>;

// One enterprise corpus hit. A sentence hit has SrcSentence, a term hit TermSrc; a record may be
// both.
struct TQiyeResultRec {
    std::u16string Query;
    std::u16string Kind;  // only hits of kind "企业语料" are drawn
    std::u16string SrcSentence;
    std::u16string TarSentence;
    std::u16string MatchRate;
    std::u16string Industry;
    std::u16string Author;
    std::u16string Date;
    std::u16string TermSrc;
    std::u16string TermTar;
    std::u16string TermIndustry;
    std::u16string TermAuthor;
    std::u16string TermDate;
};
using TQiyeResultArr = std::vector<TQiyeResultRec>;

}  // namespace zudu

#pragma once

// The English word a short phrase of a meaning is about, so that the word finds the phrase's
// translation too: "to charge a fee" (收费) and "electric charge" (电荷) answer "charge", and so
// do "to be in charge of" (负责) and "a (criminal) charge" (指控), whose other words are
// grammatical.

#include <string>
#include <string_view>

namespace zudu::haici {

// The head word of `piece` (one piece of a meaning, as CC-CEDICT writes it): the only word that
// is not grammatical; else a verb phrase's verb ("to charge a fee"); else the last word of a
// compound noun ("electric charge"). Empty for a single word, a long phrase or a phrase with no
// clear head ("to put up with").
std::string PhraseHead(std::string_view piece);

}  // namespace zudu::haici

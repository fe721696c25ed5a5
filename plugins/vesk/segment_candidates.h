#pragma once

// Which segments of the corpus are compared with a query in full (the match rate costs the
// product of the two lengths, so only a few hundred are): those that share the most of the
// query's trigrams, each trigram weighed by how rare it is in the corpus.
//
// Memories of numbered items, forms and references hold thousands of segments that differ from
// one another and from the query in a few characters only. There the trigrams every segment
// holds say little, but they still count a little: a segment is never passed over because what
// it shares with the query is common, and the rare trigrams (the number that differs) decide
// which of the alike segments come first.

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/support/sqlite_database.h"

namespace zudu::vesk {

// The segments of `srcLang` most like the folded query, best first; with `concordance` those
// that hold it whole come first. The tables are those of CorpusIndex.
std::vector<std::int64_t> SegmentCandidates(const plugin::SqliteDatabase& database,
                                            const std::u16string& folded,
                                            const std::string& srcLang, bool concordance);

}  // namespace zudu::vesk

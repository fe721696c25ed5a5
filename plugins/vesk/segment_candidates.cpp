#include "plugins/vesk/segment_candidates.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/text/utf8.h"
#include "plugins/vesk/text_fold.h"

namespace zudu::vesk {

using plugin::SqliteStatement;

namespace {

// Segments compared with the query in full.
constexpr std::size_t kCandidates = 300;
// The segments of every trigram of the query are listed up to this many. A trigram found in
// more is common: how common is told by how far into the corpus its first segments reach.
constexpr std::size_t kListedFirst = 1000;
// Common trigrams found in up to about this many segments (digits of numbered items, words of a
// field) still tell segments apart: their segments are listed in full, the rarest first, until
// this many have been listed for the query.
constexpr std::size_t kListedInFull = 20000;
constexpr std::size_t kListedForQuery = 60000;
// Trigrams held by at least one segment in this many are the text a memory of alike segments
// shares: the segments that hold all of them are gathered too.
constexpr double kSharedShare = 20;
// A long query is looked for by this many of its trigrams, taken evenly along it: they say as
// much about a segment, and listing the segments of thousands of trigrams would cost seconds.
constexpr std::size_t kQueryTrigrams = 160;
// Segments of the ranking looked at for the query's language before the rare trigrams give up.
constexpr std::size_t kRankedLookedAt = 4 * kCandidates;

// A trigram of the query, and how much it says of a segment that holds it: the more segments
// hold it, the less.
struct QueryTrigram {
    std::u16string Text;
    std::size_t Position = 0;  // of its first code point in the query
    double Segments = 0;       // holding it: counted, or told from the first ones
    double Weight = 0;
};

// The code points of a text, each as its UTF-16 units.
std::vector<std::u16string> CodePoints(const std::u16string& text) {
    std::vector<std::u16string> points;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF;
        points.push_back(text.substr(i, pair ? 2 : 1));
        if (pair)
            ++i;
    }
    return points;
}

// The distinct trigrams of the folded query (three code points each: what the trigram index
// finds), in the order they first occur; of a long query at most kQueryTrigrams of them.
std::vector<QueryTrigram> Trigrams(const std::vector<std::u16string>& points) {
    std::vector<QueryTrigram> trigrams;
    std::set<std::u16string> seen;
    for (std::size_t i = 0; i + 3 <= points.size(); ++i) {
        auto trigram = points[i] + points[i + 1] + points[i + 2];
        if (seen.insert(trigram).second)
            trigrams.push_back({std::move(trigram), i});
    }
    if (trigrams.size() <= kQueryTrigrams)
        return trigrams;
    std::vector<QueryTrigram> spread;
    for (std::size_t i = 0; i < kQueryTrigrams; ++i)
        spread.push_back(std::move(trigrams[i * trigrams.size() / kQueryTrigrams]));
    return spread;
}

std::size_t Units(const std::vector<std::u16string>& points) {
    std::size_t units = 0;
    for (const auto& point : points)
        units += point.size();
    return units;
}

std::string Phrase(const std::u16string& text) {
    std::string quoted = "\"";
    for (char c : text::ToUtf8(text))
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The segments of one language gathered for the final ranking, with their folded text.
class CandidatePool {
  public:
    CandidatePool(const plugin::SqliteDatabase& database, const std::string& srcLang)
        : source_(database, "SELECT text FROM variants WHERE id = ?1 AND lang = ?2"),
          srcLang_(srcLang) {}

    // False when the segment is of another language or already in the pool.
    bool Admit(std::int64_t id) {
        if (segments_.count(id))
            return false;
        source_.Bind(1, id).Bind(2, srcLang_);
        const bool found = source_.Step();
        if (found)
            segments_.emplace(id, Folded(source_.Text16(0)));
        source_.Reset();
        return found;
    }

    const std::map<std::int64_t, std::u16string>& Segments() const { return segments_; }

  private:
    SqliteStatement source_;
    std::string srcLang_;
    std::map<std::int64_t, std::u16string> segments_;
};

std::int64_t LargestSegmentId(const plugin::SqliteDatabase& database) {
    SqliteStatement largest(database, "SELECT ifnull(max(id), 0) FROM variants");
    largest.Step();
    return largest.Integer(0);
}

// Queries too short for the trigram index (one or two characters): segments that hold them.
std::vector<std::int64_t> SegmentsHolding(const plugin::SqliteDatabase& database,
                                          const std::u16string& folded,
                                          const std::string& srcLang) {
    SqliteStatement holding(
        database, "SELECT id FROM variants WHERE lang = ?2 AND holds_folded(text, ?1) LIMIT ?3");
    holding.Bind(1, text::ToUtf8(folded))
        .Bind(2, srcLang)
        .Bind(3, static_cast<std::int64_t>(kCandidates));
    std::vector<std::int64_t> chosen;
    while (holding.Step())
        chosen.push_back(holding.Integer(0));
    return chosen;
}

// The trigrams of one query, weighed against the corpus, and the segments gathered by them.
class TrigramSearch {
  public:
    TrigramSearch(const plugin::SqliteDatabase& database, const std::vector<std::u16string>& points,
                  const std::string& srcLang)
        : match_(database, "SELECT rowid FROM variants_fts WHERE variants_fts MATCH ?1 LIMIT ?2"),
          matchFromLast_(database,
                         "SELECT rowid FROM variants_fts WHERE variants_fts MATCH ?1"
                         " ORDER BY rowid DESC LIMIT ?2"),
          largestId_(std::max<std::int64_t>(1, LargestSegmentId(database))),
          queryUnits_(Units(points)),
          trigrams_(Trigrams(points)),
          pool_(database, srcLang) {}

    // Weighs every trigram by the segments that hold it, and lists the segments of those that
    // are not too common to tell segments apart.
    void Weigh() {
        std::vector<QueryTrigram*> common;
        for (auto& trigram : trigrams_) {
            const auto first = Find(Phrase(trigram.Text), kListedFirst + 1);
            if (first.size() <= kListedFirst) {
                List(trigram, first);
                continue;
            }
            // The index gives segments in the order of their ids: the first ones of a trigram
            // held by one segment in ten reach a tenth of the way. Memories are often in order
            // (numbered items, references), and a trigram may be frequent at one end of the
            // corpus only: the first and the last ones tell, and the rarer they say counts.
            const auto last = Find(Phrase(trigram.Text), kListedFirst + 1, Order::Last);
            const double largest = static_cast<double>(largestId_);
            trigram.Segments = largest * static_cast<double>(first.size()) /
                               static_cast<double>(std::max<std::int64_t>(1, first.back()));
            // The index updater may commit between the two reads and leave no last ones.
            if (!last.empty())
                trigram.Segments =
                    std::min(trigram.Segments, largest * static_cast<double>(last.size()) /
                                                   static_cast<double>(std::max<std::int64_t>(
                                                       1, largestId_ + 1 - last.back())));
            trigram.Weight = std::log(static_cast<double>(largestId_) / trigram.Segments);
            common.push_back(&trigram);
        }
        std::sort(common.begin(), common.end(), [](const QueryTrigram* a, const QueryTrigram* b) {
            return a->Segments < b->Segments;
        });
        std::size_t listed = 0;
        for (auto* trigram : common) {
            if (trigram->Segments <= kListedInFull &&
                listed + static_cast<std::size_t>(trigram->Segments) <= kListedForQuery) {
                const auto all = Find(Phrase(trigram->Text), kListedInFull * 2);
                listed += all.size();
                List(*trigram, all);
            } else if (trigram->Segments * kSharedShare >= static_cast<double>(largestId_)) {
                shared_.push_back(trigram);
            }
        }
        // In the order of the query, so that its halves are stretches of it; of trigrams that
        // overlap, one is enough to look for (the index finds fewer trigrams sooner).
        std::sort(shared_.begin(), shared_.end(), [](const QueryTrigram* a, const QueryTrigram* b) {
            return a->Position < b->Position;
        });
        std::vector<const QueryTrigram*> apart;
        for (const auto* trigram : shared_)
            if (apart.empty() || trigram->Position >= apart.back()->Position + 3)
                apart.push_back(trigram);
        shared_ = std::move(apart);
    }

    // Segments that hold the whole query.
    std::set<std::int64_t> GatherHoldersOf(const std::u16string& folded) {
        std::set<std::int64_t> holders;
        for (const auto id : Find(Phrase(folded), kCandidates))
            if (pool_.Admit(id))
                holders.insert(id);
        return holders;
    }

    // The segments that hold the most of the listed trigrams.
    void GatherBestListed() {
        std::vector<std::pair<double, std::int64_t>> ranked;
        ranked.reserve(listedScore_.size());
        for (const auto& [id, score] : listedScore_)
            ranked.emplace_back(score, id);
        const auto better = [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        };
        const auto end =
            ranked.begin() + static_cast<std::ptrdiff_t>(std::min(ranked.size(), kRankedLookedAt));
        std::partial_sort(ranked.begin(), end, ranked.end(), better);
        std::size_t admitted = 0;
        for (auto entry = ranked.begin(); entry != end && admitted < kCandidates; ++entry)
            admitted += pool_.Admit(entry->second) ? 1 : 0;
    }

    // The segments that hold all the trigrams a good share of the corpus holds (in a memory of
    // alike segments, the text they share with the query); when fewer do, those that hold the
    // first or the second half of them (a segment like the query shares a long stretch of it).
    void GatherSharedTextHolders() {
        if (shared_.empty())
            return;
        if (GatherHoldersOfAll(shared_) >= kCandidates || shared_.size() < 2)
            return;
        const auto half = shared_.begin() + static_cast<std::ptrdiff_t>(shared_.size() / 2);
        GatherHoldersOfAll(std::vector<const QueryTrigram*>(shared_.begin(), half));
        GatherHoldersOfAll(std::vector<const QueryTrigram*>(half, shared_.end()));
    }

    // The gathered segments, ranked by all the query's trigrams they hold, rare and common;
    // `first` before the others. Of segments that hold the same (in a long text of common words
    // every segment may hold every trigram), the one nearer the query's length first: it may be
    // closer, and the others' match rates are bounded by the difference.
    std::vector<std::int64_t> Ranked(const std::set<std::int64_t>& first) const {
        struct Scored {
            bool First;
            double Score;
            std::size_t LengthDifference;
            std::int64_t Id;
        };
        std::vector<Scored> scored;
        scored.reserve(pool_.Segments().size());
        for (const auto& [id, segment] : pool_.Segments()) {
            double score = 0;
            for (const auto& trigram : trigrams_)
                if (segment.find(trigram.Text) != std::u16string::npos)
                    score += trigram.Weight;
            const auto lengthDifference = segment.size() > queryUnits_
                                              ? segment.size() - queryUnits_
                                              : queryUnits_ - segment.size();
            scored.push_back({first.count(id) > 0, score, lengthDifference, id});
        }
        std::sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
            if (a.First != b.First)
                return a.First;
            if (a.Score != b.Score)
                return a.Score > b.Score;
            return a.LengthDifference != b.LengthDifference
                       ? a.LengthDifference < b.LengthDifference
                       : a.Id < b.Id;
        });
        std::vector<std::int64_t> chosen;
        chosen.reserve(std::min(scored.size(), kCandidates + first.size()));
        for (const auto& entry : scored)
            if (chosen.size() < kCandidates || entry.First)
                chosen.push_back(entry.Id);
        return chosen;
    }

  private:
    enum class Order { First, Last };

    std::vector<std::int64_t> Find(const std::string& expression, std::size_t limit,
                                   Order order = Order::First) {
        auto& match = order == Order::First ? match_ : matchFromLast_;
        std::vector<std::int64_t> found;
        match.Bind(1, expression).Bind(2, static_cast<std::int64_t>(limit));
        while (match.Step())
            found.push_back(match.Integer(0));
        match.Reset();
        return found;
    }

    // Weights as in a search engine's inverse document frequency. The largest id stands for the
    // number of segments (it is never less).
    void List(QueryTrigram& trigram, const std::vector<std::int64_t>& segments) {
        trigram.Segments = static_cast<double>(std::max<std::size_t>(1, segments.size()));
        trigram.Weight = std::log(static_cast<double>(largestId_) / trigram.Segments);
        for (const auto id : segments)
            listedScore_[id] += trigram.Weight;
    }

    std::size_t GatherHoldersOfAll(const std::vector<const QueryTrigram*>& trigrams) {
        std::string all;
        for (const auto* trigram : trigrams)
            all += (all.empty() ? "" : " AND ") + Phrase(trigram->Text);
        const auto found = Find(all, kCandidates);
        for (const auto id : found)
            pool_.Admit(id);
        return found.size();
    }

    SqliteStatement match_;
    SqliteStatement matchFromLast_;
    std::int64_t largestId_;
    std::size_t queryUnits_;
    std::vector<QueryTrigram> trigrams_;
    std::unordered_map<std::int64_t, double> listedScore_;
    std::vector<const QueryTrigram*> shared_;
    CandidatePool pool_;
};

}  // namespace

std::vector<std::int64_t> SegmentCandidates(const plugin::SqliteDatabase& database,
                                            const std::u16string& folded,
                                            const std::string& srcLang, bool concordance) {
    const auto points = CodePoints(folded);
    if (points.size() < 3)
        return SegmentsHolding(database, folded, srcLang);
    TrigramSearch search(database, points, srcLang);
    search.Weigh();
    // Segments that hold the whole query come first (a phrase of many common trigrams is slow
    // to find, so only for short texts).
    const auto holders = concordance ? search.GatherHoldersOf(folded) : std::set<std::int64_t>{};
    search.GatherBestListed();
    search.GatherSharedTextHolders();
    return search.Ranked(holders);
}

}  // namespace zudu::vesk
